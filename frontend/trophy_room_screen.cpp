/*
 * Runs the trophy room: a shelf of trophies that light up one after another when newly won, with
 * hover tooltips, celebration particles, a menu and two overlay windows. Load resets the room's
 * flags and builds the shelf from the save data; Logic then advances windows, menu, trophies,
 * particles and tooltip in that order, and Draw paints the result. The shelf places and the room
 * talk through shared flags: ShowNextTrophy lets one reveal run at a time, and AreAnyInRevealState
 * tells the particles when the last has ended. GoBack leaves for the screen named by ReturnScreen.
 */
#include "frontend/trophy_room_screen.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/trophies.h"
#include "core/ui_helpers.h"
#include "farm/game_play.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "frontend/comic_strip_window.h"
#include "frontend/high_scores_window.h"
#include "frontend/screen_links.h"
#include "frontend/title_screen.h"
#include "frontend/tooltip_text.h"
#include "level_ui/screenshot.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <array>

TTrophyRoomScreen* TrophyRoomScreen = nullptr;

namespace {
constexpr int kScreenshotDelayMs = 500;
constexpr int kLineHeight = 25;

// The hover box is centred on x, y, and offset moves the tooltip sideways, towards the middle of
// the screen for places near an edge: trophy 1 at x 201 has 35, trophy 12 at x 924 has -35. The
// table's order is also the order of the reveals.
struct ShelfPlace {
    const char* picture;
    int trophy;
    int x, y;
    int offset;
};
// "trophy03" stands for trophy 4 and "trophy04" for trophy 3.
constexpr std::array<ShelfPlace, 16> kShelf = {{
    {"trophy01", 1, 201, 342, 35},
    {"trophy02", 2, 314, 367, 0},
    {"trophy03", 4, 414, 404, 0},
    {"trophy04", 3, 473, 410, 0},
    {"trophy05", 5, 228, 592, 10},
    {"trophy06", 6, 347, 578, 0},
    {"trophy07", 7, 453, 572, 0},
    {"trophy08", 8, 545, 572, 0},
    {"trophy09", 9, 771, 297, 0},
    {"trophy10", 10, 818, 291, 0},
    {"trophy11", 11, 868, 285, 0},
    {"trophy12", 12, 924, 279, -35},
    {"trophy13", 13, 798, 377, 0},
    {"trophy14", 14, 897, 371, -30},
    {"trophy15", 15, 794, 485, 0},
    {"trophy16", 16, 899, 488, -30},
}};
// The diploma has no shelf place, so it has no state and no reveal; this hover box in screen
// pixels stands in for one under the number DiplomaTrophy.
constexpr int kDiplomaLeft = 753, kDiplomaTop = 593, kDiplomaRight = 928, kDiplomaBottom = 752;

void PlaySound(const char* name) {
    if (Game && SoundBank) Game->Channels.PlayGameSound(SoundBank->Find(name), nullptr, 1.0f);
}

// Lines centred on x and 25 pixels apart, the block centred vertically on y.
void DrawCentredBlock(const std::string& text, float x, float y, TBitmapFont& font) {
    // Splitting an empty text would still give one empty line, so it is dropped here.
    if (text.empty()) return;
    const std::vector<std::string> lines = SplitCrLfLines(text);
    // With three lines the first sits 25 above y. With two it sits 12 above, because the half of
    // 25 is cut to a whole number.
    float lineY = CentredBlockFirstY(y, lines.size(), kLineHeight);
    for (const std::string& line : lines) {
        DrawBitmapTextLine(line, x, lineY, font, 1);
        lineY += kLineHeight;
    }
}

std::string TrophyString(const std::string& key) {
    return TrophyText ? TrophyText->FindString(key) : std::string();
}
} // namespace

// --- one shelf place -------------------------------------------------------------------------

TTrophyRoomScreenObjectPtr TTrophyRoomScreenObject::Create(TTrophyRoomScreen& room, double x, double y,
                                                           int number, MVImagePtr normal, MVImagePtr disabled,
                                                           int offset) {
    auto o = std::make_shared<TTrophyRoomScreenObject>();
    o->Location = {x, y};
    o->ImageNormal = std::move(normal);
    o->ImageDisabled = std::move(disabled);
    o->TrophyNumber = number;
    o->MessageOffsetX = offset;
    // The state is copied once, here: 0 is not won, 1 is won but not yet revealed, 2 is revealed.
    // Without save data the place shows as not won. The number indexes TrophiesList directly, so
    // it must be within that list.
    o->State = CurrentSaveData ? CurrentSaveData->TrophiesList[size_t(number)] : 0;
    if (o->State == 1) room.AreAnyInRevealState = room.WereAnyInRevealState = 1;
    return o;
}

// Loads the normal picture on demand, since hovering needs its size even while the disabled one is
// shown. On failure hw and hh keep the caller's values, which is why callers set them to 0 first.
bool TTrophyRoomScreenObject::HalfSize(int& hw, int& hh) const {
    if (!ImageNormal) return false;
    if (!ImageNormal->Loaded() && ImageDB) ImageDB->Load(*ImageNormal);
    if (!ImageNormal->image) return false;
    hw = ImageNormal->image->w / 2;
    hh = ImageNormal->image->h / 2;
    return true;
}

void TTrophyRoomScreenObject::Logic(TTrophyRoomScreen& room) {
    int hw = 0, hh = 0;
    if (HalfSize(hw, hh) &&
        MouseInBox(int(Location.x - hw), int(Location.y - hh), int(Location.x + hw), int(Location.y + hh))) {
        // The wait starts again only when the mouse reaches a different trophy.
        // LastMouseOverTrophy survives leaving the shelf, so coming back to the same trophy does
        // not restart it.
        if (room.LastMouseOverTrophy != TrophyNumber) room.ToolTipAnimation->Start();
        room.MouseOverTrophy = room.LastMouseOverTrophy = TrophyNumber;
    }
    // ShowNextTrophy works as a token: the first waiting place in shelf order takes it and hands
    // it back when its animation ends. A later place can then take it within the same pass.
    if (State == 1 && !FadeInAnimation && room.ShowNextTrophy == 1) {
        // Three phases: 1500 ms of fading in, 150 of growing and 150 of shrinking back, 1800 ms in
        // all. Draw picks its effect by the phase number, so the two must change together.
        FadeInAnimation = TAnimation::Create(1500);
        FadeInAnimation->AddPhase(150);
        FadeInAnimation->AddPhase(150);
        FadeInAnimation->Start();
        room.ShowNextTrophy = 0;
        room.PlayRevealSound = 1;
    }
    if (FadeInAnimation) {
        FadeInAnimation->Manage();
        // Set before the check for the end, so the tick that finishes a reveal still counts as
        // revealing. The applause therefore waits for a tick in which no place is animating.
        room.AreAnyInRevealState = 1;
        if (FadeInAnimation->Finished) {
            FadeInAnimation = nullptr;
            State = 2;
            // The save data changes to 2 only once the animation has run out; until then the list
            // still holds 1, the value that asks for a reveal.
            if (CurrentSaveData) CurrentSaveData->TrophiesList[size_t(TrophyNumber)] = 2;
            room.ShowNextTrophy = 1;
        }
    }
}

void TTrophyRoomScreenObject::Draw() const {
    const float x = float(Location.x), y = float(Location.y);
    if (State == 0) {
        if (ImageDisabled) ImageDisabled->Draw(x, y);
        return;
    }
    if (State == 2) {
        if (ImageNormal) ImageNormal->Draw(x, y);
        return;
    }
    // A won trophy still waiting for its turn draws nothing at all, not even the disabled picture.
    if (!FadeInAnimation || !ImageNormal) return;
    const float alpha = plat::GetAlpha();
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const TAnimation& a = *FadeInAnimation;
    // Stays 0 during the fade, so the second, added drawing contributes nothing then. Halfway
    // through the growing phase it is 64, and it falls back towards 0 while the picture shrinks.
    int flash = 0;
    switch (a.CurrentPhase) {
    case 0:
        plat::SetAlpha(a.GetRatioInv());
        break;
    case 1: {
        const float s = 1 + 0.2f * a.GetRatioInvSine();
        plat::SetScale(s, s);
        flash = int(a.GetRatioInv() * 128);
        break;
    }
    default: {
        const float s = 1 + 0.2f * a.GetRatioSine();
        plat::SetScale(s, s);
        flash = int(a.GetRatio() * 128);
        break;
    }
    }
    ImageNormal->Draw(x, y);
    // The flash: the picture again, added, peaking at the largest size.
    plat::SetBlend(plat::Blend::Light);
    plat::SetColor(flash, flash, flash);
    ImageNormal->Draw(x, y);
    plat::SetBlend(plat::Blend::Alpha);
    plat::SetColor(255, 255, 255);
    // The alpha and scale found on entry are put back, otherwise the places drawn next would
    // inherit this one's effect.
    plat::SetAlpha(alpha);
    plat::SetScale(sx, sy);
}

// --- the room ---------------------------------------------------------------------------------

void TTrophyRoomScreen::Load() {
    name = "trophyroom";
    ReleaseScreenImages(TImageScreen::TrophyRoom);
    OKInput = nullptr;
    takeTheScreenshot = 0;
    ScreenshotAnimation = nullptr;
    HasLeft = 0;
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    for (auto [picture, mouseOver] :
         {std::pair{"backtiny", "backtinymo"}, std::pair{"highscore", "highscoremo"},
          std::pair{"comicstrips", "comicstripsmo"}, std::pair{"screenshot", "screenshotmo"}}) {
        auto b = Menu->AddNew(picture, mouseOver, "", 0, 0, 1);
        b->ScaleOnMOMax = 1.15f;
    }
    Menu->FindButton("backtiny")->OKButton = 1;
    Menu->MakeRow(10);
    Menu->SetY(700);
    Menu->SetX(162);
    // These must be cleared before FillTrophyLocations, because creating a place in state 1 sets
    // both reveal flags; clearing them later would lose the applause.
    WereAnyInRevealState = AreAnyInRevealState = ShowTrophyParticles = 0;
    LastTrophyParticle = 0;
    PlayRevealSound = 0;
    if (TrophyParticles) TrophyParticles->Clear();
    // An empty pointer also means that the celebration has not run yet, so this is what allows one
    // on the new visit.
    TrophyParticles = nullptr;
    TrophyParticlesAnimation = nullptr;
    MouseOverTrophy = LastMouseOverTrophy = -1;
    FillTrophyLocations();
    ShowNextTrophy = 1;
    if (ComicStripWindow) ComicStripWindow->Load();
    if (HighScoresWindow) HighScoresWindow->Load();
    ToolTipAnimation = TAnimation::Create(TROPHY_TOOLTIP_WAIT);
    PlayScreenMusic("screens.ogg");
}

void TTrophyRoomScreen::FillTrophyLocations() {
    // Runs before the places are built because each one copies its state at creation; a trophy
    // entered in the list afterwards would not show on this shelf.
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->CheckObtainedAll();
    TrophyLocations.clear();
    for (const ShelfPlace& p : kShelf)
        TrophyLocations.push_back(
            TTrophyRoomScreenObject::Create(*this, p.x, p.y, p.trophy, FindImage(p.picture),
                                            FindImage(std::string(p.picture) + "d"), p.offset));
}

void TTrophyRoomScreen::Start() {
    TScreen::Start();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0);
    Game->Mouse.On();
    Game->FixedRateLogic.Init();
    Game->IgnoreEscapeKey = 0;
}

int TTrophyRoomScreen::SetEscDestination() {
    GoBack();
    return 0;
}

// Keeps Escape from leaving the room while a window, the screenshot prompt or the screenshot timer
// is active. Each path through Logic ends here, so the flag follows the state of the current tick.
void TTrophyRoomScreen::UpdateEscapeOwner() {
    if (!Game) return;
    const bool windowOpen =
        (ComicStripWindow && ComicStripWindow->Active()) || (HighScoresWindow && HighScoresWindow->Active());
    Game->IgnoreEscapeKey = windowOpen || OKInput || takeTheScreenshot ? 1 : 0;
}

void TTrophyRoomScreen::Logic() {
    // An active window holds the whole room: menu, reveals, particles and tooltip get no logic
    // until it closes, though Draw still paints them underneath.
    if (ComicStripWindow) {
        ComicStripWindow->Logic();
        if (ComicStripWindow->Active()) return UpdateEscapeOwner();
    }
    if (HighScoresWindow) {
        HighScoresWindow->Logic();
        if (HighScoresWindow->Active()) return UpdateEscapeOwner();
    }
    LogicMenu();
    LogicTrophies();
    LogicParticles();
    LogicToolTip();
    UpdateEscapeOwner();
}

void TTrophyRoomScreen::LogicMenu() {
    if (OKInput) {
        // The prompt blocks the menu until Manage returns 1; the menu then runs in that same tick.
        if (OKInput->Manage() != 1) return;
        OKInput = nullptr;
    }
    Menu->Manage(0, 0);
    // The sound request is held while the screen fade is active and played afterwards.
    // LogicTrophies sets it later in the tick than this check, so it plays on the next tick at the
    // earliest.
    if (PlayRevealSound && !Game->GameFade.Active) {
        PlaySound("revealtrophy");
        PlayRevealSound = 0;
    }
    if (Menu->Clicked("backtiny")) GoBack();
    if (Menu->Clicked("highscore") && HighScoresWindow) HighScoresWindow->Show(1);
    if (Menu->Clicked("comicstrips") && ComicStripWindow) ComicStripWindow->Show(1);
    // Checked before the click below, so a new timer is first advanced on the following tick. The
    // 500 ms leave time for frames without the mouse pointer and the tooltip before the capture.
    if (takeTheScreenshot) {
        ScreenshotAnimation->Manage();
        if (ScreenshotAnimation->Finished) {
            ScreenshotAnimation = nullptr;
            takeTheScreenshot = 0;
            OKInput = CaptureScreenshot();
        }
    }
    if (Menu->Clicked("screenshot") && !takeTheScreenshot && !HasLeft) {
        takeTheScreenshot = 1;
        ScreenshotAnimation = TAnimation::Create(kScreenshotDelayMs);
        ScreenshotAnimation->Start();
        Game->Mouse.Off();
    }
}

void TTrophyRoomScreen::LogicTrophies() {
    if (OKInput) return;
    // Both are rebuilt on each tick by the places' own Logic. LogicToolTip must come after this,
    // or the reset would wipe out its diploma hit.
    AreAnyInRevealState = 0;
    MouseOverTrophy = -1;
    for (const auto& place : TrophyLocations)
        place->Logic(*this);
}

void TTrophyRoomScreen::LogicParticles() {
    if (OKInput) return;
    // Starts once per visit, when something was waiting at load and nothing is being revealed any
    // more. The list stays allocated after the show, which keeps this from firing again.
    if (!TrophyParticles && WereAnyInRevealState && !AreAnyInRevealState) {
        TrophyParticles = std::make_shared<TParticleList>();
        ShowTrophyParticles = 1;
        TrophyParticlesAnimation = TAnimation::Create(TROPHY_PARTICLE_LENGTH);
        TrophyParticlesAnimation->Start();
        PlaySound("applause");
    }
    if (TrophyParticlesAnimation) {
        TrophyParticlesAnimation->Manage();
        if (TrophyParticlesAnimation->Finished) {
            TrophyParticlesAnimation = nullptr;
            ShowTrophyParticles = 0;
        }
    }
    if (TrophyParticles && ShowTrophyParticles) {
        const int64_t now = plat::MilliSecs();
        // The threshold is drawn anew on each tick, so a burst can come from 250 ms on and has
        // come by the first tick at 750 ms; the gaps lean towards the short end.
        if (now - LastTrophyParticle >= plat::Rand(250, 750)) {
            LastTrophyParticle = now;
            const TGameImagePtr spark =
                ImageBank && ImageBank->Has("particle2") ? ImageBank->Find("particle2") : nullptr;
            TrophyParticlesMake(plat::Rand(100, ScreenWidth - 100), plat::Rand(100, ScreenHeight - 100),
                                spark, 30);
        }
    }
    // Runs on after the show has ended, so particles already in the air finish their movement
    // while no new ones are added.
    if (TrophyParticles) TrophyParticles->Move();
}

void TTrophyRoomScreen::TrophyParticlesMake(int x, int y, const TGameImagePtr& image, int count) {
    // Game->Particles is a percentage: at 50 a burst of 30 becomes 15, at 0 there is none.
    // TrophyParticles must exist when this is called, as the particles are added to it.
    const int n = int(count * (Game ? Game->Particles : 100) / 100);
    for (int i = 0; i < n; ++i) {
        TParticlePtr p = TrophyParticleMake(x, y, image);
        p->color = {plat::Rand(100, 255), plat::Rand(100, 255), plat::Rand(100, 255), 1.0f};
    }
}

TParticlePtr TTrophyRoomScreen::TrophyParticleMake(int x, int y, const TGameImagePtr& image) {
    const float xs = float(plat::Rnd(-1.5, 1.5));
    // Zero or negative, so particles start level or upwards, y growing down the screen.
    const float ys = float(plat::Rnd(-2.0, 0.0));
    const int direction = plat::Rand(0, 1) == 0 ? -1 : 1;
    const float spin = float(plat::Rnd(0.5, 3.0));
    const float scale = float(plat::Rnd(0.3, 1.0));
    return TrophyParticles->AddNew(x, y, image, xs, ys, 0.01f, 1000, 1, direction, spin, scale, 0, 0);
}

void TTrophyRoomScreen::LogicToolTip() {
    if (OKInput) return;
    ToolTipAnimation->Manage();
    if (MouseInBox(kDiplomaLeft, kDiplomaTop, kDiplomaRight, kDiplomaBottom)) {
        if (LastMouseOverTrophy != DiplomaTrophy) ToolTipAnimation->Start();
        MouseOverTrophy = LastMouseOverTrophy = DiplomaTrophy;
    }
}

// Gives null for a number without a place. The pointer belongs to TrophyLocations and goes stale
// when FillTrophyLocations clears the list.
TTrophyRoomScreenObject* TTrophyRoomScreen::FindTrophy(int number) const {
    for (const auto& place : TrophyLocations)
        if (place->TrophyNumber == number) return place.get();
    return nullptr;
}

void TTrophyRoomScreen::DrawToolTip() {
    if (takeTheScreenshot || MouseOverTrophy == -1 || !ToolTipAnimation) return;
    const float ratio = ToolTipAnimation->GetRatioInv();
    // The first 70 percent of the animation is the silent wait and the rest fades the tooltip in:
    // a ratio of 0.85 gives an alpha of 0.5.
    if (ratio <= 0.7f) return;
    const float alpha = plat::GetAlpha();
    plat::SetAlpha((ratio - 0.7f) / 0.3f);
    plat::SetScale(1, 1);
    const MVImagePtr tooltip = GameImages ? GameImages->spellBookTooltip : nullptr;
    if (MouseOverTrophy == DiplomaTrophy) {
        if (tooltip) tooltip->Draw(703, 543);
        if (Font25b) {
            plat::SetColor(55, 0, 0);
            const std::vector<std::string> lines = SplitCrLfLines(TrophyString("Trophy Diploma"));
            float y = 513;
            for (const std::string& line : lines) {
                DrawBitmapTextLine(line, 703, y, *Font25b, 1);
                y += kLineHeight;
            }
        }
    } else if (const TTrophyRoomScreenObject* place = FindTrophy(MouseOverTrophy)) {
        int hw = 0, hh = 0;
        // The result can be ignored: without a picture hh stays 0 and the tooltip is placed from
        // the centre of the trophy instead of its top edge.
        place->HalfSize(hw, hh);
        // For trophy 1 this gives 201 - 50 + 35 = 186.
        const float ax = float(place->Location.x) - 50 + float(place->MessageOffsetX);
        const float top = float(place->Location.y) - float(hh);
        if (tooltip) tooltip->Draw(ax, top - 50);
        const std::string text = TrophyString("Trophy #" + std::to_string(MouseOverTrophy));
        const TTooltipText parts = SplitTooltip(text);
        const std::string& header = parts.header;
        std::string body = parts.body;
        // The texts of trophies 5 and 16 end with a running total from the save data, appended to
        // the body's last line. Without save data they are shown without the number.
        if (const TTrophies* t = CurrentSaveData ? CurrentSaveData->trophies.get() : nullptr) {
            if (MouseOverTrophy == 5) body += FormatMoney(t->totalPointsEarned);
            if (MouseOverTrophy == 16) body += std::to_string(t->numBigItemsMade);
        }
        plat::SetColor(55, 0, 0);
        if (Font25b) DrawCentredBlock(header, ax, top - 88, *Font25b);
        if (Font20) DrawCentredBlock(body, ax, top - 48, *Font20);
    }
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(alpha);
}

void TTrophyRoomScreen::DrawParticles() {
    if (TrophyParticles) TrophyParticles->Draw();
}

void TTrophyRoomScreen::DrawBackground() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    if (GameImages && GameImages->backgroundTrophyRoom) GameImages->backgroundTrophyRoom->Draw(512, 384);
}

void TTrophyRoomScreen::DrawMenu() {
    if (Menu) Menu->Draw(0, 0);
    if (OKInput) OKInput->Draw();
}

void TTrophyRoomScreen::DrawTrophies() {
    for (const auto& place : TrophyLocations)
        place->Draw();
}

void TTrophyRoomScreen::Draw() {
    // Painted from back to front: particles cover the trophies, the tooltip covers the particles,
    // the menu and its prompt come above those, and the two windows lie on top.
    DrawBackground();
    DrawTrophies();
    DrawParticles();
    DrawToolTip();
    DrawMenu();
    if (ComicStripWindow) ComicStripWindow->Draw();
    if (HighScoresWindow) HighScoresWindow->Draw();
}

void TTrophyRoomScreen::GoBack() {
    // The back button and Escape both lead here; the flag makes later calls do nothing, so only
    // one fade and one hand-over happen. It also stops a new screenshot from being started during
    // the way out.
    if (HasLeft) return;
    HasLeft = 1;
    switch (ReturnScreen) {
    case TrophyRoomReturnGame:
        // Both returns to the game screen use a fade length of 0, the title the default one. This
        // one picks a new song at once, while the campaign return leaves a request in
        // forcePlayMusic.
        FadeOutToScreen(GameScreenBase, 0);
        if (Game) Game->SpeechOn();
        if (GamePlay) {
            GamePlay->CurrentMusicSong = GamePlay->GetNewSong();
            GamePlay->PlayIngameMusic();
        }
        break;
    case TrophyRoomReturnNextScreen:
        FadeOutToScreen(GameScreenBase, 0);
        HandBackToCampaign();
        if (GamePlay) GamePlay->forcePlayMusic = 1;
        break;
    default:
        FadeOutToScreen(GameTitleScreen, DefaultFadeLength);
        break;
    }
    if (MorvaneGame) MorvaneGame->SoundStop();
}
