#pragma once
// What a player sees of the game, read from its objects and never written:
// enough to tell two runs apart.
#include <cstdint>
#include <string>

struct GameView {
    std::string screen;
    int money = -1;    // -1 with no game progress yet
    int timeLeft = -1; // seconds; -1 outside a level
    int levelIndex = -1;
    uint64_t frameHash = 0; // of the last frame drawn
    bool operator==(const GameView&) const = default;
};

GameView LookAtGame();
std::string Describe(const GameView& v);

// What a player sees of a level that a save must bring back: the clock, the
// money, the orders still owed, the map's objects by kind and the slots.
struct LevelView {
    int timeLeft = -1, money = -1;
    std::string orders, objects, slots;
    bool operator==(const LevelView&) const = default;
};

LevelView LookAtLevel();
std::string Describe(const LevelView& v);
