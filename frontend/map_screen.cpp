/*
 * Shows the chapter map and leads from it to the campaign or the title screen. Init supplies the
 * chapter and its text and must run before the map is shown. Continuing raises ZoomNow,
 * LogicChapter turns that into a running ZoomAnimation, and LogicZoom plays it and ends in
 * HandOver. Pictures, text and heading are all placed through CameraZoom, so they move as one
 * during the zoom. HasChosen lets only the first choice through until Init or Load clears it.
 */
#include "frontend/map_screen.h"

#include "core/draw_layer.h"
#include "core/game_globals.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/screens.h"
#include "core/ui_helpers.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/screen_links.h"
#include "frontend/title_screen.h"
#include "platform/graphics.h"

TMapScreen* MapScreen = nullptr;

namespace {
constexpr int kChapters = 8;

// Each row holds the two pictures, the centre and the zoom offset. Chapter 1 lies at (516, 182)
// with offset (0, -85), so its zoom aims at (516, 97).
constexpr TMapChapter kMapChapters[kChapters] = {
    {&TImages::mapChapter1, &TImages::mapChapter1d, 516, 182, 0, -85},
    {&TImages::mapChapter2, &TImages::mapChapter2d, 802, 224, -35, -90},
    {&TImages::mapChapter3, &TImages::mapChapter3d, 215, 169, -40, -70},
    {&TImages::mapChapter4, &TImages::mapChapter4d, 833, 408, -65, 0},
    {&TImages::mapChapter5, &TImages::mapChapter5d, 653, 582, 25, -5},
    {&TImages::mapChapter6, &TImages::mapChapter6d, 172, 382, -40, 0},
    {&TImages::mapChapter7, &TImages::mapChapter7d, 259, 552, -60, 25},
    {&TImages::mapChapter8, &TImages::mapChapter8d, 513, 371, 0, 20},
};

MVImagePtr Picture(MVImagePtr TImages::*field) {
    return GameImages ? GameImages->*field : nullptr;
}

bool ValidChapter(int chapter) {
    return chapter >= 1 && chapter <= kChapters;
}
} // namespace

const TMapChapter& MapChapter(int chapter) {
    // Clamped, so a number out of range still gives a valid row: 0 yields chapter 1 and 9 yields
    // chapter 8. The table is static, so the reference may be kept.
    return kMapChapters[std::clamp(chapter, 1, kChapters) - 1];
}

void TMapScreen::Init(int chapter, int money) {
    // Stored unchecked; GoContinue deals with a number outside 1 to 8.
    CurrentChapter = chapter;
    CurrentScore = money;
    if (GamePlay) GamePlay->JustStartedNewGame = 0;
    // Chapter 3 looks up "Chapter 3 Description"; without game text the box stays empty.
    ChapterText = GameText ? GameText->FindString("Chapter " + std::to_string(chapter) + " Description") : "";
    ZoomNow = 0;
    HasChosen = 0;
    ZoomAnimation = nullptr;
    // The camera keeps the last zoom's enlargement, so it has to be reset before the map is drawn
    // again.
    CameraZoom.Clear();
    plat::SetOrigin(0, 0);
}

void TMapScreen::Load() {
    name = "map";
    ReleaseScreenImages(TImageScreen::Map);
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    auto mainMenu = Menu->AddNew("mainmenu", "mainmenumo", "", 0, 0, 1);
    mainMenu->SetPosition(50, 690);
    mainMenu->ScaleOnMOMax = 1.15f;
    auto next = Menu->AddNew("continuesmall", "continuesmallmo", "", 0, 0, 1);
    next->SetPosition(850, 690);
    next->ScaleOnMOMax = 1.15f;
    next->OKButton = 1;
    ChapterGlow = MVGlow::Create(0.5f, 1, 0, 360, 0);
    ZoomNow = 0;
    HasChosen = 0;
    ZoomAnimation = nullptr;
    CameraZoom.Clear();
    PlayScreenMusic("screens.ogg");
}

void TMapScreen::Start() {
    TScreen::Start();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0);
    Game->Mouse.On();
    Game->FixedRateLogic.Init();
    Game->IgnoreEscapeKey = 0;
}

int TMapScreen::SetEscDestination() {
    GoMainMenu();
    return 0;
}

void TMapScreen::Logic() {
    // The zoom is advanced before the chapters can start one, so a new animation first moves on
    // the next pass. A continue from the menu, handled last, also waits until then to start its
    // zoom.
    LogicZoom();
    LogicChapters();
    LogicMenu();
}

void TMapScreen::LogicMenu() {
    // The buttons are dead, and not drawn, once the zoom runs.
    if (ZoomAnimation || !Menu) return;
    Menu->Manage();
    if (Menu->Clicked("mainmenu")) GoMainMenu();
    if (Menu->Clicked("continuesmall")) GoContinue();
}

void TMapScreen::LogicChapters() {
    if (ChapterGlow) ChapterGlow->Logic();
    for (int n = 1; n <= kChapters; ++n)
        LogicChapter(n);
}

void TMapScreen::LogicChapter(int chapter) {
    // Only the current chapter can be clicked or zoomed into.
    if (chapter != CurrentChapter) return;
    const TMapChapter& c = MapChapter(chapter);
    MVImagePtr picture = Picture(c.reached);
    // Loaded is tested before the image is used for its size.
    if (picture && picture->Loaded() && !ZoomAnimation && GameMouse && GameMouse->LeftClick() == 1) {
        const int hw = picture->image->w / 2, hh = picture->image->h / 2;
        if (MouseInBox(c.x - hw, c.y - hh, c.x + hw, c.y + hh)) GoContinue();
    }
    // Comes after the click test, so clicking the picture starts the zoom in the same pass. The
    // flag is cleared at once so that the animation is created only once.
    if (ZoomNow == 1) {
        ZoomNow = 0;
        ZoomToX = float(c.x + c.zoomOffsetX);
        ZoomToY = float(c.y + c.zoomOffsetY);
        ZoomAnimation = TAnimation::Create(float(ZoomSpeed));
        ZoomAnimation->Start();
    }
}

void TMapScreen::GoContinue() {
    if (HasChosen) return;
    HasChosen = 1;
    ZoomNow = 1;
    // The music fades over the same 1250 ms as the zoom, so both end together.
    Game->MusicFadeOutSet(ZoomSpeed);
    HandBackToCampaign();
    if (GamePlay) GamePlay->JustStartedNewGame = 0;
    if (MorvaneGame) MorvaneGame->SoundStop();
    if (SoundBank) Game->Channels.PlayGameSound(SoundBank->Find("zoom"), nullptr, 1);
    // A map entry without a chapter has nothing to zoom into.
    if (!ValidChapter(CurrentChapter)) {
        // LogicChapter would never match such a number and the zoom would never start, leaving the
        // map stuck; the handover is therefore made at once.
        ZoomNow = 0;
        HandOver();
    }
}

void TMapScreen::HandOver() {
    // A fade still running is finished first, since the same fade object is then started anew for
    // the game screen.
    if (Game->GameFade.Active) Game->GameFade.Finish();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 1);
    // The screen is switched directly without a fade out, because a zoom has already covered the
    // map in black.
    if (GameScreenBase) Game->CurrentTScreen = GameScreenBase;
}

void TMapScreen::LogicZoom() {
    if (!ZoomAnimation) return;
    PlatformDrawLayer layer;
    CameraZoom.SetViewScale(layer);
    ZoomAnimation->Manage();
    // As the ratio goes from 0 to 1, the scale goes from 1 to 3.
    CameraZoom.Zoom(ZoomToX, ZoomToY, 1 + 2 * ZoomAnimation->GetRatioInvSine180());
    if (ZoomAnimation->Finished) {
        ZoomAnimation = nullptr;
        HandOver();
    }
}

void TMapScreen::GoMainMenu() {
    // Shares the flag with GoContinue, so neither choice can override the other.
    if (HasChosen) return;
    HasChosen = 1;
    FadeOutToScreen(GameTitleScreen, DefaultFadeLength);
    if (MorvaneGame) MorvaneGame->SoundStop();
}

// --- Drawing ------------------------------------------------------------------

void TMapScreen::Draw() {
    plat::SetScale(CameraZoom.Viewscale, CameraZoom.Viewscale);
    DrawBackground();
    DrawChapters();
    DrawMenu();
    DrawZoom();
}

void TMapScreen::DrawBackground() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    if (GameImages && GameImages->backgroundMap)
        GameImages->backgroundMap->Draw(CameraZoom.GetX(512), CameraZoom.GetY(384));
}

void TMapScreen::DrawChapter(int chapter) {
    const TMapChapter& c = MapChapter(chapter);
    const float x = CameraZoom.GetX(float(c.x)), y = CameraZoom.GetY(float(c.y));
    // With chapter 3 current, 4 to 8 show their other picture, 1 to 3 the reached one, and 3 also
    // glows.
    if (chapter > CurrentChapter) {
        if (MVImagePtr p = Picture(c.ahead)) p->Draw(x, y);
        return;
    }
    MVImagePtr p = Picture(c.reached);
    if (!p) return;
    p->Draw(x, y);
    if (chapter == CurrentChapter && ChapterGlow) {
        PlatformDrawLayer layer;
        // The picture is drawn a second time over itself, in a grey set by the glow: 0.5 gives 64.
        // The start and end calls must stay paired around that second drawing.
        ChapterGlow->Process1_StartGlow(layer);
        const int g = int(ChapterGlow->Glow * 128);
        plat::SetColor(g, g, g);
        p->Draw(x, y);
        ChapterGlow->Process2_EndGlow(layer);
    }
}

void TMapScreen::DrawChapters() {
    for (int n = 1; n <= kChapters; ++n)
        DrawChapter(n);
    DrawChapterText();
}

void TMapScreen::DrawChapterText() {
    if (GameImages && GameImages->textBox)
        GameImages->textBox->Draw(CameraZoom.GetX(512), CameraZoom.GetY(703));
    if (!Font25) return;
    plat::SetColor(55, 0, 0);
    DrawBitmapTextLine(ChapterText, CameraZoom.GetX(512), CameraZoom.GetY(687), *Font25, 1);
    plat::SetColor(255, 255, 255);
}

float TMapScreen::HeadingAlpha() const {
    if (!ZoomAnimation) return 1;
    // The heading is gone after the first quarter of the zoom: a ratio of 0.1 gives 0.6, and 0.25
    // or more gives 0.
    const float r = ZoomAnimation->GetRatioInv();
    return r < 0.25f ? 1 - 4 * r : 0;
}

float TMapScreen::BlackAlpha() const {
    if (!ZoomAnimation || ZoomAnimation->GetRatioInv() < 0.66f) return 0;
    // Black sets in during the last third: a ratio of 0.8 gives 0.42, and 1 gives 1.02, just
    // enough for full cover.
    return (ZoomAnimation->GetRatioInv() - 0.66f) * 3;
}

void TMapScreen::DrawMenu() {
    if (ZoomAnimation)
        plat::SetAlpha(HeadingAlpha());
    else if (Menu)
        Menu->Draw(0, 0);
    if (Font45) {
        const std::string heading = (GameText ? GameText->FindString("Map Chapter Field") : "") + " " +
                                    std::to_string(CurrentChapter);
        DrawBitmapTextLine(heading, CameraZoom.GetX(512), CameraZoom.GetY(27), *Font45, 1, 0, 1);
    }
    plat::SetAlpha(1);
}

void TMapScreen::DrawZoom() {
    if (BlackAlpha() > 0) {
        // The camera's scale is dropped first, so the rectangle covers exactly 1024 by 768.
        plat::SetScale(1, 1);
        plat::SetColor(0, 0, 0);
        plat::SetAlpha(BlackAlpha());
        plat::DrawRect(0, 0, 1024, 768);
        plat::SetAlpha(1);
        plat::SetColor(255, 255, 255);
    }
    // Also needed without a black cover, because Draw has set the camera's scale for everything
    // before this.
    plat::SetScale(1, 1);
}
