#pragma once
// What the progress records need from parts of the game that are set up
// around them: the current player's campaign progress, the trophy counters
// and the text tables. Unset hooks do nothing (or give empty text).
#include <functional>
#include <string>

class TGameProgress;

struct TProgressHooks {
    // The current player's savedata.savegame.GameProgress, or nullptr.
    std::function<TGameProgress*()> CurrentGameProgress;
    // TTrophies.HarvestedItem(code, 0) of the current player, whose save data
    // gets a TTrophies first when it has none.
    std::function<void(int code)> TrophyHarvestedItem;
    // GameText.FindString.
    std::function<std::string(const std::string& key)> FindGameText;
};

TProgressHooks& ProgressHooks();
