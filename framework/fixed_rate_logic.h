#pragma once
// The fixed-rate loop: whole logic ticks at 200 a second, plus one fractional
// tick for the rest of the frame, counted in whole milliseconds of 64-bit
// steady time so that nothing drifts.
#include <cstdint>
#include <functional>

class TFixedRateLogic {
public:
    // A frame longer than this is cut to it, so a stall gives no burst.
    static constexpr int64_t kMaxFrameMs = 50;

    // Restarts the timer: time spent before is not caught up.
    void Init();
    // Runs one frame's ticks: tick(delta) for each whole tick with delta 1,
    // then once with the fraction left. Stops early when tick returns false.
    // Returns false when tick asked to stop.
    bool RunFrame(const std::function<bool(float delta)>& tick);

    // Ticks run by the last frame, whole and fractional.
    int LastWholeTicks = 0;
    float LastFraction = 0;
    int JitterCorrection = 0; // kept for the callers; the integer count needs none

private:
    int64_t last_ = 0;
    bool started_ = false;
};
