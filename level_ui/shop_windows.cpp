#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "level_ui/customer_list_window.h"
#include "level_ui/level_windows.h"
#include "level_ui/shop.h"

void TFarmShop::Show() {
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateShop);
}

void TFarmShop::BoughtBroom() {
    ++broomsBought;
    GamePlay->farmplay->farmState = TFarmplay::farmStateMovingObjects;
}

void TFarmShop::Hide() {
    Active = 0;
    CloseLevelWindow();
}

void TCustomerListWindow::Show() {
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateCustomerListWindow);
}

void TCustomerListWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
}
