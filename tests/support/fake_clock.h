#pragma once
// A clock that tests step by hand; installed for the life of the object.
#include "platform/clock.h"

#include <algorithm>

class FakeClock : public plat::ClockSource {
public:
    explicit FakeClock(int64_t startMs = 1000) : nowUs_(startMs * 1000) { plat::SetClockSource(this); }
    ~FakeClock() override { plat::SetClockSource(nullptr); }
    int64_t NowMs() override { return nowUs_ / 1000; }
    int64_t NowUs() override { return nowUs_; }
    std::optional<plat::LocalDateTime> LocalNow() override { return localTime; }
    // Sleeps pass no time unless the test lets them, and then not beyond
    // the moment it names.
    void SleepUs(int64_t us) override {
        if (sleepsUntilUs_ > nowUs_) nowUs_ = std::min(nowUs_ + us, sleepsUntilUs_);
    }
    void LetSleepsPassUntil(int64_t ms) { sleepsUntilUs_ = ms * 1000; }
    void Advance(int64_t ms) { nowUs_ += ms * 1000; }

    // The local date and time it tells; unset, the system's.
    std::optional<plat::LocalDateTime> localTime;

private:
    int64_t nowUs_;
    int64_t sleepsUntilUs_ = 0;
};
