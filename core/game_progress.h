#pragma once
// The campaign progress of one player and game mode: position in the campaign
// list, level and chapter, money, unlocks, seeds, bonus-round stock and the
// farm calendar. Saved as a record of 28 little-endian int32 (112 bytes).
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <array>
#include <memory>
#include <string>

class TGameProgress {
public:
    static constexpr int maxCrops = 15; // most seeds of one crop the HUD measure shows
    static constexpr int RecordSize = 28 * 4;

    int ScreenListIndex = 0;
    int CurrentLevel = 0; // level number within the chapter
    int CurrentChapter = 0;
    int Score = 10000; // the player's money
    int HasCat = 0;
    int soilNeedWater = 0;
    std::array<int, 7> numCrops{}; // seeds by crop number 1-6; 0 holds nothing
    int hasShownLevelStartWindow = 0;
    int availableCrops = 0;
    int availableMakers = 0;
    int availableAnimals = 0;
    int availableMagic = 0;
    std::array<int, 8> BonusGameStock{}; // by bonus-stock slot
    int currentYear = 1;
    int currentMonth = 1; // 1-5
    std::array<std::string, 5> monthNames;
    // The free-mode calendar: one phase of a year, run by the level and never
    // saved; none until the first free-mode tick.
    std::shared_ptr<TAnimation> yearCounter;

    TGameProgress();

    // Level, chapter, money, unlocks and stock back to a new game's; the
    // position, the cat, watering, seeds and calendar stay.
    void Clear();
    void SetMonthNames();
    // The name of month 1-5, empty for any other month.
    const std::string& GetMonthName(int month) const;

    // A null stream writes or reads nothing (Load still clears).
    void Save(plat::ByteWriter* stream) const;
    // Throws TCorruptSaveGame when the record ends early; the progress is
    // then left as it was.
    void Load(plat::ByteReader* stream);
};
