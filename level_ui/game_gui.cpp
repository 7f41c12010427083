#include "level_ui/game_gui.h"

std::unique_ptr<TGameGUI> GameGUI;
