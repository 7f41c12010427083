/*
 * Shows the five places of the farm ranking over the chapter map and lets the player take a
 * screenshot or go back to the game. Each logic pass serves one state only: an open message first,
 * then a pending screenshot, and the menu when there is neither. Escape is ignored from the
 * screenshot click until the message closes. Leaving happens once, guarded by HasLeft, whether it
 * comes from the button or from Escape.
 */
#include "frontend/competition_screen.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/morvane_game.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/map_screen.h"
#include "frontend/screen_links.h"
#include "level_ui/screenshot.h"
#include "level_ui/side_quest.h"
#include "platform/graphics.h"

TCompetitionScreen* CompetitionScreen = nullptr;

namespace {
// The wait between the click and the capture gives the screen time to be drawn without the
// pointer, which is switched off at the click.
constexpr int kScreenshotDelayMs = 500;

std::string Text(const char* key) {
    return GameText ? GameText->FindString(key) : std::string();
}
} // namespace

void TCompetitionScreen::Load() {
    name = "competition";
    ReleaseScreenImages(TImageScreen::Competition);
    OKInput = nullptr;
    takeTheScreenshot = 0;
    ScreenshotAnimation = nullptr;
    HasLeft = 0;
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    auto back = Menu->AddNew("backtiny", "backtinymo", "", 0, 0, 1);
    back->OKButton = 1;
    back->ScaleOnMOMax = 1.15f;
    Menu->AddNew("screenshot", "screenshotmo", "", 0, 0, 1)->ScaleOnMOMax = 1.15f;
    Menu->MakeRow(15);
    Menu->SetY(725);
    PlayScreenMusic("screens.ogg");
}

void TCompetitionScreen::Start() {
    TScreen::Start();
    // The screenshot countdown turns off both the pointer and Escape, so entering the screen sets
    // them on again below.
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0);
    Game->Mouse.On();
    Game->FixedRateLogic.Init();
    Game->IgnoreEscapeKey = 0;
}

// Escape takes the same guarded way out as the back button.
int TCompetitionScreen::SetEscDestination() {
    GoBack();
    return 0;
}

void TCompetitionScreen::Logic() {
    LogicMenu();
}

void TCompetitionScreen::LogicMenu() {
    if (OKInput) {
        // An answer of 1 means the message has been closed; only then does Escape work again, and
        // the menu resumes on the next pass.
        if (OKInput->Manage() == 1) {
            OKInput = nullptr;
            Game->IgnoreEscapeKey = 0;
        }
        return;
    }
    if (takeTheScreenshot) {
        // Neither the buttons nor Escape act until the picture is taken.
        KeyHitChecked(27);
        ScreenshotAnimation->Manage();
        if (ScreenshotAnimation->Finished) {
            // The pending state is cleared before the capture, so the next pass goes to the
            // message that the capture returns.
            ScreenshotAnimation = nullptr;
            takeTheScreenshot = 0;
            OKInput = CaptureScreenshot();
        }
        return;
    }
    Menu->Manage();
    if (Menu->Clicked("backtiny")) GoBack();
    // Without the HasLeft test, a screenshot could start while the screen is already being left.
    if (Menu->Clicked("screenshot") && !HasLeft) {
        takeTheScreenshot = 1;
        ScreenshotAnimation = TAnimation::Create(kScreenshotDelayMs);
        ScreenshotAnimation->Start();
        Game->Mouse.Off();
        Game->IgnoreEscapeKey = 1;
    }
}

void TCompetitionScreen::GoBack() {
    // A second request would start the fade again.
    if (HasLeft) return;
    HasLeft = 1;
    FadeOutToScreen(GameScreenBase, 0);
    if (MorvaneGame) MorvaneGame->SoundStop();
}

void TCompetitionScreen::Draw() {
    DrawBackground();
    DrawChapters();
    if (GameImages && GameImages->backgroundPopup) {
        plat::SetScale(1.3f, 1.5f);
        GameImages->backgroundPopup->Draw(512, 420);
        plat::SetScale(1, 1);
    }
    if (Font25b) {
        plat::SetColor(55, 0, 0);
        DrawBitmapTextLine(Text("Farm Ranking Heading"), 512, 35, *Font25b, 1);
    }
    // The ranking of the free-mode game under way; none outside free mode.
    const TSideQuest* quest = GamePlay && GamePlay->farmplay ? GamePlay->farmplay->sideQuest.get() : nullptr;
    // Places are 110 pixels apart: for place 3, i is 2 and row is 220, which puts the name at 386
    // and the portrait's centre at 420.
    for (int i = 0; i < 5; ++i) {
        const TRankPtr rank = quest ? quest->rankings[size_t(i)] : nullptr;
        const float row = float(110 * i);
        // Four lines separate five places. They are drawn before the test for a missing entry, so
        // the grid stays whole when the ranking is short or absent.
        if (i < 4 && GameImages && GameImages->bonusLine) {
            plat::SetScale(0.7f, 1);
            GameImages->bonusLine->Draw(512, 249 + row);
            plat::SetScale(1, 1);
        }
        if (!rank) continue;
        plat::SetColor(255, 255, 255);
        if (Font45) DrawBitmapTextLine(std::to_string(i + 1) + ". ", 335, 160 + row, *Font45);
        plat::SetColor(55, 0, 0);
        if (Font20) {
            DrawBitmapTextLine(rank->name + " (" + Text("Rankings Worth") + " " + FormatMoney(rank->score) +
                                   ").",
                               380, 166 + row, *Font20);
            DrawBitmapTextLine("\"" + rank->text + "\"", 380, 196 + row, *Font20);
        }
        plat::SetColor(255, 255, 255);
        if (MVImagePtr portrait = rank->GetImage()) {
            plat::SetScale(0.8f, 0.8f);
            portrait->Draw(265, 200 + row);
            plat::SetScale(1, 1);
        }
    }
    plat::SetColor(255, 255, 255);
    // Over the popup, which reaches the bottom of the screen.
    DrawMenu();
    // Drawn last so that the message lies over the menu and the ranking.
    if (OKInput) OKInput->Draw();
}

void TCompetitionScreen::DrawBackground() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    if (GameImages && GameImages->backgroundMap) GameImages->backgroundMap->Draw(512, 384);
}

void TCompetitionScreen::DrawMenu() {
    if (Menu) Menu->Draw(0, 0);
}

// All eight chapters appear as reached, whatever the campaign's progress.
void TCompetitionScreen::DrawChapters() {
    for (int n = 1; n <= 8; ++n)
        DrawChapter(n);
}

void TCompetitionScreen::DrawChapter(int chapter) {
    // Positions come from the map screen's own table, so both maps agree; there is no camera here,
    // so they are used unchanged.
    const TMapChapter& c = MapChapter(chapter);
    if (GameImages)
        if (MVImagePtr p = GameImages->*c.reached) p->Draw(float(c.x), float(c.y));
}
