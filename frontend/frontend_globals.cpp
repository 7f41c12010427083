#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"

TComicStripScreen* ComicStripScreen = nullptr;
TBonusGameScreen* BonusGameScreen = nullptr;
TMapScreen* MapScreen = nullptr;
