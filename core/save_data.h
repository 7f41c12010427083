#pragma once
// The current player's save data: the game of the mode being played and the
// trophy counters. A small form until player profiles and saved games are
// built; then the profile holds it.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/trophies.h"

#include <array>
#include <memory>

class TSaveGame {
public:
    TGameProgress GameProgress;
    std::shared_ptr<TLevelProgress> LevelProgress; // none until a level is set up
    std::shared_ptr<TLevelData> LevelData;         // none until a level is set up
};

class TSaveData {
public:
    std::shared_ptr<TSaveGame> savegame = std::make_shared<TSaveGame>();
    int gameType = -1;                  // the mode being played; -1 none
    std::array<int, 17> TrophiesList{}; // element t (1-16) set when trophy t is won
    std::shared_ptr<TTrophies> trophies = std::make_shared<TTrophies>();
};

// The current player's save data; null while no player is chosen.
extern std::shared_ptr<TSaveData> CurrentSaveData;
// Its campaign progress, or nullptr.
TGameProgress* CurrentGameProgress();
