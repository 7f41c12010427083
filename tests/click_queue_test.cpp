// The farmer's click queue: where a click on the field goes, the walk target
// and mark of each kind, and that no removal leaves an item on its object.
#include "core/mouse_clicks.h"
#include "farm/chicken.h"
#include "farm/click_queue.h"
#include "farm/farm_play.h"
#include "farm/peacock.h"
#include "platform/clock.h"
#include "support/farm_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The click queue is run here over a small hand-built map, with no game loop around it. The
// fixture links mouse, map and farm to the queue; Add puts objects on tiles, and a click then
// enters either through ClickTile, where MouseClicked must choose the object, or straight through
// AddNew with a given object and point. Tests read the result from the newest item in the queue
// and from the object's own activeQueueItems, two lists that must agree after each removal.
// MarkedObject places its mark at a fixed point, which shows when the queue left the placing to
// the object.
class MarkedObject : public FixtureObject {
public:
    void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) override {
        item->drawX = 500;
        item->drawY = 600;
    }
};

class ClickQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global points into the fixture, so TearDown must clear it before the mouse is
        // destroyed.
        GameMouse = &mouse;
        // The queue holds plain pointers to its neighbours. It is declared after them and
        // therefore destroyed before them.
        queue.map = &map;
        queue.farmplay = &farm;
    }
    void TearDown() override { GameMouse = nullptr; }

    // Creates an object of class T, gives it a tile position and size, and registers it in the map
    // under a fresh key. The caller's pointer keeps it alive even if the map drops it.
    template <class T>
    std::shared_ptr<T> Add(int type, int column, int row, int w, int h) {
        auto o = std::make_shared<T>();
        o->objType = type;
        o->mx = float(column);
        o->my = float(row);
        o->tileWidth = w;
        o->tileHeight = h;
        // The harvest point lies 10 pixels inside the object's first tile. Column 3, row 3 gives 5
        // + 87 + 10 = 102 and 18 + 81 + 10 = 109.
        o->harvestX = float(5 + 29 * column + 10);
        o->harvestY = float(18 + 27 * row + 10);
        char key[8];
        // Zero padding makes the text order of the keys follow the order of creation: "0002" sorts
        // before "0010", which "2" and "10" would not.
        std::snprintf(key, sizeof key, "%04d", map.mapCountUnique++);
        o->key = key;
        map.mapObjects[key] = o;
        return o;
    }
    // A click at the middle of the tile.
    void ClickTile(int column, int row) {
        // Tiles are 29 by 27 pixels, starting at (5, 18). Tile (12, 9) gives the point (367, 274).
        // The pixel and the tile are both set, and they must name the same place.
        mouse.x = 5 + 29 * column + 14;
        mouse.y = 18 + 27 * row + 13;
        farm.mouseMapX = column;
        farm.mouseMapY = row;
        queue.MouseClicked();
    }
    // Null means either an empty queue or an item that only walks, so a test has to check the
    // queue's size first.
    std::shared_ptr<TMapObject> LastTarget() const {
        return queue.items.empty() ? nullptr : queue.items.back()->objectReference;
    }

    MVMouse mouse;
    TFarmMap map;
    TFarmplay farm;
    MVQueue queue;
};

TEST_F(ClickQueueTest, WhereAClickGoes) {
    // With 6 by 6 tiles from (10, 5) the barn reaches tile (15, 10), its last corner. Tile (12, 9)
    // lies just below the cow, which covers rows 6 to 8, and so belongs to the barn alone.
    auto barn = Add<FixtureObject>(objTypeBarn, 10, 5, 6, 6);
    auto well = Add<FixtureObject>(objTypeWell, 15, 10, 2, 2);  // shares tile (15, 10) with the barn
    auto peacock = Add<TPeacock>(objTypePeacock, 20, 10, 2, 2); // stands on the plot
    auto plot = Add<FixtureObject>(objTypeSoil, 20, 10, 2, 2);
    auto lonePeacock = Add<TPeacock>(objTypePeacock, 25, 10, 2, 2);
    auto cloud = Add<FixtureObject>(objTypeMagicCloud, 20, 10, 2, 2);
    auto lonelyCloud = Add<FixtureObject>(objTypeMagicCloud, 28, 3, 2, 2);
    auto cow = Add<FixtureObject>(objTypeCow, 11, 6, 3, 3);
    auto feather = Add<FixtureObject>(objTypeFeather, 11, 6, 1, 1); // on the barn and the cow

    struct Case {
        const char* name;
        int column, row;
        std::shared_ptr<TMapObject> highlighted;
        int thirsty; // the peacocks' need for water
        // Kept apart from the target because a click on grass is queued with a null target, while
        // a dropped click leaves no item.
        bool queued;
        std::shared_ptr<TMapObject> target;
    };
    const Case cases[] = {
        {"the barn alone", 12, 9, nullptr, 0, true, barn},
        {"the barn's tile shared with the well goes to the well", 15, 10, nullptr, 0, true, well},
        {"a peacock that needs no water passes to the plot below", 20, 10, nullptr, 0, true, plot},
        {"a thirsty peacock takes it", 25, 10, nullptr, 1, true, lonePeacock},
        {"a peacock that needs no water over grass drops it", 25, 10, nullptr, 0, false, nullptr},
        {"a cloud over no plot is ignored", 28, 3, nullptr, 0, false, nullptr},
        {"a highlighted feather wins over the cow", 11, 6, feather, 0, true, feather},
        {"without the highlight the cow", 11, 6, nullptr, 0, true, cow},
        {"the highlighted peacock over another object", 12, 9, lonePeacock, 1, true, lonePeacock},
        {"grass queues a walk", 2, 20, nullptr, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects stay for the whole table; only the queue, the highlight and the peacocks'
        // state are set anew, so the size counts this click alone.
        queue.Clear();
        farm.highlightedObject = c.highlighted;
        const int state = c.thirsty ? TAnimal::animalStateNeedWater : TAnimal::animalStateIdle;
        peacock->animalState = lonePeacock->animalState = state;
        ClickTile(c.column, c.row);
        ASSERT_EQ(queue.items.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_TRUE(LastTarget() == c.target);
        }
    }
    (void)cloud;
    (void)lonelyCloud;
}

TEST_F(ClickQueueTest, ACloudStandsForThePlotBelow) {
    auto plot = Add<FixtureObject>(objTypeSoil, 4, 4, 2, 2);
    Add<FixtureObject>(objTypeMagicCloud, 4, 4, 2, 2);
    map.mapObjects.erase(plot->key); // the cloud's key comes first on the tile
    // Only the map's key changes. "9999" sorts behind the cloud's counter key, so creating the
    // plot first no longer puts it in front.
    map.mapObjects["9999"] = plot;
    ClickTile(5, 5);
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(LastTarget(), plot);
}

TEST_F(ClickQueueTest, TargetsAndMarksByKind) {
    struct Case {
        int type;
        int dx, dy;       // walk target from the harvest point
        // Compared without adding the click point, so the mark must not depend on the 200 and 300
        // passed in.
        int baseX, baseY; // the mark before the random part
        int spreadX, spreadY;
    };
    const Case cases[] = {
        {objTypeSoil, -26, -20, -15, -10, -1, -1}, // no random part
        {objTypeBarn, 0, 0, 65, -105, 25, 25},     {objTypePeacock, 0, 0, 0, -35, 25, 25},
        {objTypeFeather, 0, 0, -25, -10, 10, 10},  {objTypeWell, 0, 0, 0, 0, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto object = Add<FixtureObject>(c.type, 3, 3, 2, 2);
        // The same seed is used twice. The first run draws the expected offsets and one number
        // more; after the second run AddNew has made its own draws, and the next number matches
        // only if it drew equally often. For the plot that means not at all.
        plat::SeedRnd(7);
        int rx = 0, ry = 0;
        if (c.spreadX >= 0) {
            rx = plat::Rand(0, c.spreadX); // x first
            ry = plat::Rand(0, c.spreadY);
        }
        const int next = plat::Rand(0, 1000000);
        plat::SeedRnd(7);
        queue.AddNew(object, 200, 300);
        EXPECT_EQ(plat::Rand(0, 1000000), next) << "no other draws";
        const MVQueueItem& item = *queue.items.back();
        // The target follows the point passed to AddNew, not the object's harvest fields, which
        // hold 102 and 109 here.
        EXPECT_EQ(item.sx, 200 + c.dx);
        EXPECT_EQ(item.sy, 300 + c.dy);
        EXPECT_EQ(item.drawX, c.baseX + rx);
        EXPECT_EQ(item.drawY, c.baseY + ry);
        EXPECT_EQ(item.wasMouseAboveFinishedSupply, c.type == objTypeFeather ? 1 : 0);
        EXPECT_EQ(object->activeQueueItems.size(), 1u);
    }
}

TEST_F(ClickQueueTest, MarksOfTheCoopTheCauldronAndTheSign) {
    auto chicken = Add<TChicken>(objTypeChicken, 3, 3, 4, 3);
    chicken->mouseIsAboveFeedingArea = 1;
    plat::SeedRnd(3);
    queue.AddNew(chicken, 100, 100);
    const int feeding = queue.items.back()->drawX;
    EXPECT_GE(feeding, 220);
    EXPECT_LE(feeding, 245);

    auto cauldron = Add<FixtureObject>(objTypeCaldron, 9, 3, 3, 3);
    plat::SeedRnd(3);
    // One draw is enough, as x is drawn before y. The mark then lies 40 to the left of the drawn
    // value.
    const int rx = plat::Rand(0, 25);
    plat::SeedRnd(3);
    queue.AddNew(cauldron, 100, 100);
    EXPECT_EQ(queue.items.back()->drawX, rx - 40);

    auto cow = Add<MarkedObject>(objTypeCow, 15, 3, 3, 3);
    cow->mouseAboveFinishedSupply = 1;
    queue.AddNew(cow, 100, 100);
    EXPECT_EQ(queue.items.back()->wasMouseAboveFinishedSupply, 1);
    EXPECT_EQ(queue.items.back()->drawX, 500) << "the sign places its mark";

    // Two clicks on one object: two marks, drawn independently.
    plat::SeedRnd(11);
    // The pairs are compared whole, since two draws may well agree in one coordinate. The seed
    // makes the outcome repeatable.
    queue.AddNew(cauldron, 100, 100);
    queue.AddNew(cauldron, 100, 100);
    auto last = std::prev(queue.items.end());
    EXPECT_NE(std::make_pair((*last)->drawX, (*last)->drawY),
              std::make_pair((*std::prev(last))->drawX, (*std::prev(last))->drawY));
}

TEST_F(ClickQueueTest, WalkOnlyClicksStayInTheField) {
    // Each point misses the field by one pixel on one side: left, top, right and bottom.
    const std::pair<int, int> outside[] = {{4, 100}, {100, 17}, {1021, 100}, {100, 721}};
    for (auto [x, y] : outside)
        queue.AddNew(nullptr, x, y);
    EXPECT_TRUE(queue.items.empty());
    // The far corner itself still counts as inside. With no object, the mark sits on the clicked
    // point.
    queue.AddNew(nullptr, 1020, 720);
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(queue.items.back()->drawX, 1020);
    EXPECT_EQ(queue.items.back()->sy, 720);
}

TEST_F(ClickQueueTest, EveryRemovalUnregisters) {
    auto well = Add<FixtureObject>(objTypeWell, 3, 3, 2, 2);
    auto cow = Add<FixtureObject>(objTypeCow, 9, 3, 3, 3);
    // Leaves well, cow, walk, well in the queue: two items on the well, one on the cow, four in
    // all.
    auto fill = [&] {
        queue.Clear();
        queue.AddNew(well, 10, 10);
        queue.AddNew(cow, 10, 10);
        queue.AddNew(nullptr, 300, 300);
        queue.AddNew(well, 10, 10);
    };
    struct Case {
        const char* name;
        std::function<void()> remove;
        size_t wellItems, cowItems, left;
    };
    // Positions count from 0, so item 1 is the cow's. Position 4 equals the size and must change
    // nothing.
    const Case cases[] = {
        {"first", [&] { queue.DeleteFirst(); }, 1, 1, 3},
        {"last", [&] { queue.DeleteLast(); }, 1, 1, 3},
        {"second", [&] { queue.DeleteItemNo(1); }, 2, 0, 3},
        {"past the end", [&] { queue.DeleteItemNo(4); }, 2, 1, 4},
        {"all", [&] { queue.Clear(); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        c.remove();
        EXPECT_EQ(well->activeQueueItems.size(), c.wellItems);
        EXPECT_EQ(cow->activeQueueItems.size(), c.cowItems);
        EXPECT_EQ(queue.items.size(), c.left);
    }
    // An object already gone from the map still lets go of its items.
    fill();
    // The test's own pointer keeps the well alive, so its list can still be read after the map has
    // let go.
    map.mapObjects.erase(well->key);
    queue.Clear();
    EXPECT_TRUE(well->activeQueueItems.empty());
    EXPECT_EQ(queue.GetItemNo(0), nullptr);
}

} // namespace
