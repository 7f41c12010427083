#pragma once
// One game started headless for a whole benchmark program, past its
// start-up load; null when it does not start (the data set is not built).
#include "bench_data.h"
#include "support/game_harness.h"

inline GameHarness* SharedBenchHarness() {
    static GameHarness* h = [] {
        BenchHeadless();
        auto* harness = new GameHarness;
        if (!harness->Start()) return static_cast<GameHarness*>(nullptr);
        harness->Ticks(1);
        return harness;
    }();
    return h;
}
