#include "level_ui/level_windows.h"

#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"

void OpenLevelWindow(int farmState) {
    GamePlay->farmplay->farmState = farmState;
    if (SharedState) SharedState->disableButtons = 1;
}

void CloseLevelWindow() {
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
    if (SharedState) {
        SharedState->disableButtons = 0;
        SharedState->hasJustMadeSelection = 1;
    }
}
