// Chickens and the cauldron on the real game's starting farm, with the real
// farmer: feeding, the walk goals, laying, taking eggs and being pecked;
// pairing, brewing and the big product; and their saved records.
#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/image_catalogue.h"
#include "farm/caldron.h"
#include "farm/chicken.h"
#include "farm/container.h"
#include "farm/farm_sound.h"
#include "farm_fixture.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The call is made while this constant is initialised, before the tests run.
const int kFarmGame = RegisterFarmGame();

// One container slot as the tests describe it: the kind of contents, and the product code that
// goes with it. For a box, contents2 is what the box holds, with 0 for an empty one.
struct Slot {
    int contents = contentsNone, contents2 = 0;
};
const Slot kEmpty{contentsNone, 0};
// A big product has the code of its goods plus 100, so Product(8) is milk and Product(108) big
// milk.
Slot Product(int code) {
    return Slot{contentsFinishedSupply, code};
}

class ChickenCauldron : public FarmTest {
protected:
    std::vector<std::string> sounds;

    // Two tests also call this by hand before each of their cases, to get a new level with empty
    // trophy counts.
    void SetUp() override {
        FarmTest::SetUp();
        GamePlay->ScreenList.CurrentScreen = nullptr;
        StartLevel({GameModeNormal, 2, 3, 600, 1000});
        // The qualified name calls TFarmMap's own Init, whatever the class of the map object,
        // because it bypasses virtual dispatch.
        Farm().map->TFarmMap::Init();
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        RaisedChecks().clear();
        // The checks are still logged, but no hint window stops the farm play.
        LevelMessages->HasShownAllIngameMessages = 1;
        GamePlay->effectHandler->RemoveAllEffects();
        plat::SeedRnd(5);
        CurrentSaveData->trophies = std::make_shared<TTrophies>();
    }
    // The listener holds a pointer to this fixture, which is destroyed after the test, so it must
    // not outlive it.
    void TearDown() override { FarmSoundListener = nullptr; }

    // The result is null if the map gives back no chicken. The tile is the same each time, so an
    // earlier hen has to be removed before a second is added.
    std::shared_ptr<TChicken> AddChicken() {
        return std::dynamic_pointer_cast<TChicken>(Map().AddObject(objTypeChicken, 24, 12, 0));
    }
    std::shared_ptr<TCaldron> AddCauldron() {
        return std::dynamic_pointer_cast<TCaldron>(Map().AddObject(objTypeCaldron, 3, 18, 0));
    }
    // Fills the container from slot 0 on; slots beyond the list keep what they hold, so the tests
    // name all three. The item state is set along with the contents, since an occupied slot has to
    // count as lying in the container.
    void Slots(std::initializer_list<Slot> slots) {
        TContainer& c = *Farm().container;
        int i = 0;
        for (const Slot& s : slots) {
            TItem& item = *c.items[size_t(i++)];
            item.Clear(0);
            item.contents = s.contents;
            item.contents2 = s.contents2;
            item.itemState = s.contents == contentsNone ? itemStateNone : itemStateInContainer;
        }
    }
    // Gives the product code alone, so a flower and a boxed flower read the same, and an empty
    // slot reads 0.
    int SlotContent(int slot) { return Farm().container->items[size_t(slot)]->contents2; }
    bool Heard(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name) > 0; }
    bool Raised(int check) const {
        return std::count(RaisedChecks().begin(), RaisedChecks().end(), check) > 0;
    }
    // One tick of the level as the game runs it: the farm play, then the flights.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            GamePlay->Logic();
    }
    // A click on the coop's nest side (eggs) or bowl side, queued; she is put
    // where her walk would end, and arrives.
    MVQueueItemPtr ArriveAtCoop(TChicken& chicken, bool nestSide) {
        // The side has to be set before the click is queued, because the queue takes the walking
        // point from it: a bowl side click ends at deliverX although harvestX is passed in.
        chicken.mouseIsAboveFeedingArea = nestSide ? 0 : 1;
        Player().queue->AddNew(chicken.shared_from_this(), int(chicken.harvestX), int(chicken.harvestY));
        MVQueueItemPtr item = Player().queue->items.back();
        Player().sx = float(item->sx);
        // Her position is kept collisionModifyY above the point she walks to, so that amount is
        // taken off to put her exactly there.
        Player().sy = float(item->sy - TPlayer::collisionModifyY);
        Player().SetState(TPlayer::playerStateIdle);
        Player().readyForNewAction = 0;
        // Starts the action as a finished walk would, without spending ticks on the way.
        Player().ReachedObject(*item);
        return item;
    }
};

// --- Chickens ------------------------------------------------------------------------

TEST_F(ChickenCauldron, ABowlSideClickWithCornFeedsAndANestSideClickWithoutEggsDoesNothing) {
    auto hen = AddChicken();
    ASSERT_TRUE(hen);
    Slots({Product(contents2Corn), Product(contents2Flower), Product(contents2Corn)});
    EXPECT_EQ(hen->GetAppropriatePlayerAction(0), TPlayer::playerStateStartHarvesting);
    const MVQueueItemPtr feeding = ArriveAtCoop(*hen, false);
    EXPECT_EQ(feeding->sx, hen->deliverX) << "the feeding click walks to the bowl side";
    EXPECT_EQ(Player().playerState, TPlayer::playerStateWaveWand);
    // The bowl fills when corn lands and not when it is thrown, so whole game ticks are run to
    // move the flights. The limit of 600 ticks is 3000 ms.
    for (int t = 0; t < 600 && hen->supplyCorn < 2; ++t)
        Tick();
    EXPECT_EQ(hen->supplyCorn, 2) << "both corn flew into the bowl";
    // The sum equals the flower's code only if both corn slots now read 0.
    EXPECT_EQ(SlotContent(0) + SlotContent(1) + SlotContent(2), contents2Flower) << "the flower stays";
    EXPECT_TRUE(Heard("landonmaker"));
    EXPECT_TRUE(hen->heartAnimation);

    // Three corn in the bowl: a fourth is neither asked for nor sent.
    hen->supplyCorn = 3;
    // Corn is on hand again, so the full bowl alone is what makes the answer 0, meaning no action.
    Slots({Product(contents2Corn), kEmpty, kEmpty});
    EXPECT_EQ(hen->GetAppropriatePlayerAction(0), 0);

    Player().queue->items.clear();
    hen->finishedSupply = 0;
    const int eggsBefore = hen->finishedSupply;
    // Arriving without eggs to take still uses up the click: the queue is emptied and she stays
    // idle, free for the next one.
    ArriveAtCoop(*hen, true);
    EXPECT_EQ(Player().playerState, TPlayer::playerStateIdle) << "no eggs: nothing to take";
    EXPECT_TRUE(Player().queue->items.empty());
    EXPECT_EQ(hen->finishedSupply, eggsBefore);
}

TEST_F(ChickenCauldron, WalkGoalsStandBesideTheCoopAndAreReachedWithinFourPixels) {
    auto hen = AddChicken();
    hen->StartIdleState(TChicken::goalRestRight);
    const int x = int(hen->sx);
    // The goals are indexed by walk goal: the nest is 0, the left and right resting points are 1
    // and 2, and the farmer is 4. The farmer's starts at the nest's x because that is where she
    // takes eggs.
    const std::array<int, 5> expected{x - 80, x - 65, x + 55, x + 55, x - 80};
    EXPECT_EQ(hen->goalX, expected);
    struct Case {
        float offset;
        bool reached;
    };
    // The distance must be strictly below 4 on either side, so 3.9 arrives and exactly 4.0 does
    // not.
    for (const Case& c : {Case{3.9f, true}, Case{-3.9f, true}, Case{4.0f, false}, Case{-4.5f, false}}) {
        SCOPED_TRACE(c.offset);
        hen->StartIdleState(TChicken::goalRestLeft);
        // The hen's cx is an offset from the coop's sx, so the coop's position is subtracted to
        // place her at a given screen x.
        hen->cx = float(hen->goalX[1]) + c.offset - hen->sx;
        EXPECT_EQ(hen->chickenIsAtGoal(), c.reached ? 1 : 0);
        if (c.reached) {
            EXPECT_FLOAT_EQ(hen->cx + hen->sx, float(hen->goalX[1])) << "snapped onto the goal";
        }
    }
    // Left to itself it walks between the resting points, never past them.
    hen->StartIdleState(TChicken::goalRestRight);
    hen->cx = 0;
    // The limits start the wrong way round, so the first tick sets both. The loop then covers 6000
    // ticks, or 30 seconds, enough for her to visit both ends.
    float lo = 1e9f, hi = -1e9f;
    for (int t = 0; t < 6000; ++t) {
        hen->Logic();
        lo = std::min(lo, hen->cx + hen->sx);
        hi = std::max(hi, hen->cx + hen->sx);
    }
    EXPECT_GE(lo, float(expected[1]) - 4);
    EXPECT_LE(hi, float(expected[2]) + 4);
    EXPECT_LT(lo, float(expected[1]) + 4) << "it reached the left resting point";
    EXPECT_GT(hi, float(expected[2]) - 4) << "and the right one";
    EXPECT_EQ(hen->isHungry, 1) << "wandering without corn";
}

TEST_F(ChickenCauldron, ThreeCornBecomeEggsAtTheNestAfterThreeSeconds) {
    // The corn is only in the bowl at first. She eats it piece by piece, counted in
    // currentlyEaten, and goes to the nest once three are eaten.
    auto hen = AddChicken();
    hen->supplyCorn = 3;
    int layingFrom = -1, eggsAt = -1;
    for (int t = 0; t < 20000 && eggsAt < 0; ++t) {
        hen->Logic();
        // Only the first laying tick is kept, with -1 standing for not yet seen. The difference to
        // the tick with eggs should be 3000 / 5 = 600.
        if (layingFrom < 0 && hen->animalState == TChicken::animalStateLayingEggs) layingFrom = t;
        if (hen->finishedSupply == 1) eggsAt = t;
    }
    ASSERT_GE(eggsAt, 0);
    EXPECT_EQ(hen->supplyCorn, 0);
    // The count starts again from zero after laying; otherwise the next eggs would need no corn.
    EXPECT_EQ(hen->currentlyEaten, 0);
    EXPECT_NEAR(eggsAt - layingFrom, 600, 2) << "3000 ms of laying";
    EXPECT_FLOAT_EQ(hen->cx + hen->sx, float(hen->goalX[0])) << "laid at the nest";
    EXPECT_EQ(hen->currentWalkGoal, TChicken::goalRestRight);
    EXPECT_TRUE(Raised(20));
    EXPECT_TRUE(Heard("objChickenFood"));
    EXPECT_TRUE(hen->plankAnimation);
    // With eggs waiting it neither eats nor lays again.
    hen->supplyCorn = 3;
    for (int t = 0; t < 4000; ++t)
        hen->Logic();
    EXPECT_EQ(hen->supplyCorn, 3);
    EXPECT_EQ(hen->finishedSupply, 1);
}

// Saved on her way to the nest with her three corn eaten, she comes back
// walking there and lays as before.
TEST_F(ChickenCauldron, AHenSavedOnHerWayToTheNestLoadsAndLays) {
    auto hen = AddChicken();
    hen->supplyCorn = 3;
    // Walking to the nest is still part of the idle state, so the moment is recognised by the
    // three eaten corn together with the walk goal.
    for (int t = 0; t < 20000 && !(hen->currentlyEaten == 3 && hen->currentWalkGoal == TChicken::goalNest);
         ++t)
        hen->Logic();
    ASSERT_EQ(hen->currentlyEaten, 3);
    ASSERT_EQ(hen->animalState, TAnimal::animalStateIdle);
    plat::ByteWriter w;
    hen->Save(w);
    // The first hen has to leave the tile before another is added there. The new one starts
    // without corn, so the values checked below can only come from the record.
    Map().RemoveObject(hen);
    auto back = AddChicken();
    ASSERT_TRUE(back);
    plat::ByteReader r(w.Bytes());
    ASSERT_NO_THROW(back->Load(r));
    EXPECT_EQ(back->currentlyEaten, 3);
    EXPECT_EQ(back->currentWalkGoal, TChicken::goalNest);
    // The bowl is empty by now, so eggs can only come from the three corn recorded as eaten.
    for (int t = 0; t < 20000 && back->finishedSupply == 0; ++t)
        back->Logic();
    EXPECT_EQ(back->finishedSupply, 1) << "eggs from the loaded hen";
    EXPECT_EQ(back->currentlyEaten, 0);
}

TEST_F(ChickenCauldron, TakingEggsRunsTheChickenAtHerAndItsPeckCostsHerTheEggs) {
    // The counter of her animation runs down, so herRatio is the share still left: 0.5 is halfway
    // through and 0.1 nearly finished.
    struct Case {
        const char* what;
        float herRatio; // her animation's ratio when the peck lands
        bool pecked;
    };
    const Case cases[] = {
        {"early in her taking: pecked", 0.5f, true},
        {"nearly done: she gets away with the eggs", 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto hen = AddChicken();
        Slots({kEmpty, kEmpty, kEmpty});
        // Laying with eggs still on the nest (a food spell, a loaded game).
        hen->finishedSupply = 1;
        hen->StartPlankAnimation();
        // A laying hen is already at the nest, so she can peck without running there first.
        hen->animalState = TChicken::animalStateLayingEggs;
        hen->SetAnimation(hen->animLayingEggs);
        ArriveAtCoop(*hen, true);
        ASSERT_EQ(Player().playerState, TPlayer::playerStateStealingEggs);
        EXPECT_TRUE(hen->FarmerStealsHere());
        hen->Logic();
        EXPECT_EQ(hen->animalState, TChicken::animalStatePeckingPlayer) << "a laying chicken pecks at once";
        EXPECT_TRUE(Raised(21));
        EXPECT_TRUE(Heard("peckedbychicken"));
        // The Logic call before this only starts the peck, and the next one decides whether it
        // hits. Her animation is therefore set between the two.
        Player().currentAnim->admin.Counter = Player().currentAnim->admin.Length[0] * c.herRatio;
        hen->Logic();
        EXPECT_EQ(Player().playerState,
                  c.pecked ? TPlayer::playerStatePeckeByChicken : TPlayer::playerStateStealingEggs);
        // The click leaves the queue when the taking or the peck is over, so an empty queue marks
        // the end of either outcome.
        for (int t = 0; t < 800 && !Player().queue->items.empty(); ++t)
            Tick();
        EXPECT_TRUE(Player().queue->items.empty());
        EXPECT_EQ(SlotContent(0), c.pecked ? 0 : contents2Eggs);
        // A peck costs the eggs and leaves the count at 0, while getting away adds one.
        EXPECT_EQ(CurrentSaveData->trophies->numEggsWithoutBeingPecked, c.pecked ? 0 : 1);
    }
}

TEST_F(ChickenCauldron, AChickenNotLayingRunsToHerAndTwoCollectionsWithin300MsGiveEggsOnce) {
    auto hen = AddChicken();
    Slots({kEmpty, kEmpty, kEmpty});
    hen->finishedSupply = 1;
    hen->StartIdleState(TChicken::goalRestRight);
    ArriveAtCoop(*hen, true);
    // In contrast to a laying hen, one at the resting point is first given the farmer as her walk
    // goal and pecks only on arrival.
    hen->Logic();
    EXPECT_EQ(hen->currentWalkGoal, TChicken::goalFarmer);
    EXPECT_EQ(hen->goalX[4], int(hen->sx) - 80) << "she is met at the nest";
    for (int t = 0; t < 2000 && hen->animalState != TChicken::animalStatePeckingPlayer; ++t)
        hen->Logic();
    EXPECT_EQ(hen->animalState, TChicken::animalStatePeckingPlayer);

    // Her interrupted taking is cleared away and the eggs are put back by hand, so that
    // StartAction can be tried directly.
    Player().queue->items.clear();
    Player().SetState(TPlayer::playerStateIdle);
    hen->finishedSupply = 1;
    EXPECT_EQ(hen->StartAction(1), 1);
    EXPECT_EQ(SlotContent(0), contents2Eggs);
    hen->finishedSupply = 1;
    hen->Logic();
    // The return value is 1 even when the eggs are refused, so only the slot and finishedSupply
    // show it. Refused eggs stay on the nest and are not lost.
    EXPECT_EQ(hen->StartAction(1), 1);
    EXPECT_EQ(SlotContent(1), 0) << "within 300 ms: no second eggs";
    EXPECT_EQ(hen->finishedSupply, 1);
    // With the tick already run above, 62 ticks or 310 ms have passed since the first collection,
    // just over the limit.
    for (int t = 0; t < 61; ++t)
        hen->Logic();
    hen->StartAction(1);
    EXPECT_EQ(SlotContent(1), contents2Eggs) << "after 300 ms they are given";
}

TEST_F(ChickenCauldron, MovingTheCoopMovesTheFarmerTakingEggsAndThePeckStillFindsHer) {
    auto hen = AddChicken();
    Slots({kEmpty, kEmpty, kEmpty});
    hen->finishedSupply = 1;
    ArriveAtCoop(*hen, true);
    ASSERT_EQ(Player().playerState, TPlayer::playerStateStealingEggs);
    // Column and screen position are changed together, at 29 pixels a column: 2 x 29 = 58.
    // UpdateMovement then carries the farmer along.
    hen->mx -= 2;
    hen->sx -= 58;
    hen->UpdateMovement();
    // The expected point is cut to whole pixels, as her walking goals are stored as integers.
    EXPECT_FLOAT_EQ(Player().sx, float(int(hen->harvestX)));
    EXPECT_FLOAT_EQ(Player().sy, float(int(hen->harvestY) - 50));
    EXPECT_TRUE(hen->FarmerStealsHere());
    hen->animalState = TChicken::animalStateLayingEggs;
    hen->Logic();
    EXPECT_EQ(hen->animalState, TChicken::animalStatePeckingPlayer);
}

TEST_F(ChickenCauldron, AFarmerLoadedTakingEggsWithAnEmptyQueueIsNeitherRunAtNorPecked) {
    auto hen = AddChicken();
    hen->finishedSupply = 1;
    hen->animalState = TChicken::animalStateLayingEggs;
    // She is taking eggs, but no queue item says from which coop. The hen has to cope with the
    // empty queue and not take herself for the target.
    Player().queue->items.clear();
    Player().SetState(TPlayer::playerStateStealingEggs);
    Player().SetAnimation(Player().animStealEggs, 1);
    for (int t = 0; t < 700; ++t) {
        hen->Logic();
        // Her own Logic runs as well, so that the animation can finish and return her to idle
        // within the 700 ticks.
        Player().Logic();
    }
    EXPECT_NE(hen->animalState, TChicken::animalStatePeckingPlayer);
    EXPECT_NE(hen->currentWalkGoal, TChicken::goalFarmer);
    EXPECT_EQ(Player().playerState, TPlayer::playerStateIdle) << "she stops, unpecked";
    EXPECT_EQ(hen->StartAction(1), 1) << "no peck channel to stop";
}

// --- The cauldron ------------------------------------------------------------------

TEST_F(ChickenCauldron, TheCauldronPairsTwoLikeGoods) {
    auto pot = AddCauldron();
    ASSERT_TRUE(pot);
    // The pair number names the two slots: 1 for slots 0 and 1, 2 for slots 1 and 2, 3 for slots 0
    // and 2, and 0 for none. Three alike give the first pair.
    struct Case {
        const char* what;
        Slot a, b, c;
        int pair;
    };
    const Case cases[] = {
        {"milk, flower, milk", Product(8), Product(1), Product(8), 3},
        {"three flowers", Product(1), Product(1), Product(1), 1},
        {"slots 1 and 2", Product(2), Product(5), Product(5), 2},
        {"flowers in boxes", Slot{contentsBox, 1}, Slot{contentsBox, 1}, kEmpty, 1},
        {"milk and big milk", Product(8), Product(108), kEmpty, 0},
        {"two big milks", Product(108), Product(108), kEmpty, 0},
        {"empty boxes", Slot{contentsBox, 0}, Slot{contentsBox, 0}, kEmpty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slots({c.a, c.b, c.c});
        // GetAppropriatePlayerAction writes the pair it found into caldronObjects. Clearing it
        // first keeps the previous case's number from passing for this one.
        Player().caldronObjects = 0;
        EXPECT_EQ(pot->GetAppropriatePlayerAction(0), c.pair ? TPlayer::playerStateWaitAtCaldron : 0);
        EXPECT_EQ(Player().caldronObjects, c.pair);
    }
}

TEST_F(ChickenCauldron, ABrewLastsByItsGoodsAndItsBigProductLandsInTheFirstFreeSlot) {
    struct Case {
        int goods;
        int ms;
    };
    for (const Case& c :
         {Case{contents2Flower, 5000}, Case{contents2Feather, 6000}, Case{contents2Pie, 6999}}) {
        SCOPED_TRACE(c.goods);
        SetUp();
        auto pot = AddCauldron();
        pot->supplyType = c.goods;
        EXPECT_EQ(pot->GetCaldronTime(), c.ms);
        // The pair lies in slots 1 and 2 behind an unrelated product, so a brew that simply took
        // the first slots would show.
        Slots({Product(2), Product(c.goods), Product(c.goods)});
        Player().queue->AddNew(pot, int(pot->harvestX), int(pot->harvestY));
        // Asking for the action has to come before StartWaitingAtCaldron, because it stores which
        // pair is to fly into the cauldron.
        ASSERT_EQ(pot->GetAppropriatePlayerAction(0), TPlayer::playerStateWaitAtCaldron);
        Player().StartWaitingAtCaldron();
        EXPECT_EQ(pot->makerState, TCaldron::makerStateGoodsFlying);
        int stirFrom = -1, doneAt = -1;
        for (int t = 0; t < 3000 && doneAt < 0; ++t) {
            Tick();
            // Time is counted from the first cooking tick and not from the click, since the flight
            // of the goods comes before it.
            if (stirFrom < 0 && pot->makerState == TCaldron::makerStateCooking) {
                stirFrom = t;
                EXPECT_EQ(Player().playerState, TPlayer::playerStateStirringCaldron);
                EXPECT_TRUE(Heard("objCauldronWorking"));
            }
            // An idle cauldron counts as done only after cooking has been seen.
            if (stirFrom >= 0 && pot->makerState == TCaldron::makerStateIdle) doneAt = t;
        }
        ASSERT_GE(doneAt, 0);
        // A tick is 5 ms, so 5000 ms take 1000 ticks and 6999 ms take 1399 in whole numbers; two
        // ticks either way are allowed.
        EXPECT_NEAR(doneAt - stirFrom, c.ms / 5, 2);
        EXPECT_EQ(SlotContent(0), 2) << "the orange stays";
        // Slot 1 became free when its goods flew off, so the big product lands there and slot 2
        // stays empty.
        EXPECT_EQ(SlotContent(1), c.goods + 100) << "the first free slot";
        EXPECT_EQ(SlotContent(2), 0);
        EXPECT_TRUE(Heard("revealtrophy"));
        EXPECT_EQ(CurrentSaveData->trophies->numBigItemsMade, 1);
        EXPECT_TRUE(Player().queue->items.empty()) << "her click is done";
    }
}

TEST_F(ChickenCauldron, AResetFarmerEndsTheBrewAndAMovedCauldronTakesHerAlong) {
    auto pot = AddCauldron();
    Slots({Product(1), Product(1), kEmpty});
    Player().queue->AddNew(pot, int(pot->harvestX), int(pot->harvestY));
    pot->GetAppropriatePlayerAction(0);
    Player().StartWaitingAtCaldron();
    for (int t = 0; t < 600 && pot->makerState != TCaldron::makerStateCooking; ++t)
        Tick();
    ASSERT_EQ(pot->makerState, TCaldron::makerStateCooking);
    // The cauldron moves one column, 29 pixels. She has to stay at her place beside it, 40 pixels
    // to its right and 55 above its sy.
    pot->sx += 29;
    pot->mx += 1;
    pot->UpdateMovement();
    EXPECT_FLOAT_EQ(Player().sx, pot->sx + 40);
    EXPECT_FLOAT_EQ(Player().sy, pot->sy - 5 - 50);
    Player().SetState(TPlayer::playerStateIdle);
    // Two flowers brew for 5000 ms and 1200 ticks are 6000 ms, so an uninterrupted brew would have
    // finished by now and left a big flower.
    Tick(1200);
    EXPECT_EQ(pot->makerState, TCaldron::makerStateIdle);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(SlotContent(slot), 0) << "the goods are gone and nothing was made";
    EXPECT_FALSE(Heard("revealtrophy"));
}

TEST_F(ChickenCauldron, ACauldronSavedWhileTheGoodsFlyLoadsIdleWithTheGoodsBack) {
    auto pot = AddCauldron();
    Slots({Product(9), kEmpty, Product(9)});
    Player().queue->AddNew(pot, int(pot->harvestX), int(pot->harvestY));
    pot->GetAppropriatePlayerAction(0);
    Player().StartWaitingAtCaldron();
    // Three ticks are only 15 ms, so the goods have left their slots but not yet reached the
    // cauldron.
    Tick(3);
    ASSERT_EQ(pot->makerState, TCaldron::makerStateGoodsFlying);
    plat::ByteWriter map, farm;
    // The map and the farm are written to separate records. The cauldron is read back with the
    // map, and the container's slots with the farm.
    Map().Save(map);
    Farm().Save(&farm);

    // A new map makes sure that the cauldron found below was built from the record; pot still
    // points to the old one.
    Farm().map = std::make_shared<TFarmMap>();
    plat::ByteReader rm(map.Bytes());
    Map().Load(rm);
    plat::ByteReader rf(farm.Bytes());
    Farm().Load(&rf);
    auto loaded = std::dynamic_pointer_cast<TCaldron>(Map().GetObjectAtMapPosition(3, 18, objTypeCaldron));
    ASSERT_TRUE(loaded);
    // Goods in flight are not restored as a flight. The cauldron comes back idle and both goods
    // lie in their slots, so nothing is lost and she can start again.
    EXPECT_EQ(loaded->makerState, TCaldron::makerStateIdle);
    EXPECT_EQ(loaded->supplyType, 9);
    EXPECT_EQ(SlotContent(0), 9);
    EXPECT_EQ(SlotContent(2), 9);
    EXPECT_EQ(Farm().container->items[0]->itemState, itemStateInContainer);
}

// Damaged records are refused whole, never read past their tables.
TEST_F(ChickenCauldron, DamagedChickenAndCauldronRecordsAreCorrupt) {
    auto hen = AddChicken();
    auto pot = AddCauldron();
    hen->Logic();
    struct Case {
        const char* what;
        std::shared_ptr<TMapObject> object;
        int fieldFromEnd; // 4-byte fields counted back from the record's end; -1 the common record's
        size_t at;        // or a fixed offset
        int32_t value;
        float fvalue;
    };
    plat::ByteWriter hw, pw;
    hen->Save(hw);
    pot->Save(pw);
    const std::vector<uint8_t> henGood = hw.Bytes(), potGood = pw.Bytes();
    // The bytes are taken by value, so each case spoils four bytes in its own copy and the good
    // record stays whole for the next.
    auto expectCorrupt = [](TMapObject& object, std::vector<uint8_t> bytes, size_t at, const void* v,
                            const char* what) {
        std::memcpy(&bytes[at], v, 4);
        plat::ByteReader r(bytes);
        EXPECT_THROW(object.Load(r), TCorruptSaveGame) << what;
    };
    // The common record holds finishedSupply at 32; the animal's state follows it.
    const float inf = std::numeric_limits<float>::infinity(), huge = 20000;
    const int32_t bad[] = {2, 103, -1, 5};
    expectCorrupt(*hen, henGood, 36, &bad[0], "chicken state 2");
    expectCorrupt(*hen, henGood, 36, &bad[1], "chicken state 103");
    expectCorrupt(*hen, henGood, 32, &bad[3], "five eggs");
    // Animal record after the common one: state, two timers, then floats.
    plat::ByteWriter animal;
    hen->SaveAnimal(animal);
    // The animal part is written alone to measure it, and the chicken's own fields begin after it.
    // They start with cx and cy, followed by the corn at 8 and the walk goal at 20.
    const size_t own = 36 + animal.Bytes().size();
    expectCorrupt(*hen, henGood, own, &inf, "cx infinite");
    expectCorrupt(*hen, henGood, own + 4, &huge, "cy beyond the farm");
    const int32_t corn7 = 7, goal5 = 5, goalm2 = -2, anim12 = 12;
    expectCorrupt(*hen, henGood, own + 8, &corn7, "seven corn");
    expectCorrupt(*hen, henGood, own + 20, &goal5, "walk goal 5");
    expectCorrupt(*hen, henGood, own + 20, &goalm2, "walk goal -2");
    plat::ByteWriter hatch;
    WriteAnimationState(&hatch, hen->hatchCounter.get());
    // The animation number comes after the hatch timer, whose record starts at 28 and is measured
    // in the same way.
    expectCorrupt(*hen, henGood, own + 28 + hatch.Bytes().size(), &anim12, "animation 12");
    {
        // Three bytes are missing, so the last four-byte field is incomplete and reading has to
        // stop with the same error as for a bad value.
        std::vector<uint8_t> cut(henGood.begin(), henGood.end() - 3);
        plat::ByteReader r(cut);
        EXPECT_THROW(hen->Load(r), TCorruptSaveGame) << "cut short";
    }

    plat::ByteWriter maker;
    pot->SaveMaker(maker);
    // The goods follow the maker part, which is measured like the animal's. The product point lies
    // 12 bytes before them.
    const size_t goods = 36 + maker.Bytes().size();
    // The goods must name an ordinary product: 0 and 14 are refused, and so is 101, a big flower,
    // because big products are never brewed again.
    const int32_t state3 = 3, goods0 = 0, goods14 = 14, goods101 = 101;
    expectCorrupt(*pot, potGood, 36, &state3, "cauldron state 3");
    expectCorrupt(*pot, potGood, 36, &bad[2], "cauldron state -1");
    expectCorrupt(*pot, potGood, goods, &goods0, "goods 0");
    expectCorrupt(*pot, potGood, goods, &goods14, "goods 14");
    expectCorrupt(*pot, potGood, goods, &goods101, "big goods");
    expectCorrupt(*pot, potGood, goods - 12, &inf, "product point infinite");
}

} // namespace
