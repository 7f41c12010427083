// The game as a process, headless: what a player's machine sees.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zf-program-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "bin");
        // A stand-in browser that records what it was asked to open.
        const fs::path opener = root / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (root / "opened.txt").string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        exe = std::string(std::getenv("ZF_BUILD_DIR")) + "/zindle-farm";
    }
    void TearDown() override { fs::remove_all(root); }

    pid_t Launch(const std::string& program, const fs::path& cwd) {
        std::vector<std::string> env = {
            "XDG_DATA_HOME=" + (root / "home").string(),
            "XDG_RUNTIME_DIR=" + root.string(),
            "HOME=" + root.string(),
            "PATH=" + (root / "bin").string() + ":/usr/bin:/bin",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            "ALSOFT_DRIVERS=null",
            "ASAN_OPTIONS=detect_leaks=0",
        };
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string prog = program;
        char* argv[] = {prog.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, (root / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for the process to end; -1 when it did not within the time.
    int WaitExit(pid_t pid, int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }

    fs::path Shared() const { return root / "home" / "Morvane Games" / "Zindle Farm" / "MorvaneGames"; }

    // Waits until the running game has written its settings (set-up done).
    bool WaitForSetUp(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            if (fs::exists(Shared() / "config.ini")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    fs::path root;
    std::string exe;
};

TEST_F(Program, RunsAndQuitsCleanlyOnSigterm) {
    const pid_t pid = Launch(exe, root);
    ASSERT_TRUE(WaitForSetUp(60)) << ReadAll(root / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 60), 0) << ReadAll(root / "stderr.txt");
    EXPECT_EQ(ReadAll(Shared() / "config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
    // The opener runs detached; give it a moment.
    for (int i = 0; i < 40 && !fs::exists(root / "opened.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ReadAll(root / "opened.txt").empty()) << "the first exit opens the getting-started page";
    EXPECT_FALSE(fs::exists(Shared() / "ErrorLog.txt"));
}

TEST_F(Program, ASecondCopyEndsAtOnce) {
    const pid_t first = Launch(exe, root);
    ASSERT_TRUE(WaitForSetUp(60));
    const pid_t second = Launch(exe, root);
    EXPECT_EQ(WaitExit(second, 20), 0);
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first, 60), 0);
}

TEST_F(Program, AMissingArchiveEndsWithTheMessageAndOneLogLine) {
    // A copy of the game beside data without the archive.
    const fs::path install = root / "install";
    fs::create_directories(install / "data" / "resources");
    fs::copy_file(exe, install / "zindle-farm");
    fs::copy_file(fs::path(exe).parent_path() / "data" / "default.ini", install / "data" / "default.ini");
    const fs::path work = root / "work";
    fs::create_directories(work);
    const pid_t pid = Launch((install / "zindle-farm").string(), work);
    EXPECT_EQ(WaitExit(pid, 60), 0);
    const std::string err = ReadAll(root / "stderr.txt");
    EXPECT_NE(err.find("Did not find 'data/resources/data.pak'"), std::string::npos) << err;
    const std::string log = ReadAll(Shared() / "ErrorLog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    for (const auto& e : fs::directory_iterator(work))
        ADD_FAILURE() << "stray file " << e.path();
    EXPECT_FALSE(fs::exists(Shared() / "config.ini"));
}

} // namespace
