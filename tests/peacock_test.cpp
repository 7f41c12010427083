// Peacocks and feathers on small fixture farms: which plot a peacock eats
// from, what a meal costs the plot, the water it asks for, the feather it
// sheds, its way round an obstacle, and the feather's life.
#include "core/effect_handler.h"
#include "farm/click_queue.h"
#include "farm/container.h"
#include "farm/feather.h"
#include "farm/peacock.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"
#include "support/farm_fixtures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The game is started once for the program, by the rodents' tests.

class Peacocks : public FarmTest {
protected:
    // The map is reached through the base fixture, so its SetUp runs first. The fixed seed makes
    // the random choices repeat from run to run. The list of raised checks is shared by the whole
    // program, so what earlier tests raised has to go before Count can be trusted.
    void SetUp() override {
        FarmTest::SetUp();
        plat::SeedRnd(9);
        RaisedChecks().clear();
        ClearMask(Map());
    }
    std::shared_ptr<TSoil> PlotAt(int column, int row, int crop = plantFlower) {
        auto plot =
            std::dynamic_pointer_cast<TSoil>(Map().AddObject(objTypeSoil, float(column), float(row), 0));
        plot->SetPlant(crop, 1);
        return plot;
    }
    std::shared_ptr<TPeacock> PeacockAt(int column, int row) {
        auto bird = std::dynamic_pointer_cast<TPeacock>(
            Map().AddObject(objTypePeacock, float(column), float(row), 0));
        bird->UpdateHarvestPosition();
        return bird;
    }
    // Runs the peacock until the state is reached or the ticks run out.
    bool RunUntil(TPeacock& bird, int state, int ticks) {
        // Logic runs before the state is looked at, so a state held on entry counts only if it
        // still holds after one tick. False means that exactly the given number of ticks has been
        // played, which the timing tests below rely on.
        for (int t = 0; t < ticks; ++t) {
            bird.Logic();
            if (bird.animalState == state) return true;
        }
        return false;
    }
    // Marks the object as clicked by putting a queue item straight into its own list; the farmer's
    // queue is not touched, so nobody walks there. The object must already be owned by a
    // shared_ptr, as shared_from_this needs.
    std::shared_ptr<MVQueueItem> Click(TMapObject& object) {
        auto item = std::make_shared<MVQueueItem>();
        item->objectReference = object.shared_from_this();
        object.activeQueueItems.push_back(item);
        return item;
    }
    int Count(int check) const {
        return int(std::count(RaisedChecks().begin(), RaisedChecks().end(), check));
    }
};

TEST_F(Peacocks, APlotTheFarmerClickedIsNeverChosen) {
    auto clicked = PlotAt(4, 4);
    auto free = PlotAt(10, 10);
    auto bird = PeacockAt(20, 15);
    const auto click = Click(*clicked);
    // A single right pick could be luck. If the pick were an even draw between the two plots,
    // thirty right ones in a row would come up about once in a billion.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(bird->GetPlant(), free);
    const auto both = Click(*free);
    EXPECT_EQ(bird->GetPlant(), nullptr) << "every plot clicked: none";
    // With no plot to go to, the call itself ends in the resting state; no tick is needed in
    // between.
    bird->StartWalkToEat();
    EXPECT_EQ(bird->animalState, TPeacock::animalStateRest);
}

TEST_F(Peacocks, APlotClickedWhileItWalksThereSendsItElsewhere) {
    auto first = PlotAt(10, 12);
    auto bird = PeacockAt(12, 16);
    bird->StartWalkToEat();
    ASSERT_EQ(bird->animalState, TPeacock::animalStateWalkToPlant);
    EXPECT_FLOAT_EQ(bird->goalx, first->sx + 15);
    EXPECT_FLOAT_EQ(bird->goaly, first->sy + 25);
    // Planted only after the first goal was set, so the first choice could fall on no other plot.
    auto second = PlotAt(25, 5);
    const auto click = Click(*first);
    // The goal's x tells the plots apart, as they stand in different columns. The loop ends when
    // the bird picks a new goal, or gives up after 20000 ticks.
    for (int t = 0; t < 20000 && bird->goalx == first->sx + 15; ++t)
        bird->Logic();
    EXPECT_EQ(bird->animalState, TPeacock::animalStateWalkToPlant);
    EXPECT_FLOAT_EQ(bird->goalx, second->sx + 15) << "at the clicked plot it looks for another";
}

TEST_F(Peacocks, AMealTakesOneHarvestAndNoneFromAnEmptiedPlot) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied meanwhile" : "with its crop");
        // A fresh level for each case, so the plot and the bird of the first case cannot take part
        // in the second; its map needs the mask cleared again.
        StartLevel({});
        ClearMask(Map());
        auto plot = PlotAt(10, 12, plantStrawberry);
        auto bird = PeacockAt(12, 16);
        bird->StartWalkToEat();
        ASSERT_TRUE(RunUntil(*bird, TPeacock::animalStateEat, 20000));
        const int lives = plot->life;
        // A marker unlike the strawberry that was sown: a meal that wrote to the emptied plot
        // would overwrite it and show up below.
        plot->previousPlant = plantOrange;
        if (emptied) plot->plant = 0;
        // A tick is 5 ms, so 999 ticks make 4995 ms and the bird must still be at it; the single
        // Logic after this reaches 5000 ms and ends the meal.
        ASSERT_FALSE(RunUntil(*bird, TPeacock::animalStateWalkToSheddingPlace, 999)) << "eats 5000 ms";
        bird->Logic();
        EXPECT_NE(bird->animalState, TPeacock::animalStateEat);
        if (emptied) {
            EXPECT_EQ(plot->plant, 0);
            EXPECT_FALSE(plot->IsWithered()) << "nothing lost";
            EXPECT_EQ(plot->previousPlant, plantOrange);
        } else {
            EXPECT_EQ(plot->plant, plantStrawberry);
            EXPECT_EQ(plot->life, lives - 1);
        }
    }
}

TEST_F(Peacocks, WaterIsAskedOncePerFeatherAndTheBucketStartsTheShedding) {
    auto bird = PeacockAt(12, 16);
    bird->askForWater = 1;
    bird->StartShedding();
    bird->Logic();
    ASSERT_EQ(bird->animalState, TAnimal::animalStateNeedWater);
    EXPECT_EQ(Count(37), 1);
    for (int t = 0; t < 100; ++t)
        bird->Logic();
    EXPECT_EQ(bird->animalState, TAnimal::animalStateNeedWater) << "waits for the farmer";
    EXPECT_EQ(bird->GetAppropriatePlayerAction(0), 0) << "no bucket carried";

    // The bucket is put into the first slot by hand. The same question that gave 0 with nothing
    // carried now gives 10, the action started next.
    TContainer& c = *Farm().container;
    c.items[0]->contents = contentsWater;
    c.items[0]->itemState = itemStateInContainer;
    EXPECT_EQ(bird->GetAppropriatePlayerAction(0), 10);
    ASSERT_EQ(bird->StartAction(10), 1);
    EXPECT_EQ(bird->animalState, TAnimal::animalStateWaitingForWater);
    auto item = bird->associatedWaterItem;
    ASSERT_TRUE(item && item->effect);
    // Marks the bucket's effect as finished instead of playing it out; the bird's next tick sees
    // this and begins to shed.
    item->effect->done = 1;
    bird->Logic();
    ASSERT_EQ(bird->animalState, TPeacock::animalStateShedFeather);
    EXPECT_EQ(bird->askForWater, 0);
    EXPECT_TRUE(bird->heartAnimation);
    const float sx = bird->sx, sy = bird->sy;
    // 399 ticks are 1995 ms, with no feather yet on the map; the 400th tick drops it.
    ASSERT_FALSE(RunUntil(*bird, TPeacock::animalStateRest, 399)) << "2000 ms of shedding";
    ASSERT_EQ(Map().GetObjectCount(objTypeFeather), 0);
    bird->Logic();
    EXPECT_EQ(Count(37), 1) << "asked once for this feather";
    // The feather lies 28 left of and 35 below the bird's position. The sum is cut to whole pixels
    // before it becomes a map tile: an sx of 100.7 gives 72.7, then 72.
    const auto feather = Map().GetObjectAtMapPosition(TFarmplay::ScreenToMapX(int(sx - 28)),
                                                      TFarmplay::ScreenToMapY(int(sy + 35)), objTypeFeather);
    ASSERT_NE(feather, nullptr);
    EXPECT_EQ(int(feather->mx), TFarmplay::ScreenToMapX(int(sx - 28)));
}

TEST_F(Peacocks, AMovedThirstyPeacockLooksForANewPlaceAndAsksAgain) {
    auto bird = PeacockAt(12, 16);
    bird->askForWater = 1;
    bird->StartShedding();
    bird->Logic();
    ASSERT_EQ(bird->animalState, TAnimal::animalStateNeedWater);
    // The move is made by hand, then reported. The wish for water outlives it, so check 37 is
    // raised a second time at the new place, whereas a bird left alone raises it once.
    bird->sx += 200;
    bird->HasBeenMoved();
    EXPECT_EQ(bird->wasJustMoved, 1);
    EXPECT_EQ(bird->animalState, TPeacock::animalStateWalkToSheddingPlace);
    EXPECT_EQ(bird->askForWater, 1);
    ASSERT_TRUE(RunUntil(*bird, TAnimal::animalStateNeedWater, 40000));
    EXPECT_EQ(Count(37), 2);
}

TEST_F(Peacocks, AWaitingPeacockLoadsAskingForWater) {
    auto bird = PeacockAt(12, 16);
    bird->animalState = TAnimal::animalStateWaitingForWater;
    plat::ByteWriter w;
    bird->Save(w);
    auto loaded = PeacockAt(3, 3);
    plat::ByteReader r(w.Bytes());
    loaded->Load(r);
    // Load must read exactly as many bytes as Save wrote. The waiting state is not restored as
    // such: the bird comes back asking, so it can be given water anew.
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(loaded->animalState, TAnimal::animalStateNeedWater);
}

TEST_F(Peacocks, AFeatherBlinksInItsLastSecondsAndIsGoneAt80000Ms) {
    auto feather = std::dynamic_pointer_cast<TFeather>(Map().AddObject(objTypeFeather, 10, 10, 0));
    ASSERT_TRUE(feather && feather->life && feather->plankAnimation);
    EXPECT_EQ(feather->plankAnimation->TotalPhases, 3);
    EXPECT_EQ(feather->finishedSupply, 1);
    // 11199 ticks of 5 ms are 55995 ms. The number of phases, 3 or 2, tells the slow glow from the
    // fast blink.
    for (int t = 0; t < 11199; ++t)
        feather->Logic();
    EXPECT_EQ(feather->plankAnimation->TotalPhases, 3) << "55995 ms: the slow glow";
    feather->Logic();
    feather->Logic();
    EXPECT_EQ(feather->plankAnimation->TotalPhases, 2) << "from 56000 ms: a fast blink";
    EXPECT_EQ(feather->plankAnimation->Cycle, 1);
    // Counts on from the 11201 ticks already played: 4798 more make 15999, or 79995 ms, and the
    // feather is still there. The next tick is the 80000 ms one that takes it off the map.
    for (int t = 11201; t < 15999; ++t)
        feather->Logic();
    EXPECT_EQ(Map().GetObjectCount(objTypeFeather), 1);
    feather->Logic();
    EXPECT_EQ(Map().GetObjectCount(objTypeFeather), 0) << "gone at 80000 ms";
}

TEST_F(Peacocks, AFeatherFliesIntoTheFirstFreeSlotOrStays) {
    auto feather = std::dynamic_pointer_cast<TFeather>(Map().AddObject(objTypeFeather, 10, 10, 0));
    EXPECT_EQ(feather->GetAppropriatePlayerAction(0), 7);
    TContainer& c = *Farm().container;
    for (int slot = 0; slot < 3; ++slot) {
        c.items[size_t(slot)]->contents = contentsFinishedSupply;
        // Another supply than the feather's 7, so the slot check further down cannot be met by
        // what was there before.
        c.items[size_t(slot)]->contents2 = 5;
        c.items[size_t(slot)]->itemState = itemStateInContainer;
    }
    EXPECT_EQ(feather->StartAction(7), 0) << "no free slot";
    EXPECT_EQ(feather->finishedSupply, 1);
    EXPECT_EQ(Map().GetObjectCount(objTypeFeather), 1);
    // The middle slot is freed, so the feather has to pass over a full first slot to find it. Only
    // the successful try uses up its supply.
    c.items[1]->Clear(0);
    EXPECT_EQ(feather->StartAction(7), 1);
    EXPECT_EQ(c.items[1]->contents, contentsFinishedSupply);
    EXPECT_EQ(c.items[1]->contents2, 7);
    EXPECT_EQ(feather->finishedSupply, 0);
}

TEST_F(Peacocks, AnObstacleIsWalkedRoundAlongItsAnchors) {
    auto barn = Map().AddObject(objTypeBarn, 12, 8, 0);
    Map().UpdateMapLayout(1);
    auto bird = PeacockAt(8, 11);
    // The goal straight across the barn from the bird's foot point.
    bird->goalx = barn->sx + 180;
    bird->goaly = barn->sy;
    bird->animalState = TPeacock::animalStateWalkToRestingPlace;
    // The state and goal are set by hand and Walk is called directly below, not Logic, so the bird
    // cannot choose another goal on the way.
    bird->StartWalking();
    ASSERT_FALSE(Map().IsCrash(bird->goalx, bird->goaly));
    bool detoured = false;
    for (int t = 0; t < 40000 && !bird->hasReachedGoal; ++t) {
        bird->Walk();
        // Remembers that the barn was the object being walked round at some tick, since
        // walkPathObj need not still name it at the end.
        detoured = detoured || bird->walkPathObj == barn;
        // Cutting an anchor's corner may graze the mask's edge, never its middle.
        const float fx = bird->sx - 10, fy = bird->sy + 35;
        // Both distances must be small to fail. A foot 74 to the side and 59 below the barn's
        // position is inside, as 59 - 20 = 39 is under 40; at 60 below it passes.
        ASSERT_FALSE(std::fabs(fx - barn->sx) < 75 && std::fabs(fy - (barn->sy + 20)) < 40)
            << "walked through the barn at tick " << t << " at " << fx << "," << fy;
    }
    EXPECT_TRUE(detoured);
    EXPECT_TRUE(bird->hasReachedGoal);
    // The foot point, not the bird's own position, arrives at the goal. The foot is 10 left of sx,
    // so a goal at 500 leaves sx at 510.
    EXPECT_FLOAT_EQ(bird->sx, bird->goalx + 10);
}

TEST_F(Peacocks, AFarmWithoutAFreeSheddingPlaceNeitherHangsNorOverflows) {
    auto bird = PeacockAt(12, 16);
    BlockMask(Map(), 0, 0, 1024, 768);
    bird->StartWalkToShed();
    // No shedding place: it goes to rest, and a resting place it cannot
    // reach only sends it searching again on the next tick.
    for (int t = 0; t < 2000; ++t) {
        // Checked before each tick, so the first pass sees the state StartWalkToShed itself left
        // behind. Getting through all 2000 passes shows that no search runs on forever.
        EXPECT_TRUE(bird->animalState == TPeacock::animalStateRest ||
                    bird->animalState == TPeacock::animalStateWalkToRestingPlace)
            << bird->animalState;
        bird->Logic();
    }
}

} // namespace
