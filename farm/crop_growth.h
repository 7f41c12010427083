#pragma once
// The crop plot's tables and the times drawn from them: how long a crop takes
// to ripen, how many harvests a sowing gives and how long a watering lasts.
#include <array>

struct TCropGrowth {
    static constexpr float growthTimeVariance = 0.2f;
    static constexpr float lifeCounterVariance = 0.25f;
    static constexpr float waterLevelLengthVariance = 0.6f;
    // By crop number (1 flower, 2 orange, 3 wheat, 4 corn, 5 strawberry,
    // 6 watermelon); entry 0 holds nothing.
    static constexpr std::array<int, 7> growthTime{0, 12000, 32000, 35000, 45000, 48000, 60000}; // ms
    static constexpr std::array<int, 7> lifeCounter{0, 13, 9, 7, 9, 6, 5};
    // The product code a harvested crop fills its box with.
    static constexpr std::array<int, 7> productOfCrop{0, 1, 2, 5, 6, 3, 4};

    static bool IsCrop(int crop) { return crop >= 1 && crop <= 6; }

    // Growth time in ms. Free mode's fifth month slows every crop by 1.4;
    // the first level of relaxed and normal mode ripens every crop in 6-9 s.
    static int GrowthTime(int crop, int gameMode, int chapter, int level, int month);
    static int LifeCount(int crop);
    // From the base tables, not the drawn values.
    static int WaterLevelLength(int crop);
};
