#pragma once
// The level's game play: owns the farm play state, the shop, the spell book
// and the round windows.
#include <memory>

class TGamePlay {
public:
    virtual ~TGamePlay() = default;
    void Logic() {}
    void Draw() {}
    int gameState = 0;
};

extern std::unique_ptr<TGamePlay> GamePlay;
