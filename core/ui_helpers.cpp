/*
 * Builds and re-pictures menu buttons, lays out bitmap text and tests where the pointer is. Toggle
 * and tab pictures are derived from the button's name by adding On and MO, so the name must
 * survive each reload; ReloadButton sees to that. A text block is split into lines, placed by
 * TextBlockFirstLineY and drawn line by line through DrawBitmapTextLine. The pointer tests read
 * two different sources, Game->Mouse and GameMouse, and LoadVoiceOver checks a name before it
 * looks in the speech folder.
 */
#include "core/ui_helpers.h"

#include "core/mouse_clicks.h"
#include "framework/game.h"
#include "framework/text_lines.h"
#include "platform/audio.h"
#include "platform/files.h"

namespace {

void ReloadButton(const TMenu& menu, TButton& button, const std::string& picture,
                  const std::string& mouseOver) {
    // The name is saved before Load and put back after it, because the next change of state builds
    // its picture names from it.
    const std::string keep = button.name;
    button.Load(picture, mouseOver, menu.SoundMouseOver, menu.SoundClick);
    button.SetName(keep);
}

void SetSelectedImages(const TMenu& menu, TButton& button, bool selected, int onMouseOver) {
    const std::string& n = button.name;
    if (selected)
        ReloadButton(menu, button, n + "On", onMouseOver ? n + "OnMO" : n + "MO");
    else
        ReloadButton(menu, button, n, n + "MO");
}

} // namespace

TButtonPtr AddOnOffButton(TMenu& menu, int on, const std::string& name) {
    return menu.AddQuick(on ? name + "On" : name, name);
}

TButtonPtr AddCheckBoxButton(TMenu& menu, int on, const std::string& name) {
    return menu.AddQuick(on ? "checkOn" : "check", name);
}

void SetOnOffButtonImages(const TMenu& menu, TButton& button, int on) {
    const std::string n = button.name;
    if (on)
        ReloadButton(menu, button, n + "On", n + "OnMO");
    else
        ReloadButton(menu, button, n, n + "MO");
}

void SetCheckBoxImages(const TMenu& menu, TButton& button, int on) {
    if (on)
        ReloadButton(menu, button, "checkOn", "checkOnMO");
    else
        ReloadButton(menu, button, "check", "checkMO");
}

TButtonPtr AddSelectableButton(TMenu& menu, const std::string& name, const std::string& selected,
                               int onMouseOver) {
    if (name == selected) return menu.AddNew(name + "On", onMouseOver ? name + "OnMO" : name + "MO", name);
    return menu.AddNew(name, name + "MO", name);
}

void UpdateSelectedButtons(TMenu& menu, const std::string& selected, int onMouseOver) {
    // "sound" becomes "SOUND" and so matches a button whose name is stored in capitals.
    const std::string key = StringToUpper(selected);
    for (const auto& button : menu.buttons)
        SetSelectedImages(menu, *button, button->name == key, onMouseOver);
}

TButtonPtr CreateSoundButton(const std::string& picture, const std::string& mouseOverPicture, int frameWidth,
                             int frameHeight, int frames) {
    auto button = std::make_shared<TButton>();
    button->UseMenuPath = 1;
    button->Load(picture, mouseOverPicture, nullptr, nullptr, frameWidth, frameHeight, frames);
    button->CentreX();
    button->y = 512;
    if (SoundBank) {
        button->SoundMouseOver = SoundBank->Find("buttonMO");
        button->SoundClick = SoundBank->Find("buttonclick");
    }
    return button;
}

void DrawBitmapTextLine(const std::string& text, float x, float y, TBitmapFont& font, int centreX,
                        int rightAlign, int shadow, int centre) {
    if (centre) x -= float(font.StringWidth(text)) / 2;
    // The font's shadow pass draws the shadow and then the line itself.
    font.Draw(text, x, y, centreX, rightAlign, 1, 1, shadow ? 1 : 0, 0);
}

int TextBlockFirstLineY(int lineCount, float y, int bottom, int blockHeight) {
    // Four lines have three gaps; no lines count as no gaps, not as -1.
    const int gaps = lineCount > 0 ? lineCount - 1 : 0;
    // Four lines with y 300 start at 225, so the last lands on 300.
    if (bottom) return int(y - float(gaps * TEXT_BLOCK_LINE_HEIGHT));
    // blockHeight acts as the distance between lines, halved in whole numbers: four lines, y 300
    // and 25 give 75 / 2 = 37 and a start at 263.
    if (blockHeight != 0) return int(y - float((gaps * blockHeight) / 2));
    return int(y);
}

void DrawBitmapTextBlock(const std::string& text, float x, float y, TBitmapFont& font, int, int bottom,
                         int centre, int shadow, int blockHeight) {
    // A final line break ends the last line; it starts no empty one.
    const std::vector<std::string> lines = SplitTextLines(text);
    int lineY = TextBlockFirstLineY(int(lines.size()), y, bottom, blockHeight);
    for (const std::string& line : lines) {
        // An x of exactly -1 hands the centring to the font, around the middle of the screen;
        // centre is then ignored, or the line would be shifted twice.
        if (x == -1)
            DrawBitmapTextLine(line, float(ScreenWidth / 2), float(lineY), font, 1, 0, shadow, 0);
        else
            DrawBitmapTextLine(line, x, float(lineY), font, 0, 0, shadow, centre);
        lineY += TEXT_BLOCK_LINE_HEIGHT;
    }
}

int MouseInRect(int x1, int y1, int x2, int y2) {
    if (!Game) return 0;
    const int px = Game->Mouse.x, py = Game->Mouse.y;
    // Edges miss: from 10 to 20, the positions 11 to 19 hit.
    return x1 < px && px < x2 && y1 < py && py < y2 ? 1 : 0;
}

int MouseInBox(int x1, int y1, int x2, int y2) {
    if (!GameMouse) return 0;
    const int px = GameMouse->x, py = GameMouse->y;
    return x1 <= px && px <= x2 && y1 <= py && py <= y2 ? 1 : 0;
}

int MouseOverObject(const TSprite* sprite) {
    if (!sprite) return 0;
    return MouseInBox(int(sprite->x), int(sprite->y), int(sprite->x + float(sprite->w)),
                      int(sprite->y + float(sprite->h)));
}

bool IsBareFileName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails as well.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // unsigned char keeps bytes from 128 up positive; as a signed char they would fall below 32
    // and be refused.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::shared_ptr<TGameSound> LoadVoiceOver(const std::string& file) {
    if (!IsBareFileName(file)) return nullptr;
    const std::string folder = Game ? Game->SpeechPath : std::string();
    const auto path = plat::FindFileNoCase(folder, file);
    // Each failed step hands an empty result to the next, so the one test of sound covers a
    // missing file, an unreadable one and data that does not load.
    const auto bytes = path ? plat::ReadFileBytes(*path) : std::nullopt;
    plat::SoundPtr sound = bytes ? plat::LoadSound(*bytes, false) : nullptr;
    if (!sound) return nullptr;
    auto voice = std::make_shared<TGameSound>();
    voice->key = file;
    voice->sound = std::move(sound);
    return voice;
}
