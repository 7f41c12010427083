#pragma once
// The current player's save data: the saved game of the mode being played
// (campaign progress, the level under way and its level file), the unlocked
// modes and comic strips, and the trophy counters.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/trophies.h"

#include <array>
#include <memory>

class TSaveGame {
public:
    TGameProgress GameProgress;
    std::shared_ptr<TLevelProgress> LevelProgress; // none until Clear
    std::shared_ptr<TLevelData> LevelData;         // none until Clear

    // A new game's: progress, level progress and level data all cleared.
    void Clear();
};

class TSaveData {
public:
    TSaveData();

    std::shared_ptr<TSaveGame> savegame = std::make_shared<TSaveGame>();
    int hasUnsavedGameplay = 0; // play changed the game since it was written
    int gameType = -1;          // the mode being played; -1 none
    int unlockedExpertMode = 0;
    int unlockedFreeMode = 0;
    int unlockedExtraMode = 0;
    std::array<int, 17> TrophiesList{}; // element t (1-16) set when trophy t is won
    std::array<int, 10> UnlockedComicStrips{};
    std::shared_ptr<TTrophies> trophies = std::make_shared<TTrophies>();
};

// The current player's save data; null while no player is chosen.
extern std::shared_ptr<TSaveData> CurrentSaveData;
// Its campaign progress, level progress and level data, or nullptr.
TGameProgress* CurrentGameProgress();
TLevelProgress* CurrentLevelProgress();
TLevelData* CurrentLevelData();

// Set once a saved game has been continued and kept until a new game starts:
// later level starts keep the farmer, her container and the magic.
extern int LoadingSaveGame;
