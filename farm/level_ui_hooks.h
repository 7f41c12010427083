#pragma once
// What the farm asks of the level interface above it, set by the interface
// (or a test): whether a screenshot is being taken, whether the pointer is
// over the crops button, whether the crops menu is open, and the one-time
// level hints. Unset, each answers no and a hint goes nowhere.
#include <functional>

class TMapObject;

struct TLevelUiHooks {
    std::function<int()> takeTheScreenshot;
    std::function<int()> mouseOverCropsButton;
    std::function<int()> showCropsMenu;
    std::function<void(int check)> startLevelMessage;
    // The tutorial's glow: whether the object is the one it points at, and
    // drawing it once more glowing.
    std::function<bool(const TMapObject* object)> isTutorialGlowObject;
    std::function<void(const std::function<void()>& draw)> drawGlowing;
    // TGameGUI.CreateComboParticle: a combo reward from (x, y) to the money.
    std::function<void(float x, float y, int sum)> createComboParticle;
};

TLevelUiHooks& LevelUiHooks();

inline int LevelUiAsk(const std::function<int()>& query) {
    return query ? query() : 0;
}
void StartLevelMessage(int check);

inline bool IsTutorialGlowObject(const TMapObject* object) {
    return LevelUiHooks().isTutorialGlowObject && LevelUiHooks().isTutorialGlowObject(object);
}
// Without a glow hook the object is drawn once more as it is.
inline void TutorialGlow(const std::function<void()>& draw) {
    if (LevelUiHooks().drawGlowing)
        LevelUiHooks().drawGlowing(draw);
    else
        draw();
}
