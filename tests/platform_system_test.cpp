/*
 * Checks the parts of plat that deal with the system around the game: messages, standard folders,
 * the single-instance lock, opening a web address and ending the program. Small scope objects set
 * environment variables and temporary folders and undo both at the end of a test or loop round.
 * The lock tests fork children that try to take the lock and report back through a pipe or their
 * exit code, so the test process itself never holds it. Parent and child must each close the pipe
 * end they do not use, and children leave with _exit so that they never run the test program's own
 * exit handlers.
 */
#include "platform/files.h"
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; it is handed to posix_spawnp below.
extern char** environ;

using namespace plat;

namespace {

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may become invalid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset before, which is not the same as having
        // been set to an empty string.
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name over the X characters, so it needs a writable array rather
        // than a string literal.
        char tmpl[] = "/tmp/zf_system_XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// An unreadable file and an empty one both give an empty string, so callers should expect some
// text.
std::string ReadText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// --- Message boxes -------------------------------------------------------

TEST(Notify, GoesToTheHookWhileOneIsSet) {
    std::vector<std::pair<std::string, bool>> seen;
    SetNotifyHook([&](const std::string& text, bool serious) { seen.emplace_back(text, serious); });
    Notify("Saved", false);
    Notify("Error: Did not find 'data/resources/data.pak' file. Please re-install the game.", true);
    // The hook refers to the local vector, so it has to be removed before the test returns.
    SetNotifyHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("Saved"), false));
    EXPECT_EQ(seen[1].first,
              "Error: Did not find 'data/resources/data.pak' file. Please re-install the game.");
    EXPECT_TRUE(seen[1].second);
}

TEST(Notify, WithoutADisplayTheTextGoesToStandardError) {
    // In this style the death test starts the test program afresh for the child instead of
    // continuing in a bare fork, which matters if threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The environment change happens in the child and does not reach other tests. Exit code 0
    // comes from the line after Notify, so it also proves that Notify returned.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            Notify("The disk is full", true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "Zindle Farm: The disk is full");
}

// --- Folders -------------------------------------------------------------

TEST(Folders, UserDataFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* expected;
    };
    // An unset, empty or relative value falls back to the folder below HOME. The result ends in
    // exactly one slash, however many the value had.
    const Case cases[] = {
        {nullptr, "/home/ann/.local/share/"},
        {"", "/home/ann/.local/share/"},
        {"relative/data", "/home/ann/.local/share/"}, // relative values are ignored
        {"/srv/data", "/srv/data/"},
        {"/srv/data//", "/srv/data/"},
    };
    // The trailing slash is deliberate: it must not turn into a double slash in the expected
    // paths.
    const ScopedEnv home("HOME", "/home/ann/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(UserDataFolder(), c.expected);
    }
}

TEST(Folders, PicturesFolderFromUserDirsThenEnvironmentThenDefault) {
    TempFolder config;
    const ScopedEnv home("HOME", "/home/ann");
    const ScopedEnv xdgConfig("XDG_CONFIG_HOME", config.Path().c_str());
    struct Case {
        const char* file; // nullptr: no user-dirs.dirs
        const char* env;  // XDG_PICTURES_DIR; nullptr: unset
        const char* expected;
    };
    // An absolute path in the file wins over the environment, which wins over the default.
    // Comments, unclosed quotes and relative paths count as no entry, so "Bilder" with /media/pics
    // set gives /media/pics/. Of two entries the later one counts, and escaped quotes lose their
    // backslash.
    const Case cases[] = {
        {nullptr, nullptr, "/home/ann/Pictures/"},
        {nullptr, "/media/pics", "/media/pics/"},
        {nullptr, "pics", "/home/ann/Pictures/"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, "/home/ann/Bilder/"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/media/pics", "/home/ann/Bilder/"},
        {"# XDG_PICTURES_DIR=\"/nope\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, "/home/ann/Pictures/"},
        {"  XDG_PICTURES_DIR=\"/srv/my \\\"pics\\\"\"\n", nullptr, "/srv/my \"pics\"/"},
        {"XDG_PICTURES_DIR=\"Bilder\"\n", "/media/pics", "/media/pics/"},
        {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", nullptr, "/home/ann/Pictures/"},
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"", nullptr, "/b/"},
    };
    const std::string file = config.Path() + "/user-dirs.dirs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // The cases share one config folder, so the file of the previous round has to go first.
        DeleteFile(file);
        if (c.file) {
            ASSERT_TRUE(WriteFileAtomic(file, std::string(c.file)));
        }
        const ScopedEnv env("XDG_PICTURES_DIR", c.env);
        EXPECT_EQ(PicturesFolder(), c.expected);
    }
}

// --- Single instance -----------------------------------------------------

// Runs AcquireSingleInstance in a fresh child (as an unprivileged user when
// asked and the tests run as root, so that file modes count); the result and
// the problem reported.
struct ChildLock {
    // Starting from Failed means that a child that could not be started or died early is never
    // taken for one that got the lock.
    InstanceLock result = InstanceLock::Failed;
    std::string problem;
};
// The problem text travels through the pipe and the result through the exit code. The child ends
// right after its attempt, so a lock it obtained is gone again when this returns.
ChildLock LockInChild(const std::string& title, bool unprivileged = false) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group has to be changed first, because after giving up root the process may no
        // longer do so. Code 3 lies outside the range accepted below and leaves the result at
        // Failed.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string problem;
        const InstanceLock r = AcquireSingleInstance(title, &problem);
        if (write(fds[1], problem.data(), problem.size()) < 0) _exit(2);
        _exit(int(r));
    }
    // While the parent kept its own write end open, the read loop would never see the end of the
    // data.
    close(fds[1]);
    ChildLock out;
    char buf[512];
    ssize_t n;
    // Reading comes before waiting: a child blocked on a full pipe would otherwise never exit.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.problem.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) <= 2) out.result = InstanceLock(WEXITSTATUS(status));
    return out;
}
bool AcquireInChild(const std::string& title) {
    return LockInChild(title).result == InstanceLock::Acquired;
}

// A child that takes the lock and holds it until killed.
struct Holder {
    pid_t pid = -1;
    bool locked = false;
    // Returns only once the child has made its attempt, because the read below waits for its
    // one-byte answer. Tests can therefore rely on the lock being held when locked is true.
    explicit Holder(const std::string& title) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const char ok = AcquireSingleInstance(title) == InstanceLock::Acquired ? 'y' : 'n';
            if (write(fds[1], &ok, 1) != 1) _exit(2);
            for (;;)
                pause();
        }
        close(fds[1]);
        char answer = 0;
        // If the child dies without answering, read returns 0 and locked stays false.
        locked = read(fds[0], &answer, 1) == 1 && answer == 'y';
        close(fds[0]);
    }
    void Kill() {
        // Makes a second call harmless. It also matters because kill with -1 would signal every
        // process the user is allowed to signal.
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        // Waiting ensures that the child is really gone, and its lock with it, before the caller
        // tries again.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Holder() { Kill(); }
};

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstDies) {
    TempFolder runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    Holder first("Zindle Farm");
    ASSERT_TRUE(first.locked);
    EXPECT_EQ(LockInChild("Zindle Farm").result, InstanceLock::HeldElsewhere);
    // A different title uses a different lock, so it is not affected by the first holder.
    EXPECT_TRUE(AcquireInChild("Another Game"));
    first.Kill(); // dies without releasing: the kernel drops the lock
    EXPECT_TRUE(AcquireInChild("Zindle Farm"));
    // The file outlives its holders, so its mere presence does not mean that a copy is running.
    // The space in the title has become an underscore.
    EXPECT_TRUE(FileExists(runtime.Path() + "/Zindle_Farm.lock"));
}

TEST(SingleInstance, ALockFileThatCannotBeTakenKeepsTheGameOut) {
    struct Case {
        const char* what;
        void (*make)(const std::string& lock);
    } cases[] = {
        {"a folder", [](const std::string& lock) { mkdir(lock.c_str(), 0755); }},
        {"a dangling link",
         [](const std::string& lock) { (void)!symlink("/nonexistent/zf.lock", lock.c_str()); }},
        {"a link to a file",
         [](const std::string& lock) {
             // The target is an ordinary file that could be locked, so the refusal expected here
             // is due to the link itself.
             WriteFileAtomic(lock + "-target", std::string("keep"));
             (void)!symlink((lock + "-target").c_str(), lock.c_str());
         }},
        {"an unreadable file",
         [](const std::string& lock) {
             WriteFileAtomic(lock, std::string());
             chmod(lock.c_str(), 0);
         }},
    };
    for (const Case& c : cases) {
        TempFolder runtime;
        // mkdtemp gives access to the owner alone. The child may run as another user, and must get
        // as far as the lock file for the case to test what it says.
        chmod(runtime.Path().c_str(), 0755);
        const ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
        const std::string lock = runtime.Path() + "/Zindle_Farm.lock";
        c.make(lock);
        const ChildLock got = LockInChild("Zindle Farm", true);
        EXPECT_EQ(got.result, InstanceLock::Failed) << c.what;
        // The message has to name the lock file so that the player can find what is in the way.
        EXPECT_NE(got.problem.find(lock), std::string::npos) << c.what << ": " << got.problem;
    }
}

TEST(SingleInstance, ReleaseLetsTheNextCopyIn) {
    TempFolder runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const bool again = AcquireSingleInstance("game") == InstanceLock::Acquired &&
                           AcquireSingleInstance("game") == InstanceLock::Acquired;
        // One release is enough although the lock was asked for twice.
        ReleaseSingleInstance();
        const char ok = again ? 'y' : 'n';
        if (write(fds[1], &ok, 1) != 1) _exit(2);
        // The child stays alive, so the later success must come from the release and not from its
        // death.
        for (;;)
            pause();
    }
    close(fds[1]);
    char answer = 0;
    ASSERT_EQ(read(fds[0], &answer, 1), 1);
    close(fds[0]);
    EXPECT_EQ(answer, 'y'); // asking twice in one process is no refusal
    EXPECT_TRUE(AcquireInChild("game"));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(SingleInstance, ProgramsTheGameStartsDoNotInheritTheLock) {
    TempFolder runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        pid_t sleeper = 0;
        char arg0[] = "sleep", arg1[] = "30";
        char* argv[] = {arg0, arg1, nullptr};
        if (AcquireSingleInstance("Zindle Farm") != InstanceLock::Acquired ||
            posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ))
            _exit(1);
        // The sleeper is a child of this child, so the test can learn its process id only by being
        // told.
        if (write(fds[1], &sleeper, sizeof sleeper) != sizeof sleeper) _exit(2);
        _exit(0); // the game ends, the program it started (a browser) lives on
    }
    close(fds[1]);
    pid_t sleeper = 0;
    // Reads a fixed size instead of waiting for the end of the data, since the sleeper may have
    // inherited the write end and would keep the pipe open.
    ASSERT_EQ(read(fds[0], &sleeper, sizeof sleeper), ssize_t(sizeof sleeper));
    close(fds[0]);
    // From here on the process that took the lock is gone while the sleeper still runs; an
    // inherited lock descriptor would keep the lock held.
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(AcquireInChild("Zindle Farm"));
    kill(sleeper, SIGKILL);
}

TEST(SingleInstance, LockFileNameIsSafeAndFallsBackToTheDataFolder) {
    TempFolder data;
    // A relative runtime folder is ignored, which sends the lock file to the data folder. That
    // folder does not exist yet and has to be created on the way.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "relative/run");
    const ScopedEnv xdgData("XDG_DATA_HOME", (data.Path() + "/share").c_str());
    EXPECT_TRUE(AcquireInChild("../../etc/evil name"));
    const auto entries = ListFolder(data.Path() + "/share");
    ASSERT_EQ(entries.size(), 1u);
    // Slashes and the space become underscores, and so does the leading dot: "../../etc/evil name"
    // turns into "_._.._etc_evil_name". The remaining dots are harmless without slashes.
    EXPECT_EQ(entries[0].name, "_._.._etc_evil_name.lock");
    EXPECT_EQ(ListFolder(data.Path()).size(), 1u); // nothing written beside it
}

// --- Web browser -----------------------------------------------------------

TEST(OpenUrl, GoesToTheHookWhileOneIsSet) {
    std::vector<std::string> opened;
    SetOpenUrlHook([&](const std::string& a) { opened.push_back(a); });
    OpenURL("https://example.org/start");
    // The hook holds a reference to the local list and must not outlive it.
    SetOpenUrlHook(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/start"});
}

TEST(OpenUrl, RunsXdgOpenWithoutAShellAndLeavesNoZombie) {
    TempFolder bin;
    const std::string out = bin.Path() + "/args";
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + out +
                               ".tmp\nmv " + out + ".tmp " + out + "\n";
    ASSERT_TRUE(WriteFileAtomic(bin.Path() + "/xdg-open", script));
    ASSERT_EQ(chmod((bin.Path() + "/xdg-open").c_str(), 0755), 0);
    // The test's folder comes first so that its xdg-open is found; the system folders are still
    // needed for mv.
    const ScopedEnv path("PATH", (bin.Path() + ":/usr/bin:/bin").c_str());

    // A shell would split this at the space, treat the semicolon as a separator and run the touch
    // command. Passed as a single argument it arrives unchanged.
    const std::string address = "https://example.org/a b?x=1&y='2';$(touch " + bin.Path() + "/pwned)";
    OpenURL(address);
    // The script runs on its own, so its output is polled for, up to 500 times 10 ms, or about
    // five seconds.
    for (int i = 0; i < 500 && !FileExists(out); ++i)
        usleep(10000);
    EXPECT_EQ(ReadText(out), "[" + address + "]\n");
    EXPECT_FALSE(FileExists(bin.Path() + "/pwned"));
    errno = 0;
    // -1 with ECHILD means there is no child at all, neither running nor waiting to be reaped; a
    // running one would give 0. Children forked by earlier tests in this process must have been
    // reaped for this to hold.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // No xdg-open at all: nothing breaks and nothing is left to reap.
    const ScopedEnv nowhere("PATH", bin.Path().c_str());
    DeleteFile(bin.Path() + "/xdg-open");
    OpenURL("https://example.org/");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// --- Ending ----------------------------------------------------------------

TEST(AppEnd, FlushesOutputRunsExitHandlersAndEndsWithTheCode) {
    // Full buffering keeps "last words" in memory until something flushes it, so the text would be
    // lost if AppEnd left abruptly. The handler's words come after it, which shows that exit
    // handlers run before the final flush.
    EXPECT_EXIT(
        {
            std::setvbuf(stderr, nullptr, _IOFBF, 4096);
            std::atexit([] { std::fputs(" and goodbye", stderr); });
            std::fputs("last words", stderr);
            AppEnd(3);
        },
        ::testing::ExitedWithCode(3), "last words and goodbye");
}

} // namespace
