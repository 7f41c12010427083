#pragma once
// Where a player's files live: every path of a profile is built here, below
// the profiles folder, from a name that can never leave it.
#include <optional>
#include <string>

// The files of one profile.
enum class TProfileFile { Profile, Save, Backup };

// The longest profile name, in characters.
constexpr int kMaxProfileNameLength = 10;
// Characters a player name may not hold (they also keep paths in the folder).
extern const char* const kBannedNameChars;

// True for a name that is safe as a file name in the profiles folder:
// 1-10 UTF-8 characters, not "." or "..", none of the banned characters and
// no control characters.
bool IsValidProfileName(const std::string& name);

// The save-file suffix of a game mode ("_r", "_n", "_e", "_f", "_x"), or
// nullptr for a mode outside 0-4.
const char* ModeSuffix(int mode);

// folder + name + (suffix) + ".dat" / ".sav" / ".bak"; nullopt for a name
// IsValidProfileName refuses or a save of an unknown mode. folder ends in '/'.
std::optional<std::string> ProfileFilePath(const std::string& folder, const std::string& name,
                                           TProfileFile kind, int mode = -1);
