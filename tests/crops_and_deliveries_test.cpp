// Crop plots, dispensers, the milk request and the barn over the real game's
// starting farm: growth, water and withering tick by tick, the farmer's
// action codes, what each dispenser gives, and what a landing in the barn
// pays and routes.
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "farm/barn.h"
#include "farm/caldron.h"
#include "farm/cat.h"
#include "farm/cat_object.h"
#include "farm/chicken.h"
#include "farm/container.h"
#include "farm/cow.h"
#include "farm/crates.h"
#include "farm/farm_sound.h"
#include "farm/feather.h"
#include "farm/ice_cream_maker.h"
#include "farm/magic_cloud.h"
#include "farm/magic_powder.h"
#include "farm/peacock.h"
#include "farm/pie_maker.h"
#include "farm/rodent.h"
#include "farm/sheep.h"
#include "farm/soil.h"
#include "farm/sweater_maker.h"
#include "farm/well.h"
#include "farm_fixture.h"
#include "golden_compare.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each test sets up a level with StartFarm, puts known items in the farmer's slots, asks an object
// for its action code and then starts that action or hands the object a product. Time passes
// through explicit Logic calls, one call being 5 ms of play; a flight needs the effect handler
// stepped as well as the object that waits for it. Two shared records are checked afterwards: the
// names caught by the sound listener and the hint numbers in RaisedChecks. Both keep growing
// through a test, so a test with several parts clears them where an earlier part would blur a
// later check.
const int kFarmGame = RegisterFarmGame();

// The default state is an item at rest in its slot, so two values describe a usable item. An empty
// slot has to name itemStateNone itself.
struct Slot {
    int contents = contentsNone, contents2 = 0, state = itemStateInContainer;
};
const Slot kEmpty{contentsNone, 0, itemStateNone};
// A box's second number is the product in it: 0 is an empty box, 1 a box of flowers.
const Slot kBox{contentsBox, 0};
const Slot kFlowerBox{contentsBox, 1};
const Slot kBucket{contentsWater, 0};
const Slot kBroom{contentsBroom, 0};
Slot Product(int code) {
    return Slot{contentsFinishedSupply, code};
}

class CropsAndDeliveries : public FarmTest {
protected:
    // Names in the order heard. Heard searches the whole list, so an old sound still counts until
    // the list is cleared.
    std::vector<std::string> sounds;

    // A fresh level on the starting farm (no campaign entry is current), the
    // real map's own layout rather than the recording map's empty one.
    void StartFarm(const LevelSetup& setup) {
        GamePlay->ScreenList.CurrentScreen = nullptr;
        StartLevel(setup);
        // The class-qualified name switches off virtual dispatch, so the base class's Init runs
        // even on a derived map object. It follows StartLevel because it fills the map of the
        // level just started.
        Farm().map->TFarmMap::Init();
    }
    // The listener goes in after the farm is built, so building sounds are not recorded, and the
    // random numbers are seeded last, so each test body starts from the same draws.
    void SetUp() override {
        FarmTest::SetUp();
        StartFarm({});
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        plat::SeedRnd(11);
    }
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { FarmSoundListener = nullptr; }

    // Null means either that nothing of that type number stands there or that the object is not a
    // T.
    template <class T>
    std::shared_ptr<T> At(int column, int row, int type) {
        return std::dynamic_pointer_cast<T>(Map().GetObjectAtMapPosition(column, row, type));
    }
    // The starting farm's empty plot (free mode's farm has none: one is dug).
    std::shared_ptr<TSoil> Plot() {
        if (!At<TSoil>(9, 11, objTypeSoil)) Map().AddObject(objTypeSoil, 9, 11, 0);
        return At<TSoil>(9, 11, objTypeSoil);
    }
    std::shared_ptr<TBarn> Barn() { return At<TBarn>(19, 6, objTypeBarn); }

    // Fills slots from the first one on; slots past the end of the list keep what they held. Each
    // item is cleared before it is written, so nothing set by an earlier step is mixed in.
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
    // The level hints raised since the level started (or since the last Forget).
    static std::vector<int> Events() { return RaisedChecks(); }
    bool Heard(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name) > 0; }

    // Sows the crop and runs the plot until the 2000 ms sowing is over.
    void Sow(TSoil& plot, int crop) {
        // 2000 ms are 400 ticks, so the limit of 500 is reached only by a sowing that hangs. A
        // failed ASSERT here leaves this helper but not the calling test.
        plot.AddSpecial(crop);
        for (int t = 0; t < 500 && plot.sowAnim; ++t)
            plot.Logic();
        ASSERT_FALSE(plot.sowAnim);
    }
    // Puts the growth timer in its finished state without running a tick, so the plot's water and
    // lives stay as they were. The timer must exist, so the plot has to be sown first.
    static void Ripen(TSoil& plot) {
        plot.growth->Counter = 0;
        plot.growth->Finished = 1;
    }
};

TEST_F(CropsAndDeliveries, PlotsRipenAtTheDrawnTimeAndDrainOnlyWhenWaterIsNeeded) {
    struct Case {
        const char* what;
        LevelSetup level;
        int soilNeedWater, month, crop;
        // Bounds of the drawn growth time. A flower's 12000 ms spread by 0.2f gives 9599 to 14400,
        // the low end one short because 0.2f lies just above 0.2. Month 5 of free mode multiplies
        // by 1.4 and truncates: 9599 becomes 13438 and 14400 becomes 20160.
        int loMs, hiMs;
        bool drains;
    };
    const Case cases[] = {
        {"relaxed first level", {GameModeRelaxed, 1, 1}, 0, 1, plantFlower, 6000, 9000, false},
        {"normal, watering needed", {GameModeNormal, 2, 3}, 1, 1, plantFlower, 9599, 14400, true},
        {"normal, no watering", {GameModeNormal, 2, 3}, 0, 1, plantCorn, 35999, 54000, false},
        // Free mode always needs water, and its fifth month slows the crops.
        {"free mode, month 5", {GameModeFree, 1, 1}, 0, 5, plantFlower, 13438, 20160, true},
        {"expert first level", {GameModeExpert, 1, 1}, 1, 1, plantOrange, 25599, 38400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartFarm(c.level);
        // Water need and month are set between the level start and the sowing, so they are in
        // force when the crop's time is drawn.
        Progress().soilNeedWater = c.soilNeedWater;
        Progress().currentMonth = c.month;
        auto plot = Plot();
        ASSERT_TRUE(plot);
        Sow(*plot, c.crop);
        // The length is in ticks, hence the factor 5 below: 12000 ms are 2400 ticks.
        const float drawnTicks = plot->growth->Length[0];
        EXPECT_GE(drawnTicks * 5, float(c.loMs));
        EXPECT_LE(drawnTicks * 5, float(c.hiMs));
        EXPECT_GE(plot->life, 1);
        int ticks = 0;
        // The longest time in the table, 54000 ms, is 10800 ticks, so the limit ends the loop only
        // if the crop fails to ripen.
        while (!plot->IsRipe() && ticks < 20000) {
            plot->Logic();
            ++ticks;
        }
        EXPECT_NEAR(float(ticks), drawnTicks, 1.0f) << "ripe at the drawn time";
        EXPECT_EQ(plot->plantImage, plot->plantImages[size_t(c.crop)][3]);
        // Read once the crop is ripe. A plot that needs no water must still be at exactly 1, and
        // the comparison after 200 more ticks is exact too, so even one tick's loss would show.
        const float water = plot->waterLevel->GetRatio();
        EXPECT_EQ(water < 1.0f, c.drains);
        for (int t = 0; t < 200; ++t)
            plot->Logic();
        EXPECT_EQ(plot->waterLevel->GetRatio(), water) << "a ripe crop loses no water";
    }
}

TEST_F(CropsAndDeliveries, PlotsWitherDryOrAfterTheirLastHarvestAndWaitWhileWatered) {
    StartFarm({GameModeNormal, 2, 3});
    Progress().soilNeedWater = 1;
    auto plot = Plot();
    Sow(*plot, plantFlower);
    // Nearly dry: under the warning ratio it stops growing and runs out.
    plot->waterLevel->Counter = 10;
    // With 10 left on the water timer, 20 ticks are enough to dry out. Growth is noted first, to
    // show that it stood still during those ticks.
    const float grown = plot->growth->Counter;
    for (int t = 0; t < 20; ++t)
        plot->Logic();
    EXPECT_EQ(plot->objState, TSoil::objStateWithered);
    // Withering empties the plot but keeps the crop's number in previousPlant.
    EXPECT_EQ(plot->plant, 0);
    EXPECT_EQ(plot->previousPlant, plantFlower);
    EXPECT_EQ(plot->growth->Counter, grown);
    // Hint 17 comes with withering from dryness; withering after the last harvest raises 18
    // instead.
    EXPECT_EQ(Events(), std::vector<int>{17});

    // Watered, a withered plot splashes and stays withered.
    Slots({kBucket, kBox, kEmpty});
    // A withered plot still accepts the bucket, although the water does not revive it.
    EXPECT_EQ(plot->GetAppropriatePlayerAction(0), 10);
    plot->ReceivedObject(contentsWater);
    EXPECT_TRUE(Heard("splash"));
    EXPECT_EQ(plot->objState, TSoil::objStateWithered);

    // The last harvest withers the plot at once.
    auto other = At<TSoil>(11, 11, objTypeSoil);
    Sow(*other, plantFlower);
    Ripen(*other);
    // One harvest left, so the single action below uses up the plot.
    other->life = 1;
    // Drops the 17 from the dried plot, so that the list compared below holds this harvest's hint
    // alone.
    RaisedChecks().clear();
    Slots({kBox, kEmpty, kEmpty});
    EXPECT_EQ(other->StartAction(0), 1);
    EXPECT_EQ(other->objState, TSoil::objStateWithered);
    EXPECT_EQ(other->plant, 0);
    EXPECT_EQ(Events(), std::vector<int>{18});
    // The box gets its flowers although the same action has already set the plot's crop to 0.
    EXPECT_EQ(Farm().container->items[0]->contents2, 1);

    // 3000 ms of watering: no growth, then a full water level.
    auto flower = At<TSoil>(7, 11, objTypeSoil);
    ASSERT_TRUE(flower && flower->plant == plantFlower) << "the starting farm's flower";
    flower->Logic(); // its water level starts with its first tick
    ASSERT_TRUE(flower->waterLevel);
    // Both timers are put half-way, so that a change in growth and a refill of the water would
    // each be visible.
    flower->growth->Counter = flower->growth->Length[0] / 2;
    flower->waterLevel->Counter = flower->waterLevel->Length[0] / 2;
    const float before = flower->growth->Counter;
    flower->ReceivedObject(contentsWater);
    EXPECT_EQ(flower->objState, TSoil::objStateBeingWatered);
    // 3000 ms are 600 ticks; after 599 the plot must still be in the watering state. The two ticks
    // that follow carry it past the end.
    for (int t = 0; t < 599; ++t)
        flower->Logic();
    EXPECT_EQ(flower->objState, TSoil::objStateBeingWatered);
    EXPECT_EQ(flower->growth->Counter, before);
    flower->Logic();
    flower->Logic();
    EXPECT_EQ(flower->objState, 0);
    // Not compared with exactly 1, since a tick after the refill may already have taken some
    // water.
    EXPECT_GT(flower->waterLevel->GetRatio(), 0.99f);
}

TEST_F(CropsAndDeliveries, ThePlotsActionCodes) {
    struct Case {
        const char* what;
        std::initializer_list<Slot> slots;
        bool ripe, rodent, sowing;
        // Mode 0 is a plain click and mode 1 the sow pointer. The codes seen here are 0 for
        // nothing to do, 6 sow, 7 harvest, 10 water and 13 use the broom on the rodent.
        int mode, action;
    };
    // The rows fix an order of precedence: rodent, then bucket, then harvest. The same box and
    // bucket on a ripe plot give 10 without a rodent but 0 with one, so a rodent also holds up the
    // watering.
    const Case cases[] = {
        {"a rodent answers the broom", {kBroom, kBox, kEmpty}, true, true, false, 0, 13},
        {"a rodent without a broom blocks the harvest", {kBox, kBucket, kEmpty}, true, true, false, 0, 0},
        {"a bucket wins over the harvest", {kBox, kBucket, kEmpty}, true, false, false, 0, 10},
        {"a ripe crop and an empty box", {kFlowerBox, kBox, kEmpty}, true, false, false, 0, 7},
        {"the harvest needs an empty box", {kFlowerBox, Product(8), kEmpty}, true, false, false, 0, 0},
        {"unripe", {kBox, kEmpty, kEmpty}, false, false, false, 0, 0},
        // The growth timer is the last crop's while a new sowing runs.
        {"a sowing in progress", {kBox, kEmpty, kEmpty}, true, false, true, 0, 0},
        {"the sow pointer on a sown plot", {kBox, kEmpty, kEmpty}, false, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartFarm({});
        auto plot = Plot();
        Sow(*plot, plantFlower);
        if (c.ripe) Ripen(*plot);
        if (c.rodent) plot->rodent = std::make_shared<TRodent>();
        if (c.sowing) {
            // The plot is emptied by hand so that it takes a second crop. Its growth timer still
            // reads ripe from the flower, and the harvest must be refused all the same.
            plot->plant = 0;
            plot->AddSpecial(plantOrange);
        }
        Slots(c.slots);
        EXPECT_EQ(plot->GetAppropriatePlayerAction(c.mode), c.action);
    }
    StartFarm({});
    EXPECT_EQ(Plot()->GetAppropriatePlayerAction(1), 6) << "the sow pointer on an empty plot";
}

TEST_F(CropsAndDeliveries, AHarvestFillsTheBoxWithTheCropsProduct) {
    // Indexed by crop number; entry 0 is a filler. Crop and product numbers part ways after 2:
    // crop 3 gives product 5, 4 gives 6, 5 gives 3 and 6 gives 4.
    const int products[] = {0, 1, 2, 5, 6, 3, 4};
    for (int crop = 1; crop <= 6; ++crop) {
        StartFarm({});
        auto plot = Plot();
        Sow(*plot, crop);
        Ripen(*plot);
        const int lives = plot->life;
        // The full box in front makes the second slot the one empty box, so the test also shows
        // that the harvest skips a full one.
        Slots({kFlowerBox, kBox, kEmpty});
        ASSERT_EQ(plot->GetAppropriatePlayerAction(0), 7) << crop;
        EXPECT_EQ(plot->StartAction(0), 1);
        const TItem& box = *Farm().container->items[1];
        EXPECT_EQ(box.contents2, products[crop]) << crop;
        // The product is written into the box at once, while the state says it is still on its
        // way. Box and plot share the one flight effect.
        EXPECT_EQ(box.itemState, itemStateWaitForIncomingObject);
        EXPECT_TRUE(plot->effect);
        EXPECT_EQ(box.effect, plot->effect);
        EXPECT_EQ(plot->life, lives - 1);
        EXPECT_LT(plot->growth->GetRatio(), 0.01f) << "it grows again";
    }
}

TEST_F(CropsAndDeliveries, DispensersGiveIntoTheSlotTheContainerPicks) {
    auto crates = At<TCrates>(19, 16, objTypeCrates);
    auto well = At<TWell>(10, 5, objTypeWell);
    ASSERT_TRUE(crates && well);

    // The crates replace a bucket before an empty box.
    Slots({kBox, kBox, kBucket});
    EXPECT_EQ(crates->GetAppropriatePlayerAction(0), 7);
    // StartAction answers 1 when the action began and 0 when it was refused.
    EXPECT_EQ(crates->StartAction(0), 1);
    EXPECT_EQ(Farm().container->items[2]->contents, contentsBox);
    EXPECT_EQ(Farm().container->items[2]->itemState, itemStateFlying);
    EXPECT_TRUE(Farm().container->items[2]->effect);

    // Three boxes, empty or full: nothing, and no hint.
    Slots({kBox, kFlowerBox, kBox});
    EXPECT_EQ(crates->GetAppropriatePlayerAction(0), 0);
    EXPECT_TRUE(Events().empty());

    // A full container: the well answers 0 and raises its hint.
    Slots({kFlowerBox, Product(8), kFlowerBox});
    // The question and the attempt are both refused, yet the hint list ends up with a single 35.
    EXPECT_EQ(well->GetAppropriatePlayerAction(0), 0);
    EXPECT_EQ(well->StartAction(0), 0);
    EXPECT_EQ(Events(), std::vector<int>{35});
    Slots({kFlowerBox, kEmpty, kFlowerBox});
    EXPECT_EQ(well->StartAction(0), 1);
    EXPECT_EQ(Farm().container->items[1]->contents, contentsWater);

    // The tenth portion taken by a maker removes the bag.
    auto bag = std::dynamic_pointer_cast<TMagicPowder>(Map().AddObject(objTypeMagicPowder, 25, 18, 0));
    ASSERT_TRUE(bag);
    // Clears the well's hint, so that the nine portions that follow can be shown to raise none.
    RaisedChecks().clear();
    for (int i = 0; i < 9; ++i)
        bag->DecreasePowderLevel();
    EXPECT_EQ(Map().GetObjectCount(objTypeMagicPowder), 1);
    EXPECT_TRUE(Events().empty());
    // The local pointer keeps the bag object alive while the map drops it in this call.
    bag->DecreasePowderLevel();
    EXPECT_EQ(Map().GetObjectCount(objTypeMagicPowder), 0);
    EXPECT_EQ(Events(), std::vector<int>{27});
}

TEST_F(CropsAndDeliveries, TheMilkRequestTakesAPlainMilkCanAndLeaves) {
    Farm().cat = std::make_shared<TCat>();
    // The cat is put straight into the state of waiting, at a known place. Its height of 400 gives
    // the heart's start of 370 checked at the end, 30 higher.
    Farm().cat->catState = 3;
    Farm().cat->sx = 300;
    Farm().cat->sy = 400;
    auto request = std::dynamic_pointer_cast<TCatObject>(Map().AddObject(objTypeCatObject, 25, 20, 0));
    ASSERT_TRUE(request);
    // Big products carry the plain code plus 100, so 108 is the big form of milk can 8.
    Slots({Product(108), kEmpty, kEmpty});
    EXPECT_EQ(request->GetAppropriatePlayerAction(0), 0) << "a big milk can is no milk can";
    EXPECT_EQ(request->StartAction(0), 0);
    Slots({Product(8), kBox, Product(8)});
    EXPECT_EQ(request->GetAppropriatePlayerAction(0), 7);
    EXPECT_EQ(request->StartAction(0), 1);
    EXPECT_EQ(request->associatedItem.lock(), Farm().container->items[2]) << "the last milk can goes";
    EXPECT_EQ(request->objState, TCatObject::objStateMilkOnItsWay);
    // All three are stepped by hand: the effect handler moves the can's flight, the container its
    // slots and the map the request itself. The limit keeps a lost can from looping for ever.
    for (int t = 0; t < 2000 && Map().GetObjectCount(objTypeCatObject); ++t) {
        GamePlay->effectHandler->Logic(0, nullptr);
        Farm().container->Logic();
        Map().Logic();
    }
    EXPECT_EQ(Map().GetObjectCount(objTypeCatObject), 0);
    EXPECT_EQ(Farm().cat->catState, 0);
    ASSERT_NE(Farm().cat->heartAnimation, nullptr);
    EXPECT_EQ(Farm().cat->heartAnimation->StartY, 370);
    EXPECT_TRUE(Heard("landonmaker"));
}

TEST_F(CropsAndDeliveries, ThreeLikeProductsInARowEarnACombo) {
    struct Case {
        std::vector<int> codes;
        int combos;
    };
    // In 8, 8, 1, 8 the run stands at two when the 1 resets it, and the last 8 starts again at
    // one. Six alike give two combos, at the third and the sixth, so the count starts over after
    // each combo.
    const Case cases[] = {
        {{8, 8, 8}, 1},       {{8, 8, 1, 8}, 0}, // a crop breaks the run
        {{9, 8, 8, 8}, 1},                       // a new product starts a new run
        {{108, 108, 108}, 1},                    // big products count as their own codes
        {{8, 8, 108}, 0},     {{8, 8, 8, 8, 8, 8}, 2},
    };
    // The combo is shown through the game's GUI object, which has to exist before the barn
    // receives anything.
    GameGUI = std::make_unique<TGameGUI>();
    GameGUI->Load();
    for (const Case& c : cases) {
        auto barn = Barn();
        // The same barn serves all the cases, so its memory of the last product is wiped or a run
        // could carry over from one case to the next.
        barn->LastReceivedType = barn->LastReceivedCount = 0;
        int combos = 0;
        for (int code : c.codes) {
            // Emptied before each landing, so that a curve found afterwards belongs to this
            // landing and an earlier combo is not counted twice.
            GameGUI->ComboBezier.reset();
            barn->ReceivedObject(code);
            if (GameGUI->ComboBezier) {
                ++combos;
                EXPECT_EQ(GameGUI->ComboSum, 50);
            }
        }
        EXPECT_EQ(combos, c.combos) << c.codes.size();
    }
}

TEST_F(CropsAndDeliveries, TheBarnPaysOnlyWhatAnOpenLineTakes) {
    auto barn = Barn();
    // Builds a customer with a single order line for count pieces of one product.
    auto customer = [](int code, int count) {
        auto c = std::make_shared<TCustomer>();
        auto l = std::make_shared<TCustomerProduct>();
        l->ContentType = code;
        l->Count = count;
        c->ProductList.push_back(l);
        return c;
    };
    // The price must be above zero, or a paid landing could not be told from an unpaid one.
    const int flower = Farm().GetScoreForItem(1, 0, 0);
    ASSERT_GT(flower, 0);

    // Nobody wants milk: no money, no label, into the stock.
    Level().CustomerLeft = {customer(1, 2)};
    int money = Progress().Score;
    barn->ReceivedObject(8);
    EXPECT_EQ(Progress().Score, money);
    EXPECT_FALSE(barn->getPointsAnimation);
    // The stock has its own numbering: milk can 8 is counted at index 0, flower 1 at index 7.
    EXPECT_EQ(Progress().BonusGameStock[0], 1);

    // Two paid landings 500 ms apart share one label.
    barn->ReceivedObject(1);
    EXPECT_EQ(Progress().Score, money + flower);
    // 100 ticks are 500 ms, short enough for the first label to be still up. The sum on it then
    // covers both landings, and 201 further ticks, just over a second, see it gone and the sum
    // back at 0.
    for (int t = 0; t < 100; ++t)
        barn->Logic();
    barn->ReceivedObject(1);
    EXPECT_EQ(Progress().Score, money + 2 * flower);
    EXPECT_EQ(barn->getPointsScore, 2 * flower);
    for (int t = 0; t < 201; ++t)
        barn->Logic();
    EXPECT_FALSE(barn->getPointsAnimation);
    EXPECT_EQ(barn->getPointsScore, 0);

    // Two like products for a line of one: the second goes to the stock
    // unpaid, though the line still counts it until the first arrives.
    Level().CustomerLeft = {customer(1, 1), customer(2, 1)};
    money = Progress().Score;
    const int stock = Progress().BonusGameStock[7];
    // No tick runs between the two landings, so the second is judged while the first is still on
    // its way to the customer. The other customer's open line keeps the order from being complete.
    barn->ReceivedObject(1);
    barn->ReceivedObject(1);
    EXPECT_EQ(Progress().Score, money + flower);
    EXPECT_EQ(Progress().BonusGameStock[7], stock + 1);

    // With the order complete a landing stops the doors and the rooster.
    Level().CustomerLeft = {customer(1, 1)};
    // Both animations are started by hand, so that their being inactive afterwards proves the
    // landing stopped them.
    barn->imgDoors->admin.Start();
    barn->animRoosterSwingFast->admin.Start();
    barn->ReceivedObject(1);
    EXPECT_TRUE(Level().IsOrderCompleted());
    EXPECT_FALSE(barn->imgDoors->admin.Active);
    EXPECT_FALSE(barn->animRoosterSwingFast->admin.Active);
    // Not complete, a paid landing swings the rooster.
    Level().CustomerLeft = {customer(1, 2)};
    // One of the two flowers is still owed after this landing, so the order stays open.
    barn->ReceivedObject(1);
    EXPECT_TRUE(barn->animRoosterSwingFast->admin.Active);
}

TEST_F(CropsAndDeliveries, TheDoorsOpenOnTheLastFlightAndItsLandingIsHeard) {
    auto barn = Barn();
    Level().CustomerLeft.clear();
    Slots({kFlowerBox, kEmpty, kFlowerBox});
    ASSERT_EQ(barn->GetAppropriatePlayerAction(0), 7);
    ASSERT_EQ(barn->StartAction(0), 1);
    EXPECT_EQ(barn->objState, TBarn::objStateProductsFlying);
    // The barn follows the item that lands last, here the one in the third slot, and the first
    // flight points to the last through ref2.
    EXPECT_EQ(barn->associatedItem.lock(), Farm().container->items[2]);
    const TEffectPtr first = Farm().container->items[0]->effect, last = Farm().container->items[2]->effect;
    EXPECT_EQ(first->drawEffect, 1);
    EXPECT_EQ(last->drawEffect, 0) << "one trail for the pair";
    EXPECT_EQ(first->ref2.lock(), last);
    // Closed doors at the start make the opening below attributable to the flight.
    barn->imgDoors->admin.Stop();
    // -1 stands for not yet seen, so each value keeps the first moment of its event.
    float doorsAt = -1, soundAt = -1;
    // The effects move before the barn looks, so the curve position read here is the one the barn
    // acted on. The checks below allow a small band above 0.3 and 0.6, since the position advances
    // in steps.
    for (int t = 0; t < 3000 && barn->objState == TBarn::objStateProductsFlying; ++t) {
        GamePlay->effectHandler->Logic(0, nullptr);
        barn->Logic();
        const float now = last->bezier->t;
        if (doorsAt < 0 && barn->imgDoors->admin.Active) doorsAt = now;
        if (soundAt < 0 && Heard("landinbarn")) soundAt = now;
    }
    EXPECT_GT(doorsAt, 0.3f);
    EXPECT_LT(doorsAt, 0.35f);
    EXPECT_GT(soundAt, 0.6f);
    EXPECT_LT(soundAt, 0.65f);
    EXPECT_EQ(barn->objState, 0);
}

// The data set's masks leave the point the farmer walks to free.
TEST_F(CropsAndDeliveries, TheFarmerReachesEachDispenserAndTheBarnOnFreeMaskPixels) {
    Map().AddObject(objTypeBroom, 2, 20, 0);
    Map().AddObject(objTypeMagicPowder, 26, 18, 0);
    // The layout is rebuilt after the two additions and before the masks are asked, so that the
    // new objects count as well.
    Map().UpdateMapLayout(1);
    for (int type : {objTypeBarn, objTypeWell, objTypeCrates, objTypeBroom, objTypeMagicPowder}) {
        int found = 0;
        for (const auto& [key, o] : Map().mapObjects) {
            if (o->objType != type) continue;
            ++found;
            EXPECT_FALSE(Map().IsCrash(o->harvestX, o->harvestY)) << "type " << type;
        }
        EXPECT_EQ(found, 1) << "type " << type;
    }
}

// The objects' own records after the common one, in the map's section: the
// starting farm (barn, well, crates, three plots) with a broom stand, a powder
// bag, a milk request, a plot being sown under a cloud mid-circle, a chicken
// laying and a cauldron brewing; then a cow eating, a sheep being shorn, a
// pie maker at work, an ice-cream maker whose ice cream is about to melt and
// a sweater maker out of powder; then a peacock walking to a shedding place
// and a feather half-way through its life.
TEST_F(CropsAndDeliveries, RecordsOfTheMapsObjectsAreByteExactAndReloadAlike) {
    // The saved bytes depend on the random draws since the seed, so adding, removing or reordering
    // objects or ticks below can change them and call for a new reference.
    StartFarm({GameModeNormal, 2, 3});
    Map().AddObject(objTypeBroom, 2, 20, 0);
    auto bag = std::dynamic_pointer_cast<TMagicPowder>(Map().AddObject(objTypeMagicPowder, 26, 18, 0));
    // One portion is taken so that the saved level differs from a fresh bag's.
    bag->DecreasePowderLevel();
    Map().AddObject(objTypeCatObject, 30, 22, 0);
    Map().AddObject(objTypeMagicCloud, 14, 14, 0);
    auto plot = std::dynamic_pointer_cast<TSoil>(Map().AddObject(objTypeSoil, 14, 14, 1));
    // The cloud was added first at the same spot, and the last argument 1 makes this a plot dug
    // under it. Sowing has to wait until the digging is over.
    ASSERT_TRUE(plot && plot->associatedCloud.lock());
    for (int t = 0; t < 400 && plot->IsBeingDug(); ++t)
        plot->Logic();
    plot->AddSpecial(plantCorn);
    // A chicken laying at its nest and a cauldron brewing with her stirring.
    auto hen = std::dynamic_pointer_cast<TChicken>(Map().AddObject(objTypeChicken, 24, 12, 0));
    hen->supplyCorn = 1;
    hen->currentlyEaten = 2;
    // Sets her offset so that sx plus cx equals the nest's x, placing her there without a walk.
    hen->cx = float(hen->goalX[0]) - hen->sx;
    hen->StartLayingEggsState();
    auto pot = std::dynamic_pointer_cast<TCaldron>(Map().AddObject(objTypeCaldron, 3, 18, 0));
    pot->supplyType = contents2Pie;
    pot->makerState = TCaldron::makerStateCooking;
    pot->productionCounter = TAnimation::Create(float(pot->GetCaldronTime()));
    pot->productionCounter->Start();
    Player().StartStirringCaldron();
    // 150 ticks are 750 ms, well inside the 2000 ms of sowing, so the plot is saved in the middle
    // of it.
    for (int t = 0; t < 150; ++t)
        Map().Logic();
    ASSERT_TRUE(plot->sowAnim) << "saved while the sowing runs";
    ASSERT_EQ(hen->animalState, TChicken::animalStateLayingEggs);
    ASSERT_EQ(pot->makerState, TCaldron::makerStateCooking);
    auto cloud =
        std::dynamic_pointer_cast<TMagicCloud>(Map().GetObjectAtMapPosition(14, 14, objTypeMagicCloud));
    ASSERT_EQ(cloud->objState, TMagicCloud::cloudStateWatering) << "saved mid-circle";
    // Steps one object by itself. The animals and makers added from here on reach their states
    // without moving on the objects prepared above.
    const auto run = [](TMapObject& o, int ticks) {
        for (int t = 0; t < ticks; ++t)
            o.Logic();
    };
    auto cow = std::dynamic_pointer_cast<TCow>(Map().AddObject(objTypeCow, 1, 1, 0));
    cow->FillUpFood(3);
    // 1500 ms, far less than the 6399 ms or more that one unit of wheat takes her, so she is still
    // eating when saved.
    run(*cow, 300);
    auto sheep = std::dynamic_pointer_cast<TSheep>(Map().AddObject(objTypeSheep, 9, 1, 0));
    for (int t = 0; t < 20000 && sheep->animalState != TAnimal::animalStateReadyForShave; ++t)
        sheep->Logic();
    // The answer is not used: the call is made for what it does to the sheep, which is being shorn
    // by the check below without any StartAction.
    sheep->GetAppropriatePlayerAction(0);
    run(*sheep, 100);
    auto pie = std::dynamic_pointer_cast<TPieMaker>(Map().AddObject(objTypePieMaker, 28, 1, 0));
    pie->FillUpStock(0);
    run(*pie, 300);
    auto ice = std::dynamic_pointer_cast<TIceCreamMaker>(Map().AddObject(objTypeIceCreamMaker, 28, 6, 0));
    ice->finishedSupply = 1;
    ice->StartPlankAnimation();
    ice->StartIceTimer();
    run(*ice, 6000);
    auto sweater = std::dynamic_pointer_cast<TSweaterMaker>(Map().AddObject(objTypeSweaterMaker, 28, 11, 0));
    sweater->FillUpStock(0);
    run(*sweater, 2);
    // The counter exists after the two ticks above; set to 1, it runs out within the next three.
    sweater->powderCounter->Counter = 1;
    run(*sweater, 3);
    // These checks guard the reference: an object that missed its intended state would otherwise
    // save a less telling record unnoticed.
    ASSERT_EQ(cow->animalState, TAnimal::animalStateEating);
    ASSERT_EQ(sheep->animalState, TAnimal::animalStateBeingShaved);
    ASSERT_EQ(pie->makerState, TMaker::makerStateProducing);
    ASSERT_TRUE(ice->warningPulse);
    ASSERT_TRUE(sweater->PowderEmpty());
    auto bird = std::dynamic_pointer_cast<TPeacock>(Map().AddObject(objTypePeacock, 18, 20, 0));
    bird->UpdateHarvestPosition();
    bird->StartWalkToShed();
    run(*bird, 40);
    auto feather = std::dynamic_pointer_cast<TFeather>(Map().AddObject(objTypeFeather, 22, 23, 0));
    run(*feather, 8000);
    ASSERT_EQ(bird->animalState, TPeacock::animalStateWalkToSheddingPlace);
    ASSERT_FALSE(bird->hasReachedGoal);
    ASSERT_GE(bird->GetCurrentAnimID(), 1) << "saved with its walking animation";
    ASSERT_LE(bird->GetCurrentAnimID(), 8);
    ASSERT_TRUE(feather->life && feather->life->Active);
    plat::ByteWriter w;
    Map().Save(w);
    const std::vector<uint8_t> bytes = w.Bytes();
    const std::string path = golden::SourceDir() + "/tests/golden/map_objects_section.bin";
    // In update mode the reference is written instead of compared, and the reload checks below
    // still run.
    if (golden::Updating()) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, bytes));
    } else {
        const auto expected = plat::ReadFileBytes(path);
        ASSERT_TRUE(expected) << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
        EXPECT_EQ(bytes, *expected);
    }

    // A new map takes the section, while the pointers held above keep the old objects alive for
    // comparison.
    Farm().map = std::make_shared<TFarmMap>();
    plat::ByteReader r(bytes);
    Map().Load(r);
    auto loaded = At<TSoil>(14, 14, objTypeSoil);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->sowAnim);
    EXPECT_EQ(loaded->plant, plantCorn);
    // The link between plot and cloud is a weak pointer, so loading has to tie it to an object in
    // the new map.
    EXPECT_TRUE(loaded->associatedCloud.lock());
    auto loadedCloud =
        std::dynamic_pointer_cast<TMagicCloud>(Map().GetObjectAtMapPosition(14, 14, objTypeMagicCloud));
    ASSERT_TRUE(loadedCloud);
    EXPECT_FLOAT_EQ(loadedCloud->angleCounter, cloud->angleCounter);
    EXPECT_EQ(loadedCloud->currentAnim, loadedCloud->animWatering);
    // The bird has walked since it was added, so it is looked up by its present map position
    // instead of 18, 20.
    const auto loadedBird = std::dynamic_pointer_cast<TPeacock>(
        Map().GetObjectAtMapPosition(int(bird->mx), int(bird->my), objTypePeacock));
    ASSERT_TRUE(loadedBird);
    EXPECT_EQ(loadedBird->animalState, TPeacock::animalStateWalkToSheddingPlace);
    EXPECT_FLOAT_EQ(loadedBird->goalx, bird->goalx);
    EXPECT_EQ(loadedBird->GetCurrentAnimID(), bird->GetCurrentAnimID());
    const auto loadedFeather = At<TFeather>(int(feather->mx), int(feather->my), objTypeFeather);
    ASSERT_TRUE(loadedFeather && loadedFeather->life);
    EXPECT_FLOAT_EQ(loadedFeather->life->Counter, feather->life->Counter);
    plat::ByteWriter again;
    // Saved again before any tick, so the bytes must match exactly; a field lost in loading would
    // differ here.
    Map().Save(again);
    EXPECT_EQ(again.Bytes(), bytes);
    sounds.clear();
    for (int t = 0; t < 400; ++t)
        Map().Logic();
    EXPECT_FALSE(Heard("dig")) << "a loaded plot never replays its dig";
}

TEST_F(CropsAndDeliveries, DamagedPlotAndMilkRequestRecordsAreCorrupt) {
    auto plot = Plot();
    plat::ByteWriter w;
    plot->Save(w);
    const std::vector<uint8_t> good = w.Bytes();
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    // After the 36-byte common record: the crop, then the growth record.
    const Case cases[] = {{"crop 7", 36, 7}, {"crop -1", 36, -1}};
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so one row's change does not reach the next. Crops run
        // from 0 to 6, so 7 and -1 lie just outside on either side.
        std::vector<uint8_t> b = good;
        std::memcpy(&b[c.at], &c.value, 4);
        plat::ByteReader r(b);
        EXPECT_THROW(plot->Load(r), TCorruptSaveGame) << c.what;
    }
    // The last int is the cloud's presence flag.
    std::vector<uint8_t> b = good;
    // The flag may be 0 or 1; 2 is the first value that means neither.
    const int32_t two = 2;
    std::memcpy(&b[b.size() - 4], &two, 4);
    plat::ByteReader flag(b);
    EXPECT_THROW(plot->Load(flag), TCorruptSaveGame) << "cloud flag 2";
    // A cut at 40 ends right after the crop (36 + 4), and the other takes one byte from the final
    // int. Any exception will do here, as a short record need not be reported as a corrupt save.
    for (size_t cut : {size_t(40), good.size() - 1}) {
        const std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
        plat::ByteReader r(part);
        EXPECT_ANY_THROW(plot->Load(r)) << cut;
    }

    auto request = std::dynamic_pointer_cast<TCatObject>(Map().AddObject(objTypeCatObject, 25, 20, 0));
    plat::ByteWriter rw;
    request->Save(rw);
    std::vector<uint8_t> rb = rw.Bytes();
    // The animation id follows the common record and the meow timer (absent).
    ASSERT_GE(rb.size(), size_t(36 + 4 + 4));
    const int32_t three = 3;
    // Offset 40 is 36 bytes of common record plus the 4-byte mark of the absent timer. The value 3
    // is not an animation id the request accepts.
    std::memcpy(&rb[40], &three, 4);
    plat::ByteReader rr(rb);
    EXPECT_THROW(request->Load(rr), TCorruptSaveGame);
}

} // namespace
