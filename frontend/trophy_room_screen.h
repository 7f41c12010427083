#pragma once
// The trophy room. Until its shelves are built it hands straight back where
// it was opened from: ReturnScreen 1 the title screen, 2 the level under way,
// 3 the campaign's next screen.
#include "framework/screen.h"

class TTrophyRoomScreen : public TScreen {
public:
    void Load() override { name = "trophyroom"; }
    void Logic() override;

    int ReturnScreen = 1;
};

extern TTrophyRoomScreen* TrophyRoomScreen;
