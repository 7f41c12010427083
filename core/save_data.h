#pragma once
// A player's save data and saved games. The profile file ("name.dat") holds
// the unlocks, trophies and comic strips; one saved game per mode
// ("name_n.sav", with the previous one as ".bak") holds the campaign and,
// mid-level, the level's sections, which their owners write and read.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/trophies.h"
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Start and end markers, and the version line, of both files.
constexpr int32_t kSaveStartMarker = 1;
constexpr int32_t kSaveEndMarker = 2;
extern const char* const kSaveVersionLine; // "1.09"
// Bytes of a profile file.
constexpr size_t kProfileFileSize = 206;
// A saved game is never near this; a larger file is not read.
constexpr size_t kMaxSaveFileSize = 16u << 20;

class TSaveGame {
public:
    TGameProgress GameProgress;
    std::shared_ptr<TLevelProgress> LevelProgress;
    std::shared_ptr<TLevelData> LevelData;

    // A new game's progress, level progress and level data.
    void Clear();
    // The progress record, then, while a level is under way, the level's
    // sections between their markers.
    void SaveGameplay(plat::ByteWriter& stream) const;
    // Throws TCorruptSaveGame for anything it cannot trust.
    void LoadGameplay(plat::ByteReader& stream);
    // True when the saved game holds the level's sections: free mode, or a
    // campaign position past the first entry.
    bool HasLevelSections(int gameType) const;
};

class TSaveData {
public:
    std::shared_ptr<TSaveGame> savegame = std::make_shared<TSaveGame>();
    int hasUnsavedGameplay = 0;
    int gameType = -1; // the mode being played; -1 none
    int unlockedExpertMode = 0;
    int unlockedFreeMode = 0;
    int unlockedExtraMode = 0;
    std::array<int, 17> TrophiesList{}; // 1-16 won; 0 holds nothing
    std::array<int, 10> UnlockedComicStrips{};
    std::shared_ptr<TTrophies> trophies = std::make_shared<TTrophies>();

    // A cleared saved game and cleared trophies.
    static std::shared_ptr<TSaveData> Create();
    // 1 when the current player has a saved game of any mode.
    static int HaveGameplaySaves();
};

// The unlocks, trophy flags, comic strips and trophy counters of the profile
// file. Read throws TCorruptSaveGame when the record ends early.
void WriteSaveData(plat::ByteWriter& stream, const TSaveData& data);
void ReadSaveData(plat::ByteReader& stream, TSaveData& data);

// The saved state of a framework sine counter that may be absent: a flag,
// then counter, end point, ratio, speed and start point, each truncated to an
// int, so fractions come back as their whole part.
void WriteSineCounterState(plat::ByteWriter& stream, const TSineCounter* counter);
// Null for flag 0; throws TCorruptSaveGame for another flag or a short record.
std::shared_ptr<TSineCounter> ReadSineCounterState(plat::ByteReader& stream);

// The level's own sections of a saved game and what a load road does to the
// level; the farm sets them, so the core needs no farm code.
struct TSaveGameHooks {
    // Writes and reads the farmer, map, farm play, tutorial and level-message
    // sections with their markers (everything after the level progress).
    std::function<void(plat::ByteWriter&)> SaveLevelSections;
    std::function<void(plat::ByteReader&)> LoadLevelSections;
    // A new farm play, before a saved game is read into it.
    std::function<void()> NewFarmplay;
    // GamePlay.Init, which each load road ends with.
    std::function<void()> GamePlayInit;
    // Rebuilds the saved game's level data from the level file of the
    // campaign entry at its position, when that entry is a level.
    std::function<void(TSaveGame&)> RebuildLevelData;
    // The number of campaign entries; a saved position must lie inside.
    std::function<int()> CampaignLength;
    // The message box of an error the loader caught.
    std::function<void(const std::string& text)> ShowMessage;
    // Debug console lines ("f1", "Could not save backup").
    std::function<void(const std::string& text)> Print;
    // Runs before a save is written: money still counting into the HUD's
    // display is added to the progress first.
    std::function<void()> BeforeSave;
    // How a file is written; the atomic writer unless a test replaces it.
    std::function<bool(const std::string& path, const std::vector<uint8_t>& bytes)> WriteFile;
};
TSaveGameHooks& SaveGameHooks();

// Set while a continued game is played, until a new game starts.
extern int LoadingSaveGame;

// The profile's save hook: the profile file and, with a mode being played,
// its saved game. A file that cannot be written takes the fatal road with
// "Could Not Create File" and the path; the old file stays as it was.
int SaveGameFiles();
// The profile's load hook: 1 when a saved game was loaded.
int LoadGameFiles();
// Deletes the five saved games and their backups of the named player.
void DeleteGameSaves(const std::string& name);

// The current player's save data; null while no player is chosen. The
// current profile holds it (see core/profile.h).
extern std::shared_ptr<TSaveData> CurrentSaveData;
// Its campaign progress, or nullptr.
TGameProgress* CurrentGameProgress();
// Its level progress and level data, or nullptr.
TLevelProgress* CurrentLevelProgress();
TLevelData* CurrentLevelData();
