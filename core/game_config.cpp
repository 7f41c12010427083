#include "core/game_config.h"

#include <climits>

std::unique_ptr<TIniFile> Config;
int ShowTimerSetting = 1;
int FirstRunSetting = 1;

int TextToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > INT_MAX) v = INT_MAX; // saturate rather than overflow
    }
    return int(negative ? -v : v);
}

void StoreConfigValues() {
    Config->Clear();
    Config->Add("ShowTimer", std::to_string(ShowTimerSetting));
    Config->Add("FirstRun", std::to_string(FirstRunSetting));
}

void ReadConfigValues() {
    for (const TIniLine& line : *Config) {
        if (line.Name == "SHOWTIMER") ShowTimerSetting = TextToInt(line.Value);
        if (line.Name == "FIRSTRUN") FirstRunSetting = TextToInt(line.Value);
    }
}

void SaveConfig() {
    if (!Config || Config->FileName.empty()) return;
    StoreConfigValues();
    Config->Save();
}
