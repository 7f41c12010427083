#pragma once
// The game's own small settings file, "config.ini" in the shared data folder.
#include "framework/ini_file.h"

#include <memory>

extern std::unique_ptr<TIniFile> Config;
extern int ShowTimerSetting;
extern int FirstRunSetting;

// Config holds exactly the two keys with the current values.
void StoreConfigValues();
// The two settings from Config's lines.
void ReadConfigValues();
// StoreConfigValues, then Config.Save. Nothing is written before Config has
// a file name (an error early in set-up writes no stray file).
void SaveConfig();
