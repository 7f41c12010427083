#include "frontend/bonus_game_screen.h"
#include "frontend/trophy_room_screen.h"

TBonusGameScreen* BonusGameScreen = nullptr;
TTrophyRoomScreen* TrophyRoomScreen = nullptr;
