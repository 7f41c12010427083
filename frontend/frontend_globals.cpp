/*
 * Holds the global pointer to the bonus game screen, initially null.
 */
#include "frontend/bonus_game_screen.h"

TBonusGameScreen* BonusGameScreen = nullptr;
