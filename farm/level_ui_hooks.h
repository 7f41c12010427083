#pragma once
// What the farm asks of the level interface above it, set by the interface
// (or a test): whether a screenshot is being taken, whether the pointer is
// over the crops button, whether the crops menu is open, and the one-time
// level hints. Unset, each answers no and a hint goes nowhere.
#include <functional>

struct TLevelUiHooks {
    std::function<int()> takeTheScreenshot;
    std::function<int()> mouseOverCropsButton;
    std::function<int()> showCropsMenu;
    std::function<void(int check)> startLevelMessage;
};

TLevelUiHooks& LevelUiHooks();

inline int LevelUiAsk(const std::function<int()>& query) {
    return query ? query() : 0;
}
void StartLevelMessage(int check);
