#pragma once
// Starts a level: a new one from its level file, one resumed from a saved
// game, or free mode; and applies the campaign's unlocks for the chapter and
// level being started.
#include <array>
#include <string>

class TGameProgress;
class TSaveData;

class TBeforeLevel {
public:
    // levelName is the campaign entry's level file name, e.g. "001".
    void Init(const std::string& levelName);
    void InitFreeMode();
    // The unlock table for the level in progress (free mode: everything).
    void LevelStartupChecks();

    std::string levelFileName; // the level the last Init started

private:
    void StartCommon(int withTutorial);
    void CatAndMusic();
};

// The unlocks of a start at progress's chapter and level, for gameType;
// returns 1 when the magic meter is to be filled.
int ApplyLevelUnlocks(int gameType, TGameProgress& progress, std::array<int, 10>& comicStrips);

class TLevelComplete {
public:
    void Logic();
    void Draw() {}
};
