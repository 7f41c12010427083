#pragma once
// The player's profile: a name, the save data and the hooks that write and
// read the player's files.
#include "core/save_data.h"
#include "framework/dialog.h"

#include <functional>
#include <memory>
#include <string>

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
