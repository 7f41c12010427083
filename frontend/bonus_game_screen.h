#pragma once
// The bonus selling round at the end of a chapter. Until the round is built
// the screen only makes a new round for the chapter it was given.
#include "framework/screen.h"

#include <memory>

class TBonusGame {
public:
    void Init(int chapter) { CrowdLevel = chapter; }

    int CrowdLevel = 0; // the chapter, 1 to 6
};

class TBonusGameScreen : public TScreen {
public:
    // A new round for the chapter; called once the screen is the destination.
    void Init(int chapter) {
        BonusGame = std::make_shared<TBonusGame>();
        BonusGame->Init(chapter);
    }

    std::shared_ptr<TBonusGame> BonusGame; // null until the first Init
};

extern TBonusGameScreen* BonusGameScreen;
