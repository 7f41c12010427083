/*
 * Defines the level interface's two global pointers, null until assigned elsewhere.
 */
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"

TTutorial* Tutorial = nullptr;
TLevelMessages* LevelMessages = nullptr;
