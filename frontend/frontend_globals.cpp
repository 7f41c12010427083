#include "frontend/bonus_game_screen.h"
#include "frontend/options_window.h"

TBonusGameScreen* BonusGameScreen = nullptr;
TOptionsWindow* OptionsWindow = nullptr;
