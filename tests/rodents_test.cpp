// Rodents on small fixture farms: where they run, how long they eat, where
// they jump next, how they flee, and how they leave the farm play's list.
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/cat.h"
#include "farm/magic_cloud.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "framework/logic_time.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace {

// Farms are built by hand here: the fixture puts plots on the map and rodents in the farm's list,
// and a test then calls Logic once per tick and compares state, position, timer and list. A rodent
// claims a plot through its targetSoil first and becomes the plot's own rodent on arrival, so the
// tests look at both ends of that link. Positions and times can be worked out in advance because a
// tick is 5 ms and a run covers 2.3 pixels per tick. Raised checks pile up in one shared list, in
// which the tests count the entries they care about.
const int kFarmGame = RegisterFarmGame();

class Rodents : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        RaisedChecks().clear();
        // A fixed seed makes anything drawn from the platform's random numbers repeat from run to
        // run.
        plat::SeedRnd(5);
    }

    // A plot with a flower on it (or empty).
    std::shared_ptr<TSoil> PlotAt(int column, int row, int crop = plantFlower) {
        auto plot =
            std::dynamic_pointer_cast<TSoil>(Map().AddObject(objTypeSoil, float(column), float(row), 0));
        plot->plant = crop;
        return plot;
    }
    // A rodent of the farm play, come out of its wait at once.
    std::shared_ptr<TRodent> NewRodent() {
        auto rodent = std::make_shared<TRodent>();
        rodent->Init(0, 0);
        // The farm's pass works on this list, and the tests look at it to see whether a rodent has
        // left. The returned pointer keeps the rodent alive after the list has dropped it, so its
        // last position can still be read.
        Farm().rodents.push_back(rodent);
        return rodent;
    }
    // A rodent eating in the plot, its meal just started.
    std::shared_ptr<TRodent> EatingIn(const std::shared_ptr<TSoil>& plot) {
        auto rodent = NewRodent();
        rodent->targetSoil = plot;
        rodent->rodentState = TRodent::rodentStateRunning;
        // With position and target equal, the next Logic has no distance left and arrives, so the
        // plot gets its rodent and the meal timer starts in the normal way. That arrival tick is
        // not part of the meal.
        rodent->sx = rodent->tx = plot->sx;
        rodent->sy = rodent->ty = plot->sy;
        rodent->Logic(); // arrives
        EXPECT_EQ(rodent->rodentState, TRodent::rodentStateIdle);
        return rodent;
    }
    int Count(int check) const {
        return int(std::count(RaisedChecks().begin(), RaisedChecks().end(), check));
    }
};

TEST_F(Rodents, TheRingSearchTakesTheNearestRingAndTheLastHitOfItsFirstSide) {
    struct Tile {
        int column, row;
    };
    // A plot is hit when one of its four tiles lies on the ring. In the third case the plot at 7,9
    // reaches column 8 and the one at 11,7 reaches row 8; both touch ring 2 around 10,10, and the
    // top row is looked at before the left column.
    const struct {
        const char* what;
        Tile from;
        std::vector<Tile> plots;
        bool cloudFirstOnFirstPlot;
        int found; // index into plots, -1 none
    } cases[] = {
        // Plots cover 2 x 2 tiles from the tile given.
        {"in ring 1 a plot below beats one above", {10, 10}, {{10, 8}, {10, 11}}, false, 1},
        {"two on the bottom row: the later column", {10, 10}, {{11, 11}, {8, 11}}, false, 0},
        {"the top row ends the ring before the left column", {10, 10}, {{7, 9}, {11, 7}}, false, 1},
        {"the left column comes before the right", {10, 10}, {{12, 9}, {7, 9}}, false, 1},
        {"ring 1 beats ring 2", {10, 10}, {{7, 9}, {10, 11}}, false, 1},
        {"ring 34 is searched", {0, 0}, {{34, 0}}, false, 0},
        {"ring 35 is not", {0, 0}, {{35, 0}}, false, -1},
        {"a cloud first on the tile hides the plot", {10, 10}, {{10, 11}}, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh level, or a plot of the case before could still be found.
        StartLevel({});
        std::vector<std::shared_ptr<TSoil>> plots;
        for (size_t i = 0; i < c.plots.size(); ++i) {
            // The cloud has to be on the tile before the plot is added, since the order of the
            // objects there decides.
            if (i == 0 && c.cloudFirstOnFirstPlot)
                Map().AddObject(objTypeMagicCloud, float(c.plots[i].column), float(c.plots[i].row), 0);
            plots.push_back(PlotAt(c.plots[i].column, c.plots[i].row));
        }
        // This rodent is not in the farm's list; all the search gets from it is the tile to start
        // from.
        TRodent rodent;
        rodent.mx = c.from.column;
        rodent.my = c.from.row;
        const auto found = rodent.FindNextPlot();
        if (c.found < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, plots[size_t(c.found)]);
    }
}

TEST_F(Rodents, WithoutAFreePlotWithACropItWaitsWithoutATimer) {
    PlotAt(3, 3, 0);                                  // empty
    PlotAt(5, 5)->objState = TSoil::objStateWithered; // withered
    auto taken = PlotAt(7, 7);
    auto other = NewRodent();
    // Only the target is set, so the plot's own rodent pointer is still empty and the claim has to
    // be noticed through the other rodent.
    other->targetSoil = taken; // another rodent runs there
    auto rodent = NewRodent();
    rodent->Logic();
    EXPECT_EQ(rodent->rodentState, TRodent::rodentStateWaiting);
    EXPECT_EQ(rodent->rodentTimer, nullptr);
    EXPECT_EQ(Count(14), 0);
}

TEST_F(Rodents, ItRunsInFromTheLeftAtItsPlotsHeightAndSitsInIt) {
    auto plot = PlotAt(10, 8);
    auto rodent = NewRodent();
    // The first tick picks the plot and places the rodent at x -100 without a step, so the 100
    // ticks below bring it to -100 + 230 = 130.
    rodent->Logic();
    ASSERT_EQ(rodent->rodentState, TRodent::rodentStateRunning);
    EXPECT_EQ(Count(14), 1);
    EXPECT_EQ(rodent->targetSoil.lock(), plot);
    EXPECT_EQ(plot->rodent, nullptr) << "taken through the target alone until it arrives";
    EXPECT_EQ(rodent->GetCurrentAnimID(), TRodent::animIdRunRight);
    EXPECT_FLOAT_EQ(rodent->sx, -100);
    EXPECT_FLOAT_EQ(rodent->sy, plot->sy);

    // Half way the plot is moved down 46 pixels: 45 degrees, then straight.
    const int half = 100;
    for (int t = 0; t < half; ++t)
        rodent->Logic();
    EXPECT_NEAR(rodent->sx, -100 + 2.3f * half, 1e-3);
    plot->sy += 46;
    // The plot was moved by hand, so the rodent must take its target point from it again. 46
    // pixels at 2.3 a tick are 20 diagonal ticks, which puts tick 10 at 23 pixels on both axes.
    rodent->UpdatedMapLocations();
    EXPECT_FLOAT_EQ(rodent->ty, plot->sy);
    const float startX = rodent->sx;
    // Rounded up to count a partial last step. The loop stops one tick short, with the rodent
    // still running, and the single Logic after it must arrive.
    const int ticks = int(std::ceil((plot->sx - startX) / 2.3f));
    for (int t = 1; t < ticks; ++t) {
        rodent->Logic();
        ASSERT_EQ(rodent->rodentState, TRodent::rodentStateRunning) << t;
        if (t == 10) {
            EXPECT_NEAR(rodent->sx - startX, 23, 1e-3);
            EXPECT_NEAR(rodent->sy - (plot->sy - 46), 23, 1e-3) << "both axes step alike";
        }
    }
    EXPECT_FLOAT_EQ(rodent->sy, plot->sy) << "the straight part after the diagonal";
    rodent->Logic();
    EXPECT_EQ(rodent->rodentState, TRodent::rodentStateIdle);
    EXPECT_EQ(plot->rodent, rodent);
    EXPECT_EQ(rodent->currentAnim, nullptr);
    EXPECT_EQ(rodent->mx, 10);
    EXPECT_EQ(rodent->my, 8);
}

TEST_F(Rodents, AMealWarnsTenSecondsBeforeItsEndAndThenJumpsToTheNextPlot) {
    auto plot = PlotAt(10, 10, plantStrawberry);
    auto next = PlotAt(10, 11);
    auto rodent = EatingIn(plot);
    RaisedChecks().clear();
    const int before = CurrentSaveData->trophies->numPlantsDestroyedByRodents;
    // These are 2999 ticks of 5 ms, one short of the warning. The whole meal is 25000 ms or 5000
    // ticks, so the warning comes 2000 ticks before its end.
    for (int t = 1; t < 3000; ++t)
        rodent->Logic();
    EXPECT_EQ(Count(15), 0) << "14995 ms into the meal";
    rodent->Logic();
    EXPECT_EQ(Count(15), 1) << "15000 ms into the meal";
    for (int t = 3000; t < 4999; ++t)
        rodent->Logic();
    EXPECT_EQ(plot->plant, plantStrawberry);
    rodent->Logic(); // 25000 ms
    EXPECT_EQ(plot->plant, 0);
    EXPECT_EQ(plot->previousPlant, plantStrawberry);
    EXPECT_TRUE(plot->IsWithered());
    EXPECT_EQ(plot->rodent, nullptr);
    EXPECT_EQ(next->rodent, rodent) << "in the ring's plot the same tick";
    EXPECT_EQ(rodent->rodentState, TRodent::rodentStateIdle);
    EXPECT_FLOAT_EQ(rodent->sy, next->sy);
    EXPECT_EQ(Count(14), 0) << "no run, no arrival hint";
    const int counted = CurrentSaveData->trophies->numPlantsDestroyedByRodents - before;
    // The trophy count goes up in chapter 3 alone, so the expected value follows the chapter the
    // fixture's level is in.
    EXPECT_EQ(counted, CurrentGameProgress()->CurrentChapter == 3 ? 1 : 0);
}

TEST_F(Rodents, APlotWitheredByDroughtEndsTheMealAndALastMealEndsTheRodent) {
    auto plot = PlotAt(10, 10);
    auto rodent = EatingIn(plot);
    rodent->Logic();
    plot->objState = TSoil::objStateWithered;
    // A crop other than the one planted at the start shows that previousPlant is taken when the
    // meal ends, not when it began.
    plot->plant = plantOrange;
    rodent->Logic();
    EXPECT_EQ(plot->previousPlant, plantOrange);
    EXPECT_EQ(plot->plant, 0);
    EXPECT_TRUE(Farm().rodents.empty()) << "no plot within 34 rings: it vanishes";
}

TEST_F(Rodents, TheMealPausesWhileTheCatChasesItOrTheBroomFlies) {
    auto plot = PlotAt(10, 10);
    auto rodent = EatingIn(plot);
    Farm().cat = std::make_shared<TCat>();
    // The cat is put well away from the rodent, so that being chased only pauses the meal and does
    // not yet send the rodent off.
    Farm().cat->sx = 900;
    Farm().cat->sy = 600;
    const float counter = rodent->rodentTimer->Counter;

    Farm().cat->rodentTarget = rodent;
    for (int t = 0; t < 100; ++t)
        rodent->Logic();
    EXPECT_FLOAT_EQ(rodent->rodentTimer->Counter, counter) << "chased by the cat";

    Farm().cat->rodentTarget.reset();
    Player().isScaringRodent = rodent;
    rodent->Logic();
    EXPECT_FLOAT_EQ(rodent->rodentTimer->Counter, counter) << "the broom on its way";
    EXPECT_EQ(rodent->chasedByPemmy, 1);

    Player().isScaringRodent.reset();
    auto other = EatingIn(PlotAt(20, 20));
    // The cat has a target again, but not this rodent. The timer must therefore depend on which
    // rodent is chased, not on whether the cat is chasing at all.
    Farm().cat->rodentTarget = other;
    rodent->Logic();
    EXPECT_LT(rodent->rodentTimer->Counter, counter) << "a cat after another rodent goes unnoticed";

    // The chasing cat within 50 pixels on both axes sends it off.
    Farm().cat->rodentTarget = rodent;
    // Exactly 50 to the right and 50 above: the limit itself still counts as close, and distances
    // of either sign do.
    Farm().cat->sx = rodent->sx + 50;
    Farm().cat->sy = rodent->sy - 50;
    rodent->Logic();
    EXPECT_EQ(rodent->rodentState, TRodent::rodentStateRunOffScreen);
    EXPECT_EQ(plot->rodent, nullptr);
}

TEST_F(Rodents, ChasedOffItRunsAwayFromTheCat) {
    const struct {
        const char* what;
        bool cat;
        float catX;
        float tx;
        int anim;
    } cases[] = {
        {"the cat to the right: left", true, 401, -100, TRodent::animIdRunLeft},
        {"the cat at the same x: right", true, 400, 1124, TRodent::animIdRunRight},
        {"the cat to the left: right", true, 100, 1124, TRodent::animIdRunRight},
        {"no cat: right", false, 0, 1124, TRodent::animIdRunRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel({});
        auto plot = PlotAt(13, 8);
        auto rodent = EatingIn(plot);
        // From x 400 the cat positions 401, 400 and 100 are just to the right, level and to the
        // left, so the tie is covered too.
        rodent->sx = 400;
        if (c.cat) {
            Farm().cat = std::make_shared<TCat>();
            Farm().cat->sx = c.catX;
        }
        rodent->SetRunOffScreenState();
        EXPECT_FLOAT_EQ(rodent->tx, c.tx);
        EXPECT_FLOAT_EQ(rodent->ty, plot->sy);
        EXPECT_EQ(rodent->GetCurrentAnimID(), c.anim);
        EXPECT_EQ(rodent->targetSoil.lock(), nullptr);
        // At 2.3 pixels a tick the 500 pixels to the left take 218 ticks and the 724 to the right
        // 315; the limit of 1000 only guards against an endless loop.
        for (int t = 0; t < 1000 && !Farm().rodents.empty(); ++t)
            rodent->Logic();
        EXPECT_TRUE(Farm().rodents.empty()) << "gone once off the screen";
        // Neither distance is a multiple of 2.3, so the last step has to end on the target instead
        // of running past it.
        EXPECT_FLOAT_EQ(rodent->sx, c.tx);
    }
}

TEST_F(Rodents, ARodentLeavingClearsTheCatsTargetAndThePassGoesOn) {
    auto first = NewRodent();
    auto chased = NewRodent();
    auto third = NewRodent();
    Farm().cat = std::make_shared<TCat>();
    Farm().cat->rodentTarget = chased;
    // The first arrives off the screen this tick; the third runs on.
    first->rodentState = TRodent::rodentStateRunOffScreen;
    first->sx = first->tx = -100;
    third->rodentState = TRodent::rodentStateRunOffScreen;
    third->sx = 0;
    third->tx = -100;
    // The first rodent is taken off the list in the middle of the pass over it. The pass must
    // neither skip nor repeat a neighbour, so the third has to move by exactly one step.
    Farm().LogicRodents();
    EXPECT_EQ(Farm().cat->rodentTarget.lock(), nullptr) << "whichever rodent it chased";
    ASSERT_EQ(Farm().rodents.size(), 2u);
    EXPECT_EQ(Farm().rodents.front(), chased);
    EXPECT_FLOAT_EQ(third->sx, -2.3f) << "the rodent after it ran that tick";
}

} // namespace
