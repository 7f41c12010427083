/*
 * Opens the start, end and failed windows of a level and closes them on Enter or Escape. Each Show
 * sets Active and puts the farm in the matching state, and each Logic does nothing until its
 * window is active and a key was hit. The start window then lets the farm play, while the other
 * two go through HandBack to the campaign.
 */
#include "core/save_data.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "level_ui/level_windows.h"
#include "level_ui/round_end_window.h"
#include "level_ui/round_start_window.h"
#include "platform/input.h"

namespace {
// Enter or Escape this tick.
bool Closing() {
    // Both keys are read before the test; a direct || would skip reading Escape on a tick where
    // Enter was hit.
    const int enter = plat::KeyHit(plat::vk::Return);
    const int escape = plat::KeyHit(plat::vk::Escape);
    return enter > 0 || escape > 0;
}

// The level is over: the game play asks the campaign for the screen at the
// player's position.
void HandBack(int advance) {
    // With advance 1 an index of 7 becomes 8, the next screen; with 0 it stays 7 and the level
    // comes round again. The cleared flag marks the start window as not yet shown.
    TGameProgress* progress = CurrentGameProgress();
    if (progress) {
        progress->hasShownLevelStartWindow = 0;
        progress->ScreenListIndex += advance;
    }
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
}
} // namespace

void TRoundStartWindow::Show() {
    if (CurrentSaveData && CurrentSaveData->gameType == GameModeFree) return; // stays shut
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateBeforeLevel);
}

void TRoundStartWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
    if (TGameProgress* progress = CurrentGameProgress()) progress->hasShownLevelStartWindow = 1;
}

void TRoundStartWindow::Logic() {
    if (!Active || !Closing()) return;
    Hide();
    GamePlay->farmplay->ShownRoundStart();
}

void TRoundEndWindow::Show(int flag) {
    Active = 1;
    reopened = flag;
    OpenLevelWindow(TFarmplay::farmStateAfterLevel);
}

void TRoundEndWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
}

void TRoundEndWindow::Logic() {
    if (!Active || !Closing()) return;
    Hide();
    HandBack(1);
}

void TRoundFailedWindow::Show() {
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateFailedLevel);
}

void TRoundFailedWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
}

void TRoundFailedWindow::Logic() {
    if (!Active || !Closing()) return;
    Hide();
    HandBack(0);
}
