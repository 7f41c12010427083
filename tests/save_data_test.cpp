// Profiles and saved games on disk: the files' bytes, the load roads and
// their messages, names that stay in the profiles folder, failed writes.
#include "core/corrupt_save.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "core/progress_hooks.h"
#include "core/save_data.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Encodes each value with plat::ByteWriter, four bytes apiece, so an expected file can be written
// down as its list of fields.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    plat::ByteWriter w;
    for (int32_t v : values)
        w.WriteInt(v);
    return w.Bytes();
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Six bytes with neither a length before them nor a zero after them. With the four-byte marker in
// front, the data after the version starts at offset 10.
std::vector<uint8_t> Version() {
    return {'1', '.', '0', '9', '\r', '\n'};
}

// Player, hooks, Game and LoadingSaveGame are globals, so SetUp builds a new set for each test and
// TearDown puts them back. A test drives the code through CurrentPlayer and CurrentSaveData, then
// looks at the folder and at what the hooks recorded.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folder.
        folder_ = fs::path(::testing::TempDir()) /
                  ("profiles_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        game_ = std::make_unique<TGame>();
        // File names are appended to this path as plain text, so the closing slash is needed:
        // without it Anna.dat would land beside the folder under a longer name.
        Game->ProfilePath = folder_.string() + "/";
        // Texts come back as their key in angle brackets, so an expected message names the key and
        // does not depend on a language file.
        ProgressHooks().FindGameText = [](const std::string& key) { return "<" + key + ">"; };
        SaveGameHooks().ShowMessage = [this](const std::string& text) { shown_.push_back(text); };
        SaveGameHooks().Print = [this](const std::string& text) { printed_.push_back(text); };
        SaveGameHooks().GamePlayInit = [this] { ++gamePlayInits_; };
        SaveGameHooks().NewFarmplay = [this] { ++newFarmplays_; };
        // Positions 0 to 59 are in range. LoadRoads relies on this when it stores 60, the first
        // one past the end.
        SaveGameHooks().CampaignLength = [] { return 60; };
        Select("Anna");
    }
    void TearDown() override {
        // The player goes while the TGame still exists, the reverse of the order in SetUp. The
        // hooks must be replaced too, because their lambdas hold a pointer to this fixture.
        SetCurrentPlayer(nullptr);
        SaveGameHooks() = TSaveGameHooks{};
        ProgressHooks() = TProgressHooks{};
        LoadingSaveGame = 0;
        game_.reset();
        fs::remove_all(folder_);
    }
    // Makes a new profile object current and ties its Save and Load to the file functions.
    // Selecting the same name again plays the part of a new run: what a test sees after Load has
    // to come from disk.
    void Select(const std::string& name) {
        auto p = MVProfile::Create(name);
        p->SaveFunction = SaveGameFiles;
        p->LoadFunction = LoadGameFiles;
        SetCurrentPlayer(p);
    }
    std::string Path(const std::string& file) const { return (folder_ / file).string(); }
    std::vector<uint8_t> Read(const std::string& file) const {
        return plat::ReadFileBytes(Path(file)).value();
    }
    // A failed ASSERT returns from this helper only; the test is marked as failed but its caller
    // carries on.
    void Write(const std::string& file, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(plat::WriteFileAtomic(Path(file), bytes));
    }
    // Directory order is unspecified, so the names are sorted before they are compared. Comparing
    // the whole list also catches temporary files left behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A game in normal mode at a campaign position with the level's sections.
    void StartGameAt(int screenListIndex) {
        // Mode 1 is the one stored with the suffix _n, hence Anna_n.sav in the tests. It is set
        // after a profile's first save, since that save puts gameType back to -1.
        CurrentSaveData->gameType = 1;
        CurrentSaveData->savegame->GameProgress.ScreenListIndex = screenListIndex;
        CurrentSaveData->savegame->GameProgress.Score = 4321;
        CurrentSaveData->hasUnsavedGameplay = 1;
    }

    fs::path folder_;
    std::unique_ptr<TGame> game_;
    std::vector<std::string> shown_, printed_;
    int gamePlayInits_ = 0, newFarmplays_ = 0;
};

TEST_F(SaveDataTest, NewProfileWritesTheProfileFileOnly) {
    TSaveData& d = *CurrentSaveData;
    d.gameType = 1; // ignored: a profile's first save writes no game
    d.unlockedExpertMode = 1;
    d.unlockedExtraMode = 3;
    d.TrophiesList[16] = 1;
    d.UnlockedComicStrips[9] = 1;
    d.trophies->lastItem = 7;
    d.trophies->checkNewTrophies = 1;
    CurrentPlayer->Save();

    // The layout in bytes: marker 4, version 6, three mode values 12, 17 trophies 68, 10 comic
    // strips 40, lastItem 4, 16 zeros 64, then checkNewTrophies and a closing 2 for 8. That makes
    // 206, which has to equal kProfileFileSize.
    std::vector<uint8_t> want = Ints({1});
    Append(want, Version());
    Append(want, Ints({1, 0, 3}));
    std::vector<int32_t> trophies(17, 0);
    trophies[16] = 1;
    for (int v : trophies)
        Append(want, Ints({v}));
    for (int i = 0; i < 10; ++i)
        Append(want, Ints({i == 9 ? 1 : 0}));
    Append(want, Ints({7}));
    for (int i = 0; i < 16; ++i)
        Append(want, Ints({0}));
    Append(want, Ints({1, 2}));
    ASSERT_EQ(want.size(), kProfileFileSize);
    EXPECT_EQ(Read("Anna.dat"), want);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Anna.dat"}));
    EXPECT_EQ(d.gameType, -1);
    EXPECT_EQ(d.hasUnsavedGameplay, 0);
}

TEST_F(SaveDataTest, SavedGameAtTheFirstEntryHoldsOnlyTheProgressAndTheSecondSaveKeepsABackup) {
    CurrentPlayer->Save(); // the profile exists
    StartGameAt(0);
    CurrentPlayer->Save();
    const auto first = Read("Anna_n.sav");
    plat::ByteWriter progress;
    CurrentSaveData->savegame->GameProgress.Save(&progress);
    // At position 0 no level sections follow the progress record: 4 + 6 + 112 + 4 = 126 bytes,
    // ending in the same closing 2 as the profile.
    std::vector<uint8_t> want = Ints({1});
    Append(want, Version());
    Append(want, progress.Bytes());
    Append(want, Ints({2}));
    EXPECT_EQ(first, want);

    // The score has to change, or the backup and the new game would be equal and the test could
    // not tell which one was kept.
    CurrentSaveData->savegame->GameProgress.Score = 99;
    CurrentPlayer->Save();
    EXPECT_EQ(Read("Anna_n.bak"), first);
    EXPECT_NE(Read("Anna_n.sav"), first);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Anna.dat", "Anna_n.bak", "Anna_n.sav"}));
}

TEST_F(SaveDataTest, SaveAndLoadRoundTripMidLevel) {
    CurrentPlayer->Save();
    StartGameAt(5);
    CurrentSaveData->savegame->LevelProgress->TimeLeft = 77;
    CurrentSaveData->unlockedFreeMode = 1;
    CurrentPlayer->Save();
    const auto dat = Read("Anna.dat"), sav = Read("Anna_n.sav");

    Select("Anna");
    // The mode must be chosen before Load, because it decides which saved game is opened.
    CurrentSaveData->gameType = 1;
    EXPECT_EQ(CurrentPlayer->Load(), 1);
    EXPECT_EQ(LoadingSaveGame, 1);
    EXPECT_EQ(CurrentSaveData->hasUnsavedGameplay, 1);
    EXPECT_EQ(CurrentSaveData->unlockedFreeMode, 1);
    EXPECT_EQ(CurrentSaveData->savegame->GameProgress.ScreenListIndex, 5);
    EXPECT_EQ(CurrentSaveData->savegame->GameProgress.Score, 4321);
    EXPECT_EQ(CurrentSaveData->savegame->LevelProgress->TimeLeft, 77);
    EXPECT_EQ(newFarmplays_, 1);
    EXPECT_EQ(gamePlayInits_, 1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(printed_.empty());
    // Saving the loaded game untouched must give the same bytes again, which catches a stored
    // field that was dropped or read into the wrong place without a check for each one.
    CurrentPlayer->Save();
    EXPECT_EQ(Read("Anna.dat"), dat);
    EXPECT_EQ(Read("Anna_n.sav"), sav);
}

TEST_F(SaveDataTest, LoadRoads) {
    CurrentPlayer->Save();
    StartGameAt(5);
    CurrentSaveData->unlockedExpertMode = 1;
    CurrentPlayer->Save();
    const auto goodDat = Read("Anna.dat"), goodSav = Read("Anna_n.sav");
    // The vector is taken by value, so the good files stay intact for the next case. The four
    // bytes from the offset on must lie inside it.
    auto changed = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    auto cut = [](std::vector<uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    // Offsets in the saved game: marker, version, then the 112-byte progress
    // record, the first section marker, the level progress.
    const size_t progressAt = 10, firstMarkerAt = progressAt + 112;
    struct Case {
        const char* what;
        std::vector<uint8_t> dat, sav;
        int result;
        std::vector<std::string> shown, printed;
        bool cleared; // the saved game equals a cleared one afterwards
    };
    // A bad profile gives 0 and its own message; a bad game gives 0, the corrupt message and a
    // cleared game. A wrong section marker is milder: the load still gives 1 and only prints f1.
    // Cutting 6 bytes takes the closing marker and half of the value before it.
    const std::vector<Case> cases = {
        {"whole files", goodDat, goodSav, 1, {}, {}, false},
        {"wrong profile marker",
         changed(goodDat, 0, 7),
         goodSav,
         0,
         {"<Error loading save game>"},
         {},
         false},
        {"profile cut short", cut(goodDat, 100), goodSav, 0, {"<Error loading save game>"}, {}, false},
        {"wrong game marker", goodDat, changed(goodSav, 0, 3), 0, {"<Corrupt Save Game>"}, {}, true},
        {"game cut in the progress", goodDat, cut(goodSav, 50), 0, {"<Corrupt Save Game>"}, {}, true},
        {"game cut before its end",
         goodDat,
         cut(goodSav, goodSav.size() - 6),
         0,
         {"<Corrupt Save Game>"},
         {},
         true},
        {"wrong section marker", goodDat, changed(goodSav, firstMarkerAt, 5), 1, {}, {"f1"}, false},
        {"position past the list",
         goodDat,
         changed(goodSav, progressAt, 60),
         0,
         {"<Corrupt Save Game>"},
         {},
         true},
        {"negative position",
         goodDat,
         changed(goodSav, progressAt, -1),
         0,
         {"<Corrupt Save Game>"},
         {},
         true},
        {"empty game file", goodDat, {}, 0, {"<Corrupt Save Game>"}, {}, true},
    };
    for (const auto& c : cases) {
        Write("Anna.dat", c.dat);
        Write("Anna_n.sav", c.sav);
        Select("Anna");
        CurrentSaveData->gameType = 1;
        // The file holds 1, so 5 shows whether the load changed it. In the profile cut to 100
        // bytes this value, at offset 10, is still readable, yet it must not be taken over: the
        // profile counts only once it has been read whole.
        CurrentSaveData->unlockedExpertMode = 5; // what the player had before
        shown_.clear();
        printed_.clear();
        LoadingSaveGame = 0;
        EXPECT_EQ(CurrentPlayer->Load(), c.result) << c.what;
        EXPECT_EQ(shown_, c.shown) << c.what;
        // The corrupt road may add its reason on the debug console.
        if (!c.cleared) {
            EXPECT_EQ(printed_, c.printed) << c.what;
        }
        if (c.shown.size() && c.shown[0] == "<Error loading save game>") {
            EXPECT_EQ(CurrentSaveData->unlockedExpertMode, 5) << c.what << ": the values it had";
        }
        if (c.cleared) {
            TSaveGame cleared;
            cleared.Clear();
            plat::ByteWriter a, b;
            // Comparing the written records covers all the stored progress at once, including
            // fields added to Save later.
            CurrentSaveData->savegame->GameProgress.Save(&a);
            cleared.GameProgress.Save(&b);
            EXPECT_EQ(a.Bytes(), b.Bytes()) << c.what;
            EXPECT_EQ(LoadingSaveGame, 0) << c.what;
        }
        EXPECT_EQ(Read("Anna.dat"), c.dat) << c.what << ": the file is not touched";
        EXPECT_EQ(Read("Anna_n.sav"), c.sav) << c.what;
    }
}

TEST_F(SaveDataTest, MissingFiles) {
    // No profile file: it is written, and nothing is loaded.
    CurrentSaveData->gameType = 1;
    EXPECT_EQ(CurrentPlayer->Load(), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Anna.dat"}));
    // A profile without a game of the mode.
    CurrentSaveData->gameType = 2;
    // The profile exists now but has no game of mode 2. That is no damage: Load gives 0 without a
    // message and resets the mode.
    EXPECT_EQ(CurrentPlayer->Load(), 0);
    EXPECT_EQ(CurrentSaveData->gameType, -1);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(SaveDataTest, AFailedWriteKeepsTheOldFilesAndTakesTheFatalRoad) {
    CurrentPlayer->Save();
    StartGameAt(5);
    CurrentPlayer->Save();
    const auto dat = Read("Anna.dat"), sav = Read("Anna_n.sav");
    // The profile is the first to fail, and the old game must survive that as well: no new game
    // may be stored once the profile could not be.
    for (const char* failing : {"Anna.dat", "Anna_n.sav"}) {
        SaveGameHooks().WriteFile = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
            if (fs::path(path).filename() == failing) return false;
            return plat::WriteFileAtomic(path, bytes);
        };
        // Differs from the stored 4321, so a game file that was replaced after all would show.
        CurrentSaveData->savegame->GameProgress.Score = 1;
        CurrentSaveData->hasUnsavedGameplay = 1;
        try {
            SaveGameFiles();
            ADD_FAILURE() << failing << ": reported as saved";
        } catch (const TFatalError& e) {
            EXPECT_EQ(std::string(e.what()), "<Could Not Create File>" + Path(failing) + "'");
        }
        // The flag stays up after a failure, so the game still counts as unsaved.
        EXPECT_EQ(CurrentSaveData->hasUnsavedGameplay, 1) << failing;
        EXPECT_EQ(Read("Anna_n.sav"), sav) << failing;
        // Checked only when the profile's own write failed. When the game's write fails, the
        // profile may already have been replaced.
        if (std::string(failing) == "Anna.dat") {
            EXPECT_EQ(Read("Anna.dat"), dat);
        }
    }
    // Only one game save succeeded before the loop, so this backup was made by a failing save,
    // before its write of Anna_n.sav, and as a copy, since the old game is still in place.
    EXPECT_EQ(Read("Anna_n.bak"), sav) << "the backup of the old game";
    EXPECT_EQ(Files(), (std::vector<std::string>{"Anna.dat", "Anna_n.bak", "Anna_n.sav"}));
}

TEST_F(SaveDataTest, NamesNeverLeaveTheProfilesFolder) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The limit is ten characters, not bytes: the last name has ten letters in eleven bytes and is
    // valid, while eleven plain letters are refused. Its literal is split because a hex escape
    // would take in the digits after it. Separators, dot names, control characters and broken
    // UTF-8 are refused too.
    const std::vector<Case> cases = {
        {"Anna", true},
        {"Zo\xC3\xAB", true},
        {"Jo Jo", true},
        {"abcdefghij", true},
        {"", false},
        {"a/b", false},
        {"..", false},
        {".", false},
        {"a\x01", false},
        {"abcdefghijk", false},
        {"a\x7F", false},
        {"a:b", false},
        {"x\\y", false},
        {"\xC3", false},
        {"\xFF\xFE", false},
        {"Zo\xC3\xAB"
         "1234567",
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidProfileName(c.name), c.valid) << c.name;
        const auto path = ProfileFilePath("/p/", c.name, TProfileFile::Save, 1);
        EXPECT_EQ(path.has_value(), c.valid) << c.name;
        if (path) {
            EXPECT_EQ(*path, "/p/" + c.name + "_n.sav");
        }
    }
    // Mode 4 is the suffix _x; 5 is past the modes and gives no path.
    EXPECT_FALSE(ProfileFilePath("/p/", "Anna", TProfileFile::Save, 5));
    EXPECT_EQ(ProfileFilePath("/p/", "Anna", TProfileFile::Backup, 4).value(), "/p/Anna_x.bak");

    // A refused name reads, writes and deletes nothing.
    Write("x.dat", Ints({1}));
    // Joined to the folder, this name would point at x.dat one level up. The x.dat inside shows
    // that the name is not shortened to its last part either.
    Select("../x");
    StartGameAt(5);
    EXPECT_EQ(CurrentPlayer->Save(), 0);
    EXPECT_EQ(CurrentPlayer->Load(), 0);
    DeleteGameSaves("../x");
    EXPECT_EQ(Files(), (std::vector<std::string>{"x.dat"}));
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "x.dat"));
}

TEST_F(SaveDataTest, DeletingAPlayersSavesRemovesExactlyItsTenFiles) {
    // Near misses: the profile itself, a player whose name begins with Ann, and another extension.
    // Deleting by a prefix such as Ann or Ann_n would take some of them.
    std::vector<std::string> kept = {"Ann.dat", "Anna_n.sav", "Ann_n.txt"};
    for (const auto& f : kept)
        Write(f, {1});
    for (const char* s : {"_r", "_n", "_e", "_f", "_x"})
        for (const char* ext : {".sav", ".bak"})
            Write(std::string("Ann") + s + ext, {1});
    DeleteGameSaves("Ann");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Files(), kept);
}

TEST_F(SaveDataTest, HaveGameplaySaves) {
    EXPECT_EQ(TSaveData::HaveGameplaySaves(), 0);
    // One byte is enough: the question is whether a file exists for any mode of the current
    // player, not whether it would load. Bob_n.sav must not count for Bo.
    Write("Anna_f.sav", {1});
    Write("Bob_n.sav", {1});
    EXPECT_EQ(TSaveData::HaveGameplaySaves(), 1);
    Select("Bo");
    EXPECT_EQ(TSaveData::HaveGameplaySaves(), 0);
}

TEST(SineCounterState, WholePartsComeBackAndDamageIsCorrupt) {
    TSineCounter c;
    c.Counter = 12.9f;
    c.EndPoint = 360;
    c.ratio = -0.7f;
    c.Speed = 0.5f;
    c.StartPoint = 3;
    plat::ByteWriter w;
    WriteSineCounterState(w, &c);
    WriteSineCounterState(w, nullptr);
    // A leading 1 announces a counter and a lone 0 stands for null. The floats are cut toward
    // zero: 12.9 gives 12, 0.5 gives 0, and -0.7 gives 0 rather than -1.
    EXPECT_EQ(w.Bytes(), Ints({1, 12, 360, 0, 0, 3, 0}));
    plat::ByteReader r(w.Bytes());
    auto back = ReadSineCounterState(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Speed, 0) << "a speed of 0.5 comes back as 0";
    EXPECT_EQ(back->Counter, 12);
    EXPECT_EQ(ReadSineCounterState(r), nullptr);

    // A marker that is neither 0 nor 1, a counter with two of its five values, and a file too
    // short for even one value.
    for (const auto& bad : {Ints({2}), Ints({1, 5, 5}), std::vector<uint8_t>{1, 0}}) {
        plat::ByteReader in(bad);
        EXPECT_THROW(ReadSineCounterState(in), TCorruptSaveGame);
    }
    // Converting NaN or 1e20 straight to an int is undefined in C++, so the writer must handle
    // them: NaN is stored as 0 and 1e20 as a value near the int limit.
    c.Counter = std::numeric_limits<float>::quiet_NaN();
    c.Speed = 1e20f;
    plat::ByteWriter big;
    WriteSineCounterState(big, &c);
    plat::ByteReader in(big.Bytes());
    auto saturated = ReadSineCounterState(in);
    EXPECT_EQ(saturated->Counter, 0);
    EXPECT_GT(saturated->Speed, 2e9f);
}

} // namespace

namespace {

// A saving process killed at any moment leaves both files whole: the old ones
// or the new ones, never a torn one.
TEST(SaveDataKill, ASaveKilledAtAnyMomentLeavesFilesThatLoad) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("profiles_kill_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto game = std::make_unique<TGame>();
    Game->ProfilePath = folder.string() + "/";
    SaveGameHooks().Print = [](const std::string&) {};
    // The child stores positions up to 5 + 999 = 1004, and a shorter campaign would have them
    // refused as corrupt.
    SaveGameHooks().CampaignLength = [] { return 100000; };
    auto select = [] {
        auto p = MVProfile::Create("Anna");
        p->SaveFunction = SaveGameFiles;
        p->LoadFunction = LoadGameFiles;
        SetCurrentPlayer(p);
    };
    select();
    // The first save creates only the profile and the second the game, so there is something to
    // load even when the child dies before its first write.
    CurrentPlayer->Save();
    CurrentSaveData->gameType = 1;
    CurrentGameProgress()->ScreenListIndex = 5;
    CurrentPlayer->Save();

    std::mt19937 random(7);
    for (int round = 0; round < 1000; ++round) {
        // The child works on its own copy of the memory; only the files carry its changes to the
        // parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save for ever, each time another game.
            for (int n = 1;; ++n) {
                CurrentGameProgress()->ScreenListIndex = 5 + n % 1000;
                CurrentSaveData->unlockedFreeMode = n;
                SaveGameFiles();
            }
        }
        // A delay of 0 to 2999 microseconds moves the kill to different points of a save, and the
        // fixed seed repeats the same delays. The parent waits for the child's end before loading,
        // so nothing is still writing.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        select();
        CurrentSaveData->gameType = 1;
        ASSERT_EQ(CurrentPlayer->Load(), 1) << "round " << round;
        // A cleared game stands at position 0 and the child never stores less than 5, so this
        // shows that a real game was loaded.
        ASSERT_GE(CurrentGameProgress()->ScreenListIndex, 5) << "round " << round;
    }
    // No fixture here, so the globals are put back by hand, again with the player before the game.
    SetCurrentPlayer(nullptr);
    SaveGameHooks() = TSaveGameHooks{};
    LoadingSaveGame = 0;
    game.reset();
    fs::remove_all(folder);
}

} // namespace
