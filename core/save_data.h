#pragma once
// The current player's save data: the saved game of the mode being played
// (campaign progress, the level under way and its level file), the unlocked
// modes and comic strips, and the trophy counters.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/trophies.h"
#include "platform/byte_stream.h"

#include <array>
#include <functional>
#include <memory>

// The sections of a level under way that belong to the farm and the level
// interface, written and read by their owners. Start-up sets them; unset ones
// write and read nothing.
struct TGameplaySections {
    std::function<void()> InitFarmplay; // GamePlay.farmplay.Init
    std::function<bool()> HasPlayer;    // the farm play has a farmer
    std::function<void(plat::ByteWriter&)> SavePlayer, SaveMap, SaveFarmplay, SaveTutorial, SaveLevelMessages;
    std::function<void(plat::ByteReader&)> LoadPlayer, LoadMap, LoadFarmplay, LoadTutorial, LoadLevelMessages;
    // The level file's name of the campaign entry at index, empty when that
    // entry is not a level.
    std::function<std::string(int index)> LevelEntryAt;
    // Rebuilds the level data from its level file.
    std::function<void(TLevelData&, const std::string& levelName)> LoadLevel;
    // Debug-console diagnostics ("f1" .. "f7" for a wrong marker).
    std::function<void(const std::string&)> Print;
};
TGameplaySections& GameplaySections();

class TSaveGame {
public:
    static constexpr int MarkerLevelProgress = 11111111;
    static constexpr int MarkerPlayer = 22222222;
    static constexpr int MarkerMap = 33333333;
    static constexpr int MarkerFarmplay = 44444444;
    static constexpr int MarkerTutorial = 55555555;
    static constexpr int MarkerLevelMessages = 66666666;
    static constexpr int MarkerEnd = 77777777;

    TGameProgress GameProgress;
    std::shared_ptr<TLevelProgress> LevelProgress; // none until Clear
    std::shared_ptr<TLevelData> LevelData;         // none until Clear

    // A new game's: progress, level progress and level data all cleared.
    void Clear();
    // The game part of a saved game: the campaign progress and, while a
    // level is under way (free mode, or past the first campaign entry), the
    // chain of the level's sections between their markers. The mode is the
    // current player's.
    void SaveGameplay(plat::ByteWriter& stream) const;
    // Reads what SaveGameplay wrote. A wrong marker is only reported; a
    // section that cannot be read throws TCorruptSaveGame.
    void LoadGameplay(plat::ByteReader& stream);

private:
    void LoadSections(plat::ByteReader& stream);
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
