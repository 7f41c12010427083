// The crop plot's drawn times: the spread rule's bounds in single precision
// and the special cases of the first level and free mode's fifth month.
#include "core/level_data.h"
#include "farm/crop_growth.h"
#include "farm/spread_rule.h"
#include "platform/clock.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Range {
    int lo = INT_MAX, hi = INT_MIN;
};

Range Sample(const std::function<int()>& draw, int n) {
    Range r;
    for (int i = 0; i < n; ++i) {
        const int v = draw();
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    return r;
}

TEST(CropGrowth, SpreadBoundsComeOutOfSinglePrecision) {
    struct Case {
        int v;
        float f;
        int lo, hi;
    };
    const Case cases[] = {
        {12000, 0.2f, 9599, 14400},    // 0.2f lies above 0.2: the lower bound is one short
        {60000, 0.2f, 47999, 72000},   // watermelon
        {13, 0.25f, 9, 16},            // a flower's lives: 0.25 is exact
        {5, 0.25f, 3, 6},              // a watermelon's
        {156000, 0.6f, 62399, 249600}, // a flower's water level
        {0, 0.2f, 0, 0},               // entry 0 of the tables
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadLow(c.v, c.f), c.lo) << c.v;
        EXPECT_EQ(SpreadHigh(c.v, c.f), c.hi) << c.v;
    }
}

TEST(CropGrowth, GrowthTimesByModeLevelAndMonth) {
    struct Case {
        const char* what;
        int crop, mode, chapter, level, month;
        int lo, hi;
    };
    const Case cases[] = {
        {"flower, later level", 1, GameModeNormal, 1, 2, 1, 9599, 14400},
        {"relaxed first level, watermelon", 6, GameModeRelaxed, 1, 1, 1, 6000, 9000},
        {"normal first level, corn", 4, GameModeNormal, 1, 1, 3, 6000, 9000},
        {"expert first level keeps the spread", 1, GameModeExpert, 1, 1, 1, 9599, 14400},
        {"chapter 2 level 1 is no first level", 1, GameModeRelaxed, 2, 1, 1, 9599, 14400},
        // 1.4 times the drawn time, stored in single precision and truncated.
        {"free mode, month 5", 1, GameModeFree, 1, 1, 5, 13438, 20160},
        {"free mode, month 4", 1, GameModeFree, 1, 1, 4, 9599, 14400},
    };
    for (const Case& c : cases) {
        plat::SeedRnd(17);
        const Range r = Sample(
            [&] { return TCropGrowth::GrowthTime(c.crop, c.mode, c.chapter, c.level, c.month); }, 40000);
        EXPECT_GE(r.lo, c.lo) << c.what;
        EXPECT_LE(r.hi, c.hi) << c.what;
        // The draws reach both ends of the range (within a few ms for the
        // wide ones).
        EXPECT_LE(r.lo - c.lo, (c.hi - c.lo) / 500) << c.what;
        EXPECT_LE(c.hi - r.hi, (c.hi - c.lo) / 500) << c.what;
    }
}

TEST(CropGrowth, LivesAndWaterLevelsUseTheBaseTables) {
    plat::SeedRnd(3);
    const Range lives = Sample([] { return TCropGrowth::LifeCount(1); }, 2000);
    EXPECT_EQ(lives.lo, 9);
    EXPECT_EQ(lives.hi, 16);
    const Range water = Sample([] { return TCropGrowth::WaterLevelLength(6); }, 2000);
    // 60000 ms times 5 lives, spread by 0.6.
    EXPECT_GE(water.lo, 119999);
    EXPECT_LE(water.hi, 480000);
    EXPECT_EQ(TCropGrowth::GrowthTime(0, GameModeNormal, 3, 3, 1), 0);
    EXPECT_EQ(TCropGrowth::GrowthTime(7, GameModeNormal, 3, 3, 1), 0);
}

} // namespace
