// Cows, sheep and the three makers in the real game, tick by tick: feeding,
// eating, the products on their planks, the farmer's waves, the powder that
// runs the machines, the melting ice cream, the shared landing sound, and
// their saved records (round trips and damaged records).
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/container.h"
#include "farm/cow.h"
#include "farm/farm_sound.h"
#include "farm/ice_cream_maker.h"
#include "farm/magic_powder.h"
#include "farm/pie_maker.h"
#include "farm/sheep.h"
#include "farm/sweater_maker.h"
#include "farm_fixture.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int kFarmGame = RegisterFarmGame();

struct Slot {
    int contents = contentsNone, contents2 = 0, state = itemStateInContainer;
};
const Slot kEmpty{contentsNone, 0, itemStateNone};
const Slot kPowder{contentsMagicPowder, 0};
Slot Product(int code) {
    return Slot{contentsFinishedSupply, code};
}

class AnimalsAndMakers : public FarmTest {
protected:
    std::vector<std::string> sounds;

    // The fixed seed makes the random draws repeat from run to run, so the spread tests give the
    // same outcome each time. The listener captures this fixture, which is why TearDown takes it
    // away again.
    void SetUp() override {
        FarmTest::SetUp();
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        plat::SeedRnd(5);
    }
    void TearDown() override { FarmSoundListener = nullptr; }

    template <class T>
    std::shared_ptr<T> Add(int type, int column, int row) {
        return std::dynamic_pointer_cast<T>(Map().AddObject(type, float(column), float(row), 0));
    }
    // Fills the container from index 0, clearing each item before writing it. Items past the end
    // of the list keep what they held, and the list must not outnumber the items.
    void Slots(std::initializer_list<Slot> slots) {
        TContainer& c = *Farm().container;
        int i = 0;
        for (const Slot& s : slots) {
            TItem& item = *c.items[size_t(i++)];
            item.Clear(0);
            item.contents = s.contents;
            item.contents2 = s.contents2;
            item.itemState = s.state;
        }
    }
    // Every item on its way lands now (the slots pack up as each lands, so
    // a few ticks).
    void Land() {
        for (int tick = 0; tick < 3; ++tick)
            for (const auto& item : Farm().container->items)
                if (item && item->itemState == itemStateFlying) {
                    // Landing is faked in two stages: first the flying items are marked done, with
                    // an effect made for one that has none, then the container's own Logic sees
                    // the marks and delivers the contents. Marking alone would bring no supply to
                    // an animal or maker.
                    if (!item->effect) item->effect = std::make_shared<TEffect>();
                    item->effect->done = 1;
                }
        for (int tick = 0; tick < 3; ++tick)
            Farm().container->Logic();
    }
    int Count(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }
    int Events(int check) const {
        return int(std::count(RaisedChecks().begin(), RaisedChecks().end(), check));
    }
    template <class T>
    static void Run(T& o, int ticks) {
        for (int t = 0; t < ticks; ++t)
            o.Logic();
    }
    // Runs until the condition holds; the ticks it took, -1 when it never did.
    template <class T, class F>
    static int RunUntil(T& o, int limit, F done) {
        // The condition is tested before each tick, so 0 means it held already. With a limit of 3
        // and a condition that comes true on the third tick, the loop ends without a hit and the
        // last test returns 3.
        for (int t = 0; t < limit; ++t) {
            if (done()) return t;
            o.Logic();
        }
        return done() ? limit : -1;
    }
    std::vector<uint8_t> Record(TMapObject& o) {
        plat::ByteWriter w;
        o.Save(w);
        return w.Bytes();
    }
};

// --- Cows and sheep ---------------------------------------------------------------

TEST_F(AnimalsAndMakers, TheFoodSpellGivesOneMilkCanAtATime) {
    auto cow = Add<TCow>(objTypeCow, 10, 10);
    cow->FillUpFood(6);
    ASSERT_GE(RunUntil(*cow, 20000, [&] { return cow->finishedSupply == 1; }), 0);
    // Six units went in and a can takes three, so three are left here and none after the second
    // can.
    EXPECT_EQ(cow->supplyWheat, 3);
    EXPECT_EQ(Count("objCowFood"), 1);
    Run(*cow, 6000);
    EXPECT_EQ(cow->supplyWheat, 3) << "no eating while a can waits";
    EXPECT_EQ(cow->animalState, TAnimal::animalStateIdle);
    Slots({kEmpty, kEmpty, kEmpty});
    ASSERT_EQ(cow->StartAction(1), 1);
    EXPECT_EQ(cow->finishedSupply, 0);
    EXPECT_EQ(Farm().container->items[0]->contents2, contents2MilkCan);
    EXPECT_FALSE(cow->plankAnimation);
    ASSERT_GE(RunUntil(*cow, 20000, [&] { return cow->finishedSupply == 1; }), 0);
    EXPECT_EQ(cow->supplyWheat, 0);
}

TEST_F(AnimalsAndMakers, TheEatTimeIsDrawnOnceWithinItsSpread) {
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 60; ++i) {
        auto cow = Add<TCow>(objTypeCow, 10, 10);
        cow->FillUpFood(2);
        cow->Logic();
        ASSERT_TRUE(cow->eatCounter);
        const float first = cow->eatCounter->Length[0];
        // Length counts ticks of 5 ms, so it is scaled to milliseconds for the bounds below: 1600
        // ticks read as 8000, and 6400 to 9600 is 8000 give or take a fifth.
        lo = std::min(lo, int(first) * 5);
        hi = std::max(hi, int(first) * 5);
        // Long enough for both units to be eaten, with two ticks over. A cow that drew a new time
        // for its second unit would show another Length by then.
        Run(*cow, 2 * int(first) + 2);
        EXPECT_EQ(cow->eatCounter->Length[0], first) << "the same time for every unit";
        Map().RemoveObject(cow);
    }
    EXPECT_GE(lo, 6399);
    EXPECT_LE(hi, 9600);
}

TEST_F(AnimalsAndMakers, AWaveSendsOnlyTheWheatTheTroughTakes) {
    const struct {
        const char* what;
        int stored;
        Slot a, b, c;
        // sent is the smaller of the room left and the plain wheat carried: with one stored, two
        // of three go and the last stays in the container. Action 7 offers the hand-over, 0 offers
        // nothing.
        int action, sent;
    } cases[] = {
        {"one stored, three carried", 1, Product(5), Product(5), Product(5), 7, 2},
        {"none stored", 0, Product(5), Product(5), Product(5), 7, 3},
        {"full trough", 3, Product(5), kEmpty, kEmpty, 0, 0},
        {"big wheat never feeds", 0, Product(105), kEmpty, kEmpty, 0, 0},
        {"nothing to give", 0, Product(3), kEmpty, kEmpty, 0, 0},
    };
    for (const auto& c : cases) {
        auto cow = Add<TCow>(objTypeCow, 10, 10);
        cow->supplyWheat = c.stored;
        Slots({c.a, c.b, c.c});
        EXPECT_EQ(cow->GetAppropriatePlayerAction(0), c.action) << c.what;
        // Started even when the answer was 0, to show that a wave with nothing to send leaves the
        // items where they are.
        cow->StartAction(0);
        int flying = 0;
        for (const auto& item : Farm().container->items)
            flying += item->itemState == itemStateFlying ? 1 : 0;
        EXPECT_EQ(flying, c.sent) << c.what;
        // Cleared so that only sounds from the landing count: however many items land together,
        // one sound is expected.
        sounds.clear();
        Land();
        EXPECT_EQ(cow->supplyWheat, std::min(3, c.stored + c.sent)) << c.what;
        EXPECT_EQ(Count("landonmaker"), c.sent ? 1 : 0) << c.what;
        EXPECT_EQ(bool(cow->heartAnimation), c.sent > 0) << c.what;
        // The counter belongs to the map and outlives the cow. Left running, it would swallow the
        // landing sound of the next case.
        Map().landOnMakerSoundCounter.reset();
        Map().RemoveObject(cow);
    }
}

TEST_F(AnimalsAndMakers, AHungryCowMoosAndShakesInTurn) {
    auto cow = Add<TCow>(objTypeCow, 10, 10);
    std::vector<int> shown;
    int last = cow->GetCurrentAnimID();
    for (int t = 0; t < 12000; ++t) {
        cow->Logic();
        const int id = cow->GetCurrentAnimID();
        // Only a change of animation is noted, and a return to 1 is left out, so a moo (2) or a
        // shake (3) enters the list once, however many ticks it lasts.
        if (id != last && id != 1) shown.push_back(id);
        last = id;
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(Count("objCowFood"), std::count(shown.begin(), shown.end(), 2)) << "each moo is heard";
}

TEST_F(AnimalsAndMakers, AnUnfedSheepGrowsWoolAndIsShornAtOnce) {
    auto sheep = Add<TSheep>(objTypeSheep, 10, 10);
    const int grown =
        RunUntil(*sheep, 20000, [&] { return sheep->animalState == TAnimal::animalStateReadyForShave; });
    ASSERT_GT(grown, 0);
    ASSERT_TRUE(sheep->eatCounter);
    // Without wheat the sheep still goes through three eat times: at a length of 1600 ticks the
    // wool is ready after about 4800. The slack of 4 leaves room for the steps between them.
    EXPECT_NEAR(grown, 3 * sheep->eatCounter->Length[0], 4) << "three eat times";
    EXPECT_EQ(Events(22), 1);
    Run(*sheep, 4000);
    EXPECT_EQ(sheep->animalState, TAnimal::animalStateReadyForShave) << "it waits for the farmer";
    EXPECT_EQ(sheep->GetCurrentAnimID(), 3) << "woolly once grown";
    // This call does more than answer: besides returning 12 it starts the shaving, as the next
    // check shows. An extra call added just to look at the answer would therefore alter the test.
    EXPECT_EQ(sheep->GetAppropriatePlayerAction(0), 12);
    EXPECT_EQ(sheep->animalState, TAnimal::animalStateBeingShaved);
    EXPECT_EQ(Count("objSheepShave"), 1);
    EXPECT_EQ(sheep->finishedSupply, 0);
    const int shorn = RunUntil(*sheep, 2000, [&] { return sheep->finishedSupply == 1; });
    // 800 ticks of 5 ms make the four seconds. The wool comes only at the end, which is why
    // finishedSupply was still 0 just above.
    EXPECT_NEAR(shorn, 800, 2) << "the 4-second shaving";
    EXPECT_EQ(Events(33), 1);
    // With wool waiting it eats no more.
    Run(*sheep, 15000);
    EXPECT_EQ(sheep->animalState, TAnimal::animalStateIdle);
    Slots({kEmpty, kEmpty, kEmpty});
    ASSERT_EQ(sheep->StartAction(1), 1);
    EXPECT_EQ(Farm().container->items[0]->contents2, contents2Wool);
    sheep->Logic();
    EXPECT_EQ(sheep->animalState, TAnimal::animalStateEating);
}

// --- Makers -------------------------------------------------------------------------

struct MachineCase {
    const char* name;
    int type;
    // Inclusive bounds, the times in milliseconds. Each time range is a middle value give or take
    // a fifth, such as 19000 giving 15200 to 22800, with the lower bound set one less.
    int timeLo, timeHi, powderLo, powderHi;
    std::vector<int> recipe;
    int product;
};
const MachineCase kMachines[] = {
    {"sweater", objTypeSweaterMaker, 15199, 22800, 4, 7, {contents2Wool, contents2Flower}, contents2Sweater},
    {"ice cream",
     objTypeIceCreamMaker,
     19999,
     30000,
     4,
     7,
     {contents2Strawberry, contents2MilkCan},
     contents2IceCream},
    {"pie",
     objTypePieMaker,
     23199,
     34800,
     3,
     5,
     {contents2Strawberry, contents2Wheat, contents2MilkCan, contents2Eggs},
     contents2Pie},
};

TEST_F(AnimalsAndMakers, TimesAndPowderAmountsKeepToTheirSpread) {
    for (const MachineCase& m : kMachines) {
        auto maker = Add<TMaker>(m.type, 10, 10);
        int tlo = 1 << 30, thi = 0, plo = 99, phi = 0;
        for (int i = 0; i < 400; ++i) {
            const int t = maker->GetProduceTime(), p = maker->GetPowderAmount();
            tlo = std::min(tlo, t), thi = std::max(thi, t), plo = std::min(plo, p), phi = std::max(phi, p);
        }
        EXPECT_GE(tlo, m.timeLo) << m.name;
        EXPECT_LE(thi, m.timeHi) << m.name;
        // Times need only stay inside their bounds, but both ends of the powder range must really
        // turn up. 400 draws over at most four values give ample chance for that, and the seed
        // keeps the outcome fixed.
        EXPECT_EQ(plo, m.powderLo) << m.name;
        EXPECT_EQ(phi, m.powderHi) << m.name;
    }
}

TEST_F(AnimalsAndMakers, EachMachineMakesItsProductFromOneOfEach) {
    for (const MachineCase& m : kMachines) {
        auto maker = Add<TMaker>(m.type, 10, 10);
        const auto recipe = maker->Recipe();
        ASSERT_EQ(recipe.size(), m.recipe.size()) << m.name;
        // Two ingredients carried: both go in one wave.
        Slots({Product(m.recipe[0]), Product(m.recipe[1]), kEmpty});
        EXPECT_EQ(maker->GetAppropriatePlayerAction(0), 7) << m.name;
        EXPECT_EQ(maker->StartAction(0), 0);
        EXPECT_EQ(Farm().container->items[0]->itemState, itemStateFlying) << m.name;
        EXPECT_EQ(Farm().container->items[1]->itemState, itemStateFlying) << m.name;
        Land();
        // A big product is no ingredient.
        Slots({Product(m.recipe.back() + contents2Big), kEmpty, kEmpty});
        // Only the pie maker still lacks an ingredient after the first wave, and the eggs offered
        // here in big form are one it needs, so only there does a refusal show that size is the
        // reason. The other two already have everything.
        if (m.recipe.size() > 2) {
            EXPECT_EQ(maker->GetAppropriatePlayerAction(0), 0) << m.name;
        }
        maker->FillUpStock(0);
        for (const auto& i : maker->Recipe())
            EXPECT_EQ(*i.supply, 1) << m.name;
        // The first tick with a full stock uses up one of each and sets production going, so the
        // counter's Length can be read only after it.
        maker->Logic();
        ASSERT_EQ(maker->makerState, TMaker::makerStateProducing) << m.name;
        for (const auto& i : maker->Recipe())
            EXPECT_EQ(*i.supply, 0) << m.name;
        const float length = maker->productionCounter->Length[0];
        // The longest time in the table, 34800 ms, is 6960 ticks, so a limit of 8000 leaves room
        // to finish.
        const int took = RunUntil(*maker, 8000, [&] { return maker->finishedSupply == 1; });
        EXPECT_NEAR(took, length, 2) << m.name;
        EXPECT_EQ(Count("objMachineProduced"), 1) << m.name;
        // Nothing starts while the product waits, though all is there.
        maker->FillUpStock(0);
        Run(*maker, 50);
        EXPECT_EQ(maker->makerState, TMaker::makerStateIdle) << m.name;
        Slots({kEmpty, kEmpty, kEmpty});
        ASSERT_EQ(maker->StartAction(1), 1) << m.name;
        EXPECT_EQ(Farm().container->items[0]->contents2, m.product) << m.name;
        EXPECT_EQ(maker->finishedSupply, 0);
        maker->Logic();
        ASSERT_EQ(maker->makerState, TMaker::makerStateProducing) << m.name;
        EXPECT_EQ(maker->productionCounter->Length[0], length) << m.name << ": the time is kept";
        sounds.clear();
        Map().RemoveObject(maker);
    }
}

TEST_F(AnimalsAndMakers, APieMakerWithMilkTakesOnlyTheMissingWheat) {
    auto pie = Add<TPieMaker>(objTypePieMaker, 10, 10);
    pie->supplyMilk = 1;
    Slots({Product(contents2MilkCan), Product(contents2Wheat), Product(contents2Wheat)});
    EXPECT_EQ(pie->GetAppropriatePlayerAction(0), 7);
    pie->StartAction(0);
    const auto& items = Farm().container->items;
    EXPECT_EQ(items[0]->itemState, itemStateInContainer) << "the milk stays";
    EXPECT_EQ(items[1]->itemState, itemStateInContainer) << "one wheat per wave";
    EXPECT_EQ(items[2]->itemState, itemStateFlying);
}

TEST_F(AnimalsAndMakers, PowderRunningOutPausesAndABagResumesIt) {
    auto sweater = Add<TSweaterMaker>(objTypeSweaterMaker, 10, 10);
    auto bag = Add<TMagicPowder>(objTypeMagicPowder, 20, 10);
    sweater->FillUpStock(0);
    Run(*sweater, 2);
    ASSERT_EQ(sweater->makerState, TMaker::makerStateProducing);
    // The powder is left with ten ticks.
    sweater->powderCounter->Counter = 10;
    Run(*sweater, 200);
    EXPECT_TRUE(sweater->PowderEmpty());
    // The counter reaches zero on the tenth tick, and the check is raised on that tick and each
    // one after: ticks 10 to 200 are 191. The sound, by contrast, comes once for the whole outage.
    EXPECT_EQ(Events(26), 191) << "every tick while out";
    EXPECT_EQ(Count("objMachineOutOfPowder"), 1);
    const float left = sweater->productionCounter->Counter;
    EXPECT_EQ(sweater->GetAppropriatePlayerAction(0), 0) << "no powder carried";
    Slots({kPowder, kEmpty, kEmpty});
    // Carried powder must name the bag it came from, because the bag pays for it: its level is 9
    // after the landing.
    Farm().container->items[0]->sourceObj = bag;
    EXPECT_EQ(sweater->GetAppropriatePlayerAction(0), 14);
    EXPECT_EQ(sweater->StartAction(0), 1);
    EXPECT_EQ(sweater->makerState, TMaker::makerStateWaitingForMagicPowder);
    Run(*sweater, 5);
    EXPECT_EQ(sweater->productionCounter->Counter, left) << "waits for the landing";
    Land();
    sweater->Logic();
    EXPECT_EQ(sweater->makerState, TMaker::makerStateProducing);
    EXPECT_EQ(bag->powderLevel, 9);
    EXPECT_EQ(sweater->playedShutdownSound, 0);
    sweater->Logic();
    EXPECT_FALSE(sweater->PowderEmpty());
    // The two bounds together tell resuming from restarting: a new start would put the counter
    // back near its full Length, above left, while resuming has used up fewer than three ticks.
    EXPECT_LT(sweater->productionCounter->Counter, left) << "resumed where it stopped";
    EXPECT_GT(sweater->productionCounter->Counter, left - 3);
}

TEST_F(AnimalsAndMakers, AnUncollectedIceCreamWarnsThenMelts) {
    auto ice = Add<TIceCreamMaker>(objTypeIceCreamMaker, 10, 10);
    ice->finishedSupply = 1;
    // finishedSupply was set by hand, so the melting timer has to be started by hand as well.
    ice->StartIceTimer();
    CurrentSaveData->trophies->numIceCreamsInARow = 4;
    struct Step {
        int ms;
        // What should hold once ms have passed: warnings and check24 are running totals, the
        // others the state at that moment.
        int exclamation, pulse, warnings, finished, check24;
    };
    // Run to each time, then look.
    const Step steps[] = {{19990, 0, 0, 0, 1, 0}, {20010, 1, 0, 0, 1, 0}, {27990, 1, 0, 0, 1, 0},
                          {28010, 1, 1, 1, 1, 0}, {39990, 1, 1, 1, 1, 0}, {40010, 0, 0, 1, 0, 1}};
    // One call stands for 5 ms and the count carries over from step to step, so the first step
    // makes 3998 calls and the second only 4 more. The steps sit 10 ms on either side of 20, 28
    // and 40 seconds, when the sign, the warning and the melting are due.
    int at = 0;
    for (const Step& s : steps) {
        for (; at < s.ms; at += 5)
            ice->ProcessMelting();
        EXPECT_EQ(ice->showExclamation, s.exclamation) << s.ms;
        EXPECT_EQ(bool(ice->warningPulse), bool(s.pulse)) << s.ms;
        EXPECT_EQ(Count("icewarning"), s.warnings) << s.ms;
        EXPECT_EQ(ice->finishedSupply, s.finished) << s.ms;
        EXPECT_EQ(Events(24), s.check24) << s.ms;
    }
    EXPECT_EQ(CurrentSaveData->trophies->numIceCreamsInARow, 0) << "the trophies hear of it";
}

TEST_F(AnimalsAndMakers, CollectingStopsTheIceCreamNearestToMelting) {
    auto ice = Add<TIceCreamMaker>(objTypeIceCreamMaker, 10, 10);
    ice->finishedSupply = 1;
    ice->StartIceTimer();
    for (int t = 0; t < 1000; ++t)
        ice->ProcessMelting();
    // A second timer starts 1000 calls, or five seconds, after the first, so timer 0 will run out
    // first. Collecting one ice cream has to stop that timer and leave the other.
    ice->StartIceTimer();
    ice->ProcessMelting();
    Slots({kEmpty, kEmpty, kEmpty});
    ASSERT_EQ(ice->StartAction(1), 1);
    EXPECT_FALSE(ice->iceTimer[0]->Active) << "the older one";
    EXPECT_TRUE(ice->iceTimer[1]->Active);
}

TEST_F(AnimalsAndMakers, LandingsCloseTogetherPlayOneSound) {
    for (const auto& [apartTicks, heard] : {std::pair{60, 1}, std::pair{120, 2}}) {
        Map().landOnMakerSoundCounter.reset();
        auto pie = Add<TPieMaker>(objTypePieMaker, 10, 10);
        auto cow = Add<TCow>(objTypeCow, 20, 10);
        sounds.clear();
        pie->ReceivedObject(contents2Wheat);
        // The first landing has created the counter again after the reset above, and managing it
        // by hand lets time pass: 60 ticks are 300 ms, inside the quiet span, and 120 are 600 ms,
        // past it. The pie maker and the cow share this one counter.
        for (int t = 0; t < apartTicks; ++t)
            Map().landOnMakerSoundCounter->Manage();
        cow->ReceivedObject(contents2Wheat);
        EXPECT_EQ(Count("landonmaker"), heard) << apartTicks * 5 << " ms apart";
        Map().RemoveObject(pie);
        Map().RemoveObject(cow);
    }
}

// A fixture farm to look at (left in the build folder): a cow at a full
// trough, a sheep with wool waiting, a pie maker whose sign counts what it
// still needs and checks what it has, an ice cream melting, and a sweater
// maker out of powder.
TEST_F(AnimalsAndMakers, FixtureFarmScreenshot) {
    auto cow = Add<TCow>(objTypeCow, 2, 3);
    cow->supplyWheat = 3;
    cow->finishedSupply = 1;
    auto sheep = Add<TSheep>(objTypeSheep, 12, 3);
    sheep->finishedSupply = 1;
    Run(*sheep, 2);
    auto pie = Add<TPieMaker>(objTypePieMaker, 2, 13);
    pie->supplyMilk = pie->supplyEggs = 1;
    auto ice = Add<TIceCreamMaker>(objTypeIceCreamMaker, 13, 13);
    ice->finishedSupply = 1;
    ice->StartIceTimer();
    // 6000 calls are 30 seconds: past the warning at 28 and short of the melting at 40.
    for (int t = 0; t < 6000; ++t)
        ice->ProcessMelting();
    ASSERT_TRUE(ice->warningPulse);
    auto sweater = Add<TSweaterMaker>(objTypeSweaterMaker, 24, 13);
    sweater->FillUpStock(0);
    Run(*sweater, 2);
    sweater->powderCounter->Counter = 1;
    Run(*sweater, 3);
    ASSERT_TRUE(sweater->PowderEmpty());
    Map().UpdateMapLayout(1);
    for (auto& item : Farm().container->items)
        item->Clear(0);
    Run(*cow, 1);
    ice->ProcessMelting();
    plat::ResetDrawState();
    plat::Cls();
    Farm().Draw();
    // The picture is for looking at: the test checks that it could be written, not what it shows.
    ASSERT_TRUE(plat::SavePng(plat::GrabScreen(), BuildDir() + "/animals_and_makers_farm.png"));
}

// --- Saved records -------------------------------------------------------------------

TEST_F(AnimalsAndMakers, RecordsReloadToTheSameBytes) {
    auto cow = Add<TCow>(objTypeCow, 2, 15);
    cow->FillUpFood(3);
    Run(*cow, 300);
    auto sheep = Add<TSheep>(objTypeSheep, 12, 15);
    // The sheep is stopped partway: wool grown, shaving started by the asking call, then 100 of
    // its 800 ticks run. The other objects are likewise left in the middle of something, so that
    // more than their starting values gets saved, and the assertions below make sure of it.
    RunUntil(*sheep, 20000, [&] { return sheep->animalState == TAnimal::animalStateReadyForShave; });
    sheep->GetAppropriatePlayerAction(0);
    Run(*sheep, 100);
    auto pie = Add<TPieMaker>(objTypePieMaker, 2, 2);
    pie->FillUpStock(0);
    Run(*pie, 300);
    auto ice = Add<TIceCreamMaker>(objTypeIceCreamMaker, 12, 2);
    ice->finishedSupply = 1;
    ice->StartIceTimer();
    Run(*ice, 6000);
    auto sweater = Add<TSweaterMaker>(objTypeSweaterMaker, 22, 2);
    sweater->FillUpStock(0);
    Run(*sweater, 2);
    sweater->powderCounter->Counter = 1;
    Run(*sweater, 3);
    ASSERT_EQ(cow->animalState, TAnimal::animalStateEating);
    ASSERT_EQ(sheep->animalState, TAnimal::animalStateBeingShaved);
    ASSERT_EQ(pie->makerState, TMaker::makerStateProducing);
    ASSERT_TRUE(ice->warningPulse);
    ASSERT_TRUE(sweater->PowderEmpty());
    for (TMapObjectPtr o : std::vector<TMapObjectPtr>{cow, sheep, pie, ice, sweater}) {
        const auto bytes = Record(*o);
        // The copy is newly made, so the running states in the bytes it saves again have to come
        // from Load. Nothing left to read shows that Load takes in as much as Save wrote.
        auto fresh = Map().AddObject(o->objType, 0, 0, 0);
        plat::ByteReader r(bytes);
        fresh->Load(r);
        EXPECT_EQ(r.Remaining(), 0u) << o->GetObjectName();
        EXPECT_EQ(Record(*fresh), bytes) << o->GetObjectName();
        Map().RemoveObject(fresh);
    }
}

TEST_F(AnimalsAndMakers, DamagedRecordsAreACorruptSave) {
    auto cow = Add<TCow>(objTypeCow, 2, 15);
    auto sheep = Add<TSheep>(objTypeSheep, 12, 15);
    auto pie = Add<TPieMaker>(objTypePieMaker, 2, 2);
    const size_t common = TMapObject::CommonRecordSize;
    // The animal record: state, two absent timers (4 bytes each), idle,
    // product point, eaten, water timer; then the kind's own.
    const size_t eaten = common + 4 + 4 + 4 + 12;
    // Saving the shared parts alone and measuring them gives the place where the cow's own fields
    // begin, without counting bytes by hand.
    plat::ByteWriter animalPart;
    cow->SaveCommon(animalPart);
    cow->SaveAnimal(animalPart);
    const size_t cowOwn = animalPart.Bytes().size();
    struct Case {
        const char* what;
        TMapObjectPtr object;
        size_t at;
        int32_t value;
        bool isFloat;
        float f;
    };
    // Each row spoils one field, often with the first value outside its range: eaten stays below 3
    // because three units make a product. NaN has its own row because ordered comparisons with it
    // are false, so a test such as eaten >= 3 would let it through.
    const Case cases[] = {
        {"cow state 2", cow, common, 2, false, 0},
        {"sheep state 4", sheep, common, 4, false, 0},
        {"product count 2", cow, 32, 2, false, 0},
        {"eaten 3", cow, eaten, 0, true, 3.0f},
        {"eaten not a number", cow, eaten, 0, true, std::nanf("")},
        {"idle beyond range", cow, common + 12, 0, true, 20000.0f},
        {"moo flag 2", cow, cowOwn, 2, false, 0},
        {"stored wheat 7", cow, cowOwn + 4, 7, false, 0},
        {"cow animation 5", cow, cowOwn + 8, 5, false, 0},
        {"maker state 2", pie, common, 2, false, 0},
    };
    for (const Case& c : cases) {
        // Taken anew from the undamaged object in every round, so damages never add up. The size
        // check below keeps the four-byte write inside the record.
        auto bytes = Record(*c.object);
        ASSERT_GE(bytes.size(), c.at + 4) << c.what;
        if (c.isFloat)
            std::memcpy(&bytes[c.at], &c.f, 4);
        else
            std::memcpy(&bytes[c.at], &c.value, 4);
        auto fresh = Map().AddObject(c.object->objType, 0, 0, 0);
        plat::ByteReader r(bytes);
        EXPECT_THROW(fresh->Load(r), TCorruptSaveGame) << c.what;
        Map().RemoveObject(fresh);
    }
}

TEST_F(AnimalsAndMakers, AMakerSavedWaitingForPowderLoadsAndTakesPowderAgain) {
    auto pie = Add<TPieMaker>(objTypePieMaker, 2, 2);
    auto bag = Add<TMagicPowder>(objTypeMagicPowder, 20, 10);
    pie->FillUpStock(0);
    Run(*pie, 2);
    pie->powderCounter->Counter = 1;
    Run(*pie, 3);
    Slots({kPowder, kEmpty, kEmpty});
    Farm().container->items[0]->sourceObj = bag;
    ASSERT_EQ(pie->StartAction(0), 1);
    ASSERT_EQ(pie->makerState, TMaker::makerStateWaitingForMagicPowder);
    const auto bytes = Record(*pie);
    // With the first bag gone the loaded maker cannot lean on it; the powder must come from the
    // new bag further down.
    Map().RemoveObject(bag);
    auto loaded = std::dynamic_pointer_cast<TPieMaker>(Map().AddObject(objTypePieMaker, 0, 0, 0));
    plat::ByteReader r(bytes);
    loaded->Load(r);
    Slots({kEmpty, kEmpty, kEmpty});
    Run(*loaded, 50);
    EXPECT_EQ(loaded->makerState, TMaker::makerStateWaitingForMagicPowder) << "waits, touching no item";
    auto bag2 = Add<TMagicPowder>(objTypeMagicPowder, 20, 20);
    Slots({kPowder, kEmpty, kEmpty});
    Farm().container->items[0]->sourceObj = bag2;
    // The loaded maker is already in the waiting state yet must offer action 14 again, or the
    // player would have no way to bring it the powder it waits for.
    EXPECT_EQ(loaded->GetAppropriatePlayerAction(0), 14);
    ASSERT_EQ(loaded->StartAction(0), 1);
    Land();
    loaded->Logic();
    EXPECT_EQ(loaded->makerState, TMaker::makerStateProducing);
    EXPECT_EQ(bag2->powderLevel, 9);
}

} // namespace
