/*
 * Steps curves, line movements, the camera zoom and the glow by hand, one tick per call, and
 * compares the numbers with values worked out beforehand. No window or game loop is needed: what
 * would be drawn goes to a layer that only notes the last settings and counts the calls. The
 * curves are also written to bytes and read back, with damaged and shortened records among them.
 * The length of a tick is the global LogicDelta, shared by the tests, so whoever changes it must
 * put it back to 1.
 */
#include "core/bezier.h"
#include "core/camera_zoom.h"
#include "core/corrupt_save.h"
#include "core/draw_layer.h"
#include "core/glow.h"
#include "core/line_position.h"
#include "framework/logic_time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Stands in for a real drawing layer. The colours start at -1 and the scale at 0, values that the
// tested code does not set, so a call that never came shows up in the checks.
class RecordingLayer : public TDrawLayer {
public:
    float scaleX = 0, scaleY = 0;
    plat::Blend blend = plat::Blend::Solid;
    int r = -1, g = -1, b = -1;
    int lines = 0, rects = 0;
    void SetScale(float sx, float sy) override { scaleX = sx, scaleY = sy; }
    void SetBlend(plat::Blend bl) override { blend = bl; }
    void SetColor(int r_, int g_, int b_) override { r = r_, g = g_, b = b_; }
    void DrawLine(float, float, float, float) override { ++lines; }
    void DrawRect(float, float, float, float) override { ++rects; }
};

// The four points are evenly spaced on the x axis, which makes x exactly 300 * t and y 0. Expected
// positions can so be worked out in the head.
TBezier Straight(float speed, int speedCorr, int reset = 0) {
    TBezier b;
    b.Init(0, 0, 100, 0, 200, 0, 300, 0, speed, speedCorr, 0, reset);
    return b;
}

TEST(Bezier, GetPointGivesTheEndPointsForAnyControlPoints) {
    const int curves[][8] = {{0, 0, 100, 0, 200, 0, 300, 0},
                             {10, 20, -500, 900, 40, -7, 512, 634},
                             {5, 5, 5, 5, 5, 5, 5, 5},
                             {0, -100, 40, 730, 500, 680, 512, 634}};
    for (const auto& c : curves) {
        TBezier b;
        b.Init(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 0.005f, 0, 0, 0);
        float x = 0, y = 0;
        b.GetPoint(0, x, y);
        EXPECT_FLOAT_EQ(x, float(c[0]));
        EXPECT_FLOAT_EQ(y, float(c[1]));
        b.GetPoint(1, x, y);
        EXPECT_FLOAT_EQ(x, float(c[6]));
        EXPECT_FLOAT_EQ(y, float(c[7]));
    }
}

TEST(Bezier, GetPointCorrectsTheFieldButReturnsThePointAsked) {
    struct Case {
        float t;
        int reset;
        float fieldAfter;
    };
    // Without reset the field stops at the end that was passed, with reset it jumps to the
    // opposite one: 1.02 gives 1 or 0, and -0.1 gives 0 or 1. A t within the range leaves the
    // field alone.
    const Case cases[] = {
        {1.02f, 0, 1.0f}, {1.02f, 1, 0.0f}, {-0.1f, 0, 0.0f}, {-0.1f, 1, 1.0f}, {0.5f, 0, 0.3f}};
    for (const Case& c : cases) {
        TBezier b = Straight(0.005f, 0, c.reset);
        // A value that none of the corrections produce, so an untouched field can be told from a
        // corrected one.
        b.t = 0.3f;
        float x = 0, y = 0;
        b.GetPoint(c.t, x, y);
        EXPECT_NEAR(x, 300.0f * c.t, 1e-3) << "t " << c.t;
        EXPECT_FLOAT_EQ(b.t, c.fieldAfter) << "t " << c.t << " reset " << c.reset;
    }
}

TEST(Bezier, StepPastTheEndReturnsThatPointAndStopsAtTheEnd) {
    TBezier b = Straight(0.03f, 0, 0);
    b.t = 0.99f;
    float x = 0, y = 0;
    // 0.99 + 0.03 = 1.02, so the point returned is 300 * 1.02 = 306, past the end, although the
    // field is then held at 1.
    b.MovePoint(x, y);
    EXPECT_NEAR(x, 306.0f, 1e-2);
    EXPECT_FLOAT_EQ(b.t, 1.0f);
    EXPECT_EQ(b.IsFinished(), 1);

    TBezier wrapping = Straight(0.03f, 0, 1);
    wrapping.t = 0.99f;
    wrapping.MovePoint(x, y);
    // With reset the same step starts the curve over, and so it does not count as finished.
    EXPECT_FLOAT_EQ(wrapping.t, 0.0f);
    EXPECT_EQ(wrapping.IsFinished(), 0);
}

TEST(Bezier, CorrectedStraightCurveMovesAtItsSpeedFromItsSecondStep) {
    TBezier b = Straight(6.0f, 1);
    float x = -1, y = -1;
    b.MovePoint(x, y);
    EXPECT_FLOAT_EQ(x, 0.0f); // the speed is only known after the first step
    // 39 steps of 6 end at x 234, well before the end at 300, so no step is cut short by it.
    for (int step = 2; step <= 40; ++step) {
        const float before = x;
        b.MovePoint(x, y);
        EXPECT_NEAR(x - before, 6.0f, 1e-3) << "step " << step;
        EXPECT_FLOAT_EQ(y, 0.0f);
    }
    // Half a tick moves half as far.
    const float before = x;
    // The tick length is global. It is put back right after the one move, or the tests that follow
    // would run at half speed.
    LogicDelta = 0.5f;
    b.MovePoint(x, y);
    LogicDelta = 1.0f;
    EXPECT_NEAR(x - before, 3.0f, 1e-3);
}

TEST(Bezier, UncorrectedCurveTakesOneOverItsSpeedInTicks) {
    TBezier b;
    b.Init(0, -100, 40, 730, 500, 680, 512, 634, 0.005f, 0, 0, 0);
    float x = 0, y = 0;
    // Without correction the speed is added to t on each tick: 1 / 0.005 = 200, so 199 ticks leave
    // the curve unfinished and the next one ends it on its last point.
    for (int tick = 1; tick < 200; ++tick) {
        b.Logic(x, y);
        ASSERT_EQ(b.IsFinished(), 0) << "tick " << tick;
    }
    b.Logic(x, y);
    EXPECT_EQ(b.IsFinished(), 1);
    EXPECT_FLOAT_EQ(x, 512.0f);
    EXPECT_FLOAT_EQ(y, 634.0f);
}

// All four points coincide, so the curve has no length to derive a speed from. It must finish on
// the first move.
TEST(Bezier, FlightToWhereItStartsFinishesAtOnce) {
    TBezier b;
    b.Init(40, 50, 40, 50, 40, 50, 40, 50, 6.0f, 1, 0, 0);
    float x = 0, y = 0;
    b.MovePoint(x, y);
    EXPECT_EQ(b.IsFinished(), 1);
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    // A move after the end must not bring in a division by zero that leaves infinite or undefined
    // numbers behind.
    b.MovePoint(x, y);
    EXPECT_TRUE(std::isfinite(b.t) && std::isfinite(x) && std::isfinite(b.currSpeed));
}

TEST(Bezier, ControlPointOnTheStartDoesNotStopTheFlight) {
    // The tangent vanishes at A only; the curve still has a length to fly.
    TBezier b;
    b.Init(0, 0, 0, 0, 200, 0, 300, 0, 6.0f, 1, 0, 0);
    float x = 0, y = 0;
    int ticks = 0;
    // The limit of 1000 ends the loop even if the curve never finishes. The checks after it then
    // fail instead of the test hanging.
    while (!b.IsFinished() && ticks < 1000) {
        b.MovePoint(x, y);
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(b.currSpeed)) << "tick " << ticks;
        ++ticks;
    }
    EXPECT_EQ(b.IsFinished(), 1);
    EXPECT_GT(ticks, 10); // about 300 / 6 ticks, not at once
    EXPECT_LT(ticks, 200);
}

TEST(Bezier, RecordIsSixtyFourBytesInFieldOrderAndRoundTrips) {
    TBezier b;
    b.Init(1, 2, 3, 4, 5, 6, 7, 8, 1.1f, 1, 0, 0);
    b.t = 0.25f;
    b.x = 9.5f;
    b.currSpeed = 0.125f;
    plat::ByteWriter w;
    b.Save(w);
    // Thirteen floats and three ints of 4 bytes each make 64.
    ASSERT_EQ(w.Bytes().size(), size_t(TBezier::RecordSize));
    plat::ByteReader r(w.Bytes());
    // The eight coordinates come first, then t, x, y, the base speed and the current speed. y was
    // not set by hand: its 2 is the start point that Init put there.
    for (float expected : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 0.25f, 9.5f, 2.f, 1.1f, 0.125f})
        EXPECT_FLOAT_EQ(r.ReadFloat(), expected);
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_EQ(r.ReadInt(), 0);
    EXPECT_EQ(r.ReadInt(), 0);

    TBezier loaded;
    plat::ByteReader again(w.Bytes());
    loaded.Load(again);
    // Comparing the bytes of a second save covers each stored field without naming it.
    plat::ByteWriter w2;
    loaded.Save(w2);
    EXPECT_EQ(w2.Bytes(), w.Bytes());
}

TEST(Bezier, RecordWithNonFiniteNumbersOrCutShortIsCorrupt) {
    TBezier good = Straight(6.0f, 1);
    plat::ByteWriter w;
    good.Save(w);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // Positions counted in floats: 0 is the first coordinate, 8 is t and 12 the current speed,
    // which begins at byte 48.
    for (size_t field : {0u, 8u, 12u}) {
        for (float v : bad) {
            // A fresh copy for each value, so that exactly one field of the record is bad.
            std::vector<uint8_t> bytes = w.Bytes();
            std::memcpy(bytes.data() + field * 4, &v, 4);
            TBezier target = Straight(0.005f, 0);
            plat::ByteReader r(bytes);
            EXPECT_THROW(target.Load(r), TCorruptSaveGame) << "field " << field;
            EXPECT_FLOAT_EQ(target.baseSpeed, 0.005f); // left as it was
        }
    }
    // 60 of the 64 bytes: only the last int is missing, and that must already be refused.
    std::vector<uint8_t> shortRecord(w.Bytes().begin(), w.Bytes().begin() + 60);
    plat::ByteReader r(shortRecord);
    TBezier target;
    EXPECT_THROW(target.Load(r), TCorruptSaveGame);
}

TEST(Bezier, DrawCurveSamplesTheCurveWithoutMovingIt) {
    TBezier b = Straight(0.005f, 0);
    b.t = 0.4f;
    RecordingLayer layer;
    b.DrawCurve(layer);
    EXPECT_EQ(layer.rects, 101);
    // 101 sampled points have 100 gaps between them, and two more lines are drawn besides. The t
    // of the curve must survive the sampling.
    EXPECT_EQ(layer.lines, 2 + 100);
    EXPECT_FLOAT_EQ(b.t, 0.4f);
}

using LinePosition = TLinePosition;

// Runs through phase 0, the time before the movement, so that a test can count its ticks from the
// start of the move. The limit keeps a movement that never starts from looping for ever.
void ManageUntilMoving(LinePosition& p) {
    for (int i = 0; i < 10000 && p.Animation->CurrentPhase == 0; ++i)
        p.Manage();
}

TEST(LinePosition, MovesHalfwayAndReadsTheStartAgainAfterItsEnd) {
    LinePosition p;
    EXPECT_EQ(p.IsFinished(), 0);
    EXPECT_FLOAT_EQ(p.GetCurrentY(0), 0.0f);
    // The arguments begin with the start point, the end point, the wait and the length in ms: from
    // y 0 to y -50, without a wait, in 500 ms.
    p.Start(0, 0, 0, -50, 0, 500, 0, 0, 0, 1);
    ManageUntilMoving(p);
    for (int i = 0; i < 50; ++i)
        p.Manage(); // 250 of 500 ms
    // Each tick of 5 ms moves 0.5, so the tolerance of 0.6 allows for being one tick off.
    EXPECT_NEAR(p.GetCurrentY(0), -25.0f, 0.6f);
    EXPECT_EQ(p.IsFinished(), 0);
    // 300 ms more, past the 250 that were left. After the end the start value is read again, not
    // -50.
    for (int i = 0; i < 60; ++i)
        p.Manage();
    EXPECT_FLOAT_EQ(p.GetCurrentY(0), 0.0f);
    EXPECT_EQ(p.IsFinished(), 1);
}

TEST(LinePosition, LeaveActiveHoldsTheEndPoint) {
    LinePosition p;
    // The 1 after the length keeps the movement active. After 1500 ms it still gives the end point
    // and does not report that it is finished.
    p.Start(10, 0, 30, -50, 0, 500, 1, 0, 0, 1);
    for (int i = 0; i < 300; ++i)
        p.Manage();
    EXPECT_FLOAT_EQ(p.GetCurrentY(0), -50.0f);
    EXPECT_FLOAT_EQ(p.GetCurrentX(1), 30.0f);
    EXPECT_EQ(p.IsFinished(), 0);
}

TEST(LinePosition, WaitsAtTheStartDuringTheWait) {
    LinePosition p;
    p.Start(0, 100, 0, 200, 500, 500, 0, 0, 0, 1);
    // 90 ticks are 450 ms, still within the wait of 500. The 60 after them reach 750 ms, halfway
    // through the move and so near y 150.
    for (int i = 0; i < 90; ++i) {
        p.Manage();
        ASSERT_FLOAT_EQ(p.GetCurrentY(0), 100.0f);
    }
    for (int i = 0; i < 60; ++i)
        p.Manage();
    EXPECT_GT(p.GetCurrentY(0), 140.0f);
    EXPECT_LT(p.GetCurrentY(0), 160.0f);
}

TEST(CameraZoom, ZoomKeepsThePointInPlaceAndScalesTheRest) {
    TCameraZoom zoom;
    zoom.Clear();
    EXPECT_FLOAT_EQ(zoom.GetX(100), 100.0f);
    EXPECT_FLOAT_EQ(zoom.GetY(100), 100.0f);
    RecordingLayer layer;
    zoom.Zoom(200, 100, 2);
    EXPECT_FLOAT_EQ(zoom.GetX(300), 300.0f); // nothing changes before SetViewScale
    // Puts the target set by Zoom into effect and hands the scale to the layer. Distances from the
    // fixed point (200, 100) then double: x 300 becomes 200 + 100 * 2 = 400.
    zoom.SetViewScale(layer);
    EXPECT_FLOAT_EQ(zoom.GetX(200), 200.0f);
    EXPECT_FLOAT_EQ(zoom.GetX(300), 400.0f);
    EXPECT_FLOAT_EQ(zoom.GetY(100), 100.0f);
    EXPECT_FLOAT_EQ(zoom.GetY(150), 200.0f);
    EXPECT_FLOAT_EQ(layer.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(layer.scaleY, 2.0f);
}

TEST(CameraZoom, FactorsBeyondTheLimitsOrNotAboveZeroChangeNothingSensible) {
    TCameraZoom zoom;
    zoom.Zoom(200, 100, 40); // would pass ZoomMAX
    EXPECT_FLOAT_EQ(zoom.ZoomTargetScale, 1.0f);
    EXPECT_FLOAT_EQ(zoom.ZoomTargetX, 512.0f);
    EXPECT_FLOAT_EQ(zoom.ZoomTargetY, 384.0f);

    zoom.Zoom(200, 100, 2);
    // Not-a-number is in the list because it fails every comparison. A refused factor must also
    // leave the point of the earlier zoom in place.
    for (double factor : {0.0, -1.0, std::nan("")}) {
        zoom.Zoom(900, 700, factor);
        EXPECT_FLOAT_EQ(zoom.ZoomTargetScale, 2.0f) << factor;
        // (612 - 512) * 2 = 200 is what has to come off the doubled x for 200 to stay at 200. For
        // y it is (434 - 384) * 2 = 100.
        EXPECT_FLOAT_EQ(zoom.ZoomTargetX, 612.0f) << factor;
        EXPECT_FLOAT_EQ(zoom.ZoomTargetY, 434.0f) << factor;
    }

    zoom.Zoom(3000, -3000, 3); // the target stays on the world
    EXPECT_FLOAT_EQ(zoom.ZoomTargetX, 1024.0f);
    EXPECT_FLOAT_EQ(zoom.ZoomTargetY, 0.0f);
}

TEST(Glow, BrightnessStaysBetweenOneMinusTheModifierAndOne) {
    for (float modifier : {1.0f, 0.3f, 0.9f}) {
        auto glow = MVGlow::Create(0.25f, modifier, 0, 360, 0);
        // Both start outside the possible range, so the first tick replaces them.
        float lowest = 2, highest = -1;
        // At 0.25 degrees a tick, 1440 ticks go once round the 360 and meet both the lowest and
        // the highest brightness.
        for (int tick = 0; tick < 1440; ++tick) {
            glow->Logic();
            lowest = std::min(lowest, glow->Glow);
            highest = std::max(highest, glow->Glow);
        }
        EXPECT_NEAR(lowest, 1.0f - modifier, 1e-4) << modifier;
        EXPECT_NEAR(highest, 1.0f, 1e-4) << modifier;
    }
}

TEST(Glow, WrapsOncePerSpanAndLightsWithItsBrightness) {
    auto glow = MVGlow::Create(0.25f, 1.0f, 0, 360, 1);
    int wraps = 0;
    // Three full rounds and ten ticks more, so the last wrap is not right at the edge of the loop.
    // Adding up CheckCounter shows that it reports each wrap on one tick only.
    for (int tick = 0; tick < 1440 * 3 + 10; ++tick) {
        glow->Logic();
        wraps += glow->CheckCounter();
    }
    EXPECT_EQ(wraps, 3);
    EXPECT_EQ(glow->numWraps, 3);

    auto quarter = MVGlow::Create(90, 1.0f, 0, 360, 0);
    quarter->Logic(); // sine 1: no brightness left
    EXPECT_NEAR(quarter->Glow, 0.0f, 1e-6);
    quarter->Logic(); // sine 0
    EXPECT_NEAR(quarter->Glow, 1.0f, 1e-6);

    RecordingLayer layer;
    auto half = MVGlow::Create(30, 1.0f, 0, 360, 0);
    half->Logic(); // sine 0.5
    half->Process1_StartGlow(layer);
    EXPECT_EQ(layer.blend, plat::Blend::Light);
    EXPECT_EQ(layer.r, int(half->Glow * 255.0f));
    // 0.5 * 255 is 127.5, cut to 127. The sine is not exact, hence the tolerance of 1.
    EXPECT_NEAR(layer.r, 127, 1);
    // Must follow the first call once the glowing thing is drawn: it restores normal blending and
    // full colour, or later drawing would keep the glow.
    half->Process2_EndGlow(layer);
    EXPECT_EQ(layer.blend, plat::Blend::Alpha);
    EXPECT_EQ(layer.r, 255);

    half->Reset();
    EXPECT_EQ(half->numWraps, 0);
    // Reset leaves the brightness at 0, although a tick at sine 0 would give 1. It takes the next
    // Logic to work it out again.
    EXPECT_FLOAT_EQ(half->Glow, 0.0f);
    EXPECT_FLOAT_EQ(half->GlowCounter.Counter, 0.0f);
}

} // namespace
