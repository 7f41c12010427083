// The farm map without pictures: the grid, the queries, the collision mask,
// keys, hover, the draw order, digging, sowing, deleting and the map section
// of the saved game. Objects come from the factories (which leave pictures
// none without an image database) or are recording fixtures.
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/save_data.h"
#include "farm/cat.h"
#include "farm/click_queue.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/feather.h"
#include "farm/game_play.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "level_ui/level_messages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Log = std::vector<std::string>;

// An object that writes its name when drawn; `sign` says whether the pointer
// is over its product sign.
class Marker : public TMapObject {
public:
    // The log is borrowed through a raw pointer, so it must outlive the marker. The fixture's own
    // log member does, because TearDown releases the map and its objects before the fixture's
    // members are destroyed.
    Marker(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Draw() override { log_->push_back(name_); }
    // Answers with the field a test has set, so the sign branch of the hover logic can be chosen
    // without placing a pointer in pixels or having a picture of the sign.
    int IsMouseAboveFinishedSupply() override { return sign; }
    int sign = 0;

private:
    Log* log_;
    std::string name_;
};

// Replaces nothing but the drawing: the type, position and state handling stay those of a real
// peacock, so the map treats it as one while the log shows its place in the order.
class MarkedPeacock : public TPeacock {
public:
    explicit MarkedPeacock(Log* log) : log_(log) {}
    void Draw() override { log_->push_back("P"); }

private:
    Log* log_;
};

// Stands in for the farmer as farm->player. Writing "F" when drawn shows where the draw pass fits
// her between the map objects, though she isn't one of the map's entries.
class MarkedFarmer : public TPlayer {
public:
    explicit MarkedFarmer(Log* log) : log_(log) {}
    void Draw() override { log_->push_back("F"); }

private:
    Log* log_;
};

// Goes into farm->cat, not into mapObjects, so its "C" in the log comes from the draw pass
// handling the cat separately. The milk request, objTypeCatObject, is a different thing and is an
// ordinary map object.
class MarkedCat : public TCat {
public:
    explicit MarkedCat(Log* log) : log_(log) {}
    void Draw() override { log_->push_back("C"); }

private:
    Log* log_;
};

// Builds a new game play, farm, player and save for each test. SetUp and TearDown are also called
// by hand inside table-driven tests, so both must work repeatedly on the same fixture and leave
// nothing of the previous row in the globals.
class FarmMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlay = std::make_unique<TGamePlay>();
        // farm and map are plain pointers into what GamePlay owns. They hold until GamePlay is
        // reset, and map also goes stale when a test assigns a new map to farm->map; such tests
        // then work through their own reference instead.
        farm = GamePlay->farmplay.get();
        farm->player = std::make_shared<TPlayer>();
        map = farm->map.get();
        CurrentSaveData = std::make_shared<TSaveData>();
        CurrentSaveData->gameType = 0;
        // The event list belongs to the fixture and survives a manual TearDown and SetUp, so it is
        // emptied here. Otherwise a hint raised in one table row would be counted in the next.
        events.clear();
        messages.EventLog = &events;
        LevelMessages = &messages;
    }
    void TearDown() override {
        // The global points at a fixture member, which dies with the test, so it is cleared before
        // anything else can reach it. The save data and the game play go after it.
        LevelMessages = nullptr;
        CurrentSaveData.reset();
        GamePlay.reset();
    }

    // A fixture object entered under the next key, as the factories do.
    template <class T>
    std::shared_ptr<T> Put(std::shared_ptr<T> o, int type, float c, float r, int w, int h, float ppy = 0) {
        // Returns the object in its own type, so a test can set fields of the derived class
        // without a cast. Type, tile position and size are given by the caller and not checked
        // against each other or against objects already placed.
        o->objType = type;
        o->mx = c, o->my = r;
        o->tileWidth = w, o->tileHeight = h;
        // The tile size has to be set before this, because the screen position is centred across
        // the footprint. With width 4 the offset is 58 pixels; a size left at its default would
        // give a different place.
        o->sx = map->GetScreenPositionX(c, *o);
        o->sy = map->GetScreenPositionY(r, *o);
        o->ppy = ppy;
        // The key is taken before the counters go up. mapCountUnique must rise with each object,
        // since new keys follow it: without the increment the next object would get the same key
        // and replace this one in mapObjects.
        o->key = map->NextKey();
        map->mapObjects[o->key] = o;
        ++map->mapCount;
        ++map->mapCountUnique;
        return o;
    }
    std::shared_ptr<Marker> Mark(const std::string& name, int type, float c, float r, int w, int h,
                                 float ppy) {
        return Put(std::make_shared<Marker>(&log, name), type, c, r, w, h, ppy);
    }
    TGameProgress& Progress() { return *CurrentGameProgress(); }

    TFarmplay* farm = nullptr;
    TFarmMap* map = nullptr;
    TLevelMessages messages;
    std::vector<int> events; // the level hints raised
    Log log;
};

// Tiles are 29 by 27 pixels and the field starts at (5, 18). Column 0 runs to x 33, as (33 - 5) /
// 29 is below 1, and x 34 opens column 1. Points slightly left of the field, such as x 0, still
// give column 0 and not -1.
TEST_F(FarmMapTest, GridConversionsAtTheFieldsEdges) {
    struct Case {
        int x, y, column, row;
    } cases[] = {{0, 18, 0, 0},
                 {3, 30, 0, 0},
                 {4, 44, 0, 0},
                 {33, 45, 0, 1},
                 {34, 45, 1, 1},
                 {1019, 719, 34, 25},
                 {5 + 29 * 7, 18 + 27 * 11, 7, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(TFarmplay::ScreenToMapX(c.x), c.column);
        EXPECT_EQ(TFarmplay::ScreenToMapY(c.y), c.row);
    }
    EXPECT_EQ(TFarmplay::MapToScreenX(34), 991.0f);
    EXPECT_EQ(TFarmplay::MapToScreenY(25), 693.0f);
    // The nearest tile centre: 14 pixels left / 13 up of the tile's corner.
    EXPECT_EQ(TFarmplay::ScreenToAverageX(5 + 29 * 3 + 13), 2);
    // The switch comes 14 pixels into a tile across and 13 down, about its half. So x 105 still
    // gives column 2 and x 106 gives 3.
    EXPECT_EQ(TFarmplay::ScreenToAverageX(5 + 29 * 3 + 14), 3);
    EXPECT_EQ(TFarmplay::ScreenToAverageY(18 + 27 * 3 + 12), 2);
    EXPECT_EQ(TFarmplay::ScreenToAverageY(18 + 27 * 3 + 13), 3);

    // An image stands centred across its footprint, bottom on its bottom edge.
    TMapObject o;
    // Width 4 puts the centre 4 * 29 / 2 = 58 pixels from the left edge. Vertically the bottom
    // edge lies 3 * 27 = 81 below the top of row 5, and half of the image height 104 is taken off,
    // giving 182 for the image's centre.
    o.tileWidth = 4, o.tileHeight = 3, o.imgHeight = 104;
    EXPECT_EQ(map->GetScreenPositionX(10, o), 5 + 290 + 58.0f);
    EXPECT_EQ(map->GetScreenPositionY(5, o), 18 + 135 + 81 - 52.0f);
}

TEST_F(FarmMapTest, ObjectAtAPointPrefersWhatStandsOnTheBarn) {
    auto barn = Mark("barn", objTypeBarn, 10, 5, 9, 7, 0);
    auto well = Mark("well", objTypeWell, 12, 6, 4, 3, 0);
    // Tile (13, 7) lies in both footprints: the barn covers columns 10 to 18 and rows 5 to 11, the
    // well columns 12 to 15 and rows 6 to 8. The 2 added pixels move the point off the tile's
    // border.
    const int x = int(TFarmplay::MapToScreenX(13)) + 2, y = int(TFarmplay::MapToScreenY(7)) + 2;
    struct Case {
        int type, ex1, ex2;
        TMapObjectPtr want;
    } cases[] = {
        {-1, -1, -1, well},          // the well, though the barn came first
        {objTypeSoil, -1, -1, barn}, // no plot there: the barn whatever the type
        {-1, objTypeWell, -1, barn}, // the well excluded
        {objTypeBarn, -1, -1, barn}, // a barn asked for is found by the fallback
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->GetObjectAtScreenPos(x, y, c.type, c.ex1, c.ex2), c.want) << c.type << " " << c.ex1;
    EXPECT_EQ(map->GetObjectAtScreenPos(int(TFarmplay::MapToScreenX(30)), y, -1, -1, -1), nullptr);
    // The map-position query has no preference for what stands on a barn. With type -1 it takes
    // the lower key, so for the same tile it can answer differently from the screen query above.
    EXPECT_EQ(map->GetObjectAtMapPosition(12, 6, -1), barn) << "the first in key order";
    EXPECT_EQ(map->GetObjectAtMapPosition(15, 8, objTypeWell), well);
    EXPECT_EQ(map->GetObjectAtMapPosition(16, 8, objTypeWell), nullptr) << "past the footprint";
}

// One mask pixel covers two screen pixels each way, so (1023, 11) reads mask pixel (511, 5).
// Halving truncates toward zero, which makes x -1 land on column 0 and count as a crash, while x
// -4 becomes -2 and falls outside. Points outside the mask answer 0.
TEST_F(FarmMapTest, CollisionMaskEdgesAndTruncation) {
    map->collisionMask = plat::Pixmap(TFarmMap::MaskWidth, TFarmMap::MaskHeight);
    const auto block = [&](int x, int y) {
        uint8_t* p = map->collisionMask.At(x, y);
        p[0] = p[1] = p[2] = 0, p[3] = 255;
    };
    block(0, 5);
    block(511, 5);
    block(100, 100);
    // This pixel is opaque but has red 1, and screen point (202, 200) reads it. It must answer 0:
    // a near-black colour is not a block.
    map->collisionMask.At(101, 100)[3] = 255, map->collisionMask.At(101, 100)[0] = 1; // not exactly black
    struct Case {
        float x, y;
        int crash;
    } cases[] = {{-1, 10, 1},
                 {0, 11, 1},
                 {1, 10, 1},
                 {2, 10, 0},
                 {-4, 10, 0},
                 {1024, 10, 0},
                 {1023, 11, 1},
                 {200, 200, 1},
                 {202, 200, 0},
                 {200, 768, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 10, 0},
                 {1e30f, 10, 0}};
    // The NaN and 1e30 rows guard the conversion to a pixel index. Turning such a float into an
    // int is undefined in C++, so they have to be sorted out before the cast.
    for (const Case& c : cases)
        EXPECT_EQ(map->IsCrash(c.x, c.y), c.crash) << c.x << ", " << c.y;
}

// The held object covers columns 5 and 6 and rows 5 and 6, and is not itself entered in the map.
// The cloud and the milk request overlap it but are passed over; the object at column 7 merely
// touches its edge, which is no overlap.
TEST_F(FarmMapTest, MovedObjectMarksWhatItOverlapsButNotCloudsOrTheCat) {
    auto held = std::make_shared<TMapObject>();
    held->mx = 5, held->my = 5, held->tileWidth = 2, held->tileHeight = 2;
    auto cloud = Mark("cloud", objTypeMagicCloud, 6, 6, 2, 2, 0);
    auto cat = Mark("cat", objTypeCatObject, 5, 5, 1, 1, 0);
    auto beside = Mark("beside", objTypeWell, 7, 5, 4, 3, 0);
    EXPECT_EQ(map->CheckAndMarkObjectCrash(*held), 0);
    EXPECT_EQ(cloud->markAsCrashObject + cat->markAsCrashObject + beside->markAsCrashObject, 0);
    // Placed at (3, 6) with size 4 by 3, this well covers columns 3 to 6 and so shares tiles (5,
    // 6) and (6, 6) with the held object. It alone gets the mark, and the result turns to 1.
    auto well = Mark("well", objTypeWell, 3, 6, 4, 3, 0);
    EXPECT_EQ(map->CheckAndMarkObjectCrash(*held), 1);
    EXPECT_EQ(well->markAsCrashObject, 1);
    EXPECT_EQ(cloud->markAsCrashObject + cat->markAsCrashObject + beside->markAsCrashObject, 0);
}

// Keys are four digits and sort as text in mapObjects, so key order equals age as long as the
// width holds. Removing an object leaves a gap that is not filled: after "0000" to "0009" with
// "0003" gone, the next key is "0010".
TEST_F(FarmMapTest, KeysAreNeverReusedAndRenumberPastFourDigits) {
    for (int i = 0; i < 10; ++i)
        map->AddObject(objTypeBroom, float(2 * i), 1, 0);
    map->RemoveObject(map->mapObjects.at("0003"));
    EXPECT_EQ(map->mapCount, 9);
    EXPECT_EQ(map->AddObject(objTypeWell, 0, 20, 0)->key, "0010");

    map->mapObjects.clear();
    map->mapCount = 0;
    for (const char* key : {"0005", "0100", "9998"}) {
        auto o = std::make_shared<TMapObject>();
        o->key = key;
        map->mapObjects[key] = o;
        ++map->mapCount;
    }
    const TMapObjectPtr second = map->mapObjects.at("0100");
    // Set by hand to reach the limit without adding thousands of objects. One more object still
    // fits as "9999"; the one after it would need five digits and forces the renumbering.
    map->mapCountUnique = 9999;
    EXPECT_EQ(map->AddObject(objTypeBroom, 0, 1, 0)->key, "9999");
    const TMapObjectPtr next = map->AddObject(objTypeBroom, 4, 1, 0);
    // The four objects present, 0005, 0100, 9998 and 9999, become 0000 to 0003 in their old order,
    // so the new one is 0004 and the counter ends at 5. Both the map entry and the object's own
    // key field must change together.
    EXPECT_EQ(next->key, "0004");
    EXPECT_EQ(second->key, "0001");
    EXPECT_EQ(map->mapObjects.at("0001"), second);
    EXPECT_EQ(map->mapObjects.size(), 5u);
    EXPECT_EQ(map->mapCountUnique, 5);
}

// Each row puts a 2 by 2 object at (7, 11), covering columns 7 and 8 and rows 11 and 12, and moves
// the pointer's tile around it. The return value and the highlight are checked apart because they
// can differ: a resting peacock in play mode answers 1 yet is not highlighted.
TEST_F(FarmMapTest, HoverDecidesTheOneHighlightedObject) {
    struct Case {
        const char* name;
        int state;        // farm state
        int type;         // of the object under test
        int sign, supply; // pointer over its sign; products waiting
        int peacockState; // when it is a peacock
        bool heldOther;   // another object is held and highlighted at the same tile
        int column, row;  // the pointer's tile
        int result, highlighted, overSign;
    } cases[] = {
        {"inside, top-left", 0, objTypeWell, 0, 0, 0, false, 7, 11, 1, 1, 0},
        {"inside, bottom-right", 0, objTypeWell, 0, 0, 0, false, 8, 12, 1, 1, 0},
        {"right of it", 0, objTypeWell, 0, 0, 0, false, 9, 11, 0, 0, 0},
        {"below it", 0, objTypeWell, 0, 0, 0, false, 7, 13, 0, 0, 0},
        {"left of it", 0, objTypeWell, 0, 0, 0, false, 6, 12, 0, 0, 0},
        {"another object held", 1, objTypeWell, 0, 0, 0, true, 7, 11, 0, 0, 0},
        {"sign with a product", 0, objTypeCow, 1, 1, 0, false, 7, 11, 0, 0, 1},
        {"sign without a product", 0, objTypeCow, 1, 0, 0, false, 7, 11, 1, 1, 0},
        {"sign in move mode", 1, objTypeCow, 1, 1, 0, false, 7, 11, 1, 1, 0},
        {"chicken's sign, no eggs", 0, objTypeChicken, 1, 0, 0, false, 7, 11, 0, 0, 1},
        {"resting peacock, play mode", 0, objTypePeacock, 0, 0, 101, false, 7, 11, 1, 0, 0},
        {"thirsty peacock, play mode", 0, objTypePeacock, 0, 0, 6, false, 7, 11, 1, 1, 0},
        {"resting peacock, move mode", 1, objTypePeacock, 0, 0, 101, false, 7, 11, 1, 1, 0},
        {"resting peacock, delete mode", 10, objTypePeacock, 0, 0, 101, false, 7, 11, 1, 1, 0},
        {"milk request, move mode", 1, objTypeCatObject, 0, 0, 0, false, 7, 11, 0, 0, 0},
        {"milk request, play mode", 0, objTypeCatObject, 0, 0, 0, false, 7, 11, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A complete rebuild per row, because the call under test changes farm->highlightedObject
        // and the object's own sign flag, and because the objects of earlier rows would lie on the
        // same tile.
        TearDown();
        SetUp();
        farm->farmState = c.state;
        farm->mouseMapX = c.column, farm->mouseMapY = c.row;
        TMapObjectPtr o;
        // A real peacock is needed here since animalState is what decides its rows, and Marker has
        // no such field. The other types can use Marker, whose sign and finishedSupply are set
        // directly.
        if (c.type == objTypePeacock) {
            auto bird = Put(std::make_shared<TPeacock>(), c.type, 7, 11, 2, 2);
            bird->animalState = c.peacockState;
            o = bird;
        } else {
            auto m = Mark("o", c.type, 7, 11, 2, 2, 0);
            m->sign = c.sign;
            m->finishedSupply = c.supply;
            o = m;
        }
        TMapObjectPtr before;
        if (c.heldOther) {
            // The other object lies on the same tile, is held and already has the highlight. The
            // object under test must then answer 0 and leave the highlight alone, or moving
            // something across it would switch the selection.
            before = Mark("other", objTypeWell, 7, 11, 2, 2, 0);
            farm->movedObject->objectReference = before;
        }
        farm->highlightedObject = before;
        EXPECT_EQ(o->IsMouseAboveThisObject(), c.result);
        EXPECT_EQ(farm->highlightedObject == o, c.highlighted == 1);
        EXPECT_EQ(o->mouseAboveFinishedSupply, c.overSign);
    }
}

// Bird and plot cover the same tiles, so the pointer is over both. The plot is asked while the
// bird is highlighted and must give way; otherwise whichever object was asked last would win.
TEST_F(FarmMapTest, AHighlightedPeacockKeepsTheHighlight) {
    farm->mouseMapX = 7, farm->mouseMapY = 11;
    auto bird = Put(std::make_shared<TPeacock>(), objTypePeacock, 7, 11, 2, 2);
    bird->animalState = TAnimal::animalStateNeedWater;
    auto plot = Mark("plot", objTypeSoil, 7, 11, 2, 2, 0);
    farm->highlightedObject = bird;
    EXPECT_EQ(plot->IsMouseAboveThisObject(), 0);
    EXPECT_EQ(farm->highlightedObject, bird);
}

// Anchors are offsets from the object's position, and the answer is an index into AnchorPoints, or
// -1 when there are none. From (99, 100) the first two anchors are 11 and 9 pixels away, so index
// 1 wins; from (100, 100) they tie at 10 and index 0 stays.
TEST_F(FarmMapTest, NearestAnchorInWholePixelsKeepsTheEarlierOnATie) {
    TMapObject o;
    o.sx = 100, o.sy = 100;
    EXPECT_EQ(o.GetNearestAnchor(0, 0), -1);
    o.AnchorPoints = {{10, 0}, {-10, 0}, {0, 30}, {0, 9.6}};
    EXPECT_EQ(o.GetNearestAnchor(100, 100), 3); // 9.6 counts as 9
    o.AnchorPoints = {{10, 0}, {-10, 0}, {0, 10}};
    EXPECT_EQ(o.GetNearestAnchor(100, 100), 0);
    EXPECT_EQ(o.GetNearestAnchor(99, 100), 1);
    EXPECT_EQ(o.GetNearestAnchor(100, 109), 2);
    // sqrt(2 * 7^2) = 9.9 and 10 both truncate to 9 at (7, 7) and (0, 9.x)
    o.AnchorPoints = {{7, 7}, {0, 9.9}};
    EXPECT_EQ(o.GetNearestAnchor(100, 100), 0);
}

TEST_F(FarmMapTest, MovesRetargetQueuedClicksAndAbortsPutTheCloudBack) {
    auto bird = std::dynamic_pointer_cast<TPeacock>(map->AddObject(objTypePeacock, 6, 6, 0));
    auto item = std::make_shared<MVQueueItem>();
    bird->AddNewQueueReference(item);
    // The position is changed directly, as a walking bird's would be, and UpdateMovement then has
    // to carry the change over to the depth and to each queued click. The depth follows sy by 30:
    // 200.2 gives 230.2. Without this, a queued click would still aim at the bird's old place.
    bird->sx = 300.7f, bird->sy = 200.2f;
    bird->UpdateMovement();
    // A peacock's harvest point lies left of and below it.
    EXPECT_EQ(item->sx, 280);
    EXPECT_EQ(item->sy, 225);
    EXPECT_EQ(bird->ppy, 230.2f);
    bird->RemoveQueueReference(item);
    bird->RemoveQueueReference(nullptr);
    bird->RemoveQueueReference(item); // not there: nothing
    EXPECT_TRUE(bird->activeQueueItems.empty());

    auto cloud = std::dynamic_pointer_cast<TMagicCloud>(map->AddObject(objTypeMagicCloud, 6, 6, 0));
    cloud->sx = 100, cloud->sy = 120, cloud->mx = 3, cloud->my = 3;
    // Saves the place to return to, so it must run before the position changes. The cloud also
    // keeps a separate draw position, moved to (400, 420) below, and the restore has to bring that
    // back with the tile position, or the cloud would be drawn where the aborted move ended.
    cloud->SetPreviousPositions();
    cloud->sx = 400, cloud->sy = 420, cloud->mx = 13, cloud->my = 13;
    cloud->UpdateDrawPosition(400, 420);
    cloud->RestorePreviousPosition();
    EXPECT_EQ(cloud->drawX, 100.0f);
    EXPECT_EQ(cloud->drawY, 120.0f);
    EXPECT_EQ(cloud->mx, 3.0f);
}

TEST_F(FarmMapTest, ProductSignAnimationRepeatsItsCycle) {
    TMapObject o;
    o.LogicAnimations(); // none yet: nothing
    o.StartPlankAnimation();
    ASSERT_TRUE(o.plankAnimation);
    EXPECT_EQ(o.plankAnimation->TotalPhases, 3);
    EXPECT_EQ(o.plankAnimation->Active, 1);
    // Phase 0 is also the starting phase, so seeing it proves nothing by itself. The loop waits
    // for phase 2 first and counts a return to 0 after that as one full cycle. The tick limit
    // keeps a stuck animation from hanging the test.
    bool sawLastPhase = false, cameRound = false;
    for (int tick = 0; tick < 100000 && !cameRound; ++tick) {
        o.LogicAnimations();
        ASSERT_EQ(o.plankAnimation->Active, 1) << "tick " << tick;
        if (o.plankAnimation->CurrentPhase == 2) sawLastPhase = true;
        if (sawLastPhase && o.plankAnimation->CurrentPhase == 0) cameRound = true;
    }
    EXPECT_TRUE(cameRound);
}

// --- The draw order -------------------------------------------------------------

struct DrawCase {
    const char* name;
    int moving;
    float farmerSy; // her depth is sy + 40; far below all: drawn last
    float farmerSx;
    float catSy;   // < -1000: no cat
    int catAfter;  // index of the cat's drawAfterObject among the objects, -1 none
    int heldIndex; // -1: nothing held
    Log want;
};

// Objects are drawn from small depth to large, so later entries in the log lie on top. The
// farmer's depth is her sy + 40: 0 gives 40, before A and B at 100; 130 gives 170, between them
// and D at 300; 1000 gives 1040, after everything.
TEST_F(FarmMapTest, DepthPassInterleavesFarmerCatAndHeldObject) {
    const DrawCase cases[] = {
        {"farmer above all", 0, 0, 500, -2000, -1, -1, {"F", "A", "B", "D"}},
        {"farmer between", 0, 130, 500, -2000, -1, -1, {"A", "B", "F", "D"}},
        {"farmer below all", 0, 1000, 500, -2000, -1, -1, {"A", "B", "D", "F"}},
        {"cat without a link goes before the first deeper object",
         0,
         1000,
         500,
         34,
         -1,
         -1,
         {"C", "A", "B", "D", "F"}},
        {"cat after its object", 0, 1000, 500, 34, 1, -1, {"A", "B", "C", "D", "F"}},
        {"held object last", 0, 1000, 500, -2000, -1, 0, {"B", "D", "F", "A"}},
        {"move mode: farmer and cat only marked", 1, 130, 500, 34, -1, -1, {"A", "B", "D"}},
        {"move mode: farmer below all still drawn", 1, 1000, 500, -2000, -1, -1, {"A", "B", "D", "F"}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        log.clear();
        // A and B share depth 100 and keep key order; D lies deeper.
        std::vector<TMapObjectPtr> objects = {Mark("D", objTypeWell, 0, 20, 1, 1, 300),
                                              Mark("A", objTypeWell, 0, 1, 1, 1, 100),
                                              Mark("B", objTypeWell, 4, 1, 1, 1, 100)};
        // D is entered first and so holds the lowest key; a draw order that followed keys alone
        // would put it first. The swaps affect just this vector, so that catAfter and heldIndex
        // can count A as 0, B as 1 and D as 2.
        std::swap(objects[0], objects[1]);
        std::swap(objects[1], objects[2]); // A, B, D
        auto farmer = std::make_shared<MarkedFarmer>(&log);
        farmer->sx = c.farmerSx, farmer->sy = c.farmerSy;
        farm->player = farmer;
        if (c.catSy > -1000) {
            auto cat = std::make_shared<MarkedCat>(&log);
            cat->sy = c.catSy;
            // The link overrides the cat's own depth. With sy 34 the cat would come before A, but
            // linked to B it is drawn directly after B.
            if (c.catAfter >= 0) cat->drawAfterObject = objects[size_t(c.catAfter)];
            farm->cat = cat;
        }
        // A held object leaves its place in the depth order and is drawn after everything else,
        // the farmer included. That keeps it visible over whatever it is being moved across.
        if (c.heldIndex >= 0) farm->movedObject->objectReference = objects[size_t(c.heldIndex)];
        farm->farmState = c.moving ? TFarmplay::farmStateMovingObjects : TFarmplay::farmStatePlaying;
        map->UpdateMapLayout(0);
        map->Draw();
        EXPECT_EQ(log, c.want);
    }
}

TEST_F(FarmMapTest, CloudsAboveTheLastRowsDrawOverTheObjectsNearThem) {
    for (const auto& [row, want] :
         {std::pair{23.0f, Log{"X", "cloud"}}, std::pair{24.0f, Log{"cloud", "X"}}}) {
        TearDown();
        SetUp();
        log.clear();
        // With no player the log holds the two map objects alone, so the draw pass has to manage
        // without a farmer.
        farm->player.reset();
        // By depth the cloud, 600, belongs before X, 650. At row 23 it is nevertheless drawn after
        // X; at row 24, where its two rows reach row 25, the field's last, plain depth order
        // applies again.
        Mark("cloud", objTypeMagicCloud, 3, row, 2, 2, 600);
        Mark("X", objTypeWell, 10, 20, 4, 3, 650);
        map->UpdateMapLayout(0);
        map->Draw();
        EXPECT_EQ(log, want) << "row " << row;
    }
}

TEST_F(FarmMapTest, PeacockDrawsAboveAnObjectUnlessTheFarmerIsNearer) {
    // The peacock's foot (sy + 22) is 120, the object's depth 130, the
    // farmer's depth 115: near her, the farmer's depth counts instead.
    for (const auto& [farmerX, want] :
         {std::pair{300.0f, Log{"F", "O", "P"}}, std::pair{600.0f, Log{"P", "F", "O"}}}) {
        TearDown();
        SetUp();
        log.clear();
        auto bird = Put(std::make_shared<MarkedPeacock>(&log), objTypePeacock, 8, 1, 2, 2, 150);
        // Overrides the position that Put worked out from the tile. The x of 300 equals the
        // farmer's in the first row and is 300 pixels away from hers in the second, while sy 98
        // gives the foot at 120.
        bird->sx = 300, bird->sy = 98;
        Mark("O", objTypeWell, 12, 3, 4, 3, 130);
        auto farmer = std::make_shared<MarkedFarmer>(&log);
        farmer->sx = farmerX, farmer->sy = 75;
        farm->player = farmer;
        map->UpdateMapLayout(0);
        map->Draw();
        EXPECT_EQ(log, want) << "farmer at x " << farmerX;
    }
}

// --- Digging, sowing, deleting ---------------------------------------------------

TEST_F(FarmMapTest, ShovelDigsOnTheNearestTilesWithinTheField) {
    map->AddObject(objTypeWell, 10, 5, 0);
    struct Case {
        int x, y;
        int column, row; // -1: nothing dug
    } cases[] = {{5, 300, -1, -1},
                 {6, 46, 0, 1},
                 {1019, 719, 33, 24},
                 {6, 45, -1, -1},
                 {1020, 300, -1, -1},
                 {6, 720, -1, -1},
                 {280, 173, -1, -1} /* overlaps the well */,
                 {251, 173, 8, 5} /* just left of it */};
    for (const Case& c : cases) {
        const int before = map->mapCount;
        EXPECT_EQ(map->AddShovel(c.x, c.y), 0);
        // The lookup finds a plot that covers the tile, which need not start there. The later
        // checks of mx and my make sure the plot's own corner is at the expected column and row.
        const auto plot =
            std::dynamic_pointer_cast<TSoil>(map->GetObjectAtMapPosition(c.column, c.row, objTypeSoil));
        if (c.column < 0) {
            EXPECT_EQ(map->mapCount, before) << c.x << ", " << c.y;
            continue;
        }
        ASSERT_TRUE(plot) << c.x << ", " << c.y;
        EXPECT_EQ(plot->mx, float(c.column));
        EXPECT_EQ(plot->my, float(c.row));
        EXPECT_EQ(plot->playedDiggingSound, 0);
    }
}

// The result and the seed count are independent: a plot where a sowing or the digging already runs
// answers 1 but takes no seed. Only the call that starts a sowing lowers the count, and when that
// uses up the last seed, hint check 25 is raised.
TEST_F(FarmMapTest, SowingTakesOneSeedOnlyWhenItStarts) {
    const int x = int(TFarmplay::MapToScreenX(7)) + 3, y = int(TFarmplay::MapToScreenY(11)) + 3;
    struct Case {
        const char* name;
        int seeds;
        int plant;    // already on the plot
        bool sowing;  // a sowing runs
        bool digging; // the dig animation runs
        int result, seedsAfter, check25;
    } cases[] = {
        {"sows", 5, 0, false, false, 1, 4, 0},       {"last seed", 1, 0, false, false, 1, 0, 1},
        {"no seed", 0, 0, false, false, 0, 0, 0},    {"planted plot", 5, 2, false, false, 0, 5, 0},
        {"sowing runs", 5, 0, true, false, 1, 5, 0}, {"being dug", 5, 0, false, true, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto plot = std::dynamic_pointer_cast<TSoil>(map->AddObject(objTypeSoil, 7, 11, 0));
        plot->plant = c.plant;
        if (c.sowing) {
            // The animation has to be both initialised with a length and started, since an
            // animation that merely exists is not a running one. The dig animation below is set up
            // in the same way.
            plot->sowAnim = std::make_shared<MVAnimation>();
            plot->sowAnim->admin.Init(1000);
            plot->sowAnim->admin.Start();
        }
        if (c.digging) {
            plot->digAnim = std::make_shared<MVAnimation>();
            plot->digAnim->admin.Init(1900);
            plot->digAnim->admin.Start();
        }
        Progress().numCrops[plantOrange] = c.seeds;
        EXPECT_EQ(map->SowPlant(x, y, plantOrange), c.result);
        EXPECT_EQ(Progress().numCrops[plantOrange], c.seedsAfter);
        EXPECT_EQ(events == std::vector<int>{25}, c.check25 == 1);
        if (c.digging) {
            EXPECT_EQ(plot->plant, 0) << "nothing sown while dug";
        }
    }
    // The plot left by the last row would answer 1 for a valid crop, so these two zeros come from
    // the crop numbers 0 and 7 being refused. The third call points left of the plot, at the
    // field's edge.
    EXPECT_EQ(map->SowPlant(x, y, 0), 0);
    EXPECT_EQ(map->SowPlant(x, y, 7), 0);
    EXPECT_EQ(map->SowPlant(5, y, plantOrange), 0);
}

// Builds up a pile on one tile to show what the delete tool takes first: peacock, then cloud, then
// a highlighted feather, then the plot. The steps depend on each other, because each new object is
// expected to win over those placed before it.
TEST_F(FarmMapTest, DeleteToolChoosesAndPrices) {
    const auto at = [](int column, int row) {
        return std::pair{TFarmplay::MapToScreenX(column) + 3, TFarmplay::MapToScreenY(row) + 3};
    };
    auto barn = map->AddObject(objTypeBarn, 10, 5, 0);
    auto [bx, by] = at(12, 7);
    EXPECT_EQ(map->GetObjectToDelete(bx, by), nullptr) << "the only barn";
    auto milk = Mark("milk", objTypeCatObject, 2, 2, 1, 1, 0);
    auto [mx, my] = at(2, 2);
    EXPECT_EQ(map->GetObjectToDelete(mx, my), nullptr) << "the milk request";

    auto plot = std::dynamic_pointer_cast<TSoil>(map->AddObject(objTypeSoil, 20, 10, 0));
    auto [px, py] = at(20, 10);
    auto feather = Mark("feather", objTypeFeather, 30, 20, 2, 1, 0);
    farm->highlightedObject = feather;
    EXPECT_EQ(map->GetObjectToDelete(px, py), feather) << "a highlighted feather first";
    auto cloud = Mark("cloud", objTypeMagicCloud, 20, 10, 2, 2, 0);
    EXPECT_EQ(map->GetObjectToDelete(px, py), cloud) << "a cloud on the tile before the feather";
    auto bird = Put(std::make_shared<TPeacock>(), objTypePeacock, 20, 10, 2, 2);
    EXPECT_EQ(map->GetObjectToDelete(px, py), bird) << "a peacock before the cloud";

    farm->buyAnimationSum = 0;
    // Takes the bird, the first choice on this tile, and adds 2000 to the sum. The cloud is then
    // removed and the feather's highlight dropped, or they would be chosen ahead of the plot in
    // the next steps.
    EXPECT_EQ(map->DeleteObjectAtScreenPosition(px, py), 1);
    EXPECT_EQ(farm->buyAnimationSum, 2000);
    EXPECT_EQ(int(farm->buyAnimationSum * 0.75), 1500);
    map->RemoveObject(cloud);
    farm->highlightedObject.reset();
    plot->plant = plantWheat, plot->previousPlant = plantWheat;
    farm->buyAnimationSum = 0;
    // A planted plot takes two deletions: the first clears plant and previousPlant and leaves the
    // plot in the map, the second removes the plot itself. Clearing the crop adds nothing to the
    // sum.
    EXPECT_EQ(map->DeleteObjectAtScreenPosition(px, py), 1);
    EXPECT_EQ(map->GetObjectAtMapPosition(20, 10, objTypeSoil), plot) << "a planted plot keeps its place";
    EXPECT_EQ(plot->plant + plot->previousPlant, 0);
    EXPECT_EQ(farm->buyAnimationSum, 0);
    EXPECT_EQ(map->DeleteObjectAtScreenPosition(px, py), 1);
    EXPECT_EQ(map->GetObjectAtMapPosition(20, 10, objTypeSoil), nullptr);

    // The same point that gave nothing at the start now gives the first barn, because a second one
    // exists. The rule is that the last barn can't be deleted, not that barns can't.
    map->AddObject(objTypeBarn, 0, 15, 0);
    EXPECT_EQ(map->GetObjectToDelete(bx, by), barn) << "one of two barns";
    // Goes through the numbers 0 to 19 without gaps, so types with no price are checked as well
    // and must give 0. A new type or a changed price needs its entry in this table at the same
    // index.
    for (int type = 0; type <= 19; ++type) {
        static const int kPrices[] = {0,    5000, 2000, 5000, 1500,  10000, 4000, 12000, 9000, 1000,
                                      2500, 0,    500,  0,    20000, 0,     0,    500,   0,    0};
        EXPECT_EQ(TFarmMap::GetObjectPrice(type), kPrices[type]) << type;
    }
}

// Plot and cloud refer to each other weakly, and the two removals differ: removing the cloud
// clears the cloud's side alone, while removing the plot kills the rodent and clears the plot's
// links. The test's own pointers keep both objects alive, so an empty lock() means the link was
// cleared.
TEST_F(FarmMapTest, RemovingAPlotKillsItsRodentAndDropsItsCloud) {
    auto plot = std::dynamic_pointer_cast<TSoil>(map->AddObject(objTypeSoil, 4, 4, 0));
    auto cloud = std::dynamic_pointer_cast<TMagicCloud>(map->AddObject(objTypeMagicCloud, 4, 4, 0));
    struct SpyRodent : TRodent {
        int killed = 0;
        // Counts the call and does nothing more, so when plot->rodent is null afterwards, it is
        // RemoveObject that let go of the rodent and not the rodent itself.
        void KillSelf() override { ++killed; }
    };
    auto rodent = std::make_shared<SpyRodent>();
    plot->rodent = rodent;
    plot->associatedCloud = cloud;
    cloud->associatedSoil = plot;
    map->RemoveObject(cloud);
    EXPECT_EQ(cloud->associatedSoil.lock(), nullptr);
    EXPECT_EQ(plot->associatedCloud.lock(), cloud) << "the plot keeps naming its cloud until placed again";
    map->RemoveObject(plot);
    EXPECT_EQ(rodent->killed, 1);
    EXPECT_EQ(plot->rodent, nullptr);
    EXPECT_EQ(plot->associatedCloud.lock(), nullptr);
    EXPECT_EQ(map->mapCount, 0);
    map->RemoveObject(plot); // gone already: nothing
    EXPECT_EQ(map->mapCount, 0);
}

// The spawner holds key "0000" and the victim "0001", so the first one's turn changes the
// container while the map is walking through it. An iterator or a list of objects kept without
// checking would then touch a removed entry.
TEST_F(FarmMapTest, ObjectsMayAddAndRemoveObjectsDuringTheirLogic) {
    struct Spawner : TMapObject {
        TFarmMap* map = nullptr;
        int runs = 0;
        void Logic() override {
            ++runs;
            if (runs == 1) {
                map->AddObject(objTypeBroom, 30, 20, 0);
                map->RemoveObject(map->mapObjects.at("0001"));
            }
        }
    };
    auto spawner = Put(std::make_shared<Spawner>(), objTypeWell, 0, 1, 1, 1);
    spawner->map = map;
    auto victim = Put(std::make_shared<Spawner>(), objTypeWell, 5, 1, 1, 1);
    victim->map = map;
    // Starting at 5 keeps the victim from taking the spawning branch, which needs runs to become
    // 1, and makes a turn it should not have had show up as 6.
    victim->runs = 5;
    map->Logic();
    EXPECT_EQ(victim->runs, 5) << "removed before its turn";
    EXPECT_EQ(map->mapObjects.count("0002"), 1u);
    map->Logic();
    EXPECT_EQ(spawner->runs, 2);
}

// --- The saved map section ------------------------------------------------------

std::vector<uint8_t> Bytes(std::initializer_list<int> words) {
    // Each value becomes a 32-bit little-endian word, written by the same writer the save uses, so
    // the patches below have the width of the fields they replace.
    plat::ByteWriter w;
    for (int v : words)
        w.WriteInt(v);
    return w.Bytes();
}

// Fixes the byte layout that existing saves depend on: seven floats, sx, sy, mx, my, harvestX,
// harvestY and ppy, then the two integers objState and finishedSupply, 9 * 4 = 36 bytes. For
// example 100.0f is 0x42C80000 and appears as 00 00 C8 42. Reordering the fields would misread
// every older save.
TEST_F(FarmMapTest, CommonRecordIsThirtySixLittleEndianBytes) {
    TMapObject o;
    o.sx = 1.0f, o.sy = -2.0f, o.mx = 0.5f, o.my = 3.0f, o.harvestX = 10.0f, o.harvestY = 0.0f,
    o.ppy = 100.0f;
    o.objState = 7, o.finishedSupply = -1;
    plat::ByteWriter w;
    o.SaveCommon(w);
    const std::vector<uint8_t> want = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00,
                                       0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00,
                                       0x20, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8,
                                       0x42, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(w.Bytes(), want);
    TMapObject back;
    // The effect has no place in the record, so loading must drop one the object already has
    // rather than leave it attached to the restored state.
    back.effect = std::make_shared<TEffect>();
    plat::ByteReader r(w.Bytes());
    back.LoadCommon(r);
    EXPECT_EQ(back.ppy, 100.0f);
    EXPECT_EQ(back.finishedSupply, -1);
    EXPECT_EQ(back.effect, nullptr);
    EXPECT_EQ(r.Remaining(), 0u);
}

class MapSectionTest : public FarmMapTest {
protected:
    // A well at (10, 5) under key "0001" after a removed "0000".
    std::vector<uint8_t> Good() {
        // The removed broom makes the object count, 1, differ from the key counter, 2. A save that
        // mixed up the two numbers would pass unnoticed if nothing had ever been removed.
        map->AddObject(objTypeBroom, 0, 1, 0);
        map->AddObject(objTypeWell, 10, 5, 0);
        map->RemoveObject(map->mapObjects.at("0000"));
        plat::ByteWriter w;
        map->Save(w);
        return w.Bytes();
    }
};

TEST_F(MapSectionTest, SaveWritesMarkersRawKeysAndRecordsAndLoadsBackTheSame) {
    const std::vector<uint8_t> bytes = Good();
    // The well's own record: its two animation timers, absent without pictures.
    ASSERT_EQ(bytes.size(), 4 + 4 + 4 + 4 + 36 + 8 + 4 + 4u);
    // Reads the section field by field: object count, start marker, then type, raw four-character
    // key, 36 common bytes and 8 bytes of the well's own, then end marker and key counter. That
    // comes to 68 bytes for one well.
    plat::ByteReader head(bytes);
    EXPECT_EQ(head.ReadInt(), 1);
    EXPECT_EQ(head.ReadInt(), 98765);
    EXPECT_EQ(head.ReadInt(), objTypeWell);
    EXPECT_EQ(head.ReadString(4), "0001");
    head.Skip(36 + 8);
    EXPECT_EQ(head.ReadInt(), 54321);
    EXPECT_EQ(head.ReadInt(), 2);

    // The new map replaces the old one inside the farm, so the fixture's map pointer must not be
    // used from here on.
    TFarmMap& fresh = *(farm->map = std::make_shared<TFarmMap>());
    plat::ByteReader r(bytes);
    fresh.Load(r);
    EXPECT_EQ(fresh.mapObjects.at("0001")->objType, objTypeWell);
    EXPECT_EQ(fresh.mapCountUnique, 2);
    // The counter comes from the file, so the next key goes on at "0002" although just one object
    // was loaded. Removing the broom does not lower the counter again, which is why it is set back
    // to 2 before the second save is compared byte for byte.
    EXPECT_EQ(fresh.AddObject(objTypeBroom, 0, 1, 0)->key, "0002");
    fresh.RemoveObject(fresh.mapObjects.at("0002"));
    fresh.mapCountUnique = 2;
    plat::ByteWriter again;
    fresh.Save(again);
    EXPECT_EQ(again.Bytes(), bytes);
}

// A cloud and the plot it waters name each other by key; whichever of the
// two loads first finds the other not there yet.
TEST_F(MapSectionTest, ACloudAndItsPlotStillNameEachOtherAfterALoad) {
    for (const bool cloudFirst : {false, true}) {
        SCOPED_TRACE(cloudFirst ? "the cloud's key is the lower" : "the plot's key is the lower");
        // Hides the fixture's pointer of the same name on purpose, as each round installs its own
        // map in the farm. A new map starts its keys at "0000", so the order of the two AddObject
        // calls decides which of the pair is saved and loaded first.
        TFarmMap& map = *(farm->map = std::make_shared<TFarmMap>());
        std::shared_ptr<TSoil> plot;
        std::shared_ptr<TMagicCloud> cloud;
        if (cloudFirst) {
            cloud = std::dynamic_pointer_cast<TMagicCloud>(map.AddObject(objTypeMagicCloud, 4, 4, 0));
            plot = std::dynamic_pointer_cast<TSoil>(map.AddObject(objTypeSoil, 4, 4, 0));
        } else {
            plot = std::dynamic_pointer_cast<TSoil>(map.AddObject(objTypeSoil, 4, 4, 0));
            cloud = std::dynamic_pointer_cast<TMagicCloud>(map.AddObject(objTypeMagicCloud, 4, 4, 0));
        }
        ASSERT_TRUE(plot && cloud);
        plot->associatedCloud = cloud;
        cloud->associatedSoil = plot;
        plat::ByteWriter w;
        map.Save(w);

        // Takes the place of the map just saved, whose reference is not to be used after this. The
        // old plot and cloud live on through the test's pointers, and their keys are still needed
        // to find the loaded pair.
        TFarmMap& fresh = *(farm->map = std::make_shared<TFarmMap>());
        plat::ByteReader r(w.Bytes());
        fresh.Load(r);
        auto loadedPlot = std::dynamic_pointer_cast<TSoil>(fresh.mapObjects.at(plot->key));
        auto loadedCloud = std::dynamic_pointer_cast<TMagicCloud>(fresh.mapObjects.at(cloud->key));
        ASSERT_TRUE(loadedPlot && loadedCloud);
        // The links must lead to the newly loaded objects, not to the old ones, which still exist
        // here and have the same keys. Comparing pointers tells the two apart.
        EXPECT_EQ(loadedPlot->associatedCloud.lock(), loadedCloud);
        EXPECT_EQ(loadedCloud->associatedSoil.lock(), loadedPlot);
        plat::ByteWriter again;
        fresh.Save(again);
        EXPECT_EQ(again.Bytes(), w.Bytes());
    }
}

TEST_F(MapSectionTest, AHeldJustBoughtObjectIsCountedButNotWritten) {
    Good();
    auto bought = map->AddObject(objTypeCow, 0, 0, 0);
    farm->movedObject->objectReference = bought;
    // Both conditions matter: the cow is held, and the flag says it was just bought. It still
    // counts in the header, which therefore reads 2, while a single record of 48 + 8 bytes
    // follows.
    farm->hasBoughtAnObject = 1;
    plat::ByteWriter w;
    map->Save(w);
    plat::ByteReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt(), 2);
    EXPECT_EQ(w.Bytes().size(), 4 + 48 + 8 + 8u) << "only the well";
    farm->movedObject->objectReference.reset();
    TFarmMap back;
    plat::ByteReader load(w.Bytes());
    back.Load(load); // the count mismatch is only printed
    // The count after loading comes from the records read, not from the header, so it is 1 here
    // although the header says 2.
    EXPECT_EQ(back.mapCount, 1);
}

TEST_F(MapSectionTest, DamagedSectionsAreCorruptAndKeepTheMapAsItWas) {
    const std::vector<uint8_t> good = Good();
    // Changes a copy of the good section in place without altering its length. In it the type is
    // at byte 8, the key at 12 and the common record at 16, so sx is patched at 16, sy at 20 and
    // ppy at 40.
    const auto patched = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = good;
        std::copy(with.begin(), with.end(), b.begin() + long(at));
        return b;
    };
    const auto floatBytes = [](float v) {
        plat::ByteWriter w;
        w.WriteFloat(v);
        return w.Bytes();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"type without a factory", patched(8, Bytes({11}))},
        {"type out of range", patched(8, Bytes({-3}))},
        {"end marker wrong", patched(52, Bytes({54320}))},
        {"key not digits", patched(12, {'0', '0', 'x', '1'})},
        {"counter not above the key", patched(56, Bytes({1}))},
        {"position not finite", patched(16, floatBytes(std::numeric_limits<float>::infinity()))},
        {"position NaN", patched(20, floatBytes(std::numeric_limits<float>::quiet_NaN()))},
        {"position too far", patched(40, floatBytes(-10001.0f))},
    };
    // The same key twice.
    std::vector<uint8_t> twice(good.begin(), good.begin() + 52);
    twice.insert(twice.end(), good.begin() + 4, good.begin() + 52);
    twice.insert(twice.end(), good.begin() + 52, good.end());
    cases.push_back({"key repeated", twice});
    // Cuts the section after each possible number of bytes, from none up to one short of complete.
    // Every one of these must be refused, wherever inside a field the cut falls.
    for (size_t n = 0; n < good.size(); ++n)
        cases.push_back({"ends early", std::vector<uint8_t>(good.begin(), good.begin() + long(n))});

    // The live map now holds the well and this barn, with count 2 and key counter 3, while the
    // section describes the well alone. A load that cleared or partly filled the map before
    // failing would therefore show in the comparisons.
    map->AddObject(objTypeBarn, 20, 5, 0);
    const std::map<std::string, TMapObjectPtr> before = map->mapObjects;
    const int count = map->mapCount, unique = map->mapCountUnique;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
        plat::ByteReader r(c.bytes);
        EXPECT_THROW(map->Load(r), TCorruptSaveGame);
        // Compares keys and object pointers, so even an equal well read from the section would
        // count as a change. Load has to finish checking everything before it replaces the map's
        // contents.
        EXPECT_EQ(map->mapObjects, before);
        EXPECT_EQ(map->mapCount, count);
        EXPECT_EQ(map->mapCountUnique, unique);
    }
    // Far, but not past the limit, loads.
    const std::vector<uint8_t> edgeBytes = patched(16, floatBytes(-10000.0f));
    plat::ByteReader edge(edgeBytes);
    // The limit itself is allowed: -10000 loads where -10001 is refused. Catching the exception
    // here turns a refusal into a failure that prints its detail.
    try {
        map->Load(edge);
    } catch (const TCorruptSaveGame& e) {
        ADD_FAILURE() << e.Detail();
    }
}

} // namespace
