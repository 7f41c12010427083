/*
 * Runs buttons and arranges them into menus. Each tick Manage compares the pointer with the
 * button's rectangle, updates MouseOver, Clicked and the growth, and plays sounds; Draw then picks
 * a picture from that state. Clicked lasts only until the next Manage, so it has to be read in
 * between. The menu's layout methods measure the block around the buttons with Bounds and shift it
 * with MoveBy, which takes the menu's own x and y along.
 */
#include "framework/menu.h"

#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/files.h"
#include "platform/input.h"

#include <algorithm>

namespace {

// How fast a button grows towards its mouse-over scale, per tick.
constexpr float kScaleStep = 0.01f;

TGameImagePtr LoadButtonPicture(const std::string& folder, const std::string& picture, int frameWidth,
                                int frameHeight, int frames) {
    std::string path = folder + picture;
    // "play" becomes "play.png", while "play.jpg" stays as it is.
    if (plat::ExtractExt(picture).empty()) path += ".png";
    // Both sizes must be positive for a strip; if either is 0, the whole picture is loaded as one.
    if (frameWidth > 0 && frameHeight > 0)
        return TGameImage::LoadAnim(path, frameWidth, frameHeight, 0, std::max(1, frames), -1, 1);
    return TGameImage::Load(path, -1, 1);
}

void PlayButtonSound(const TGameSoundPtr& sound, TGameChannel** used = nullptr) {
    // Returns before touching used, so the caller's channel keeps its earlier value when there is
    // nothing to play.
    if (!Game || !sound) return;
    TGameChannel* channel = Game->Channels.PlayGameSound(sound);
    if (used) *used = channel;
}

} // namespace

std::string MenuPath() {
    return (Game ? Game->DataPrefix : std::string()) + "data/menus/";
}

// --- TButton -------------------------------------------------------------------

std::string TButton::Folder() const {
    if (UseMenuPath) return MenuPath();
    return Game ? Game->ImagePath : std::string();
}

void TButton::Load(const std::string& picture, const std::string& mouseOverPicture,
                   TGameSoundPtr mouseOverSound, TGameSoundPtr clickSound, int frameWidth, int frameHeight,
                   int frames) {
    const std::string folder = Folder();
    image = LoadButtonPicture(folder, picture, frameWidth, frameHeight, frames);
    imageMO = mouseOverPicture.empty()
                  ? nullptr
                  : LoadButtonPicture(folder, mouseOverPicture, frameWidth, frameHeight, frames);
    pictureName = picture;
    mouseOverName = mouseOverPicture;
    SoundMouseOver = std::move(mouseOverSound);
    SoundClick = std::move(clickSound);
    // A name set earlier is kept; AddNew relies on this by naming the button before loading it.
    if (name.empty()) SetName(picture);
    GetSize();
    w2 = w / 2;
    h2 = h / 2;
}

void TButton::LoadDisabled(const std::string& picture) {
    imageDisabled = LoadButtonPicture(Folder(), picture, 0, 0, 1);
    disabledName = picture;
}

bool TButton::PointerInside(float offsetX, float offsetY) const {
    if (!Game) return false;
    const float px = float(Game->Mouse.x), py = float(Game->Mouse.y);
    const float left = x + offsetX, top = y + offsetY;
    // The right and bottom edges are outside: a button at 100 that is 50 wide covers 100 to 149,
    // so two buttons that touch do not both answer.
    return px >= left && px < left + float(w) && py >= top && py < top + float(h);
}

void TButton::ClearMouseOver() {
    MouseOver = 0;
    ScaleOnMO = 1;
}

int TButton::Manage(float offsetX, float offsetY, int sounds) {
    // Reset before the early return, so a button disabled after a click does not go on reporting
    // it.
    Clicked = 0;
    if (!active || Disabled) {
        ClearMouseOver();
        return 0;
    }
    const int wasOver = MouseOver;
    MouseOver = PointerInside(offsetX, offsetY) ? 1 : 0;
    // Plays only on the tick the pointer arrives. MouseOver also follows in silent ticks, so
    // turning sounds on while the pointer rests on the button plays nothing.
    if (MouseOver && !wasOver && sounds) PlayButtonSound(SoundMouseOver);
    if (MouseOver)
        ScaleOnMO = std::min(ScaleOnMOMax, ScaleOnMO + kScaleStep * LogicDelta);
    else
        ScaleOnMO = std::max(1.0f, ScaleOnMO - kScaleStep * LogicDelta);
    // The Enter hit is only taken by an OK button, so other screens keep it.
    const bool pressed =
        (MouseOver && Game && Game->Mouse.h1) || (OKButton && plat::KeyHit(plat::vk::Return) > 0);
    if (!pressed) return 0;
    Clicked = 1;
    if (sounds) PlayButtonSound(SoundClick, &ChannelClick);
    return 1;
}

void TButton::Draw(float offsetX, float offsetY) {
    if (!active) return;
    // The normal picture is the fallback when the disabled or mouse-over picture was not loaded.
    TGameImagePtr shown = image;
    if (Disabled && imageDisabled)
        shown = imageDisabled;
    else if (MouseOver && !Disabled && imageMO)
        shown = imageMO;
    if (!shown || !shown->image) return;
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const float oldAlpha = plat::GetAlpha();
    // Scale and alpha multiply what the caller has set, so a menu drawn at half alpha fades its
    // buttons too. Both are put back below.
    plat::SetScale(sx * ScaleX * ScaleOnMO, sy * ScaleY * ScaleOnMO);
    plat::SetAlpha(oldAlpha * alpha);
    // The picture's handle is its centre, so it grows about its middle.
    plat::DrawImage(*shown->image, x + offsetX + float(w) / 2, y + offsetY + float(h) / 2);
    plat::SetScale(sx, sy);
    plat::SetAlpha(oldAlpha);
    if (ButtonDrawObserver) ButtonDrawObserver(*this, x + offsetX, y + offsetY);
}

void TButton::CentreX() {
    x = float((ScreenWidth - w) / 2);
}

// --- TMenu ---------------------------------------------------------------------

std::shared_ptr<TMenu> TMenu::Create(const std::string& mouseOverSound, const std::string& clickSound,
                                     float x, float y, float gap) {
    auto menu = std::make_shared<TMenu>();
    // Without a sound bank the sounds stay null, and PlayButtonSound skips them; the menu still
    // works.
    if (SoundBank) {
        menu->SoundMouseOver = SoundBank->Find(mouseOverSound);
        menu->SoundClick = SoundBank->Find(clickSound);
    }
    menu->x = x;
    menu->y = y;
    menu->gap = gap;
    return menu;
}

TButtonPtr TMenu::AddQuick(const std::string& picture, const std::string& buttonName) {
    // The suffix goes at the very end of the name, so picture is given without an extension:
    // "play" looks for "playMO.png".
    return AddNew(picture, picture + "MO", buttonName);
}

TButtonPtr TMenu::AddNew(const std::string& picture, const std::string& mouseOverPicture,
                         const std::string& buttonName, int frameWidth, int frameHeight, int frames) {
    auto button = std::make_shared<TButton>();
    // Must be set before Load, which asks Folder where the pictures are.
    button->UseMenuPath = 1;
    button->SetName(buttonName.empty() ? picture : buttonName);
    button->Load(picture, mouseOverPicture, SoundMouseOver, SoundClick, frameWidth, frameHeight, frames);
    float top = y;
    // Stacks below the last button where it stands now, not from the menu's y: one at 100 that is
    // 40 high, with gap 10, puts the next at 150.
    if (!buttons.empty()) top = buttons.back()->y + float(buttons.back()->h) + gap;
    button->SetPosition(x, top);
    buttons.push_back(button);
    return button;
}

TButtonPtr TMenu::FindButton(const std::string& buttonName) const {
    const std::string key = StringToUpper(buttonName);
    // The upper-cased key is compared with the name as stored, so names must be held in upper
    // case. If two buttons share a name, the first one added is found.
    for (const auto& b : buttons)
        if (b->name == key) return b;
    return nullptr;
}

int TMenu::Clicked(const std::string& buttonName) const {
    auto b = FindButton(buttonName);
    return b ? b->Clicked : 0;
}

int TMenu::MouseOver(const std::string& buttonName) const {
    auto b = FindButton(buttonName);
    return b ? b->MouseOver : 0;
}

int TMenu::ManageAll(float offsetX, float offsetY, int sounds) {
    // The loop does not stop at a click: the remaining buttons still need their Clicked and
    // MouseOver brought up to date.
    int any = 0;
    for (const auto& b : buttons)
        any |= b->Manage(offsetX, offsetY, sounds);
    return any;
}

int TMenu::Manage(float offsetX, float offsetY) {
    return ManageAll(offsetX, offsetY, 1);
}
int TMenu::ManageNoSound(float offsetX, float offsetY) {
    return ManageAll(offsetX, offsetY, 0);
}

void TMenu::Draw(float offsetX, float offsetY) {
    for (const auto& b : buttons)
        b->Draw(offsetX, offsetY);
}

void TMenu::ClearMouseOver() {
    for (const auto& b : buttons)
        b->ClearMouseOver();
}

void TMenu::Bounds(float& left, float& top, float& right, float& bottom) const {
    left = top = right = bottom = 0;
    // The first button sets the box by itself; comparing it with the zeros would stretch the box
    // to the screen's corner. An empty menu keeps all four at 0.
    bool first = true;
    for (const auto& b : buttons) {
        const float r = b->x + float(b->w), d = b->y + float(b->h);
        left = first ? b->x : std::min(left, b->x);
        top = first ? b->y : std::min(top, b->y);
        right = first ? r : std::max(right, r);
        bottom = first ? d : std::max(bottom, d);
        first = false;
    }
}

void TMenu::MoveBy(float dx, float dy) {
    for (const auto& b : buttons)
        b->SetPosition(b->x + dx, b->y + dy);
    // Keeps the start point with the buttons, so AddNew lines up the next one with a column that
    // has been moved.
    x += dx;
    y += dy;
}

void TMenu::SetX(float value) {
    float l, t, r, b;
    Bounds(l, t, r, b);
    // Shifts by the distance still to go: with the leftmost button at 120, a value of 50 moves
    // everything by -70. An empty menu has no edge, so its own x is brought to the value instead.
    MoveBy(value - (buttons.empty() ? x : l), 0);
}

void TMenu::SetY(float value) {
    float l, t, r, b;
    Bounds(l, t, r, b);
    MoveBy(0, value - (buttons.empty() ? y : t));
}

void TMenu::CentreHoriz() {
    float l, t, r, b;
    Bounds(l, t, r, b);
    // A block from 100 to 300 has its middle at 200; on a screen 800 wide it moves by 400 - 200 =
    // 200.
    MoveBy(float(ScreenWidth) / 2 - (l + r) / 2, 0);
}

void TMenu::Centre() {
    float l, t, r, b;
    Bounds(l, t, r, b);
    MoveBy(float(ScreenWidth) / 2 - (l + r) / 2, float(ScreenHeight) / 2 - (t + b) / 2);
}

void TMenu::MakeRow(float rowGap) {
    if (buttons.empty()) return;
    const float top = buttons.front()->y;
    // Any start would do, since CentreHoriz shifts the finished row. The gap added after the last
    // button is not part of the bounds and does not push the row off centre.
    float left = 0;
    for (const auto& b : buttons) {
        b->SetPosition(left, top);
        left += float(b->w) + rowGap;
    }
    CentreHoriz();
}

void TMenu::SetAlpha(float a) {
    // Reaches only the buttons present now; one added later starts at its own alpha of 1.
    for (const auto& b : buttons)
        b->alpha = a;
}
