#pragma once
// A clock that tests step by hand; installed for the life of the object.
#include "platform/clock.h"

class FakeClock : public plat::ClockSource {
public:
    explicit FakeClock(int64_t start = 1000) : now_(start) { plat::SetClockSource(this); }
    ~FakeClock() override { plat::SetClockSource(nullptr); }
    int64_t NowMs() override { return now_; }
    std::optional<plat::LocalDateTime> LocalNow() override { return localTime; }
    void Advance(int64_t ms) { now_ += ms; }

    // The local date and time it tells; unset, the system's.
    std::optional<plat::LocalDateTime> localTime;

private:
    int64_t now_;
};
