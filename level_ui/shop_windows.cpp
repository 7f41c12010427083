/*
 * Opening a window sets its own flag and the farm's state together; closing a message returns the
 * farm to the spellbook if that is active, otherwise to play.
 */
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "level_ui/customer_list_window.h"
#include "level_ui/level_messages.h"
#include "level_ui/level_windows.h"

void TCustomerListWindow::Show() {
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateCustomerListWindow);
}

void TCustomerListWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
}

void TMessageWindow::Hide() {
    Active = 0;
    auto& farm = *GamePlay->farmplay;
    farm.farmState = GamePlay->spellbook.Active ? TFarmplay::farmStateSpellbook : TFarmplay::farmStatePlaying;
}
