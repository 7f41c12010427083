#pragma once
// The level's game play: owns the campaign's screen list and the level
// starter, runs the level per tick for the game screen and hands back to the
// screen list when a campaign screen has ended. The farm play state, the shop,
// the spell book and the round windows join it with the farm.
#include "core/screen_list.h"
#include "farm/before_level.h"

#include <memory>

class TGamePlay {
public:
    static constexpr int GameStateBeforeLevel = 0;
    static constexpr int GameStatePlaying = 1;
    static constexpr int GameStateLevelComplete = 2;
    static constexpr int GameStateNotInProgress = 3;
    // The level is over; the next campaign screen is to be started.
    static constexpr int GameStateSetNextScreen = 4;

    virtual ~TGamePlay() = default;

    // One logic tick, called by the game screen.
    void Logic();
    // Ends the level once: asks the screen list for the player's next
    // campaign screen (free mode starts its own level instead).
    void LogicSetNextScreen();
    void Draw() {}

    int gameState = GameStatePlaying;
    int gameType = 0; // set at creation, never read
    TScreenList ScreenList;
    // 1 once LogicSetNextScreen has run for the current end of a screen; the
    // screens that set GameStateSetNextScreen clear it.
    int HasBeenSetToNextScreen = 0;
    TBeforeLevel beforeLevel;
};

extern std::unique_ptr<TGamePlay> GamePlay;
