// Started where there is no display and no video driver is named, the game
// refuses at once instead of running unseen on SDL's stand-in drivers.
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

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing log fails the checks on its
// content.
std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(NoDisplay, TheGameEndsAtOnceWithTheMessageAndOneLogLine) {
    const fs::path root = fs::temp_directory_path() / ("zf-nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    // ZF_BUILD_DIR has to be set by whoever runs the test.
    const std::string exe = std::string(std::getenv("ZF_BUILD_DIR")) + "/zindle-farm";
    // No DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER.
    std::vector<std::string> env = {
        "XDG_DATA_HOME=" + (root / "home").string(),
        "HOME=" + root.string(),
        "PATH=/usr/bin:/bin",
        "SDL_AUDIODRIVER=dummy",
        "ALSOFT_DRIVERS=null",
        "ASAN_OPTIONS=detect_leaks=0",
    };
    // These point into the strings of env, which must stay unchanged until the program is started.
    // The list has to end with a null pointer.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string prog = exe;
    char* argv[] = {prog.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program starts inside the temporary folder, so that files it writes to relative paths
    // are found by the search at the end.
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    // Descriptor 2 is the error output. Sent to a file, it can be read once the program has ended.
    posix_spawn_file_actions_addopen(&actions, 2, (root / "stderr.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // -1 means still running. An exit gives its own code, an end by a signal gives 128.
    int code = -1;
    for (int i = 0; i < 100 && code < 0; ++i) { // 5 s
        int status = 0;
        // WNOHANG returns at once while the program runs, so 100 rounds of 50 ms make up the
        // limit.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (code < 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Fails for 0 and also for -1, the program that had to be killed.
    EXPECT_GT(code, 0) << "a non-zero exit within 5 s";
    const std::string err = ReadAll(root / "stderr.txt");
    EXPECT_NE(err.find("no display: "), std::string::npos) << err;
    const fs::path shared = root / "home" / "Morvane Games" / "Zindle Farm" / "MorvaneGames";
    const std::string log = ReadAll(shared / "ErrorLog.txt");
    // Each log line ends with a newline, so one newline means one entry.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("no display: "), std::string::npos) << log;
    // Nothing but the log: no settings, no markers, no lock file.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // Folders may be left behind, and so may the log and the captured error output. Whatever
        // else turns up is reported by its path.
        if (e.is_directory() || e.path() == shared / "ErrorLog.txt" || e.path() == root / "stderr.txt")
            continue;
        ADD_FAILURE() << "stray file " << e.path();
    }
    fs::remove_all(root);
}

} // namespace
