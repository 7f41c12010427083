/*
 * Checks how elapsed milliseconds become logic ticks and how timers count those ticks. The
 * TFixedRateLogic tests advance a FakeClock by hand and look at what RunFrame passes to its
 * callback, while the timer tests need no clock and call Manage directly. Both halves meet in the
 * global LogicDelta, the size of the current tick. It outlives a test, so it must be back at 1
 * before the next one starts.
 */
#include "framework/animation.h"
#include "framework/fixed_rate_logic.h"
#include "framework/logic_time.h"
#include "support/fake_clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct FrameCase {
    const char* name;
    int64_t frameMs;
    int wholeTicks;
    // Size of the closing partial tick; 0 means no such call is expected.
    float fraction;
};

// At 5 ms a tick, 16 ms gives three whole ticks and 1/5 of another, so four calls.
TEST(FixedRateLogic, FramesGiveWholeTicksAndOneFractionalTick) {
    const FrameCase cases[] = {
        {"16 ms", 16, 3, 0.2f},
        {"5 ms", 5, 1, 0.0f},
        {"3 ms", 3, 0, 0.6f},
        {"200 ms is capped at 50", 200, 10, 0.0f},
        {"clock stood still", 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        TFixedRateLogic logic;
        logic.Init();
        clock.Advance(c.frameMs);
        std::vector<float> deltas;
        logic.RunFrame([&](float d) {
            // Read inside the callback, because RunFrame puts LogicDelta back to 1 before it
            // returns.
            deltas.push_back(LogicDelta);
            EXPECT_EQ(d, LogicDelta);
            return true;
        });
        const size_t expected = size_t(c.wholeTicks) + (c.fraction > 0 ? 1 : 0);
        ASSERT_EQ(deltas.size(), expected) << c.name;
        for (int i = 0; i < c.wholeTicks; ++i) {
            EXPECT_EQ(deltas[size_t(i)], 1.0f) << c.name;
        }
        if (c.fraction > 0) {
            EXPECT_NEAR(deltas.back(), c.fraction, 1e-6) << c.name;
        }
        EXPECT_EQ(LogicDelta, 1.0f) << "delta is restored after the frame";
    }
}

TEST(FixedRateLogic, InitAfterALongSetUpCatchesUpNothing) {
    FakeClock clock;
    TFixedRateLogic logic;
    logic.Init();
    clock.Advance(10000); // a slow set-up
    // The second Init moves the starting point past the 10 seconds, so only the 5 ms after it
    // count: one tick.
    logic.Init();
    clock.Advance(5);
    int ticks = 0;
    logic.RunFrame([&](float) { return ++ticks, true; });
    EXPECT_EQ(ticks, 1);
}

TEST(FixedRateLogic, ALongRunHasNoDrift) {
    FakeClock clock;
    TFixedRateLogic logic;
    logic.Init();
    // Rounding each share to whole ms keeps float error out of the sum: 16 ms adds 5 + 5 + 5 + 1.
    int64_t gameMs = 0; // each tick's share of the frame, in whole ms
    // An hour of uneven frames, none over the cap.
    const int frames[] = {16, 17, 16, 33, 7, 1, 49};
    int64_t real = 0;
    for (int i = 0; real < 3600 * 1000; ++i) {
        const int ms = frames[i % 7];
        clock.Advance(ms);
        real += ms;
        logic.RunFrame([&](float d) { return gameMs += std::lround(d * kMsPerTick), true; });
    }
    EXPECT_EQ(gameMs, real);
}

TEST(FixedRateLogic, AStopRequestEndsTheFrame) {
    FakeClock clock;
    TFixedRateLogic logic;
    logic.Init();
    clock.Advance(50);
    int ticks = 0;
    // 50 ms is worth ten ticks, but the callback returns false on the third, so the other seven
    // must not run.
    EXPECT_FALSE(logic.RunFrame([&](float) { return ++ticks < 3; }));
    EXPECT_EQ(ticks, 3);
}

void RunTicks(TAnimation& a, int n) {
    for (int i = 0; i < n; ++i)
        a.Manage();
}

TEST(Animation, APhaseCountsDownInTicks) {
    auto a = TAnimation::Create(100); // 20 ticks
    EXPECT_FALSE(a->Active);
    a->Start();
    EXPECT_FLOAT_EQ(a->GetRatio(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.0f);
    RunTicks(*a, 10);
    EXPECT_FLOAT_EQ(a->GetRatio(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.5f);
    RunTicks(*a, 9);
    EXPECT_TRUE(a->Active);
    a->Manage();
    EXPECT_FALSE(a->Active);
    EXPECT_TRUE(a->Finished);
}

TEST(Animation, LeaveActiveHoldsTheEnd) {
    auto a = TAnimation::Create(50, 1);
    a->Start();
    // Twenty ticks past the end of a ten-tick phase: the ratio must stay at 0 and not go negative.
    RunTicks(*a, 30);
    EXPECT_TRUE(a->Active);
    EXPECT_TRUE(a->Finished);
    EXPECT_FLOAT_EQ(a->GetRatio(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetRatioInv(), 1.0f);
}

TEST(Animation, PhasesFollowEachOtherAndCycle) {
    auto a = TAnimation::Create(50, 0, 0, 1); // 10 ticks
    a->AddPhase(25);                          // 5 ticks
    a->Start();
    RunTicks(*a, 10);
    EXPECT_EQ(a->CurrentPhase, 1);
    // The tick that ends the first phase already shows the second one at its full length.
    EXPECT_FLOAT_EQ(a->GetRatio(), 1.0f);
    RunTicks(*a, 5);
    EXPECT_EQ(a->CurrentPhase, 0) << "cycled back to the first phase";
    EXPECT_TRUE(a->Active);
    EXPECT_FALSE(a->Finished);
}

TEST(Animation, FractionalTicksCountByTheirDelta) {
    auto a = TAnimation::Create(10); // 2 ticks
    a->Start();
    // Half a tick off two leaves 1.5 / 2 = 0.75.
    LogicDelta = 0.5f;
    a->Manage();
    LogicDelta = 1.0f;
    EXPECT_FLOAT_EQ(a->GetRatio(), 0.75f);
}

TEST(Animation, ResetAndTheSineRatios) {
    auto a = TAnimation::Create(100);
    a->Start();
    RunTicks(*a, 10);
    EXPECT_NEAR(a->GetRatioInvSine180(), 0.5f, 1e-6);
    EXPECT_NEAR(a->GetRatioSine(), std::sin(0.5f * 3.14159265f / 2), 1e-5);
    a->Reset();
    EXPECT_FLOAT_EQ(a->GetRatio(), 1.0f);
    EXPECT_TRUE(a->Active) << "Reset leaves a running timer running";
    TAnimation many;
    many.Init(10);
    // With the phase from Init this asks for 61; the count must stop at MAX_PHASES.
    for (int i = 0; i < 60; ++i)
        many.AddPhase(10);
    EXPECT_EQ(many.TotalPhases, MAX_PHASES);
}

TEST(SineCounter, WrapsOrStopsOnce) {
    auto c = TSineCounter::Create(0, 360, 30);
    for (int i = 0; i < 3; ++i)
        c->Manage();
    EXPECT_FLOAT_EQ(c->Counter, 90);
    EXPECT_NEAR(c->ratio, 1.0f, 1e-6);
    for (int i = 0; i < 10; ++i)
        c->Manage();
    EXPECT_FLOAT_EQ(c->Counter, 30) << "390 wraps to 30";
    // Steps of 40 would reach 120 on the third call; the counter is held at 90 and further calls
    // leave it there.
    auto once = TSineCounter::Create(0, 90, 40, 1);
    for (int i = 0; i < 5; ++i)
        once->Manage();
    EXPECT_FLOAT_EQ(once->Counter, 90);
    EXPECT_TRUE(once->Finished);
}

} // namespace
