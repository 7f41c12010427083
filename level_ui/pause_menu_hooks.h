#pragma once
// The windows and screens the pause menu opens belong to the front end,
// above the level interface; game/ sets these hooks at start-up. A window
// whose hooks are unset never opens.
#include <functional>

class TScreen;

// One overlay window run over the pause menu (the options, the tips).
struct TPauseWindowHook {
    std::function<void(int playSound)> Show;
    std::function<int()> Logic;
    std::function<int()> Draw;
    std::function<int()> Active;

    bool IsActive() const { return Active && Active() != 0; }
};

struct TPauseMenuHooks {
    TPauseWindowHook Options, Tips;
    // The trophy room, made to hand back to the running level.
    std::function<TScreen*()> TrophyRoomBackToLevel;
    std::function<TScreen*()> Competition;
};

TPauseMenuHooks& PauseMenuHooks();
