#include "player/game_view.h"

#include "core/save_data.h"
#include "platform/graphics.h"
#include "player/monkey.h"

GameView LookAtGame() {
    GameView v;
    v.screen = CurrentScreenName();
    if (TGameProgress* p = CurrentGameProgress()) {
        v.money = p->Score;
        v.levelIndex = p->ScreenListIndex;
    }
    if (TLevelProgress* l = CurrentLevelProgress()) v.timeLeft = l->TimeLeft;
    // FNV-1a over the pixels.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : plat::GrabScreen().rgba)
        hash = (hash ^ b) * 1099511628211ull;
    v.frameHash = hash;
    return v;
}

std::string Describe(const GameView& v) {
    return v.screen + " money " + std::to_string(v.money) + " time left " + std::to_string(v.timeLeft) +
           " entry " + std::to_string(v.levelIndex) + " frame " + std::to_string(v.frameHash);
}
