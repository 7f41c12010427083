/*
 * Runs the whole game through GameHarness, from start-up to quitting, and checks what is left
 * behind: the current screen, the messages, the opened pages and the files in the shared folder.
 * Files a test prepares, and a changed data prefix, have to be in place before Start(); the load
 * itself happens in the first tick, and the settings are judged after Stop(). The LogicWrapper
 * tests put small screens of their own in as the current one to see when its logic runs. Those
 * screens are local, so Game must let go of them before they end.
 */
#include "core/game_config.h"
#include "core/loading_screen.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/screens.h"
#include "framework/fatal_error.h"
#include "game/game_main.h"
#include "game/load_screen.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as it is on disk, which the tests compare. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(GameStartup, ReachesTheTitleScreenAndWritesTheConfigOnQuit) {
    GameHarness h;
    ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
    // Start() only sets up. The load screen is still current, and the data comes in with the tick
    // below.
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(LoadScreen));
    h.Ticks(1); // the first frame runs the whole load
    EXPECT_EQ(Game->CurrentTScreen, reinterpret_cast<TScreen*>(GameTitleScreen));
    // The exact end value, so a load that moves the bar more or less than before fails here.
    EXPECT_EQ(GameLoadingScreen->LoadingBar.Progressed, 46);
    EXPECT_TRUE(GameLoadingScreen->Finished);
    EXPECT_FALSE(Game->Fading());
    h.Ticks(20);
    h.Stop();
    // Quitting turns FIRSTRUN to 0 in the file, and the lines end in CR LF.
    EXPECT_EQ(ReadAll(h.SharedFolder() + "config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
    EXPECT_TRUE(h.Messages.empty());
}

TEST(GameStartup, AConfigWithExtraLinesKeepsOnlyItsTwoKeys) {
    GameHarness h;
    fs::create_directories(h.SharedFolder());
    // Plain "\n" endings and a key the game does not know. The temporary stream is closed at the
    // end of the statement, so the file is complete before Start().
    std::ofstream(h.SharedFolder() + "config.ini") << "SHOWTIMER=0\nFOO=bar\nFIRSTRUN=0\n";
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(ShowTimerSetting, 0);
    EXPECT_EQ(FirstRunSetting, 0);
    // Read before Stop(): start-up itself already writes the file again, without FOO and with CR
    // LF.
    EXPECT_EQ(ReadAll(h.SharedFolder() + "config.ini"), "SHOWTIMER=0\r\nFIRSTRUN=0\r\n");
    h.Stop();
    EXPECT_TRUE(h.OpenedUrls.empty()) << "FIRSTRUN 0 never opens the page";
}

// Two runs over the same player data. The first harness has to be gone before the second begins,
// so the data is carried over in a folder beside it.
TEST(GameStartup, TheFirstRunPageOpensOnTheFirstExitOnly) {
    std::string userData;
    {
        GameHarness h;
        ASSERT_TRUE(h.Start());
        h.Ticks(2);
        h.Stop();
        EXPECT_EQ(h.OpenedUrls.size(), 1u);
        // Keep the player's data for the second run.
        userData = h.UserData() + "-kept";
        // An old copy would make fs::copy fail on files that already exist; the second harness's
        // folder is emptied for the same reason.
        fs::remove_all(userData);
        fs::copy(h.UserData(), userData, fs::copy_options::recursive);
    }
    GameHarness h2;
    fs::remove_all(h2.UserData());
    fs::copy(userData, h2.UserData(), fs::copy_options::recursive);
    fs::remove_all(userData);
    ASSERT_TRUE(h2.Start());
    h2.Ticks(2);
    h2.Stop();
    EXPECT_TRUE(h2.OpenedUrls.empty());
}

TEST(GameStartup, TheFirstRunPageIsTheShippedFileBesideTheData) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(2);
    h.Stop();
    ASSERT_EQ(h.OpenedUrls.size(), 1u);
    // The expected address is built from the real path, with links resolved and each space as %20:
    // "/my game" becomes "/my%20game".
    const std::string page = plat::RealPath(BuildDir() + "/data/getting-started.html");
    std::string url = "file://";
    for (const char c : page)
        url += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(h.OpenedUrls[0], url);
    EXPECT_TRUE(ReadAll(page).starts_with("<!DOCTYPE html>")) << page;
}

// Where start-up stops, the report says so once, with the stage, and no
// first-run page opens: the run never reached the title screen.
TEST(GameStartup, AFailedStartOpensNoPageAndKeepsFirstRun) {
    // Each row breaks one file and says how far the start still gets. The message is compared by
    // its beginning only.
    struct Case {
        const char* what;
        bool startsSetUp; // set-up succeeds, the first frame fails
        std::function<void(const fs::path& data)> damage;
        std::string message;
    } cases[] = {
        {"no archive", false, [](const fs::path& data) { fs::remove(data / "resources" / "data.pak"); },
         "(12) Error: Did not find 'data/resources/data.pak'"},
        {"no loading bar", true,
         [](const fs::path& data) { fs::remove(data / "graphics" / "loadingbar.png"); },
         "(28) Error loading bitmap "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test programs that run side by side out of each other's folders.
        const fs::path root = fs::temp_directory_path() / ("zf-failedstart-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // A data folder of links to the built one, then damaged.
        const fs::path source = fs::path(BuildDir()) / "data";
        // Folders are made for real and files as links, so the damage removes a link and the built
        // data stays whole. The iterator gives a folder before its contents, so a link's parent is
        // there in time.
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            const fs::path target = root / "data" / fs::relative(e.path(), source);
            if (e.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(fs::absolute(e.path()), target);
        }
        c.damage(root / "data");
        GameHarness h;
        // The prefix ends in "/" because the game's paths continue with "data/...".
        TGame::DataPrefixOverride = root.string() + "/";
        // A missing archive already fails the set-up. A missing loading bar lets Start() succeed
        // and shows in the ticks below.
        EXPECT_EQ(h.Start(), c.startsSetUp);
        h.Ticks(2);
        h.Stop();
        // Still one message after the ticks and the stop, so the failure is not told again. The
        // assertion also guards the index that follows.
        ASSERT_EQ(h.Messages.size(), 1u);
        EXPECT_TRUE(h.Messages[0].starts_with(c.message)) << h.Messages[0];
        EXPECT_TRUE(h.OpenedUrls.empty());
        const std::string log = ReadAll(h.SharedFolder() + "ErrorLog.txt");
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        if (c.startsSetUp) {
            // Only the run that got through set-up has a settings file to check. FIRSTRUN stays 1
            // because the title screen was never reached.
            EXPECT_EQ(ReadAll(h.SharedFolder() + "config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=1\r\n")
                << "the first run is still to come";
        }
        fs::remove_all(root);
    }
}

// A settings file that is there but cannot be read: said once, played with
// the defaults, and left exactly as it was after quitting.
TEST(GameStartup, AnUnreadableSettingsFileIsReportedAndLeftAlone) {
    // Each of the two settings files is tried as a folder and as a huge file; "reason" is the part
    // of the message that tells them apart.
    struct Case {
        const char* file;
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"settings.ini", "a folder", [](const std::string& p) { fs::create_directories(p + "/x"); },
         "it is a folder"},
        {"settings.ini", "3 GB, sparse",
         [](const std::string& p) {
             std::ofstream(p) << "MUSICVOLUME=7\r\n";
             // 3 << 30 is 3221225472 bytes, too much for a 32-bit int, hence the cast. The file
             // begins with a valid line, so reading it would show as a volume of 7 and not 25.
             fs::resize_file(p, uint64_t(3) << 30);
         },
         "it holds 3221225472 bytes"},
        {"config.ini", "a folder", [](const std::string& p) { fs::create_directories(p + "/x"); },
         "it is a folder"},
        {"config.ini", "3 GB, sparse",
         [](const std::string& p) {
             std::ofstream(p) << "FIRSTRUN=0\r\n";
             fs::resize_file(p, uint64_t(3) << 30);
         },
         "it holds 3221225472 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        GameHarness h;
        fs::create_directories(h.SharedFolder());
        const std::string path = h.SharedFolder() + c.file;
        c.make(path);
        // Type, size and time are taken before the game starts and compared after it has quit. A
        // folder has no usable file size, so 0 stands in for it.
        const auto kind = fs::status(path).type();
        const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        const auto stamp = fs::last_write_time(path);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        ASSERT_TRUE(h.Start());
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is the highest use so far, so the difference is growth beyond that peak. The
        // bound is 256 MB, far below the 3 GB that reading the file would need.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes: nothing of it is read";
        h.Ticks(2);
        if (std::string(c.file) == "settings.ini") {
            EXPECT_EQ(Game->MusicVolume, 25) << "the defaults";
            // Gives the game a reason to write settings.ini. The checks after Stop() show that it
            // still leaves the file alone.
            Game->MusicSetVolume(90, 1); // a change that would save the settings
        }
        h.Stop();
        ASSERT_EQ(h.Messages.size(), 1u);
        EXPECT_NE(h.Messages[0].find(path), std::string::npos) << h.Messages[0];
        EXPECT_NE(h.Messages[0].find(c.reason), std::string::npos) << h.Messages[0];
        EXPECT_NE(ReadAll(h.SharedFolder() + "ErrorLog.txt").find(path), std::string::npos);
        EXPECT_EQ(fs::status(path).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(path), size);
        }
        EXPECT_TRUE(fs::last_write_time(path) == stamp) << "never written over";
        if (std::string(c.file) == "config.ini") {
            EXPECT_TRUE(h.OpenedUrls.empty()) << "FIRSTRUN is not known";
        }
    }
}

// The data folder holds default.ini and an empty resources folder, so the archive is the one thing
// this start misses.
TEST(GameStartup, AMissingArchiveIsReportedAndLogged) {
    const fs::path data = fs::temp_directory_path() / ("zf-noarchive-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "data" / "resources");
    fs::copy_file(BuildDir() + "/data/default.ini", data / "data" / "default.ini");
    GameHarness h;
    TGame::DataPrefixOverride = data.string() + "/";
    EXPECT_FALSE(h.Start());
    const std::string msg = "Error: Did not find 'data/resources/data.pak' file. Please re-install the game.";
    ASSERT_EQ(h.Messages.size(), 1u) << "reported once";
    // The shown message has a stage number in front; the log is searched for the text alone.
    EXPECT_EQ(h.Messages[0], "(12) " + msg);
    const std::string log = ReadAll(h.SharedFolder() + "ErrorLog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_NE(log.find(msg), std::string::npos);
    EXPECT_FALSE(plat::FileExists(h.SharedFolder() + "config.ini")) << "no config before it had a name";
    fs::remove_all(data);
}

// Only the left Ctrl and left Shift count. A right-hand key in place of either must leave the
// texts as they are.
TEST(GameStartup, LeftCtrlShiftF5ReloadsTheTexts) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1);
    struct Case {
        int ctrl, shift;
        bool reloads;
    } cases[] = {
        {plat::vk::LControl, plat::vk::LShift, true},
        {plat::vk::RControl, plat::vk::LShift, false},
        {plat::vk::LControl, plat::vk::RShift, false},
    };
    for (const Case& c : cases) {
        // This copy holds on to the old table, so a reload shows as a different pointer.
        const auto before = GameText;
        // Both keys must be down before F5 comes, and they are let go before the next row sets its
        // own pair.
        h.HoldKey(c.ctrl, true);
        h.HoldKey(c.shift, true);
        h.PressKey(plat::vk::F5);
        h.HoldKey(c.ctrl, false);
        h.HoldKey(c.shift, false);
        h.Ticks(1);
        EXPECT_EQ(GameText != before, c.reloads) << c.ctrl << " " << c.shift;
    }
    h.Stop();
}

// A screen that counts its ticks.
class ProbeScreen : public TScreen {
public:
    // Counts instead of acting, so a test can tell whether the wrapper ran the screen's logic at
    // all.
    void Logic() override { ++ticks; }
    void Load() override { ++loads; }
    int ticks = 0, loads = 0;
};

// The rows lie on either side of five seconds: paused 4000 ms after the start the screen still
// ticks, at 6000 ms it does not.
TEST(LogicWrapper, PauseHoldsTheLogicOnlyAfterTheFirstFiveSeconds) {
    struct Case {
        int64_t sinceStartMs;
        bool runs;
    } cases[] = {{4000, true}, {6000, false}};
    for (const Case& c : cases) {
        GameHarness h;
        ASSERT_TRUE(h.Start());
        h.Ticks(1);
        ProbeScreen probe;
        Game->CurrentTScreen = &probe;
        h.clock.Advance(c.sinceStartMs);
        // Comes after the clock's jump, so the timing begins at the new time.
        Game->FixedRateLogic.Init();
        Game->Paused = 1;
        h.Ticks(3);
        EXPECT_EQ(probe.ticks > 0, c.runs) << c.sinceStartMs;
        Game->Paused = 0;
        // The probe ends with this pass of the loop, and Stop() must not find it as the current
        // screen.
        Game->CurrentTScreen = nullptr;
        h.Stop();
    }
}

TEST(LogicWrapper, AFadeWithoutAnimationHoldsMouseAndScreen) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1);
    ProbeScreen probe;
    Game->CurrentTScreen = &probe;
    // Held from before the fade: a press during it would cut it short.
    plat::InjectMouseButton(1, true);
    h.Ticks(1);
    // Both values are noted after a tick with the button down and before the fade, as the state
    // that has to stay frozen.
    const int held = GameMouse->LeftClick();
    const int ticks = probe.ticks;
    Game->GameFade.Init(500, 1, nullptr, 0);
    h.Ticks(10);
    // Still fading after ten ticks, so the two checks below cover a time that lies wholly within
    // the fade.
    EXPECT_TRUE(Game->Fading());
    EXPECT_EQ(probe.ticks, ticks);
    EXPECT_EQ(GameMouse->LeftClick(), held);
    // The injected button would otherwise stay down for whatever runs next.
    plat::InjectMouseButton(1, false);
    Game->CurrentTScreen = nullptr;
    h.Stop();
}

TEST(LogicWrapper, AKeyPressCutsAFadeShort) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1);
    // Two ticks are nowhere near the 5000 ms, so the fade can only have ended because of the key.
    Game->GameFade.Init(5000, 0, nullptr, 1);
    h.Ticks(2);
    ASSERT_TRUE(Game->Fading());
    h.PressKey(plat::vk::Space);
    EXPECT_FALSE(Game->Fading());
    h.Stop();
}

TEST(LogicWrapper, WithFadesOffAScreenChangeHappensInTheSameTick) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1);
    Game->Fade = 0;
    ProbeScreen next;
    // A screen that asks for the change during its own logic.
    class Asker : public TScreen {
    public:
        TScreen* target = nullptr;
        // The change is asked for while the wrapper is inside this very screen's logic, the
        // hardest moment to swap screens.
        void Logic() override { Game->ChangeScreenTo(target); }
    } asker;
    asker.target = &next;
    Game->CurrentTScreen = &asker;
    h.Ticks(1);
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(&next));
    // Loaded exactly once within the single tick, so the new screen is ready when it becomes
    // current.
    EXPECT_EQ(next.loads, 1);
    Game->CurrentTScreen = nullptr;
    h.Stop();
}

} // namespace
