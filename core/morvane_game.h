#pragma once
// The game's own game object: the framework's, plus a logic wrapper that
// updates the game's mouse-click state every tick, and streamed music.
#include "framework/game.h"

#include <string>

class TMorvaneGame : public TGame {
public:
    int LogicWrapper() override;
    // A quit-key hook of another platform; nothing here.
    int CheckCommandQForMac() { return 0; }
    void MusicStreamLoad(const std::string& name, int loop);
    void MusicStreamPlay();
    void MusicStreamStop();
    // Stops every sound effect at once.
    void SoundStop();
};

// The one game object (also reachable as the framework's Game).
extern TMorvaneGame* MorvaneGame;

// Milliseconds since set-up began, when the logic runs even while paused.
constexpr int kUnpausableStartMs = 5000;
extern int GameStartTime;
