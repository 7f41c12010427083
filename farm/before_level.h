#pragma once
// Starts a level: a new one from its level file, one resumed from a saved
// game, or free mode. Until the farm is built it only puts the game play into
// its playing state and keeps the name of the level it was asked to start.
#include <string>

class TBeforeLevel {
public:
    // levelName is the campaign entry's level file name, e.g. "001".
    void Init(const std::string& levelName);
    void InitFreeMode();

    std::string levelFileName; // the level the last Init started
};
