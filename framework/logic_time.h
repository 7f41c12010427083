#pragma once
// The game's logic time: 200 ticks a second. Every timer counts ticks scaled
// by LogicDelta, which is 1 for a whole tick and the fraction of the frame's
// last, partial tick.

constexpr int kLogicTicksPerSecond = 200;
constexpr int kMsPerTick = 1000 / kLogicTicksPerSecond;

// Scale of the tick being run (1, or below 1 for the fractional tick).
extern float LogicDelta;

// Milliseconds to ticks and back, as the timers count them.
inline float MsToTicks(float ms) {
    return ms / float(kMsPerTick);
}
inline int CalcMilliSecsFromFrames(int ticks) {
    return ticks * kMsPerTick;
}
