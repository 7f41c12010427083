/*
 * Works out randomly spread growth times, life counts and water durations from per-crop tables; a
 * code that is not a crop counts as 0.
 */
#include "farm/crop_growth.h"

#include "core/level_data.h"
#include "farm/spread_rule.h"

namespace {
int Entry(const std::array<int, 7>& table, int crop) {
    return TCropGrowth::IsCrop(crop) ? table[size_t(crop)] : 0;
}
} // namespace

int TCropGrowth::GrowthTime(int crop, int gameMode, int chapter, int level, int month) {
    const int v = Entry(growthTime, crop);
    // This case is tested first and stretches the spread time: 10000 becomes 14000.
    if (gameMode == GameModeFree && month == 5) {
        const float slowed = float(1.4 * SpreadRand(v, growthTimeVariance));
        return int(slowed);
    }
    // The opening level ignores the crop's own time.
    if ((gameMode == GameModeRelaxed || gameMode == GameModeNormal) && chapter == 1 && level == 1)
        return plat::Rand(6000, 9000);
    return SpreadRand(v, growthTimeVariance);
}

int TCropGrowth::LifeCount(int crop) {
    return SpreadRand(Entry(lifeCounter, crop), lifeCounterVariance);
}

int TCropGrowth::WaterLevelLength(int crop) {
    // Covers all lives together: 8000 per growth and 3 lives give 24000 before the spread.
    return SpreadRand(Entry(growthTime, crop) * Entry(lifeCounter, crop), waterLevelLengthVariance);
}
