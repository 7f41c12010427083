#include "farm/game_play.h"

std::unique_ptr<TGamePlay> GamePlay;
