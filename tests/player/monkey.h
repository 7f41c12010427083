#pragma once
// A monkey at the keyboard and mouse: random clicks, drags, right clicks and
// keys over whatever screen the game shows, seeded so a run can be repeated.
#include "player/player_input.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

struct MonkeyReport {
    int64_t ticks = 0;
    int restarts = 0; // times the monkey quit the game and it was started again
    std::map<std::string, int> screensEntered;
    std::vector<std::string> screenChanges; // the first few, in order
    std::vector<size_t> heapSamples;        // live heap bytes at each sample
    std::string failure;                    // empty while nothing went wrong
};

// Live heap bytes: the sanitizer allocator's figure under the sanitizers.
size_t HeapInUse();

// The name of the screen the game shows ("title", "game", ...).
std::string CurrentScreenName();

// The buttons drawn since the last TakeDrawnButtons, as rectangles.
struct ButtonRect {
    int x, y, w, h;
    bool disabled;
};
std::vector<ButtonRect> TakeDrawnButtons();

class Monkey {
public:
    // Watches the buttons drawn while it lives.
    Monkey(PlayerInput& in, uint64_t seed);
    ~Monkey();
    // One random action and the ticks it takes.
    void Act();

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    PlayerInput& in_;
    std::mt19937_64 rng_;
};
