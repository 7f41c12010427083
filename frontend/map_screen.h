#pragma once
// The chapter map between chapters. Until the map is built the screen keeps
// the chapter and the money it was opened with and continues on its first
// tick.
#include "framework/screen.h"

class TMapScreen : public TScreen {
public:
    // Called before the screen becomes the destination.
    void Init(int chapter, int money);
    void Logic() override;
    void Start() override;
    int continued = 0;

    int CurrentChapter = 0; // 1 to 8
    int CurrentScore = 0;   // the player's money when the map was opened
};

extern TMapScreen* MapScreen;
