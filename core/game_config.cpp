/*
 * Copies two integer settings between globals and the lines of Config; SaveConfig rebuilds those
 * lines before writing them.
 */
#include "core/game_config.h"

#include "core/lenient_number.h"

std::unique_ptr<TIniFile> Config;
int ShowTimerSetting = 1;
int FirstRunSetting = 1;

void StoreConfigValues() {
    Config->Clear();
    Config->Add("ShowTimer", std::to_string(ShowTimerSetting));
    Config->Add("FirstRun", std::to_string(FirstRunSetting));
}

// Config must not be null here. A key with no line leaves its global unchanged, so the initial 1
// survives.
void ReadConfigValues() {
    for (const TIniLine& line : *Config) {
        if (line.Name == "SHOWTIMER") ShowTimerSetting = LenientToInt(line.Value);
        if (line.Name == "FIRSTRUN") FirstRunSetting = LenientToInt(line.Value);
    }
}

void SaveConfig() {
    if (!Config || Config->FileName.empty()) return;
    StoreConfigValues();
    Config->Save();
}
