#include "frontend/map_screen.h"

#include "farm/game_play.h"
#include "frontend/campaign_return.h"

void TMapScreen::Init(int chapter, int money) {
    CurrentChapter = chapter;
    CurrentScore = money;
    if (GamePlay) GamePlay->JustStartedNewGame = 0;
}

void TMapScreen::Start() {
    TScreen::Start();
    continued = 0;
}

void TMapScreen::Logic() {
    if (continued) return;
    continued = 1;
    if (GamePlay) GamePlay->JustStartedNewGame = 0;
    ReturnToCampaign(1);
}
