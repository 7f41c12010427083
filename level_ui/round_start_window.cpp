/*
 * Runs the window that opens a campaign level, from its drop onto the screen to the press that
 * lets the level begin. Show prepares the text, the flash animation and the drop; after that Logic
 * advances them tick by tick and Draw paints everything shifted by the drop's current offset.
 * Flash and sound wait for the drop to finish, while the menu is handled from the first tick. Hide
 * records that the window was shown, and ShownRoundStart then hands control to the farm.
 */
#include "level_ui/round_start_window.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/lenient_number.h"
#include "core/level_data.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "level_ui/level_messages.h"
#include "level_ui/level_windows.h"
#include "level_ui/tutorial.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {
constexpr int kLastLevelNumber = 38;

// Without save data this gives -1 rather than reading through a null pointer.
int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

void DrawImage(const MVImagePtr& image, float x, float y) {
    if (image) image->Draw(x, y);
}
} // namespace

// The Y set here is only a starting value, since DrawMenu overwrites it on each draw to follow the
// drop.
void TRoundStartWindow::Init() {
    if (Menu) Menu->Clear();
    Menu = CreateWindowMenu("start");
    Menu->Centre();
    Menu->SetY(512);
}

// Free mode returns before anything is changed, so neither the farm state nor the stock message
// counter moves.
void TRoundStartWindow::Show() {
    if (Mode() == GameModeFree) return;
    const TLevelData* data = CurrentLevelData();
    // The stock text is fetched only when the level has no description, so the rotation advances
    // only for levels that use it.
    DescriptionText =
        data && !data->DescriptionText.empty() ? data->DescriptionText : GetRandomLevelStartText();
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateBeforeLevel);
    HasPlayedSound = 0;
    ShowAnimation = TAnimation::Create(150);
    for (float ms : {150.0f, 150.0f, 250.0f, 250.0f})
        ShowAnimation->AddPhase(ms);
    ShowAnimation->Start();
    if (CurrentPlayer) CurrentPlayer->Save();
    // Raised after the profile is saved, so that save still runs with the flag's earlier value.
    if (CurrentSaveData) CurrentSaveData->hasUnsavedGameplay = 1;
    drop.Restart();
}

std::string TRoundStartWindow::GetRandomLevelStartText() {
    // After the random first pick the number cycles through 1 to 4: 3 % 4 + 1 gives 4, then 4 % 4
    // + 1 wraps to 1.
    if (LastStartMessage == -1)
        LastStartMessage = plat::Rand(1, START_MESSAGES_COUNT);
    else
        LastStartMessage = LastStartMessage % START_MESSAGES_COUNT + 1;
    return GameText ? GameText->FindString("Round Start Message Contents " + std::to_string(LastStartMessage))
                    : "";
}

std::string TRoundStartWindow::TitleText() const {
    if (!GameText) return "";
    const int levelNo = LenientToInt(GamePlay->ScreenList.GetCurrentLevelNo());
    // Level 38 gets a text of its own with no number; level 12 gets the general text with "12"
    // appended.
    return levelNo == kLastLevelNumber
               ? GameText->FindString("Round Start Last Level")
               : GameText->FindString("Round Start Level Field") + std::to_string(levelNo);
}

void TRoundStartWindow::Logic() {
    // Draw skips fades as well, so the drop does not run unseen behind one.
    if (Game && Game->Fading()) return;
    LogicMenu();
    // The flash and the sound start only once the window has landed.
    if (drop.doMenuFalling) {
        LogicFalling();
    } else {
        LogicAnimation();
        LogicSound();
    }
}

void TRoundStartWindow::LogicFalling() {
    drop.Logic(StartY);
}

void TRoundStartWindow::LogicAnimation() {
    if (!ShowAnimation) return;
    ShowAnimation->Manage();
    // Dropping the finished animation makes this block run once and also ends the flash test in
    // DrawContentsNormal.
    if (ShowAnimation->Finished) {
        ShowAnimation.reset();
        if (SharedState) SharedState->disableButtons = 1;
    }
}

void TRoundStartWindow::LogicSound() {
    if (!Active || HasPlayedSound) return;
    HasPlayedSound = 1;
    PlayWindowSound("opendialog");
}

// Also called during the fall, so the window can be closed before it lands.
void TRoundStartWindow::LogicMenu() {
    if (Menu) Menu->Manage(0, 0);
    ToolBarMenuOpensPauseMenu();
    // Set after the toolbar call on each tick, so whatever that call leaves in these two values,
    // the open window's values win.
    if (Active) {
        GamePlay->farmplay->farmState = TFarmplay::farmStateBeforeLevel;
        if (SharedState) SharedState->disableButtons = 1;
    }
    // A tutorial that refuses the click holds back Escape as well as the button.
    if (Tutorial && Tutorial->Active() && !Tutorial->CheckMouseClick()) return;
    if (!Active) return;
    if ((Menu && Menu->Clicked("start")) || EscapeHit()) {
        // The window is closed before the farm is told, so ShownRoundStart runs with Active
        // already 0.
        Hide();
        if (SharedState) SharedState->hasJustMadeSelection = 1;
        GamePlay->farmplay->ShownRoundStart();
    }
}

void TRoundStartWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
    if (TGameProgress* progress = CurrentGameProgress()) progress->hasShownLevelStartWindow = 1;
    if (Tutorial && Tutorial->Active() && CurrentSaveData) CurrentSaveData->hasUnsavedGameplay = 0;
    if (LevelMessages) LevelMessages->CheckStartupMessage();
    drop.fallMenuY = -200;
    drop.fallStep = 0;
}

void TRoundStartWindow::Draw() {
    if (Game && Game->Fading()) return;
    DrawBackground();
    DrawContents();
    DrawMenu();
}

void TRoundStartWindow::DrawBackground() {
    // Scale, rotation, blend and colour are drawing state that outlives the call, so each change
    // here is undone before other things are drawn.
    plat::SetScale(0.725f, 0.911f);
    DrawImage(GameImages->backgroundPopup, 512, 359 + drop.Offset());
    plat::SetScale(1, 1);
}

void TRoundStartWindow::DrawContents() {
    DrawContentsNormal();
}

void TRoundStartWindow::DrawContentsNormal() {
    const float d = drop.Offset();
    const TLevelData* data = CurrentLevelData();
    plat::SetScale(1, 0.971f);
    DrawImage(GameImages->bonusArea, 509, 359 + d);
    plat::SetScale(1, 1);
    // The flash over the panel as the window opens.
    if (ShowAnimation && (ShowAnimation->CurrentPhase == 3 || ShowAnimation->CurrentPhase == 4)) {
        const float r = ShowAnimation->GetRatioInv();
        // Phase 3 brightens the panel up to 65 and phase 4 takes it back to 0; a ratio of 0.5
        // gives 32 in both.
        const int c = int(ShowAnimation->CurrentPhase == 3 ? r * 65 : 65 - r * 65);
        plat::SetBlend(plat::Blend::Light);
        plat::SetColor(c, c, c);
        plat::SetScale(1, 0.971f);
        DrawImage(GameImages->bonusArea, 509, 359 + d);
        plat::SetScale(1, 1);
        plat::SetBlend(plat::Blend::Alpha);
        plat::SetColor(255, 255, 255);
    }
    plat::SetScale(0.803f, 1);
    DrawImage(GameImages->bonusline2, 509, 255 + d);
    DrawImage(GameImages->bonusline2, 509, 463 + d);
    // The horizontal rule image is turned by 90 degrees to serve as the panel's two side edges.
    plat::SetRotation(90);
    plat::SetScale(0.519f, 1);
    DrawImage(GameImages->bonusline2, 670, 359 + d);
    DrawImage(GameImages->bonusline2, 347, 359 + d);
    plat::SetRotation(0);
    plat::SetScale(1, 1);
    plat::SetColor(255, 255, 255);

    if (Font45) DrawBitmapTextLine(TitleText(), 512, 198 + d, *Font45, 1, 0, 1);

    DialogTextColor.ApplyNoAlpha();
    if (Font16) DrawBitmapTextBlock("\"" + DescriptionText + "\"", 556, 263 + d, *Font16, 0, 0, 1);

    plat::SetColor(255, 255, 255);
    DrawImage(GameImages->character1h, 400, 312 + d);
    plat::SetScale(0.803f, 1);
    DrawImage(GameImages->bonusline2, 509, 371 + d);
    DrawImage(GameImages->bonusline2, 509, 405 + d);
    plat::SetScale(1, 1);

    if (Font16 && data) {
        // Draws a label at x 530 and its value in blue at 540; an empty value leaves the label
        // alone.
        auto line = [&](const char* key, float y, const std::string& value) {
            DialogTextColor.ApplyNoAlpha();
            DrawBitmapTextLine(GameText->FindString(key), 530, y + d, *Font16, 0, 1);
            if (value.empty()) return;
            plat::SetColor(0, 0, 255);
            DrawBitmapTextLine(value, 540, y + d, *Font16);
        };
        line("Number Customers", 376, std::to_string(data->CustomerList.size()));
        const bool relaxed = Mode() == GameModeRelaxed;
        // TimeLimit is scaled by 1000 for the formatter, so 90 is passed as 90000. Relaxed mode
        // passes no value, which leaves room for the infinity image.
        line("Round Start Time Field", 412, relaxed ? "" : FormatMinutesSeconds(data->TimeLimit * 1000));
        if (relaxed) {
            plat::SetColor(255, 255, 255);
            DrawImage(GameImages->infinite, 558, 419 + d);
        }
        line("Round Start Payment Field", 432, FormatMoney(data->PaymentScore));
    }
    // The last value drawn left the colour blue.
    plat::SetColor(255, 255, 255);
}

void TRoundStartWindow::DrawMenu() {
    if (!Menu) return;
    Menu->SetY(475 + drop.Offset());
    Menu->Draw(0, 0);
}
