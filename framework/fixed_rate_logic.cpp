/*
 * Splits each frame's elapsed time into logic ticks and sets LogicDelta to the share of a tick
 * that the callback must advance by.
 */
#include "framework/fixed_rate_logic.h"

#include "framework/logic_time.h"
#include "platform/clock.h"

#include <algorithm>

float LogicDelta = 1.0f;

void TFixedRateLogic::Init() {
    last_ = plat::MilliSecs();
    started_ = true;
}

bool TFixedRateLogic::RunFrame(const std::function<bool(float)>& tick) {
    if (!started_) Init();
    const int64_t now = plat::MilliSecs();
    // The lower bound keeps a negative elapsed time from giving negative ticks.
    const int64_t elapsed = std::clamp<int64_t>(now - last_, 0, kMaxFrameMs);
    last_ = now;
    LastWholeTicks = int(elapsed / kMsPerTick);
    // At 5 ms a tick, 17 ms gives three whole ticks and a fraction of 0.4.
    LastFraction = float(elapsed % kMsPerTick) / float(kMsPerTick);
    bool go = true;
    for (int i = 0; i < LastWholeTicks && go; ++i) {
        LogicDelta = 1.0f;
        go = tick(1.0f);
    }
    if (go && LastFraction > 0) {
        LogicDelta = LastFraction;
        go = tick(LastFraction);
    }
    LogicDelta = 1.0f;
    return go;
}
