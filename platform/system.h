#pragma once
// The rest of what the operating system gives the game: message boxes,
// per-user folders, the single-instance guard and the web browser.
#include <functional>
#include <string>

namespace plat {

// A message box (SDL's; on standard error when no display can show one).
void Notify(const std::string& text, bool serious);
// A line on standard error, prefixed by the title (to the notify hook when
// tests set one).
void PrintWarning(const std::string& text);
// The title of message boxes; "Zindle Farm" until set.
void SetAppTitle(const std::string& title);
std::string AppTitle();
// Tests replace message boxes by a recorder; nullptr restores them.
void SetNotifyHook(std::function<void(const std::string&, bool)> hook);

// $XDG_DATA_HOME, or ~/.local/share, with a trailing slash.
std::string UserDataFolder();
// $XDG_PICTURES_DIR from user-dirs.dirs, or ~/Pictures, with a trailing slash.
std::string PicturesFolder();

// Takes an exclusive lock on a lock file named after title in the user's
// runtime folder. The lock lives until the process ends (the kernel releases
// it if the game dies, so a stale file never blocks a start). Without a lock
// the game must not run: Failed fills problem with why, naming the path.
enum class InstanceLock { Acquired, HeldElsewhere, Failed };
InstanceLock AcquireSingleInstance(const std::string& title, std::string* problem = nullptr);
void ReleaseSingleInstance();

// Opens the address with xdg-open, run directly (no shell). Tests replace the
// opener; nullptr restores xdg-open.
void OpenURL(const std::string& address);
void SetOpenUrlHook(std::function<void(const std::string&)> hook);

// Ends the process at once with the given code.
[[noreturn]] void AppEnd(int code = 0);

} // namespace plat
