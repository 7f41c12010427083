#include "farm/game_play.h"

#include "core/campaign_hook.h"
#include "core/level_data.h"
#include "core/save_data.h"

std::unique_ptr<TGamePlay> GamePlay;

void TGamePlay::Logic() {
    if (gameState == GameStateSetNextScreen) LogicSetNextScreen();
}

void TGamePlay::LogicSetNextScreen() {
    if (HasBeenSetToNextScreen) return;
    HasBeenSetToNextScreen = 1;
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return; // no player, no campaign to go on with
    if (CurrentSaveData->gameType == GameModeFree) {
        gameState = GameStateBeforeLevel;
        beforeLevel.InitFreeMode();
        return;
    }
    SetNextCampaignScreen(progress->ScreenListIndex);
}
