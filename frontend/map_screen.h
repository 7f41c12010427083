#pragma once
// The chapter map between chapters. Until the map is built the screen only
// keeps the chapter and the money it was opened with.
#include "framework/screen.h"

class TMapScreen : public TScreen {
public:
    // Called before the screen becomes the destination.
    void Init(int chapter, int money) {
        CurrentChapter = chapter;
        CurrentScore = money;
    }

    int CurrentChapter = 0; // 1 to 8
    int CurrentScore = 0;   // the player's money when the map was opened
};

extern TMapScreen* MapScreen;
