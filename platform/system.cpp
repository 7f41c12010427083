#include "platform/system.h"

#include "platform/files.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace plat {
namespace {

std::function<void(const std::string&, bool)> gNotifyHook;
std::function<void(const std::string&)> gOpenUrlHook;
std::string gAppTitle = "Zindle Farm";
int gInstanceLock = -1;

// An environment value that is an absolute path; "" otherwise (the XDG rules
// say relative values are to be ignored).
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] != '/') return "";
    return v;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string Join(const std::string& folder, const std::string& name) {
    return WithTrailingSlash(WithoutTrailingSlashes(folder)) + name;
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
            home = pw->pw_dir;
        else
            home = "/tmp";
    }
    return WithoutTrailingSlashes(home);
}

bool MessageBoxesPossible() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (current && (std::strcmp(current, "dummy") == 0 || std::strcmp(current, "offscreen") == 0))
            return false;
    }
    // Without either display SDL would only fail after trying its helpers.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The value of a user-dirs.dirs line: "$HOME/..." or an absolute path, in
// double quotes with shell escapes. "" when the line is not of that form.
std::string UserDirValue(const std::string& raw, const std::string& home) {
    if (raw.size() < 2 || raw.front() != '"') return "";
    std::string value;
    size_t i = 1;
    for (; i < raw.size() && raw[i] != '"'; ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
    }
    if (i >= raw.size()) return ""; // no closing quote
    if (value == "$HOME") return home;
    if (value.rfind("$HOME/", 0) == 0) return home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
    return "";
}

std::string PicturesFromUserDirs(const std::string& home) {
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    const auto bytes = ReadFileBytes(Join(config, "user-dirs.dirs"));
    if (!bytes) return "";
    const std::string text(bytes->begin(), bytes->end());
    const std::string key = "XDG_PICTURES_DIR=";
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line.erase(0, first);
        if (line.rfind(key, 0) != 0) continue;
        const std::string value = UserDirValue(line.substr(key.size()), home);
        if (!value.empty()) found = value; // the last assignment wins, as in the shell
    }
    return found;
}

// A file name made of the title's letters, digits, '-', '_' and '.', never
// hidden and never a path.
std::string SafeFileName(const std::string& title) {
    std::string name;
    for (const char c : title) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
        if (name.size() >= 100) break;
    }
    if (name.empty()) name = "game";
    if (name[0] == '.') name[0] = '_';
    return name;
}

// Runs argv[0] from PATH without a shell and without waiting for it: a short
// lived middle child starts it and exits, so the program is adopted by init
// and never lingers here as a zombie. False when it could not be started.
bool SpawnDetached(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const pid_t middle = ::fork();
    if (middle == 0) {
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
        ::_exit(rc == 0 ? 0 : 127);
    }
    posix_spawnattr_destroy(&attr);
    if (middle < 0) return false;
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void Notify(const std::string& text, bool serious) {
    if (gNotifyHook) {
        gNotifyHook(text, serious);
        return;
    }
    const Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (MessageBoxesPossible() &&
        SDL_ShowSimpleMessageBox(flags, gAppTitle.c_str(), text.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", gAppTitle.c_str(), text.c_str());
    std::fflush(stderr);
}

void PrintWarning(const std::string& text) {
    if (gNotifyHook) {
        gNotifyHook(text, false);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", gAppTitle.c_str(), text.c_str());
    std::fflush(stderr);
}

void SetNotifyHook(std::function<void(const std::string&, bool)> hook) {
    gNotifyHook = std::move(hook);
}

void SetAppTitle(const std::string& title) {
    gAppTitle = title;
}
std::string AppTitle() {
    return gAppTitle;
}

std::string UserDataFolder() {
    std::string folder = AbsoluteEnv("XDG_DATA_HOME");
    if (folder.empty()) folder = HomeFolder() + "/.local/share";
    return WithTrailingSlash(WithoutTrailingSlashes(folder));
}

std::string PicturesFolder() {
    const std::string home = HomeFolder();
    std::string folder = PicturesFromUserDirs(home);
    if (folder.empty()) folder = AbsoluteEnv("XDG_PICTURES_DIR");
    if (folder.empty()) folder = home + "/Pictures";
    return WithTrailingSlash(WithoutTrailingSlashes(folder));
}

InstanceLock AcquireSingleInstance(const std::string& title, std::string* problem) {
    if (gInstanceLock >= 0) return InstanceLock::Acquired;
    std::string folder = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (folder.empty() || FileType(folder) != FileKind::Folder) {
        folder = UserDataFolder();
        CreateFolders(folder);
    }
    const std::string path = Join(folder, SafeFileName(title) + ".lock");
    auto failed = [&](int err) {
        if (problem)
            *problem = "Error: could not take the lock file " + path + " (" + std::strerror(err) +
                       "), which keeps a second copy of the game from running. The game does not start "
                       "without it.";
        return InstanceLock::Failed;
    };
    // Close-on-exec: a browser started by the game must not inherit the lock
    // and keep the next start of the game out. Never through a link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return failed(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno ? errno : EINVAL;
        ::close(fd);
        return failed(err);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? InstanceLock::HeldElsewhere : failed(err);
    }
    gInstanceLock = fd;
    return InstanceLock::Acquired;
}

void ReleaseSingleInstance() {
    if (gInstanceLock < 0) return;
    ::close(gInstanceLock);
    gInstanceLock = -1;
}

void OpenURL(const std::string& address) {
    if (gOpenUrlHook) {
        gOpenUrlHook(address);
        return;
    }
    // A leading '-' would be read as an option of xdg-open.
    if (address.empty() || address[0] == '-') return;
    if (!SpawnDetached({"xdg-open", address}))
        std::fprintf(stderr, "%s: could not open %s\n", gAppTitle.c_str(), address.c_str());
}

void SetOpenUrlHook(std::function<void(const std::string&)> hook) {
    gOpenUrlHook = std::move(hook);
}

void AppEnd(int code) {
    std::fflush(nullptr);
    // std::exit, so that streams are flushed and atexit handlers run.
    std::exit(code);
}

} // namespace plat
