#pragma once
// The trophy room, where replayed comic strips return to.
#include "framework/screen.h"

class TTrophyRoomScreen : public TScreen {};

extern TTrophyRoomScreen* TrophyRoomScreen;
