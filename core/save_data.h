#pragma once
// The current player's save data: the game of the mode being played and the
// trophy counters. A small form until player profiles and saved games are
// built; then the profile holds it.
#include "core/game_progress.h"
#include "core/trophies.h"

#include <array>
#include <memory>

class TSaveGame {
public:
    TGameProgress GameProgress;
};

class TSaveData {
public:
    std::shared_ptr<TSaveGame> savegame = std::make_shared<TSaveGame>();
    int gameType = -1; // the mode being played; -1 none
    std::shared_ptr<TTrophies> trophies = std::make_shared<TTrophies>();
    int unlockedExtraMode = 0;
    std::array<int, 10> UnlockedComicStrips{}; // one flag per strip, strip 1 first
};

// The current player's save data; null while no player is chosen.
extern std::shared_ptr<TSaveData> CurrentSaveData;
// Its campaign progress, or nullptr.
TGameProgress* CurrentGameProgress();
