#pragma once
// The player's profile: a name, the save data and the hooks that write and
// read the player's files.
#include "core/save_data.h"
#include "framework/dialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MVProfile : public TProfile {
public:
    // A new profile with cleared save data and no hooks.
    static std::shared_ptr<MVProfile> Create(const std::string& name);
    // SaveFunction when set; always 0.
    int Save();
    // LoadFunction's result, else 0.
    int Load();

    std::function<int()> SaveFunction;
    std::function<int()> LoadFunction;
    std::shared_ptr<TSaveData> savedata;
};
using MVProfilePtr = std::shared_ptr<MVProfile>;

// The current profile; null until the title screen has one.
extern MVProfilePtr CurrentPlayer;
// Makes profile current (null for none), its save data the current one.
void SetCurrentPlayer(MVProfilePtr profile);
// The current profile with its save data replaced (the save data object is
// shared with CurrentSaveData).
void SetCurrentSaveData(std::shared_ptr<TSaveData> data);

// The name prompt's check: 1 to accept (message empty), -1 with the text
// "Name Error" for a name that is empty after trimming or that could not be a
// profile file name.
int PlayerNameCheck(const std::string& name, std::string& message);
// Makes name the current player: a profile whose hooks save and load its
// files, loaded, and named in the settings. A name that matches an existing
// profile but for letter case takes that profile's stored spelling.
void PlayerSelect(const std::string& name);
// The names of the profile files in the profiles folder, in name order: every
// "<name>.dat" (extension exactly "dat") whose name is a valid profile name.
// nullopt when the folder exists but cannot be listed.
std::optional<std::vector<std::string>> ListProfiles();
