#include "farm/before_level.h"

#include "farm/game_play.h"

void TBeforeLevel::Init(const std::string& levelName) {
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    levelFileName = levelName;
}

void TBeforeLevel::InitFreeMode() {
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    levelFileName.clear();
}
