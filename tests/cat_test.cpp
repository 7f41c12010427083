// The cat round a barn at column 19, row 6 (9 x 7 tiles): its corners, the
// idle rhythm, noticing and chasing rodents, its headings, its milk and how
// it follows a moved barn.
#include "farm/cat.h"
#include "farm/cat_object.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "farm/walk_path.h"
#include "farm_fixture.h"
#include "framework/logic_time.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The game is started once for the program, by the rodents' tests.

class Cat : public FarmTest {
protected:
    // The barn has to stand and be laid out before Init, because a cat that finds no barn switches
    // itself off. The fixed seed makes the random corners and idle lengths repeat from run to run,
    // and the raised checks are cleared last so that a test counts only its own.
    void SetUp() override {
        FarmTest::SetUp();
        plat::SeedRnd(3);
        barn = Map().AddObject(objTypeBarn, 19, 6, 0);
        Map().UpdateMapLayout(1);
        Farm().cat = std::make_shared<TCat>();
        cat = Farm().cat;
        cat->Init();
        RaisedChecks().clear();
    }
    // The detour test shrinks this global to 1e-6. It is put back here, so that later tests step
    // whole ticks even if that one stops early.
    void TearDown() override { LogicDelta = 1.0f; }

    // The rodent is set down running but already at its goal, since sx equals tx and sy equals ty.
    // The single Logic call therefore lets it arrive and begin to eat, which is its idle state.
    // The plant is set beforehand so that the plot holds something to eat.
    std::shared_ptr<TRodent> EatingRodent(int column, int row) {
        auto plot =
            std::dynamic_pointer_cast<TSoil>(Map().AddObject(objTypeSoil, float(column), float(row), 0));
        plot->plant = plantFlower;
        auto rodent = std::make_shared<TRodent>();
        rodent->Init(0, 0);
        rodent->targetSoil = plot;
        rodent->rodentState = TRodent::rodentStateRunning;
        rodent->sx = rodent->tx = plot->sx;
        rodent->sy = rodent->ty = plot->sy;
        Farm().rodents.push_back(rodent);
        rodent->Logic();
        return rodent;
    }
    // A tick is 5 ms of game time, so Run(200) covers 1000 ms. Only the cat advances; rodents
    // stand still unless LogicRodents is called too.
    void Run(int ticks) {
        for (int t = 0; t < ticks; ++t)
            cat->Logic();
    }

    TMapObjectPtr barn;
    std::shared_ptr<TCat> cat;
};

// The right side is shorter than the left: corner 2 lies 164 pixels below corner 0, but corner 3
// only 134 below corner 1.
TEST_F(Cat, TheBarnCornersAndTheirOrder) {
    const struct {
        int corner;
        float x, y;
    } corners[] = {{0, 571, 205}, {1, 802, 205}, {2, 571, 369}, {3, 802, 339}};
    for (const auto& c : corners) {
        float x = 0, y = 0;
        TCat::GetCornerPosition(x, y, *barn, c.corner);
        EXPECT_FLOAT_EQ(x, c.x) << c.corner;
        EXPECT_FLOAT_EQ(y, c.y) << c.corner;
    }
    // Init already makes one move from corner 0, whose only successor is 1. The cat's own sy is
    // kept 16 pixels above the corner point, here 189.
    EXPECT_EQ(cat->currentBarnCorner, 1) << "from corner 0 at the start";
    EXPECT_FLOAT_EQ(cat->sx, 802);
    EXPECT_FLOAT_EQ(cat->sy, 205 - 16);

    // These two corners have a single successor, so one call settles it. The corner left behind is
    // remembered because the pair of corners later decides which way a blocked cat turns.
    for (int from : {0, 3}) {
        cat->currentBarnCorner = from;
        float x = 0, y = 0;
        cat->GetRandomPosition(x, y);
        EXPECT_EQ(cat->currentBarnCorner, 1) << from;
        EXPECT_EQ(cat->lastBarnCorner, from);
    }
    for (int from : {1, 2}) {
        std::set<int> seen;
        // The successor is drawn at random here, so many draws are collected. The corner is set
        // back each time because GetRandomPosition overwrites it.
        for (int i = 0; i < 40; ++i) {
            cat->currentBarnCorner = from;
            float x = 0, y = 0;
            cat->GetRandomPosition(x, y);
            seen.insert(cat->currentBarnCorner);
        }
        EXPECT_EQ(seen, (std::set<int>{0, 3})) << "corner 2 is never chosen, from " << from;
    }
}

TEST_F(Cat, IdlePeriodsTakeTurnsWithAndWithoutAPreen) {
    std::vector<int> phases;
    for (int period = 0; period < 4; ++period) {
        // The old timer is dropped first, so that the one examined below must come from these
        // calls.
        cat->catTimer.reset();
        cat->SetStateIdle();
        cat->LogicIdle();
        ASSERT_TRUE(cat->catTimer);
        phases.push_back(cat->catTimer->TotalPhases);
        if (cat->catTimer->TotalPhases == 3) {
            EXPECT_FLOAT_EQ(cat->catTimer->Length[1], MsToTicks(2000)) << "the preen in the middle";
            // The drawn period is split evenly round the preen, whose 400 ticks come on top. The
            // halves together therefore last 9000 to 14000 ticks, less at most one tick for
            // rounding.
            const float half = cat->catTimer->Length[0];
            EXPECT_FLOAT_EQ(cat->catTimer->Length[2], half);
            EXPECT_GE(half * 2, MsToTicks(45000) - 1);
            EXPECT_LE(half * 2, MsToTicks(70000));
        } else {
            EXPECT_GE(cat->catTimer->Length[0], MsToTicks(45000));
            EXPECT_LE(cat->catTimer->Length[0], MsToTicks(70000));
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{3, 1, 3, 1}));

    // At the end of the period it walks to the next corner.
    cat->catTimer->Counter = 0.5f;
    // Half a tick is left, so this call ends the phase. The fourth period has just one phase, so
    // the whole period ends with it.
    cat->LogicIdle();
    EXPECT_EQ(cat->catState, TCat::catStateWalking);
    EXPECT_EQ(cat->catTimer, nullptr);
}

TEST_F(Cat, ARodentEatingAnywhereIsNoticedThenChasedUntilItFlees) {
    auto rodent = EatingRodent(2, 20);
    cat->Logic();
    ASSERT_EQ(cat->catState, TCat::catStateNoticedRodent);
    // The target is a weak pointer and has to be locked; the cat does not keep a rodent alive.
    EXPECT_EQ(cat->rodentTarget.lock(), rodent);
    EXPECT_EQ(cat->catStatePrevious, TCat::catStateIdle);
    // The tick that noticed the rodent started the icon. It still shows after 199 more, and the
    // 200th completes 200 x 5 = 1000 ms.
    Run(199);
    EXPECT_EQ(cat->catState, TCat::catStateNoticedRodent) << "the icon for 1000 ms";
    Run(1);
    EXPECT_EQ(cat->catState, TCat::catStateRunning);

    // It runs (round the barn if need be) until the rodent flees from it.
    for (int t = 0; t < 4000 && rodent->rodentState == TRodent::rodentStateIdle; ++t) {
        cat->Logic();
        Farm().LogicRodents();
    }
    ASSERT_EQ(rodent->rodentState, TRodent::rodentStateRunOffScreen);
    EXPECT_FLOAT_EQ(rodent->tx, -100) << "away from the cat to its right";
    // The cat follows it off the screen, waits 5000 ms and comes back.
    bool waited = false;
    for (int t = 0; t < 20000 && cat->catState != TCat::catStateIdle; ++t) {
        cat->Logic();
        Farm().LogicRodents();
        // The state is passed through during the loop, so it is latched here. The tick limit makes
        // a stuck cat fail the test instead of hanging it.
        waited = waited || cat->catState == TCat::catStateWaitOutsideScreen;
    }
    EXPECT_TRUE(Farm().rodents.empty());
    EXPECT_TRUE(waited);
    EXPECT_EQ(cat->catState, TCat::catStateIdle);
    float x = 0, y = 0;
    TCat::GetCornerPosition(x, y, *barn, cat->currentBarnCorner);
    EXPECT_FLOAT_EQ(cat->sx, x);
    EXPECT_FLOAT_EQ(cat->sy, y - 16);
}

TEST_F(Cat, NoRodentIsNoticedWhileAskingForMilkOrWaitingOffTheScreen) {
    EatingRodent(2, 20);
    for (int state : {TCat::catStateWantsMilk, TCat::catStateWaitOutsideScreen}) {
        cat->catState = state;
        // The timer is far longer than the five ticks run, so neither state can end by itself and
        // hide a wrong reaction to the rodent.
        cat->catTimer = TAnimation::Create(100000);
        cat->catTimer->Start();
        Run(5);
        EXPECT_EQ(cat->catState, state);
        EXPECT_EQ(cat->rodentTarget.lock(), nullptr);
    }
}

TEST_F(Cat, ABlockedWalkTurnsByItsCornerPair) {
    const struct {
        int last, current, turn;
    } cases[] = {{0, 1, -1}, {0, 3, 1}, {1, 0, 1}, {1, 3, -1}, {2, 0, -1}, {2, 1, 1}, {3, 2, -1}, {3, 1, 1}};
    // A forceAngleMod of 0 means that no turn is chosen yet. SetStateWalking has to clear it, or
    // the second case would still see the -1 of the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " to " + std::to_string(c.current));
        cat->lastBarnCorner = c.last;
        cat->currentBarnCorner = c.current;
        // Into the barn's middle from just above its mask.
        cat->SetStateWalking(690, 300);
        // The start is set after the state, straight above the goal at x 690, so the way down runs
        // into the barn.
        cat->sx = 690;
        cat->sy = 150 - 16;
        for (int t = 0; t < 400 && cat->forceAngleMod == 0; ++t)
            cat->LogicWalking();
        EXPECT_EQ(cat->forceAngleMod, c.turn);
    }
}

// Angles are in degrees with 0 to the right and 90 down. Right ends between 21 and 22 on one side
// and begins again at 338 on the other, while 337 falls in a gap that keeps the present animation.
TEST_F(Cat, HeadingsPickTheAnimationAtMostEvery400Ms) {
    const struct {
        double angle;
        MVAnimationPtr TCat::*expected;
    } cases[] = {
        {21, &TCat::animWalkRight},     {22, &TCat::animWalkDownRight}, {337, nullptr},
        {338, &TCat::animWalkRight},    {-90, &TCat::animWalkUp},       {180, &TCat::animWalkLeft},
        {120, &TCat::animWalkDownLeft},
    };
    auto& clock = FarmGame::harness->clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        cat->catState = TCat::catStateWalking;
        cat->currentAnim = cat->animWalkUpLeft;
        // The limit is measured on the clock and not in ticks, so each case first lets 400 ms
        // pass.
        clock.Advance(400);
        cat->SetWalkingAnimation(c.angle);
        if (c.expected)
            EXPECT_EQ(cat->currentAnim, (*cat).*c.expected);
        else
            EXPECT_EQ(cat->currentAnim, cat->animWalkUpLeft) << "337 changes nothing";
    }
    cat->catState = TCat::catStateRunning;
    // The last table row changed the animation at the present time. The refused call at 399 ms
    // does not restart the wait, so one more millisecond is enough.
    clock.Advance(399);
    cat->SetRunningAnimation(90);
    EXPECT_EQ(cat->currentAnim, cat->animWalkDownLeft) << "within 400 ms";
    clock.Advance(1);
    cat->SetRunningAnimation(90);
    EXPECT_EQ(cat->currentAnim, cat->animRunDown);
}

TEST_F(Cat, MilkIsAskedOnlyWhileIdleAndAMilkCanBringsTheHeart) {
    cat->catState = TCat::catStateWalking;
    cat->wantMilkWaitCounter->Counter = 0.5f;
    // The goal is 200 pixels away, so the walk cannot end in the same tick as the milk wait.
    cat->SetStateWalking(cat->sx + 200, cat->sy + 16);
    cat->Logic();
    EXPECT_EQ(cat->catState, TCat::catStateWalking) << "the request waits for the idle cat";
    EXPECT_EQ(Map().GetCatObject(), nullptr);
    cat->SetStateIdle();
    cat->Logic();
    ASSERT_EQ(cat->catState, TCat::catStateWantsMilk);
    auto request = Map().GetCatObject();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(int(request->mx), TFarmplay::ScreenToMapX(int(cat->sx)));
    EXPECT_EQ(std::count(RaisedChecks().begin(), RaisedChecks().end(), 19), 1);
    Run(10);
    EXPECT_EQ(Map().GetObjectCount(objTypeCatObject), 1) << "asked once";

    request->ReceivedFood();
    EXPECT_EQ(cat->catState, TCat::catStateIdle);
    ASSERT_TRUE(cat->heartAnimation);
    EXPECT_TRUE(cat->wantMilkWaitCounter->Active) << "the same wait starts again";
    EXPECT_FLOAT_EQ(cat->wantMilkWaitCounter->Counter, cat->wantMilkWaitCounter->Length[0]);
    // The heart rises 50 pixels in 1000 ms and is gone 6000 ms later.
    const float startY = cat->heartAnimation->StartY;
    // After 199 of 200 ticks the heart has risen 49.75 pixels, within the half pixel allowed. The
    // height is read before the 200th tick because that one ends the rising phase.
    for (int t = 0; t < 199; ++t)
        cat->LogicHeartAnimation();
    EXPECT_NEAR(cat->heartAnimation->GetCurrentY(0), startY - 50, 0.5);
    cat->LogicHeartAnimation();
    EXPECT_EQ(cat->heartAnimation->Animation->CurrentPhase, 1) << "risen after 1000 ms, no longer drawn";
    for (int t = 0; t < 1200 && cat->heartAnimation; ++t)
        cat->LogicHeartAnimation();
    EXPECT_EQ(cat->heartAnimation, nullptr);
}

TEST_F(Cat, AMovedBarnTakesTheIdleCatToTheSameCorner) {
    ASSERT_EQ(cat->catState, TCat::catStateIdle);
    const int corner = cat->currentBarnCorner;
    barn->mx = 5;
    barn->my = 10;
    Map().UpdateMapLayout(1);
    float x = 0, y = 0;
    // The corner is worked out after the layout update, which turns the new column and row into
    // the barn's screen position.
    TCat::GetCornerPosition(x, y, *barn, corner);
    EXPECT_EQ(cat->currentBarnCorner, corner);
    EXPECT_FLOAT_EQ(cat->sx, x);
    EXPECT_FLOAT_EQ(cat->sy, y - 16);
    EXPECT_EQ(cat->currentBarnMX, 5);
}

TEST_F(Cat, WithoutABarnItSwitchesItselfOff) {
    StartLevel({});
    // This cat is a local one, so the cat of the fixture plays no part. Init clears active, and
    // Logic then leaves the state alone.
    TCat lonely;
    lonely.Init();
    EXPECT_EQ(lonely.active, 0);
    lonely.Logic(); // does nothing
    EXPECT_EQ(lonely.catState, TCat::catStateIdle);
}

TEST_F(Cat, TheDetourProbeStepsWholePixelsWhateverTheTicksShare) {
    // Without anchor points the loops below would check nothing and still pass.
    ASSERT_FALSE(barn->AnchorPoints.empty());
    const std::pair<float, float> goals[] = {{400, 100}, {barn->sx, barn->sy}, {100, 700}, {1000, 400}};
    for (const auto& [x, y] : goals)
        for (size_t anchor = 0; anchor < barn->AnchorPoints.size(); ++anchor) {
            cat->tx = x;
            cat->ty = y;
            LogicDelta = 1.0f;
            const bool whole = cat->CanProceedToGoal(int(anchor), *barn);
            // A probe step scaled by this share would vanish: floats near 800 lie about 0.00006
            // apart, so adding 0.000001 changes nothing and the probe would stand still. The
            // answer must match the one for a full tick.
            LogicDelta = 1e-6f;
            EXPECT_EQ(cat->CanProceedToGoal(int(anchor), *barn), whole) << anchor << " to " << x << "," << y;
        }
}

} // namespace
