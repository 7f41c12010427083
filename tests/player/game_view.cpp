/*
 * Takes two kinds of snapshot of the running game for comparing runs. One joins the screen name,
 * money, clock and level index with a hash of the drawn pixels; the other spells a level's orders,
 * map objects and slots out as text. Both get money and clock from the same two helpers, and each
 * has a Describe that puts it on one line for messages.
 */
#include "player/game_view.h"

#include "core/customer.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "platform/graphics.h"
#include "player/monkey.h"

#include <map>

namespace {

int Money() {
    const TGameProgress* p = CurrentGameProgress();
    return p ? p->Score : -1;
}

int TimeLeft() {
    const TLevelProgress* l = CurrentLevelProgress();
    return l ? l->TimeLeft : -1;
}

} // namespace

GameView LookAtGame() {
    GameView v;
    v.screen = CurrentScreenName();
    v.money = Money();
    v.timeLeft = TimeLeft();
    if (const TGameProgress* p = CurrentGameProgress()) v.levelIndex = p->ScreenListIndex;
    // FNV-1a over the pixels.
    uint64_t hash = 1469598103934665603ull;
    // Multiplying by an odd number modulo 2^64 can be undone, so two frames of equal size that
    // differ in a single byte hash differently.
    for (uint8_t b : plat::GrabScreen().rgba)
        hash = (hash ^ b) * 1099511628211ull;
    v.frameHash = hash;
    return v;
}

std::string Describe(const GameView& v) {
    return v.screen + " money " + std::to_string(v.money) + " time left " + std::to_string(v.timeLeft) +
           " entry " + std::to_string(v.levelIndex) + " frame " + std::to_string(v.frameHash);
}

LevelView LookAtLevel() {
    LevelView v;
    v.timeLeft = TimeLeft();
    v.money = Money();
    if (const TLevelProgress* l = CurrentLevelProgress())
        for (const auto& customer : l->CustomerLeft)
            for (const auto& line : customer->ProductList)
                v.orders += std::to_string(line->ContentType) + "x" + std::to_string(line->Count) + " ";
    const TFarmplay* f = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (f && f->map) {
        // Counting in a map sorted by kind makes the text independent of the order of mapObjects:
        // kinds 3, 1, 3 give "1:1 3:2 ".
        std::map<int, int> kinds;
        for (const auto& [key, o] : f->map->mapObjects)
            if (o) ++kinds[o->objType];
        for (const auto& [kind, n] : kinds)
            v.objects += std::to_string(kind) + ":" + std::to_string(n) + " ";
    }
    // An empty slot still writes "- ", so the same item in another slot compares as different.
    if (f && f->container)
        for (const auto& item : f->container->items)
            v.slots +=
                item ? std::to_string(item->contents) + "/" + std::to_string(item->contents2) + " " : "- ";
    return v;
}

std::string Describe(const LevelView& v) {
    return "time left " + std::to_string(v.timeLeft) + ", money " + std::to_string(v.money) + ", orders " +
           v.orders + ", objects " + v.objects + ", slots " + v.slots;
}
