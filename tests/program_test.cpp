// The game as a process, headless: what a player's machine sees. When the
// tests run as root, the game runs as an unprivileged user, so that file
// modes (unreadable, unwritable) count as they do for a player.
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Serves as both user id and group id: GiveToPlayer hands files to it and Launch switches to it,
// so the two must agree or the game could not write in its own folders.
constexpr uid_t kPlayer = 65534; // nobody

// A file that is missing or cannot be opened reads as an empty string, without an error. The tests
// use this: a log that was not written simply counts zero lines.
std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Counts occurrences that do not overlap, since the search goes on behind each find. `part` must
// not be empty, or the search would not move on. Counting "\n" gives the number of finished lines
// in a log.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// True when the tests run as root. Only then do files need a new owner and the game a change of
// user; otherwise the game runs as the same user as the tests.
bool AsPlayer() {
    return ::geteuid() == 0;
}

// Hands a folder tree to the player the game runs as.
void GiveToPlayer(const fs::path& path) {
    if (!AsPlayer()) return;
    (void)!::lchown(path.c_str(), kPlayer, kPlayer);
    // symlink_status and lchown look at a link itself, not at its target, so a link in the tree
    // cannot lead to files outside it being walked or given away.
    if (fs::is_directory(fs::symlink_status(path)))
        for (const auto& e : fs::recursive_directory_iterator(path))
            (void)!::lchown(e.path().c_str(), kPlayer, kPlayer);
}

// The defaults are what WaitExit returns after a timeout. A game killed by SIGKILL (9) would show
// as 137.
struct Exit {
    int code = -1; // -1: did not end in time; 128 + n: killed by signal n
    long maxRssKb = 0;
};

// The player's own files, as the game writes them, to be found byte-identical.
const std::map<std::string, std::string> kPlayerFiles = {
    {"settings.ini",
     "MUSICVOLUME=40\r\nSOUNDVOLUME=50\r\nSPEECHVOLUME=70\r\nMUSIC=1\r\nSOUND=1\r\nSPEECH=1\r\n"
     "FULLSCREEN=0\r\nFADE=1\r\nPROFILE NAME=Ann\r\n"},
    {"config.ini", "SHOWTIMER=0\r\nFIRSTRUN=1\r\n"},
    {"profiles/Ann.dat", std::string("\x01\x00\x00\x00"
                                     "Ann",
                                     7)},
};

// Gives each test a folder tree of its own, to which Launch points the game through its
// environment. The usual order is: write the files the case needs, call Prepare, Launch, then
// WaitExit, and only then look at what the game left behind.
class Program : public ::testing::Test {
public:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side, and the
        // tests within one process, out of each other's folders.
        root = fs::temp_directory_path() / ("zf-program-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "runtime");
        fs::create_directories(root / "bin");
        fs::create_directories(root / "out");
        // Root stays with the user who runs the tests. The unprivileged game needs the read and
        // enter rights to reach the folders below, whatever the umask was.
        fs::permissions(root, fs::perms(0755));
        // A stand-in browser that records what it was asked to open.
        const fs::path opener = root / "bin" / "xdg-open";
        // The script appends one line per call, so the number of lines in opened.txt is the number
        // of pages opened. The stream is a temporary, closed at the end of the statement, so the
        // script is complete before it is made executable.
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (root / "out" / "opened.txt").string()
                              << "'\n";
        fs::permissions(opener, fs::perms(0755));
        // The tests run in the build folder unless told where it is.
        const char* build = std::getenv("ZF_BUILD_DIR");
        exe = (build ? fs::path(build) : fs::current_path()).string() + "/zindle-farm";
    }
    // Cases leave folders behind that nobody may enter, and remove_all could not empty those, so
    // the owner's rights come back first. Errors go to ec_ rather than being thrown. The table
    // tests also call this by hand between their cases.
    void TearDown() override {
        // The loop body restores the rights of a folder before the iterator steps into it, so
        // closed folders inside closed folders are reached too.
        for (const auto& e :
             fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
            if (e.is_directory(ec_) && !e.is_symlink(ec_))
                fs::permissions(e.path(), fs::perms::owner_all, ec_);
        fs::remove_all(root, ec_);
    }

    // The folder the game uses under XDG_DATA_HOME, which Launch sets to root/home.
    fs::path Shared() const { return root / "home" / "Morvane Games" / "Zindle Farm" / "MorvaneGames"; }

    // The files belong to the user who runs the tests until GiveToPlayer or Prepare hands them
    // over, so one of those has to follow.
    void WritePlayerFiles() {
        for (const auto& [rel, bytes] : kPlayerFiles) {
            fs::create_directories((Shared() / rel).parent_path());
            std::ofstream(Shared() / rel, std::ios::binary) << bytes;
        }
    }
    // Compares just the files in kPlayerFiles, so new ones such as ErrorLog.txt do not count as a
    // change. A deleted file reads as empty and is reported as changed.
    void ExpectPlayerFilesUntouched(const std::string& what) {
        for (const auto& [rel, bytes] : kPlayerFiles)
            EXPECT_TRUE(ReadAll(Shared() / rel) == bytes) << what << ": " << rel << " changed";
    }

    // A copy of the game: the executable linked in, the built data as links
    // to its files, in real folders that a case may damage.
    fs::path Install() {
        const fs::path install = root / "install";
        const fs::path source = fs::path(exe).parent_path() / "data";
        // A subfolder is visited before its contents, so it already exists when the links inside
        // it are made.
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            const fs::path target = install / "data" / fs::relative(e.path(), source);
            if (e.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(fs::absolute(e.path()), target);
        }
        // A hard link cannot cross file systems. When the temporary folder and the build folder
        // lie on different ones, the executable is copied instead.
        std::error_code ec;
        fs::create_hard_link(exe, install / "zindle-farm", ec);
        if (ec) fs::copy_file(exe, install / "zindle-farm");
        return install;
    }

    // Starts the program with an environment built from nothing, so a DISPLAY of the test run does
    // not reach it. It returns without waiting; the caller has to collect the process with
    // WaitExit or waitpid.
    pid_t Launch(const std::string& program, std::vector<std::string> extraEnv = {}) {
        std::vector<std::string> env = {
            "XDG_DATA_HOME=" + (root / "home").string(),
            "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
            "HOME=" + root.string(),
            "PATH=" + (root / "bin").string() + ":/usr/bin:/bin",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            "ALSOFT_DRIVERS=null",
        };
        // The sanitizers' settings of the test command, its leak suppressions too.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
        // An extra entry replaces the default of the same name. The name is compared with its '=',
        // so "SDL_VIDEODRIVER=" removes "SDL_VIDEODRIVER=dummy" and sets an empty value, but
        // cannot hit a longer name that starts alike. Each entry must contain an '=': without one
        // the name would be empty and match every variable.
        for (auto& extra : extraEnv) {
            const std::string name = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
            env.push_back(std::move(extra));
        }
        // These pointers lead into the strings of `env`, so `env` must not change from here on.
        // execve needs the closing null.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string prog = program;
        char* argv[] = {prog.data(), nullptr};
        const std::string err = (root / "out" / "stderr.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Opened for appending, so the output of several launches in one test gathers in one
            // file. Counts taken from Stderr() therefore cover every launch since SetUp.
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            // The codes 120 to 122 mark a start that failed before the game itself ran: 120 for
            // the error file or the working folder, 121 for the change of user, 122 for execve. No
            // test expects them, so they show up as failures.
            if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(root.c_str()) != 0) ::_exit(120);
            // The group has to change first: once setuid has given up root, the process may no
            // longer change its group.
            if (AsPlayer() && (::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0)) ::_exit(121);
            ::execve(prog.c_str(), argv, envp.data());
            ::_exit(122);
        }
        return pid;
    }

    // Waits for the process to end, with its peak memory.
    Exit WaitExit(pid_t pid, int seconds) {
        // Twenty polls of 50 ms make one second, so a limit of 60 means 1200 polls.
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            rusage use{};
            // wait4 returns 0 while the process still runs. When it has ended, the call collects
            // it and fills in the usage of this one child, whose ru_maxrss is in kilobytes on
            // Linux.
            if (::wait4(pid, &status, WNOHANG, &use) == pid)
                return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), use.ru_maxrss};
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The process has been killed and collected by now, so nothing is left running. The code
        // of -1 fails any check for an expected exit status.
        return {};
    }

    std::string Stderr() const { return ReadAll(root / "out" / "stderr.txt"); }
    // The opener runs detached; give it a moment.
    std::string Opened() const {
        // Waits for one second at most. Where no page is expected, the full second passes and the
        // result is an empty string.
        for (int i = 0; i < 20 && !fs::exists(root / "out" / "opened.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadAll(root / "out" / "opened.txt");
    }
    // Changes owners only, not modes. Call it after the files are written and before Launch:
    // whatever is made later stays with the user who runs the tests, which some cases want.
    void Prepare() {
        GiveToPlayer(root / "home");
        GiveToPlayer(root / "runtime");
        GiveToPlayer(root / "out");
    }

    fs::path root;
    std::string exe;
    std::error_code ec_;
};

// All three rounds share one player folder. The config.ini saved at the first quit says
// FIRSTRUN=0, so the second and third start find a game that has run before, and a single page may
// have been opened by the end.
TEST_F(Program, EachTerminatingSignalQuitsCleanlyAndThePageOpensOnTheFirstExitOnly) {
    Prepare();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // With the old file gone, its return shows that this launch has reached its set-up.
        // Otherwise the file of the previous round would end the wait below at once.
        fs::remove(Shared() / "settings.ini", ec_);
        const pid_t pid = Launch(exe);
        // The settings are written early in set-up; the title screen follows.
        for (int i = 0; i < 1200 && !fs::exists(Shared() / "settings.ini"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(5));
        // Removed while the game runs, so the config.ini found after the exit can only come from
        // the save on quitting.
        fs::remove(Shared() / "config.ini", ec_);
        ::kill(pid, signal);
        EXPECT_EQ(WaitExit(pid, 60).code, 0) << Stderr();
        // The quit-time saves happened: config.ini again, and the clean-exit marker.
        EXPECT_EQ(ReadAll(Shared() / "config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
        EXPECT_TRUE(fs::exists(Shared() / "goodexit.dat"));
    }
    const std::string opened = Opened();
    EXPECT_EQ(Count(opened, "\n"), 1u) << opened;
    EXPECT_TRUE(opened.starts_with("file://") &&
                opened.find("/data/getting-started.html") != std::string::npos)
        << opened;
    EXPECT_FALSE(fs::exists(Shared() / "ErrorLog.txt")) << ReadAll(Shared() / "ErrorLog.txt");
}

TEST_F(Program, AnUnreadableSettingsFileIsSaidOnceAndLeftAsItWas) {
    WritePlayerFiles();
    Prepare();
    const fs::path settings = Shared() / "settings.ini";
    fs::permissions(settings, fs::perms::none);
    // Prepare has just given the file to the player, and an owner may change the mode of its own
    // file. Back in root's hands, it is out of the game's reach.
    if (AsPlayer()) (void)!::chown(settings.c_str(), 0, 0);
    const pid_t pid = Launch(exe);
    // The log appears once the failed read has been reported, so it serves as the sign that the
    // game got that far.
    for (int i = 0; i < 1200 && !fs::exists(Shared() / "ErrorLog.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 60).code, 0) << Stderr();
    EXPECT_EQ(Count(Stderr(), "Could not read " + settings.string()), 1u) << Stderr();
    EXPECT_EQ(Count(ReadAll(Shared() / "ErrorLog.txt"), "\n"), 1u);
    // The mode is checked before it is loosened, which the test itself needs to read the bytes
    // when it does not run as root.
    EXPECT_EQ(fs::status(settings).permissions(), fs::perms::none);
    fs::permissions(settings, fs::perms::owner_read);
    EXPECT_TRUE(ReadAll(settings) == kPlayerFiles.at("settings.ini"));
}

// Each damaged data folder or odd environment ends the start with a message,
// once, and a failure status; the player's files stay as they were and no
// first-run page opens.
TEST_F(Program, ADamagedStartSaysWhatOnceExitsNonZeroAndTouchesNothing) {
    // Puts a copy in place of a link made by Install. Cutting or changing the mode through the
    // link would hit the built data, which the other cases use as well.
    auto realFile = [](const fs::path& link) {
        const fs::path target = fs::read_symlink(link);
        fs::remove(link);
        fs::copy_file(target, link);
    };
    // Writes one byte and stretches the file, so a huge length costs hardly any disk space where
    // the file system supports holes. The stray file below has 2ull << 30 = 2147483648 bytes, one
    // more than a signed 32-bit number can hold.
    auto sparse = [](const fs::path& path, uint64_t size) {
        std::ofstream(path, std::ios::binary).put('x');
        fs::resize_file(path, size);
    };
    struct Case {
        const char* what;
        // Runs after the home folder was given to the player and before Prepare. What it makes
        // under install/ stays with the user who runs the tests.
        std::function<void(const fs::path& data, Program& t)> damage;
        std::string message;     // printed exactly once
        // False where the log has no place to go: its folder is read-only, or the data folder
        // cannot be made at all.
        bool logged = true;      // ErrorLog.txt gets one line
        bool playerFiles = true; // the player's files are where the game looks
    } cases[] = {
        {"no data.pak", [](const fs::path& d, Program&) { fs::remove(d / "resources/data.pak"); },
         "Did not find 'data/resources/data.pak'"},
        {"an empty data.pak",
         [&](const fs::path& d, Program&) {
             // The link has to go first: opening it for writing would empty the built file behind
             // it.
             fs::remove(d / "resources/data.pak");
             std::ofstream(d / "resources/data.pak");
         },
         "TPakFile::Invalid pak file '"},
        {"a cut data.pak",
         [&](const fs::path& d, Program&) {
             realFile(d / "resources/data.pak");
             fs::resize_file(d / "resources/data.pak", fs::file_size(d / "resources/data.pak") / 2);
         },
         "TPakFile::Damaged pak file '"},
        {"an unreadable data.pak",
         [&](const fs::path& d, Program&) {
             realFile(d / "resources/data.pak");
             fs::permissions(d / "resources/data.pak", fs::perms::none);
         },
         "TPakFile::Could not read pak file '"},
        {"an unreadable folder of overrides",
         [](const fs::path& d, Program&) {
             fs::create_directories(d / "resources/mine");
             std::ofstream(d / "resources/mine/game.txt") << "[TEXT]\n";
             // Closed last, since the file inside could not be written afterwards by an ordinary
             // user.
             fs::permissions(d / "resources/mine", fs::perms::none);
         },
         "TPakFileManager::Could not read folder '"},
        {"a 2 GB stray file",
         [&](const fs::path& d, Program&) { sparse(d / "resources/stray.bin", 2ull << 30); },
         "stray.bin': it holds 2147483648 bytes"},
        {"no bitmap font", [](const fs::path& d, Program&) { fs::remove(d / "resources/font20.fnt"); },
         "Error loading font "},
        {"a damaged effects library",
         [&](const fs::path& d, Program&) {
             realFile(d / "resources/effects.eff");
             fs::resize_file(d / "resources/effects.eff", 100);
         },
         "Error loading effects file!"},
        {"no eager picture", [](const fs::path& d, Program&) { fs::remove(d / "graphics/background.png"); },
         "Error loading bitmap "},
        {"an unwritable player folder",
         [](const fs::path&, Program& t) { fs::permissions(t.Shared(), fs::perms(0555)); },
         "Failed to save file ", false},
        {"XDG_DATA_HOME naming a file",
         [](const fs::path&, Program& t) {
             // The data home is set to a plain file, and no folder can be made below a file.
             fs::create_directories(t.root / "elsewhere");
             std::ofstream(t.root / "elsewhere" / "file");
         },
         "cannot create the folder ", false, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh tree, so the fixture is taken down and set up by hand. The test
        // framework's own SetUp came before the first case, and its TearDown follows the last.
        TearDown();
        SetUp();
        const fs::path install = Install();
        WritePlayerFiles();
        GiveToPlayer(root / "home");
        // Prepare comes after this and changes owners only, so a mode set here, such as 0555,
        // still holds when the game starts.
        c.damage(install / "data", *this);
        Prepare();
        std::vector<std::string> env;
        if (!c.playerFiles) env.push_back("XDG_DATA_HOME=" + (root / "elsewhere" / "file").string());
        const pid_t pid = Launch((install / "zindle-farm").string(), env);
        const Exit exit = WaitExit(pid, 60);
        const std::string err = Stderr();
        // Exactly 1: a crash would give 128 or more, and a start that failed in Launch 120 to 122.
        EXPECT_EQ(exit.code, 1) << err;
        EXPECT_EQ(Count(err, c.message), 1u) << err;
        // The peak is in kilobytes, so the limit is 1 GiB, half the size of the stray file.
        // Reading that file whole would break it.
        EXPECT_LT(exit.maxRssKb, 1024 * 1024) << "nothing large is read whole";
        const std::string log = ReadAll(Shared() / "ErrorLog.txt");
        EXPECT_EQ(Count(log, "\n"), c.logged ? 1u : 0u) << log;
        if (c.logged) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        }
        EXPECT_TRUE(Opened().empty()) << "a failed start is no first run";
        fs::permissions(Shared(), fs::perms::owner_all, ec_);
        ExpectPlayerFilesUntouched(c.what);
    }
}

// Without its lock the game does not start; a stale lock of a dead copy never
// blocks one.
TEST_F(Program, TheInstanceGuardFailsClosed) {
    // Computed once, although SetUp runs again for each case: process id and test name stay the
    // same, and so does root.
    const fs::path lock = root / "runtime" / "Zindle_Farm.lock";
    struct Case {
        const char* what;
        // Called after Prepare, so what it makes is not handed to the player.
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(lock / "x"); }},
        {"a dangling link", [&] { fs::create_symlink(root / "nothing", lock); }},
        {"an unreadable file",
         [&] {
             std::ofstream(lock).put('1');
             fs::permissions(lock, fs::perms::none);
             // As owner the player could open the file up again, so under root it is made to
             // belong to root.
             if (AsPlayer()) (void)!::chown(lock.c_str(), 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Prepare();
        c.make();
        const pid_t pid = Launch(exe);
        const Exit exit = WaitExit(pid, 60);
        EXPECT_EQ(exit.code, 1) << Stderr();
        EXPECT_EQ(Count(Stderr(), lock.string()), 1u) << Stderr();
        EXPECT_FALSE(fs::exists(Shared() / "config.ini")) << "the game did not start";
    }
}

TEST_F(Program, OfTwoCopiesStartedTogetherExactlyOneRuns) {
    Prepare();
    // A stale lock file of a copy that died.
    std::ofstream(root / "runtime" / "Zindle_Farm.lock").put('1');
    // The lock file was written after Prepare, so the folder is handed over once more. Otherwise
    // the game could not open the file for writing.
    GiveToPlayer(root / "runtime");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const pid_t a = Launch(exe), b = Launch(exe);
        // The refused copy ends at once and quietly, with 0.
        pid_t refused = -1;
        // Waits up to 30 seconds for either copy to end, as it is not settled which of them gets
        // the lock.
        for (int i = 0; i < 600 && refused < 0; ++i) {
            for (const pid_t p : {a, b}) {
                int status = 0;
                if (::waitpid(p, &status, WNOHANG) == p) {
                    refused = p;
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Stderr();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(refused, -1) << "both copies run";
        const pid_t running = refused == a ? b : a;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // waitpid gives 0 only for a child that still runs. If both copies had ended in the loop
        // above, both would be collected already and this would give -1.
        EXPECT_EQ(::waitpid(running, nullptr, WNOHANG), 0) << "the other copy runs";
        ::kill(running, SIGTERM);
        EXPECT_EQ(WaitExit(running, 60).code, 0) << Stderr();
    }
    // Stderr holds the output of all three rounds, so this covers the refused copies as well as
    // the running ones.
    EXPECT_EQ(Stderr().find("Failed to save"), std::string::npos) << Stderr();
}

// Nowhere to show a window (no DISPLAY, no WAYLAND_DISPLAY, no driver named):
// the game refuses at once rather than run unseen on SDL's stand-in drivers.
TEST_F(Program, WithoutADisplayTheGameEndsAtOnceAndWritesOnlyItsLogLine) {
    Prepare();
    // The empty value replaces the dummy driver that Launch sets by default. The limit of 5
    // seconds is what "at once" means here: a game still running then is killed and reported as
    // -1.
    const Exit exit = WaitExit(Launch(exe, {"SDL_VIDEODRIVER="}), 5);
    EXPECT_EQ(exit.code, 1) << Stderr();
    const std::string err = Stderr();
    EXPECT_EQ(Count(err, "no display: "), 1u) << err;
    const std::string log = ReadAll(Shared() / "ErrorLog.txt");
    EXPECT_EQ(Count(log, "\n"), 1u) << log;
    EXPECT_NE(log.find("no display: "), std::string::npos) << log;
    // New folders are allowed, files are not. As the runtime folder is searched too, a lock file
    // left behind would also fail the test.
    for (const fs::path& folder : {root / "home", root / "runtime"})
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (!e.is_directory() && e.path() != Shared() / "ErrorLog.txt")
                ADD_FAILURE() << "wrote " << e.path();
}

} // namespace
