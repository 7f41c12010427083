// The farmer's three slots: which slot a new item takes, the objects'
// queries, flights landing in their slot or on their object, packing, and
// the container's section of the saved game.
#include "core/corrupt_save.h"
#include "farm/container.h"
#include "farm/farm_sound.h"
#include "farm/player.h"
#include "support/farm_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The three fields of an item that decide what a slot holds. The state defaults to lying in the
// container, so a test names it only for an empty or a flying slot.
struct Slot {
    int contents = contentsNone;
    int contents2 = 0;
    int state = itemStateInContainer;
};

// An empty slot needs its state given as well. With the default state it would be an item at rest
// without contents.
const Slot kNone{contentsNone, 0, itemStateNone};
// A box with a contents2 of 0 is empty; any product code there makes it a filled box.
const Slot kEmptyBox{contentsBox, 0};
const Slot kBroom{contentsBroom, 0};
const Slot kWater{contentsWater, 0};
// Finished supplies share one contents code and differ in contents2, while a bucket or a broom is
// told by contents alone.
const Slot kMilk{contentsFinishedSupply, contents2MilkCan};
const Slot kEggs{contentsFinishedSupply, contents2Eggs};
const Slot kFlowerBox{contentsBox, contents2Flower};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fill and the tests go straight to the items, so Init has to come before them. The player
        // and the map belong to the fixture; the container only points at them.
        container.Init();
        container.player = &player;
        container.map = &map;
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
    }
    // The listener captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override { FarmSoundListener = nullptr; }

    // Writes the items directly, without the flight and the sound of SetNewObject. It needs three
    // slots and leaves the effect, the goal and the flying flag as they were, so a test that
    // reuses the container sets those itself.
    void Fill(const std::vector<Slot>& slots) {
        for (int i = 0; i < 3; ++i) {
            TItem& item = *container.items[size_t(i)];
            item.contents = slots[size_t(i)].contents;
            item.contents2 = slots[size_t(i)].contents2;
            item.itemState = slots[size_t(i)].state;
            item.sx = float(TContainer::SlotX(i));
            item.sy = float(TContainer::starty);
        }
    }
    // A flight that has already landed.
    static TEffectPtr DoneFlight() {
        auto e = std::make_shared<TEffect>();
        e->done = 1;
        return e;
    }

    TFarmMap map;
    TPlayer player;
    TContainer container;
    std::vector<std::string> sounds;
};

TEST_F(ContainerTest, SlotChoiceAndFreeSpace) {
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        int freeItem;
        std::vector<int> spaceFree;
    };
    // Together the rows give an order: the first empty slot, then the last tool, then an empty
    // box, and -1 when only products and filled boxes are left. IsSpaceFree judges one slot at a
    // time: with a bucket, a broom and an empty box all three are free, though GetFreeItem picks
    // slot 1.
    const Case cases[] = {
        {"all empty", {kNone, kNone, kNone}, 0, {1, 1, 1}},
        {"a broom between boxes is replaced first", {kEmptyBox, kBroom, kEmptyBox}, 1, {1, 1, 1}},
        {"the last empty box when nothing else can go", {kEmptyBox, kMilk, kFlowerBox}, 0, {1, 0, 0}},
        {"a tool is not free while a slot is empty", {kWater, kNone, kNone}, 1, {0, 1, 1}},
        {"the last of two tools", {kWater, kBroom, kEmptyBox}, 1, {1, 1, 1}},
        {"products and filled boxes are never replaced", {kMilk, kFlowerBox, kEggs}, -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.slots);
        EXPECT_EQ(container.GetFreeItem(), c.freeItem);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(container.IsSpaceFree(i), c.spaceFree[size_t(i)]) << "slot " << i;
    }
}

TEST_F(ContainerTest, QueriesOfTheObjects) {
    // Query numbers are the game's own: 3 asks for a flower (1), 4 for wheat (5)...
    struct Case {
        Slot slot;
        int query;
        int expected;
    };
    // The size is part of the content: a big flower fails the query for a flower but passes the
    // one for any product. Flying items differ by kind, as a bucket in the air is not counted
    // while a broom is.
    const Case cases[] = {
        {{contentsBox, contents2Orange}, boxQueryOrange, 1},
        {{contentsBox, contents2Flower}, boxQueryFlower, 1},
        {{contentsBox, contents2Flower}, boxQueryOrange, 0},
        {{contentsBox, contents2Wheat}, boxQueryWheat, 1},
        {{contentsBox, contents2Corn}, boxQueryCorn, 1},
        {{contentsBox, contents2Strawberry}, boxQueryStrawberry, 1},
        {{contentsFinishedSupply, contents2MilkCan}, boxQueryMilkCan, 1},
        {{contentsFinishedSupply, contents2Eggs}, boxQueryEggs, 1},
        {{contentsFinishedSupply, contents2Wool}, boxQueryWool, 1},
        {{contentsBox, contents2Flower}, 1, 0},
        {{contentsBox, contents2Flower + contents2Big}, boxQueryFlower, 0},
        {{contentsBox, contents2Flower + contents2Big}, boxQueryAnyProduct, 1},
        {kEmptyBox, boxQueryAnyProduct, 0},
        {kWater, boxQueryWaterBucket, 1},
        {{contentsWater, 0, itemStateFlying}, boxQueryWaterBucket, 0},
        {{contentsBroom, 0, itemStateFlying}, boxQueryBroom, 1},
        {{contentsMagicPowder, 0}, boxQueryMagicPowder, 1},
    };
    for (const Case& c : cases) {
        // The item lies in the middle slot between two empty ones, so a query that looks only at
        // the first slot would fail.
        Fill({kNone, c.slot, kNone});
        EXPECT_EQ(container.HasBoxWithContents(c.query), c.expected)
            << "query " << c.query << " on " << c.slot.contents << "/" << c.slot.contents2;
    }

    // Slot 0 holds a flower and the box of slot 1 is still in the air, which leaves slot 2.
    Fill({kFlowerBox, {contentsBox, 0, itemStateFlying}, kEmptyBox});
    EXPECT_EQ(container.GetEmptyBox(), 2) << "a box still flying in is not there yet";
}

TEST_F(ContainerTest, PairsForTheCauldron) {
    const Slot bigMilk{contentsFinishedSupply, contents2MilkCan + contents2Big};
    struct Case {
        std::vector<Slot> slots;
        int pair;
    };
    // The result names the two matching slots: 1 for slots 0 and 1, 2 for slots 1 and 2, 3 for
    // slots 0 and 2, and 0 for no pair. Big products and empty boxes do not count as a pair even
    // when two of them are equal.
    const Case cases[] = {
        {{kMilk, kMilk, kEggs}, 1},     {{kEggs, kMilk, kMilk}, 2},         {{kMilk, kEggs, kMilk}, 3},
        {{bigMilk, bigMilk, kEggs}, 0}, {{kEmptyBox, kEmptyBox, kNone}, 0},
    };
    for (const Case& c : cases) {
        Fill(c.slots);
        EXPECT_EQ(container.GetDoubleContent(), c.pair);
    }
}

TEST_F(ContainerTest, ThreeBoxesOfOneWandMovementLand) {
    // The player holds the number of boxes still on their way, and each landing has to lower it.
    player.numCratesToGet = 3;
    for (int i = 0; i < 3; ++i)
        container.SetNewObject(i, 300, 200, 1, contentsBox, 0);
    // The magic sounds when a box sets off, once for each of the three calls. The list is then
    // cleared so that the landing sounds can be counted alone.
    EXPECT_EQ(sounds, std::vector<std::string>(3, "PemmyMagic"));
    sounds.clear();
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        // Putting a finished flight in place of the real one lets a single Logic call land the
        // box, without running the animation.
        container.items[size_t(i)]->effect = DoneFlight();
        container.Logic();
        counts.push_back(player.numCratesToGet);
        EXPECT_EQ(container.items[size_t(i)]->itemState, itemStateInContainer);
        EXPECT_EQ(container.items[size_t(i)]->sx, TContainer::SlotX(i));
    }
    // The last landing leaves -1 and not 0, so zero is never seen here after a landing.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, -1}));
    EXPECT_EQ(sounds, std::vector<std::string>(3, "cratesland"));
}

TEST_F(ContainerTest, ArrivalOnAnObject) {
    auto cow = AddFixture(map, objTypeCow, 10, 10, 3, 3);
    struct Case {
        Slot slot;
        bool moveMode;
        std::vector<int> received;
    };
    // The goal is told what it gets by one code: contents2 for a filled box, and contents for a
    // bucket or a broom, which have no product.
    const Case cases[] = {
        {kFlowerBox, false, {contents2Flower}},
        {kWater, false, {contentsWater}},
        {kBroom, false, {contentsBroom}},
        // In move mode the item vanishes without reaching the animal.
        {kFlowerBox, true, {}},
    };
    for (const Case& c : cases) {
        // The cow serves all the rows, so what it got in the row before has to be cleared.
        cow->received.clear();
        Fill({c.slot, kNone, kNone});
        ASSERT_EQ(container.SendItem(0, 400, 300, cow, 0), 1);
        // The flag makes the landing count as an arrival at the goal instead of in a slot. The
        // test sets it by hand, together with the finished flight.
        container.items[0]->isFlyingTowardsObject = 1;
        container.items[0]->effect = DoneFlight();
        // Both calls clear the slot, but only Logic hands the item over.
        c.moveMode ? container.LogicMove() : container.Logic();
        EXPECT_EQ(cow->received, c.received);
        EXPECT_EQ(container.items[0]->itemState, itemStateNone);
        EXPECT_TRUE(container.AreAllSpacesEmpty());
    }
    // Slot numbers outside 0 to 2 are refused: SendItem returns 0 for slot 3, and SetNewObject
    // with slot -1 leaves the container empty.
    EXPECT_EQ(container.SendItem(3, 0, 0, cow, 0), 0);
    container.SetNewObject(-1, 0, 0, 1, contentsBox, 0);
    EXPECT_TRUE(container.AreAllSpacesEmpty());
}

TEST_F(ContainerTest, FlightsOutOfTheSlots) {
    TEffectHandler effects;
    // Real flights are looked at here, so the container needs a handler to create them in; the
    // other tests use DoneFlight.
    container.effectHandler = &effects;
    auto barn = AddFixture(map, objTypeBarn, 20, 5, 6, 6);
    auto cow = AddFixture(map, objTypeCow, 5, 5, 3, 3);
    const Slot bigPie{contentsFinishedSupply, contents2Pie + contents2Big};
    struct Case {
        const char* name;
        Slot slot;
        std::shared_ptr<FixtureObject> goal;
        int noDraw;
        int type;
        float x0, y0; // where the flight starts
        int drawn;
    };
    // All three items are sent from slot 1. The big product starts at 646 instead of 712, which is
    // 66 further left. noDraw hides the flight to the barn but not the bucket, which is drawn
    // although its row passes 1.
    const Case cases[] = {
        {"a product to the barn", kMilk, barn, 0, TEffectHandler::effectTypeFlyToBarn, 712, 748, 1},
        {"a big product to the barn leaves from the first slot", bigPie, barn, 1,
         TEffectHandler::effectTypeFlyToBarn, 646, 748, 0},
        {"a bucket to a cow", kWater, cow, 1, TEffectHandler::effectTypeFly, 712, 748, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({kEggs, c.slot, kNone});
        // The barn is the goal of two rows. Clearing its effect makes sure that the one compared
        // below was set by this SendItem.
        c.goal->effect = nullptr;
        ASSERT_EQ(container.SendItem(1, 700, 200, c.goal, c.noDraw), 1);
        const TEffectPtr& e = container.items[1]->effect;
        ASSERT_TRUE(e);
        EXPECT_EQ(e->effecttype, c.type);
        // The item and its goal have to share one flight object, not two equal ones, so that both
        // see the same flight end.
        EXPECT_EQ(c.goal->effect, e) << "the object waits for it";
        EXPECT_EQ(e->bezier->ax, c.x0);
        EXPECT_EQ(e->bezier->ay, c.y0);
        EXPECT_EQ(e->drawEffect, c.drawn);
        EXPECT_EQ(container.items[1]->itemState, itemStateFlying);
    }
    // No Logic call lands these flights, so they are dropped while the items and goals that share
    // them still exist.
    effects.RemoveAllEffects();
}

TEST_F(ContainerTest, ALandingPacksTheSlotsToTheLeft) {
    auto barn = AddFixture(map, objTypeBarn, 20, 5, 6, 6);
    // Three different products make every move visible. After the milk has left slot 0, the eggs
    // go from slot 1 to 0 and the flower from slot 2 to 1, which leaves slot 2 empty.
    Fill({kMilk, kEggs, kFlowerBox});
    container.SendItem(0, 700, 200, barn, 0);
    container.items[0]->isFlyingTowardsObject = 1;
    container.items[0]->effect = DoneFlight();
    container.Logic();
    EXPECT_EQ(barn->received, std::vector<int>{contents2MilkCan});
    EXPECT_EQ(container.items[0]->contents2, contents2Eggs);
    EXPECT_EQ(container.items[1]->contents2, contents2Flower);
    // The position has to follow the item within the same Logic call, or the box would still stand
    // at its old place.
    EXPECT_EQ(container.items[1]->sx, TContainer::SlotX(1));
    EXPECT_EQ(container.IsSpaceCompletelyEmpty(2), 1);
}

TEST_F(ContainerTest, PicturesByKindAndContent) {
    // The database holds just the names added below, so any other lookup gives no picture.
    ImageDB = std::make_shared<MVImageDB>("");
    const char* const names[] = {"containerBox",        "containerBucket",      "containerBroom",
                                 "containerPowder",     "containerBoxFlower",   "containerBoxMelon",
                                 "containerBoxCorn",    "containerFeather",     "containerMilkCan",
                                 "containerIceCream",   "containerBoxBigMelon", "containerBoxBigFlower",
                                 "containerBigFeather", "containerBigEggs",     "containerBigIceCream"};
    for (const char* name : names)
        ImageDB->Add(name, -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
    // Turns a missing picture into a name, so that both tables can be compared as plain strings.
    auto name = [](const MVImagePtr& image) { return image ? image->filename : std::string("none"); };
    // A finished supply has no picture of its own at this level; GetContents2Image finds it by the
    // product.
    const std::pair<int, const char*> contents[] = {
        {contentsBox, "containerBox"},     {contentsWater, "containerBucket"},
        {contentsBroom, "containerBroom"}, {contentsMagicPowder, "containerPowder"},
        {contentsFinishedSupply, "none"},  {contentsNone, "none"}};
    for (auto [code, expected] : contents)
        EXPECT_EQ(name(TContainer::GetContentsImage(code)), expected) << code;
    // Big products are the plain code plus contents2Big and have pictures of their own. The offset
    // alone, or added to a code without a product such as 14, has to give none and not a picture
    // of the plain size.
    const std::pair<int, const char*> products[] = {
        {0, "none"},
        {contents2Flower, "containerBoxFlower"},
        {contents2Watermelon, "containerBoxMelon"},
        {contents2Corn, "containerBoxCorn"},
        {contents2Feather, "containerFeather"},
        {contents2MilkCan, "containerMilkCan"},
        {contents2IceCream, "containerIceCream"},
        {14, "none"},
        {contents2Big, "none"},
        {contents2Big + contents2Flower, "containerBoxBigFlower"},
        {contents2Big + contents2Watermelon, "containerBoxBigMelon"},
        {contents2Big + contents2Feather, "containerBigFeather"},
        {contents2Big + contents2Eggs, "containerBigEggs"},
        {contents2Big + contents2IceCream, "containerBigIceCream"},
        {contents2Big + 14, "none"},
    };
    for (auto [code, expected] : products)
        EXPECT_EQ(name(TContainer::GetContents2Image(code)), expected) << code;
    // The database is a global and would otherwise stay in place for the tests that follow.
    ImageDB = nullptr;
}

// A box holding a flower, a bucket flying to the plot "0003", an empty slot.
void SavedScene(TFarmMap& map, TContainer& container) {
    // Three plots are added first so that the fourth gets the key 0003, which the saved section
    // refers to.
    for (int i = 0; i < 3; ++i)
        AddFixture(map, objTypeSoil, 2 * i, 4, 2, 2);
    auto plot = AddFixture(map, objTypeSoil, 8, 4, 2, 2);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(plot->key, "0003");
    TItem& box = *container.items[0];
    box.contents = contentsBox;
    box.contents2 = contents2Flower;
    box.itemState = itemStateInContainer;
    box.sx = float(TContainer::SlotX(0));
    box.sy = float(TContainer::starty);
    TItem& bucket = *container.items[1];
    bucket.contents = contentsWater;
    bucket.itemState = itemStateInContainer;
    bucket.sx = float(TContainer::SlotX(1));
    bucket.sy = float(TContainer::starty);
    container.SendItem(1, 270, 140, plot, 0);
    bucket.isFlyingTowardsObject = 1;
    // The bucket is moved off its slot after SendItem, so a save that wrote the position in the
    // air would differ from one that puts it back.
    bucket.sx = 500; // mid-flight
    bucket.sy = 400;
}

TEST_F(ContainerTest, SectionBytes) {
    SavedScene(map, container);
    plat::ByteWriter out;
    // Save also changes the live container: the flying bucket is back at rest in its slot
    // afterwards, which the checks on it rely on.
    container.Save(out);
    EXPECT_TRUE(MatchesGoldenBytes(out.Bytes(), "container_section.bin"));
    const TItem& bucket = *container.items[1];
    EXPECT_EQ(bucket.itemState, itemStateInContainer) << "saved back in its slot";
    EXPECT_EQ(bucket.sx, TContainer::SlotX(1));
    EXPECT_EQ(bucket.isFlyingTowardsObject, 0);

    TContainer loaded;
    loaded.Init();
    // The goal is stored as a key, so the map has to be set before Load can turn it back into an
    // object.
    loaded.map = &map;
    plat::ByteReader in(out.Bytes());
    loaded.Load(in);
    EXPECT_EQ(in.Remaining(), 0u);
    // Pointers are compared: the loaded item has to refer to the very plot in the map and not to a
    // copy.
    EXPECT_EQ(loaded.items[1]->goalObj, map.mapObjects["0003"]);
    EXPECT_EQ(loaded.items[0]->contents2, contents2Flower);
    // Saving the loaded container again has to give the same bytes, which also covers the fields
    // not checked one by one.
    plat::ByteWriter again;
    loaded.Save(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST_F(ContainerTest, DamagedSections) {
    SavedScene(map, container);
    plat::ByteWriter out;
    container.Save(out);
    const std::vector<uint8_t> good = out.Bytes();

    auto load = [&](const std::vector<uint8_t>& bytes) {
        TContainer c;
        c.Init();
        c.map = &map;
        // The marker shows that Load does not write this field before the section has proved good,
        // so a damaged save leaves the item as it was.
        c.items[0]->contents2 = 77; // must survive a failed load
        plat::ByteReader in(bytes);
        try {
            c.Load(in);
        } catch (const TCorruptSaveGame&) {
            EXPECT_EQ(c.items[0]->contents2, 77);
            return std::string("corrupt");
        }
        return std::string("loaded");
    };
    // Each cut has to be noticed, starting with an empty section. Steps of 3 over four-byte
    // numbers also cut within a number: lengths 0, 3, 6 and 9 end 0, 3, 2 and 1 bytes into one.
    for (size_t n = 0; n < good.size(); n += 3)
        EXPECT_EQ(load(std::vector<uint8_t>(good.begin(), good.begin() + long(n))), "corrupt")
            << n << " bytes";

    // Item 1's goal reference flag lies after its seven numbers.
    const size_t itemSize = 7 * 4 + 4 + 4; // slot 0 has no references
    std::vector<uint8_t> badFlag = good;
    // An item without references takes 28 + 4 + 4 = 36 bytes, so the flag is at 36 + 28 = 64. A
    // value of 2 is neither yes nor no and has to be refused.
    badFlag[itemSize + 7 * 4] = 2;
    EXPECT_EQ(load(badFlag), "corrupt");

    std::vector<uint8_t> badPosition = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The section starts with a position of the first item, and one that is not a number has to be
    // refused even though the length is right.
    std::memcpy(&badPosition[0], &nan, 4);
    EXPECT_EQ(load(badPosition), "corrupt");

    // A key that names no object leaves the reference empty.
    map.mapObjects.erase("0003");
    TContainer c;
    c.Init();
    c.map = &map;
    plat::ByteReader in(good);
    c.Load(in);
    // A missing goal is not treated as damage: Load does not throw, and the bucket itself is kept.
    EXPECT_EQ(c.items[1]->goalObj, nullptr);
    EXPECT_EQ(c.items[1]->contents, contentsWater);
}

} // namespace
