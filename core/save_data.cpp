/*
 * Writes and reads a player's files: a ".dat" with unlocks and trophies and, when a game mode is
 * set, a ".sav" with that mode's game, whose former contents go to a ".bak". SaveGameFiles and
 * LoadGameFiles run the whole job on CurrentPlayer, and PlayerSelect installs them as the
 * profile's hooks. The records carry no field names or lengths for the unlock lists, so each
 * reader must take the values in the exact order its writer put them. Level content passes through
 * SaveGameHooks, with an empty level written when no hook is set. Damage is raised as an exception
 * and handled in LoadGameFiles, which falls back to a cleared game.
 */
#include "core/save_data.h"

#include "core/corrupt_save.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "core/progress_hooks.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "platform/files.h"

#include <cmath>
#include <cstdio>
#include <limits>

const char* const kSaveVersionLine = "1.09";
// Raised to 1 at the start of LoadGameplay and lowered by the corrupt-save path of LoadGameFiles,
// not by LoadGameplay itself.
int LoadingSaveGame = 0;
std::shared_ptr<TSaveData> CurrentSaveData;

namespace {

// The first marker stands before the level progress, the other six belong to the level sections.
constexpr int32_t kSectionMarkers[] = {11111111, 22222222, 33333333, 44444444, 55555555, 66666666, 77777777};

void Print(const std::string& text) {
    if (SaveGameHooks().Print)
        SaveGameHooks().Print(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Text(const char* key) {
    return ProgressHooks().FindGameText ? ProgressHooks().FindGameText(key) : std::string(key);
}

void WriteVersion(plat::ByteWriter& out) {
    out.WriteString(kSaveVersionLine);
    out.WriteString("\r\n");
}

// The version line: 8-bit text up to CR LF (its value is not used).
void ReadVersion(plat::ByteReader& in) {
    // The limit of 64 bytes keeps a damaged file from being searched to its end for a CR.
    for (int n = 0; n < 64; ++n) {
        if (in.ReadByte() != '\r') continue;
        if (in.ReadByte() != '\n') throw TCorruptSaveGame("version line");
        return;
    }
    throw TCorruptSaveGame("version line too long");
}

// A marker that is not the expected one is only reported; reading goes on.
void ExpectMarker(plat::ByteReader& in, int index) {
    // The report counts from one: a wrong marker at index 2 prints "f3".
    if (in.ReadInt() != kSectionMarkers[index]) Print("f" + std::to_string(index + 1));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (SaveGameHooks().WriteFile) return SaveGameHooks().WriteFile(path, bytes);
    return plat::WriteFileAtomic(path, bytes);
}

// The whole file, or nullopt when missing, unreadable or larger than any
// save of ours.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    if (plat::FileType(path) != plat::FileKind::File) return std::nullopt;
    return plat::ReadFileBytes(path, kMaxSaveFileSize);
}

[[noreturn]] void CannotCreate(const std::string& path) {
    FatalError(Text("Could Not Create File") + path + "'", 1);
}

// The loader's messages are raised and caught here, so only the box stays.
void ShowCaughtMessage(const std::string& text) {
    if (SaveGameHooks().ShowMessage) SaveGameHooks().ShowMessage(text);
}

void GamePlayInit() {
    if (SaveGameHooks().GamePlayInit) SaveGameHooks().GamePlayInit();
}

std::string ProfileFolder() {
    return Game ? Game->ProfilePath : std::string();
}

} // namespace

TSaveGameHooks& SaveGameHooks() {
    static TSaveGameHooks hooks;
    return hooks;
}

// --- TSaveGame -------------------------------------------------------------

void TSaveGame::Clear() {
    GameProgress = TGameProgress();
    GameProgress.Clear();
    // New objects instead of clearing in place, so whoever still shares the old ones keeps their
    // values.
    LevelProgress = std::make_shared<TLevelProgress>();
    LevelProgress->Clear();
    LevelData = std::make_shared<TLevelData>();
    LevelData->Clear();
}

bool TSaveGame::HasLevelSections(int gameType) const {
    // Saving and loading both ask this right after GameProgress, and must agree. Outside free mode
    // a ScreenListIndex of 0 means that the record ends there, with no markers or level data.
    return gameType == GameModeFree || GameProgress.ScreenListIndex != 0;
}

void TSaveGame::SaveGameplay(plat::ByteWriter& stream) const {
    GameProgress.Save(&stream);
    // The mode is taken from CurrentSaveData, not from this object, so the right save data must be
    // current before a save or load.
    const int gameType = CurrentSaveData ? CurrentSaveData->gameType : -1;
    if (!HasLevelSections(gameType)) return;
    stream.WriteInt(kSectionMarkers[0]);
    // Without level progress an untouched record is still written; otherwise the reader would take
    // the next marker for part of it.
    if (LevelProgress)
        LevelProgress->Save(&stream);
    else
        TLevelProgress().Save(&stream);
    if (SaveGameHooks().SaveLevelSections) {
        SaveGameHooks().SaveLevelSections(stream);
    } else {
        // No level is built: the sections of a level with nothing in it.
        stream.WriteInt(kSectionMarkers[1]);
        // The zero says that no farmer follows. LoadGameplay accepts no other value here when it
        // has no hook for the level sections.
        stream.WriteInt(0);
        for (int i = 2; i < 7; ++i)
            stream.WriteInt(kSectionMarkers[i]);
    }
}

void TSaveGame::LoadGameplay(plat::ByteReader& stream) {
    LoadingSaveGame = 1;
    // Has to be read first, since the tests below depend on its ScreenListIndex.
    GameProgress.Load(&stream);
    const int gameType = CurrentSaveData ? CurrentSaveData->gameType : -1;
    if (!HasLevelSections(gameType)) return;
    if (SaveGameHooks().CampaignLength) {
        const int length = SaveGameHooks().CampaignLength();
        // A campaign length of 10 admits positions 0 to 9. The test comes before RebuildLevelData
        // is handed this game; without a CampaignLength hook there is no range check.
        if (GameProgress.ScreenListIndex < 0 || GameProgress.ScreenListIndex >= length)
            throw TCorruptSaveGame("campaign position outside the list");
    }
    ExpectMarker(stream, 0);
    LevelData = std::make_shared<TLevelData>();
    LevelData->Clear();
    // Runs when GameProgress is loaded but LevelProgress is not yet, so the hook can rely only on
    // the former.
    if (SaveGameHooks().RebuildLevelData) SaveGameHooks().RebuildLevelData(*this);
    if (!LevelProgress) LevelProgress = std::make_shared<TLevelProgress>();
    LevelProgress->Load(&stream);
    if (SaveGameHooks().LoadLevelSections) {
        SaveGameHooks().LoadLevelSections(stream);
        return;
    }
    // Without a level to read them into, only sections of an empty level can
    // be taken; anything else would be read out of step.
    ExpectMarker(stream, 1);
    if (stream.ReadInt() != 0) throw TCorruptSaveGame("a farmer with no farm to load her into");
    for (int i = 2; i < 7; ++i)
        ExpectMarker(stream, i);
}

// --- TSaveData ---------------------------------------------------------------

std::shared_ptr<TSaveData> TSaveData::Create() {
    auto data = std::make_shared<TSaveData>();
    data->savegame->Clear();
    data->trophies->Clear();
    return data;
}

int TSaveData::HaveGameplaySaves() {
    if (!CurrentPlayer) return 0;
    for (int mode = 0; mode < 5; ++mode) {
        // An invalid player name yields no path and so counts as having no saves. Backups are not
        // looked at.
        auto path = ProfileFilePath(ProfileFolder(), CurrentPlayer->Name, TProfileFile::Save, mode);
        if (path && plat::FileType(*path) == plat::FileKind::File) return 1;
    }
    return 0;
}

// The list lengths are not stored, so changing the size of TrophiesList or UnlockedComicStrips
// shifts all that follows and breaks existing files.
void WriteSaveData(plat::ByteWriter& out, const TSaveData& data) {
    out.WriteInt(data.unlockedExpertMode);
    out.WriteInt(data.unlockedFreeMode);
    out.WriteInt(data.unlockedExtraMode);
    for (int v : data.TrophiesList)
        out.WriteInt(v);
    for (int v : data.UnlockedComicStrips)
        out.WriteInt(v);
    data.trophies->Save(&out);
}

void ReadSaveData(plat::ByteReader& in, TSaveData& data) {
    // A short file may leave data partly filled when this raises, which is why LoadGameFiles
    // passes a scratch object.
    try {
        data.unlockedExpertMode = in.ReadInt();
        data.unlockedFreeMode = in.ReadInt();
        data.unlockedExtraMode = in.ReadInt();
        for (int& v : data.TrophiesList)
            v = in.ReadInt();
        for (int& v : data.UnlockedComicStrips)
            v = in.ReadInt();
        data.trophies->Load(&in);
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("profile record ends early");
    }
}

// --- The sine-counter record ----------------------------------------------------

// Truncated toward zero; what no int holds saturates (NaN is 0).
static int32_t TruncateToInt(float v) {
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so these cases
    // are settled before the cast.
    if (std::isnan(v)) return 0;
    // As a float this constant rounds up to 2147483648, so the test needs >=; the next smaller
    // float, 2147483520, still fits.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Writes a flag and then five whole numbers. Fractions are lost: 2.75 is stored as 2 and read back
// as 2.0, -2.75 as -2.
void WriteSineCounterState(plat::ByteWriter& out, const TSineCounter* counter) {
    out.WriteInt(counter ? 1 : 0);
    if (!counter) return;
    for (float v : {counter->Counter, counter->EndPoint, counter->ratio, counter->Speed, counter->StartPoint})
        out.WriteInt(TruncateToInt(v));
}

std::shared_ptr<TSineCounter> ReadSineCounterState(plat::ByteReader& in) {
    try {
        const int flag = in.ReadInt();
        if (flag == 0) return nullptr;
        if (flag != 1) throw TCorruptSaveGame("sine counter flag");
        auto counter = std::make_shared<TSineCounter>();
        // Same field order as in WriteSineCounterState.
        for (float* v :
             {&counter->Counter, &counter->EndPoint, &counter->ratio, &counter->Speed, &counter->StartPoint})
            *v = float(in.ReadInt());
        return counter;
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("sine counter ends early");
    }
}

// --- Files -----------------------------------------------------------------------

int SaveGameFiles() {
    if (!CurrentPlayer || !CurrentPlayer->savedata) return 1;
    // Comes before savedata is looked up, so if the hook replaces the save data, the new object is
    // the one written.
    if (SaveGameHooks().BeforeSave) SaveGameHooks().BeforeSave();
    TSaveData& data = *CurrentPlayer->savedata;
    const std::string folder = ProfileFolder();
    // A name that could leave the profiles folder writes nothing at all.
    const auto datPath = ProfileFilePath(folder, CurrentPlayer->Name, TProfileFile::Profile);
    if (!datPath) return 1;
    // With no profile file yet, the mode is reset to none, so this call writes the profile alone.
    if (plat::FileType(*datPath) != plat::FileKind::File) data.gameType = -1;

    plat::ByteWriter dat;
    dat.WriteInt(kSaveStartMarker);
    WriteVersion(dat);
    WriteSaveData(dat, data);
    dat.WriteInt(kSaveEndMarker);
    // CannotCreate does not return, so after a failed write no game save follows and
    // hasUnsavedGameplay keeps its value.
    if (!WriteFile(*datPath, dat.Bytes())) CannotCreate(*datPath);

    if (data.gameType >= 0) {
        const auto savPath = ProfileFilePath(folder, CurrentPlayer->Name, TProfileFile::Save, data.gameType);
        const auto bakPath =
            ProfileFilePath(folder, CurrentPlayer->Name, TProfileFile::Backup, data.gameType);
        if (!savPath || !bakPath) return 1;
        // The old save is copied before it is overwritten. A failed backup is only reported, and
        // the new save is still written.
        if (plat::FileType(*savPath) == plat::FileKind::File) {
            auto old = ReadWholeFile(*savPath);
            if (!old || !WriteFile(*bakPath, *old)) Print("Could not save backup");
        }
        plat::ByteWriter sav;
        sav.WriteInt(kSaveStartMarker);
        WriteVersion(sav);
        // The whole save is gathered in memory first, so an exception raised here leaves the
        // ".sav" as it was.
        data.savegame->SaveGameplay(sav);
        sav.WriteInt(kSaveEndMarker);
        if (!WriteFile(*savPath, sav.Bytes())) CannotCreate(*savPath);
    }
    data.hasUnsavedGameplay = 0;
    return 1;
}

int LoadGameFiles() {
    if (!CurrentPlayer || !CurrentPlayer->savedata) return 0;
    TSaveData& data = *CurrentPlayer->savedata;
    const std::string folder = ProfileFolder();
    const auto datPath = ProfileFilePath(folder, CurrentPlayer->Name, TProfileFile::Profile);
    if (!datPath) {
        GamePlayInit();
        return 0;
    }
    auto datBytes = ReadWholeFile(*datPath);
    // For a new player this writes the first profile file from the data in memory, through the
    // profile's own SaveFunction.
    if (!datBytes) {
        CurrentPlayer->Save();
        GamePlayInit();
        return 0;
    }
    // Read into a scratch copy: the save data changes only when the whole
    // record was read.
    {
        plat::ByteReader in(*datBytes);
        TSaveData scratch;
        // ReadSaveData loads through this pointer, so the scratch copy needs a trophies object of
        // its own.
        scratch.trophies = std::make_shared<TTrophies>();
        try {
            if (in.ReadInt() != kSaveStartMarker) throw TCorruptSaveGame("profile start marker");
            ReadVersion(in);
            ReadSaveData(in, scratch);
            in.ReadInt(); // end marker, not checked
        } catch (const std::exception&) {
            ShowCaughtMessage(Text("Error loading save game"));
            GamePlayInit();
            return 0;
        }
        // Only the fields of the record are taken over; gameType and savegame stay. The trophies
        // are copied into the existing object, so pointers to it remain valid.
        data.unlockedExpertMode = scratch.unlockedExpertMode;
        data.unlockedFreeMode = scratch.unlockedFreeMode;
        data.unlockedExtraMode = scratch.unlockedExtraMode;
        data.TrophiesList = scratch.TrophiesList;
        data.UnlockedComicStrips = scratch.UnlockedComicStrips;
        *data.trophies = *scratch.trophies;
    }

    // The profile record does not hold gameType, so it must be set before this call for a game to
    // be read.
    if (data.gameType >= 0) {
        const auto savPath = ProfileFilePath(folder, CurrentPlayer->Name, TProfileFile::Save, data.gameType);
        auto savBytes = savPath ? ReadWholeFile(*savPath) : std::nullopt;
        // Having no save for the mode is no corruption: no message is shown and the profile data
        // read above is kept. GamePlayInit still sees the old mode, which is reset after it.
        if (!savBytes) {
            GamePlayInit();
            data.gameType = -1;
            return 0;
        }
        plat::ByteReader in(*savBytes);
        // Whatever goes wrong, the game is as if none were under way for
        // this mode: nothing half-loaded stays.
        auto corrupt = [&] {
            // The cleared game goes in before the hooks and the message below, so they do not meet
            // the half-read one. gameType is left alone.
            data.savegame = std::make_shared<TSaveGame>();
            data.savegame->Clear();
            LoadingSaveGame = 0;
            if (SaveGameHooks().NewFarmplay) SaveGameHooks().NewFarmplay();
            ShowCaughtMessage(Text("Corrupt Save Game"));
            GamePlayInit();
            return 0;
        };
        try {
            if (in.ReadInt() != kSaveStartMarker) return corrupt();
        } catch (const plat::StreamError&) {
            return corrupt();
        }
        // A copy by value, taken before the hook runs and before savegame is replaced, so that the
        // progress carries over into the new game.
        const TGameProgress kept = data.savegame->GameProgress;
        if (SaveGameHooks().NewFarmplay) SaveGameHooks().NewFarmplay();
        auto game = std::make_shared<TSaveGame>();
        game->Clear();
        game->GameProgress = kept;
        // Put in place before loading, so that level hooks asking CurrentLevelProgress or
        // CurrentLevelData reach the game being read.
        data.savegame = game;
        data.hasUnsavedGameplay = 1;
        try {
            ReadVersion(in);
            game->LoadGameplay(in);
            in.ReadInt(); // end marker, not checked
        } catch (const TCorruptSaveGame& e) {
            if (!e.Detail().empty()) Print(e.Detail());
            data.hasUnsavedGameplay = 0;
            return corrupt();
        } catch (const plat::StreamError&) {
            data.hasUnsavedGameplay = 0;
            return corrupt();
        }
    }
    // Failed loads call this too; only a missing player or missing save data skips it.
    GamePlayInit();
    return 1;
}

void DeleteGameSaves(const std::string& name) {
    const std::string folder = ProfileFolder();
    // Tries ten paths, two kinds for each of five modes. The ".dat" stays, so unlocks and trophies
    // survive, and an invalid name deletes nothing.
    for (TProfileFile kind : {TProfileFile::Save, TProfileFile::Backup})
        for (int mode = 0; mode < 5; ++mode)
            if (auto path = ProfileFilePath(folder, name, kind, mode)) plat::DeleteFile(*path);
}

TGameProgress* CurrentGameProgress() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    // Points into the current save game and does not keep it alive. LoadGameFiles can replace that
    // object, so fetch the pointer again after a load.
    return &CurrentSaveData->savegame->GameProgress;
}

TLevelProgress* CurrentLevelProgress() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    // May be null even with a save game. TSaveGame::Clear swaps this object for a new one, so do
    // not hold the pointer across it.
    return CurrentSaveData->savegame->LevelProgress.get();
}

TLevelData* CurrentLevelData() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return CurrentSaveData->savegame->LevelData.get();
}
