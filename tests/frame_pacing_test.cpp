// Frames come at most once per display refresh while the logic keeps its 200
// ticks a second.
#include "framework/frame_pacer.h"
#include "framework/game.h"
#include "game/game_main.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int64_t kFrameUs = 1'000'000 / 60;

struct PacingCase {
    const char* name;
    bool vsyncWaits;
    std::vector<int64_t> workUs; // time each frame takes before it is shown
    std::vector<int64_t> sleepsUs;
};

TEST(FramePacer, SleepsToTheNextDeadlineUnlessVsyncWaits) {
    const PacingCase cases[] = {
        {"quick frames wait for their turn",
         false,
         {2000, 2000, 2000},
         {kFrameUs, 35333 - 20666, 52000 - 37333}},
        {"vsync that waits adds no sleep", true, {2000, 2000, 2000}, {0, 0, 0}},
        {"a slightly late frame keeps the rhythm", false, {0, 20000, 0}, {kFrameUs, 0, 50000 - 36666}},
        // After a stall the count starts afresh: no burst of unpaced frames.
        {"a stall restarts the count", false, {0, 100000, 0}, {kFrameUs, 0, kFrameUs}},
    };
    for (const PacingCase& c : cases) {
        TFramePacer pacer;
        int64_t now = 0;
        for (size_t i = 0; i < c.workUs.size(); ++i) {
            now += c.workUs[i];
            const int64_t sleep = pacer.DelayAfterFrame(now, c.vsyncWaits);
            EXPECT_EQ(sleep, c.sleepsUs[i]) << c.name << ", frame " << i;
            now += sleep;
        }
    }
}

TEST(FramePacing, OneSecondOfTheGameDrawsAtMost61FramesAndRuns200Ticks) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1); // the start-up load
    ASSERT_TRUE(h.running);
    const int64_t start = h.clock.NowMs();
    h.clock.LetSleepsPassUntil(start + 1000);
    Game->FixedRateLogic.Init();
    Game->FramePacer.Reset();
    int frames = 0;
    float ticks = 0;
    // The loop's own sleeps are all that moves the clock; the last pass runs
    // at exactly one second.
    for (int64_t before = -1; h.running && before < start + 1000;) {
        before = h.clock.NowMs();
        ASSERT_TRUE(RunMainLoopPass());
        ++frames;
        ticks += float(Game->FixedRateLogic.LastWholeTicks) + Game->FixedRateLogic.LastFraction;
        ASSERT_LT(frames, 1000) << "the loop does not sleep";
    }
    EXPECT_LE(frames, 61);
    EXPECT_GE(frames, 55) << "frames are paced, not dropped";
    EXPECT_NEAR(ticks, 200.0f, 1e-3f);
    h.Stop();
}

} // namespace
