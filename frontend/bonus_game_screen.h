#pragma once
// The screen of the bonus selling round: the crowd's murmur, then the round
// of the chapter the campaign gave it. Escape does nothing here.
#include "framework/screen.h"
#include "frontend/bonus_game.h"

#include <memory>

class TGameChannel;

class TBonusGameScreen : public TScreen {
public:
    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
    int SetEscDestination() override;

    // A new round for the chapter; called once the screen is the destination.
    void Init(int chapter);

    std::shared_ptr<TBonusGame> BonusGame; // null until the first Init
    TGameChannel* SoundChannel = nullptr;  // the crowd's loop; null before Load
};

extern TBonusGameScreen* BonusGameScreen;
