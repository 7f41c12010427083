#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/options_window.h"

TComicStripScreen* ComicStripScreen = nullptr;
TBonusGameScreen* BonusGameScreen = nullptr;
TMapScreen* MapScreen = nullptr;
TOptionsWindow* OptionsWindow = nullptr;
