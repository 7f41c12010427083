#pragma once
// The millisecond clock and the random generator the whole game uses.
// Both can be replaced in tests so that runs are repeatable.
#include <cstdint>
#include <optional>

namespace plat {

// Milliseconds of steady time since an arbitrary start (64-bit, never wraps).
int64_t MilliSecs();
// The same clock in microseconds, for pacing frames finer than a millisecond.
int64_t MicroSecs();

// A local calendar date and time, to the second (month and day from 1,
// hour 0-23).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// A clock source; tests install a fake one that they step by hand.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t NowMs() = 0;
    virtual int64_t NowUs() { return NowMs() * 1000; }
    // What a sleep does to this clock; a hand-stepped clock ignores it.
    virtual void SleepUs(int64_t) {}
    // The local date and time; nullopt leaves it to the system clock.
    virtual std::optional<LocalDateTime> LocalNow() { return std::nullopt; }
};
// nullptr restores the real steady clock. The caller keeps ownership.
void SetClockSource(ClockSource* source);

// The local date and time now, from the clock source when it gives one.
LocalDateTime LocalNow();

// Sleeps for the given time; an installed clock source decides what a sleep
// means (for a hand-stepped one, nothing).
void Delay(int ms);
void DelayMicros(int64_t us);

// Seeds the game's random generator (deterministic for a given seed).
void SeedRnd(int64_t seed);
// A whole number from lo to hi, both included; lo and hi may come in either order.
int Rand(int lo, int hi);
// A single argument: from 1 to n.
int Rand(int n);
// A real number in [lo, hi); with no arguments in [0, 1).
double Rnd(double lo = 0.0, double hi = 1.0);

} // namespace plat
