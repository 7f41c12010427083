#include "level_ui/game_gui.h"

#include "farm/farm_play.h"
#include "farm/game_play.h"

std::unique_ptr<TGameGUI> GameGUI;

void TGameGUI::Draw() {
    // The round windows lie over the interface.
    if (GamePlay && GamePlay->farmplay && GamePlay->gameState == TGamePlay::GameStatePlaying)
        GamePlay->farmplay->DrawWindowsAfterGUI();
}
