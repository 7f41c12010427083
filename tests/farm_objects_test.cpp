// The farm map's objects over the real data set and the real game: every
// factory, the starting farms, the masks against the walking rings, the map
// section of a new game byte for byte, and a new relaxed game played with the
// pointer (highlight, moving, deleting, digging), with pictures to look at.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/save_data.h"
#include "core/screen_list.h"
#include "core/screens.h"
#include "core/ui_state.h"
#include "farm/barn.h"
#include "farm/caldron.h"
#include "farm/cat_object.h"
#include "farm/chicken.h"
#include "farm/cow.h"
#include "farm/crates.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/feather.h"
#include "farm/game_play.h"
#include "farm/ice_cream_maker.h"
#include "farm/magic_cloud.h"
#include "farm/magic_powder.h"
#include "farm/object_kinds.h"
#include "farm/peacock.h"
#include "farm/pie_maker.h"
#include "farm/player.h"
#include "farm/sheep.h"
#include "farm/soil.h"
#include "farm/sweater_maker.h"
#include "farm/well.h"
#include "framework/game.h"
#include "game/game_screen.h"
#include "level_ui/game_gui.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One harness for the whole file: the start-up load is the slow part.
class FarmObjects : public ::testing::Test {
protected:
    // Google Test runs this once per suite. NewGame inherits it, so the game is started for the
    // FarmObjects tests and again for the NewGame tests, with TearDownTestSuite in between. Within
    // one suite the tests share the running game, and whatever one of them changes in it stays for
    // the next unless SetUp or the test puts it back.
    static void SetUpTestSuite() {
        h = new GameHarness();
        ASSERT_TRUE(h->Start());
        h->Ticks(1); // the loading screen, then the title screen
    }
    static void TearDownTestSuite() {
        h->Stop(0);
        delete h;
        h = nullptr;
    }
    // Puts the shared game back to a known farm before a test: an empty map, a new player, nothing
    // held or highlighted, and the relaxed mode. StartingFarms also calls it by hand between its
    // cases, and NewGame runs it before starting a real level.
    void SetUp() override {
        // Borrowed from the running game, which keeps ownership, so the pointer is good only while
        // the harness runs.
        farm = GamePlay->farmplay.get();
        farm->map = std::make_shared<TFarmMap>();
        // A plain pointer into farm->map. A test that assigns a new map to farm->map must stop
        // using this one, because the old map may be freed at that moment; such tests go through
        // farm->map or a local reference instead.
        map = farm->map.get();
        farm->farmState = TFarmplay::farmStatePlaying;
        farm->movedObject->objectReference.reset();
        farm->highlightedObject.reset();
        farm->hasBoughtAnObject = 0;
        farm->player = std::make_shared<TPlayer>();
        CurrentSaveData->gameType = GameModeRelaxed;
        LoadingSaveGame = 0;
    }

    // Static because the suite set-up runs before any fixture object exists. It is null outside a
    // running suite.
    static GameHarness* h;
    TFarmplay* farm = nullptr;
    TFarmMap* map = nullptr;
};
GameHarness* FarmObjects::h = nullptr;

// Makes the folder on demand, and a folder that already exists is no error, so a test can ask for
// the path as often as it needs it. Pictures from an earlier run are overwritten by name.
std::string OutDir() {
    const fs::path dir = fs::path(BuildDir()) / "farm-screens";
    fs::create_directories(dir);
    return dir.string();
}

// A strip holds several frames in one picture, so the height that counts is one frame's, not the
// whole surface's. A missing picture gives -1, which makes the comparison in the test fail instead
// of reading through null.
int Height(const char* name) {
    MVImagePtr picture = FindImage(name);
    if (!picture) return -1;
    return picture->imageType == IMAGE_TYPE_STRIP ? picture->frameHeight : picture->image->h;
}

// One expected animation of a kind. The field text only labels a failure; get fetches the
// animation from the finished object, frames and ms are compared with its numFrames and length,
// and the last three with the flags of the same names in its admin.
struct Anim {
    const char* field;
    std::function<MVAnimationPtr(const TMapObject&)> get;
    int frames, ms, cycle, leaveActive, active;
};

// Turns a getter on a concrete class into one on TMapObject, so that rows for different classes
// fit in one table. The cast is to a reference: if the factory made an object of another class it
// throws std::bad_cast and the test fails, so a row with animations also checks the class.
template <class T, class F>
std::function<MVAnimationPtr(const TMapObject&)> Of(F f) {
    return [f](const TMapObject& o) { return f(dynamic_cast<const T&>(o)); };
}

// Makes an object of each known type at the same tile and compares it with a table row: size,
// position, mask offset, walking ring and animations. The checks after the loop cover single facts
// that the table has no column for.
TEST_F(FarmObjects, EveryFactoryMakesItsKind) {
    // One row per type. Sizes are in tiles, maskx and masky are pixel offsets, and anchors is the
    // number of points in the ring.
    struct Kind {
        int type;
        const char* picture; // whose height stands the object on its footprint
        int w, h, maskx, masky, anchors;
        // The ends of the ring, relative to the object's sx and sy. Rows with no anchors leave
        // them empty, and the test then skips the comparison.
        TVector first, last;
        std::vector<Anim> anims;
    };
// Shortens the rows. The field is pasted in as text, so an element such as animShaking[0] works as
// well as a plain name; it is undefined again right after the table.
#define A(T, f) Of<T>([](const T& o) { return o.f; })
    // The braces are positional: type, picture, width, height, maskx, masky, anchor count, first
    // point, last point, animations. A new column in Kind has to be added at the same place in
    // each row.
    const std::vector<Kind> kinds = {
        {1,
         "objBarn",
         9,
         7,
         0,
         25,
         19,
         {0, -65},
         {-51, -62},
         {{"imgDoors", A(TBarn, imgDoors), 21, 900, 0, 0, 0},
          {"imgRoosterIdle", A(TBarn, imgRoosterIdle), 82, 3000, 1, 0, 1},
          {"animRoosterSwingFast", A(TBarn, animRoosterSwingFast), 262, 2600, 0, 0, 0}}},
        {2,
         "bird.png",
         2,
         2,
         0,
         0,
         16,
         {-1, -50},
         {-50, -45},
         {{"animLayingFeather", A(TPeacock, animLayingFeather), 61, 2000, 0, 0, 0},
          {"animFeatherFlying", A(TPeacock, animFeatherFlying), 47, 2000, 0, 1, 0},
          {"animEating", A(TPeacock, animEating), 41, 2000, 1, 1, 0},
          {"animWalkDown", A(TPeacock, animWalkDown), 21, 1000, 1, 0, 0},
          {"animWalkDownLeft", A(TPeacock, animWalkDownLeft), 21, 1000, 1, 0, 0},
          {"animWalkDownRight", A(TPeacock, animWalkDownRight), 21, 1000, 1, 0, 0},
          {"animWalkLeft", A(TPeacock, animWalkLeft), 21, 1000, 1, 0, 0},
          {"animWalkRight", A(TPeacock, animWalkRight), 21, 1000, 1, 0, 0},
          {"animWalkUpLeft", A(TPeacock, animWalkUpLeft), 21, 1000, 1, 0, 0},
          {"animWalkUpRight", A(TPeacock, animWalkUpRight), 21, 1000, 1, 0, 0},
          {"animWalkUp", A(TPeacock, animWalkUp), 21, 1000, 1, 0, 0},
          {"animIdle", A(TPeacock, animIdle), 1, 1000, 1, 0, 1}}},
        {3,
         "objCowIdle",
         7,
         5,
         0,
         -3,
         17,
         {3, -49},
         {-33, -46},
         {{"animShaking", A(TCow, animShaking), 61, 2000, 0, 0, 0},
          {"animMooing", A(TCow, animMooing), 66, 2500, 0, 0, 0},
          {"animEating", A(TCow, animEating), 66, 2500, 1, 1, 0},
          {"animIdle", A(TCow, animIdle), 1, 1000, 1, 0, 1}}},
        {4,
         "objSheepFence1",
         5,
         4,
         0,
         52,
         13,
         {18, -11},
         {-16, -10},
         {{"animShaking", A(TSheep, animShaking[0]), 41, 2000, 0, 0, 0},
          {"animEating", A(TSheep, animEating[0]), 51, 2000, 1, 1, 0},
          {"animHungry", A(TSheep, animHungry[0]), 56, 2500, 0, 0, 0},
          {"animShaving", A(TSheep, animShaving), 101, 4000, 0, 0, 0},
          {"animIdle[0]", A(TSheep, animIdle[0]), 1, 2500, 1, 1, 1},
          {"animIdle[1]", A(TSheep, animIdle[1]), 1, 2500, 1, 1, 0},
          {"animGrowing", A(TSheep, animGrowing), 21, 2000, 0, 0, 0}}},
        {5,
         "objChickenCoop1",
         9,
         2,
         0,
         25,
         17,
         {0, 2},
         {-45, 1},
         {{"animIdleLeft", A(TChicken, animIdleLeft), 16, 1200, 0, 0, 1},
          {"animIdleRight", A(TChicken, animIdleRight), 16, 1300, 0, 0, 1},
          {"animIdle2Left", A(TChicken, animIdle2Left), 1, 1000, 0, 0, 1},
          {"animIdle2Right", A(TChicken, animIdle2Right), 25, 1400, 0, 0, 1},
          {"animWalkRight", A(TChicken, animWalkRight), 31, 1000, 0, 0, 0},
          {"animWalkLeft", A(TChicken, animWalkLeft), 31, 1000, 0, 0, 0},
          {"animRunLeft", A(TChicken, animRunLeft), 13, 400, 1, 1, 0},
          {"animHungry", A(TChicken, animHungry), 2, 2000, 0, 0, 0},
          {"animEating", A(TChicken, animEating), 41, 2000, 1, 1, 0},
          {"animLayingEggs", A(TChicken, animLayingEggs), 1, 1000, 1, 1, 0},
          {"animPeckingPlayer", A(TChicken, animPeckingPlayer), 21, 800, 0, 0, 0}}},
        {6,
         "objSweaterMaker",
         6,
         3,
         0,
         42,
         15,
         {-6, 0},
         {-36, 0},
         {{"animKnitting", A(TSweaterMaker, animKnitting), 45, 2000, 1, 0, 1}}},
        {7,
         "objIceCreamMaker",
         6,
         4,
         0,
         21,
         14,
         {-5, -25},
         {-26, -25},
         {{"animSmoking", A(TIceCreamMaker, animSmoking), 21, 2000, 1, 0, 0}}},
        {8,
         "objPieMaker",
         7,
         4,
         1,
         38,
         15,
         {-5, -13},
         {-66, -13},
         {{"animSmoke", A(TPieMaker, animSmoke), 31, 2000, 1, 0, 1}}},
        {9,
         "objWell",
         4,
         3,
         0,
         13,
         10,
         {-56, 12},
         {-46, 35},
         {{"animWellNormal", A(TWell, animWellNormal), 8, 1000, 1, 0, 1},
          {"animGetWater", A(TWell, animGetWater), 16, 500, 1, 0, 0}}},
        {10,
         "objCrates",
         4,
         3,
         0,
         10,
         9,
         {-55, 13},
         {-45, 33},
         {{"imgCratesShake", A(TCrates, imgCratesShake), 4, 400, 1, 0, 0}}},
        {12, "objBroom", 2, 2, 0, 0, 0, {}, {}, {}},
        {13, "objSoil", 2, 2, 0, 0, 0, {}, {}, {{"digAnim", A(TSoil, digAnim), 41, 1900, 0, 0, 0}}},
        {14,
         "objCaldron1.png",
         3,
         3,
         -1,
         18,
         9,
         {0, -10},
         {-30, -4},
         {{"animBoiling", A(TCaldron, animBoiling), 40, 1500, 1, 0, 1}}},
        {15,
         "magicCloudIdle.png",
         2,
         2,
         0,
         0,
         0,
         {},
         {},
         {{"animIdle", A(TMagicCloud, animIdle), 1, 1000, 1, 1, 0},
          {"animWatering", A(TMagicCloud, animWatering), 51, 600, 1, 1, 0}}},
        {16,
         "catidle",
         1,
         1,
         0,
         0,
         0,
         {},
         {},
         {{"animIdle", A(TCatObject, animIdle), 1, 1000, 1, 1, 1},
          {"animMeowing", A(TCatObject, animMeowing), 36, 2000, 0, 0, 0}}},
        {17, "objPowder", 3, 3, 5, -4, 10, {-4, -33}, {-27, -25}, {}},
        {18, "objfeather.png", 2, 1, 0, 0, 0, {}, {}, {}},
    };
#undef A
    // Types run from 1 to 18 without 11, which gives 17 rows. The check catches a row that is
    // dropped by accident.
    ASSERT_EQ(kinds.size(), 17u); // type 11 names nothing
    // An ASSERT inside this loop ends the whole test, so the types after a failing one are not
    // checked in that run.
    for (const Kind& k : kinds) {
        SCOPED_TRACE("type " + std::to_string(k.type));
        const TMapObjectPtr o = map->AddObject(k.type, 3, 4, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->objType, k.type);
        EXPECT_EQ(o->tileWidth, k.w);
        EXPECT_EQ(o->tileHeight, k.h);
        EXPECT_EQ(o->imgHeight, Height(k.picture));
        EXPECT_TRUE(o->image);
        if (k.type != objTypeMagicCloud && k.type != objTypeCatObject) { // they take another's point
            // The middle of the footprint: the map starts at x 5 and a tile is 29 wide. The
            // halving is in whole numbers, so the barn, 9 tiles wide, gives 5 + 87 + 261 / 2 = 222
            // and not 222.5.
            EXPECT_EQ(o->sx, float(5 + 29 * 3 + 29 * k.w / 2));
            // The lower edge of the footprint less half the picture's height, which stands the
            // picture's bottom on that edge. For the well, 3 tiles high at row 4, the edge is 18 +
            // 108 + 81 = 207.
            EXPECT_EQ(o->sy, float(18 + 27 * 4 + 27 * k.h - o->imgHeight / 2));
        }
        // A peacock's point lies left of it; the barn, the dispensers, the
        // plots, the milk request, the cows, sheep and makers set their own.
        static const std::vector<int> ownPoint = {
            objTypePeacock,      objTypeBarn,          objTypeWell,        objTypeCrates, objTypeBroom,
            objTypeSoil,         objTypeCatObject,     objTypeMagicPowder, objTypeCow,    objTypeSheep,
            objTypeSweaterMaker, objTypeIceCreamMaker, objTypePieMaker};
        // Left over are the chicken, the cauldron, the cloud and the feather, whose harvest point
        // is expected at the object's own middle.
        if (std::find(ownPoint.begin(), ownPoint.end(), k.type) == ownPoint.end()) {
            EXPECT_EQ(o->harvestX, o->sx);
        }
        EXPECT_EQ(o->maskx, float(k.maskx));
        EXPECT_EQ(o->masky, float(k.masky));
        // Stops here on a wrong count, because front() and back() below may not be called on an
        // empty ring.
        ASSERT_EQ(int(o->AnchorPoints.size()), k.anchors);
        if (k.anchors) {
            // Only the two ends are compared. Together with the count they catch a ring that is
            // cut short, extended or reversed, but not a changed point in the middle.
            EXPECT_EQ(o->AnchorPoints.front().x, k.first.x);
            EXPECT_EQ(o->AnchorPoints.front().y, k.first.y);
            EXPECT_EQ(o->AnchorPoints.back().x, k.last.x);
            EXPECT_EQ(o->AnchorPoints.back().y, k.last.y);
        }
        for (const Anim& a : k.anims) {
            SCOPED_TRACE(a.field);
            const MVAnimationPtr anim = a.get(*o);
            ASSERT_TRUE(anim);
            EXPECT_EQ(anim->numFrames, a.frames);
            EXPECT_EQ(anim->length, a.ms);
            EXPECT_EQ(anim->admin.Cycle, a.cycle);
            EXPECT_EQ(anim->admin.LeaveActive, a.leaveActive);
            EXPECT_EQ(anim->admin.Active, a.active);
            for (const MVImagePtr& strip : anim->images)
                EXPECT_TRUE(strip) << "every strip is registered";
        }
        // The second object goes on the very same tile. AddObject itself does not refuse an
        // occupied place, and the new object must get a key of its own or it would replace the
        // first in the map.
        const TMapObjectPtr again = map->AddObject(k.type, 3, 4, 0);
        EXPECT_NE(again->key, o->key);
        EXPECT_EQ(again->sx, o->sx);
    }
    // What the factories give beyond the pictures.
    const auto plot = std::dynamic_pointer_cast<TSoil>(map->AddObject(objTypeSoil, 20, 20, 1));
    // The last argument of AddObject was 1 here. The table's plot was made with 0 and has the same
    // animation at rest.
    EXPECT_EQ(plot->digAnim->admin.Active, 1) << "dug with the shovel";
    // The first index is the plant, the second the picture within that plant's row.
    EXPECT_EQ(plot->plantImages[plantWatermelon][3], FindImage("objMelon3"));
    const auto feather = std::dynamic_pointer_cast<TFeather>(map->AddObject(objTypeFeather, 1, 1, 0));
    // A feather is ready to be collected from the moment it is made, and its life timer is already
    // running.
    EXPECT_EQ(feather->finishedSupply, 1);
    EXPECT_EQ(feather->life->Active, 1);
    EXPECT_EQ(
        std::dynamic_pointer_cast<TMagicPowder>(map->AddObject(objTypeMagicPowder, 1, 1, 0))->powderLevel,
        10);
    // The names the image list does not register give none.
    EXPECT_EQ(map->AddObject(objTypePeacock, 1, 1, 0)->imageMask, nullptr);
    const auto ice = std::dynamic_pointer_cast<TIceCreamMaker>(map->AddObject(objTypeIceCreamMaker, 1, 1, 0));
    EXPECT_EQ(ice->imgIceCream, nullptr);
    EXPECT_EQ(ice->imgPlank[2], nullptr);
    // The index is not the number in the picture's name: element 1 holds picture 4.
    EXPECT_EQ(ice->imgMilk[1], FindImage("objIceCreamMilk4"));
    const auto cow = std::dynamic_pointer_cast<TCow>(map->AddObject(objTypeCow, 1, 1, 0));
    EXPECT_TRUE(cow->imgPlank[1]);
    // Plank pictures may be missing one by one: element 1 is there while element 3 is null, so
    // code that draws them has to expect null.
    EXPECT_EQ(cow->imgPlank[3], nullptr);
    // Both pointers name the same animation object, so a new cow begins idle and a change to one
    // is seen through the other.
    EXPECT_EQ(cow->currentAnim, cow->animIdle);
    // An unknown type gives null and not a bare TMapObject.
    EXPECT_EQ(map->AddObject(11, 1, 1, 0), nullptr);

    // Strip offsets, set by the factories for every user of the strip.
    const std::pair<const char*, std::pair<int, int>> offsets[] = {
        {"objBarnAnimRooster2.png", {-29, -70}},
        {"objCratesAnimShake1.png", {12, -8}},
        {"objIceCreamSmoke3.png", {4, -2}},
        {"objSweaterKnitting1.png", {-12, -10}},
        {"objCaldron2.png", {-6, -20}},
        {"objPieSmoke2.png", {-13, -3}},
        {"objCowMoo1.png", {-3, 0}},
        {"objCowEating3.png", {-1, -1}},
        {"objChickenIdleLeft.png", {0, -3}},
        {"objSheepShakingShaved2.png", {0, 8}},
        {"objSheepEating1.png", {-2, 9}},
        {"objSheepHungry4.png", {2, 9}},
        {"objSheepShave2.png", {-15, -13}},
        {"objSheepGrow1.png", {-4, 11}},
        {"birdanimeat2.png", {-1, -1}},
        {"magicCloudRain1.png", {20, 0}},
        {"catanimmeow2.png", {-5, 6}},
        {"objCowShake1.png", {0, 0}},
    };
    // The offsets belong to the strips in the shared image list, not to one object, so they are
    // read there by name. This has to come after the loop over the kinds, since it is making the
    // objects that sets them.
    for (const auto& [name, offset] : offsets) {
        const MVImagePtr strip = FindImage(name);
        ASSERT_TRUE(strip) << name;
        EXPECT_EQ(std::pair(strip->modx, strip->mody), offset) << name;
    }
}

// The name is worked out from objType alone, so bare objects that never passed through a factory
// or a map are enough here.
TEST_F(FarmObjects, ObjectsAreNamedFromTheGameText) {
    // An empty key marks a type that must have no name: 11, which is no kind, and 16, the cat.
    const std::pair<int, const char*> types[] = {{1, "Name Barn"},
                                                 {2, "Name Peacock"},
                                                 {5, "Name Chicken"},
                                                 {8, "Name Pie"},
                                                 {12, "Name Broom"},
                                                 {14, "Name Magic Cauldron"},
                                                 {17, "Name Magic Powder"},
                                                 {18, "Name Feather"},
                                                 {11, ""},
                                                 {16, ""}};
    for (const auto& [type, key] : types) {
        TMapObject o;
        o.objType = type;
        EXPECT_EQ(o.GetObjectName(), *key ? GameText->FindString(key) : "") << type;
        if (*key) {
            // Two empty texts would also be equal above, so a named type must really have some
            // text.
            EXPECT_FALSE(o.GetObjectName().empty()) << key;
        }
    }
    // A plot is named by what grows on it, not by its type. Plant 0 is bare soil, and a number
    // past the watermelon's 6 gives an empty name.
    TSoil plot;
    plot.objType = objTypeSoil;
    for (const auto& [plant, key] : {std::pair{0, "Name Soil"}, {3, "Name Wheat"}, {6, "Name Watermelon"}}) {
        plot.plant = plant;
        EXPECT_EQ(plot.GetObjectName(), GameText->FindString(key));
    }
    plot.plant = 7;
    EXPECT_EQ(plot.GetObjectName(), "");
}

// Init chooses the first objects by the game mode and by whether the first level is current. Each
// case sets both, calls Init on an empty map and checks what was laid down, in the order it was
// laid.
TEST_F(FarmObjects, StartingFarms) {
    struct Case {
        const char* name;
        int mode;
        bool firstLevel;                                // else a later level is current
        std::vector<std::tuple<int, int, int>> objects; // type, column, row in key order
    } cases[] = {
        {"new game",
         GameModeRelaxed,
         true,
         {{1, 19, 6}, {9, 10, 5}, {10, 19, 16}, {13, 7, 11}, {13, 9, 11}, {13, 11, 11}}},
        {"free mode", GameModeFree, true, {{1, 15, 8}}},
        {"a later level", GameModeNormal, false, {}},
    };
    TGameProgress& progress = *CurrentGameProgress();
    // The current screen belongs to the shared game, so it is kept here and put back at the end
    // for the tests that follow.
    const auto kept = GamePlay->ScreenList.CurrentScreen;
    // A made-up level screen is enough to stand for a later level; no current screen at all counts
    // as the first one.
    auto later = std::make_shared<TCurrentScreen>();
    later->ScreenType = TCurrentScreen::SCREENTYPE_LEVEL;
    later->ScreenValue = "002";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case an empty map, without which Init would keep the previous case's objects.
        // It also sets the relaxed mode, so the case's own mode has to be set after it.
        SetUp();
        CurrentSaveData->gameType = c.mode;
        GamePlay->ScreenList.CurrentScreen = c.firstLevel ? nullptr : later;
        // Cleared so that the 15 expected further down can only come from this Init.
        progress.numCrops[plantFlower] = 0;
        map->Init();
        // Must hold before the loop, which uses its counter as an index into the expected list.
        ASSERT_EQ(map->mapObjects.size(), c.objects.size());
        int i = 0;
        for (const auto& [key, o] : map->mapObjects) {
            const auto [type, column, row] = c.objects[size_t(i)];
            // Keys are four digits handed out from zero, so the fourth object is "0003". Adding
            // one character works here because no case has more than ten objects.
            EXPECT_EQ(key, std::string("000") + char('0' + i));
            EXPECT_EQ(o->objType, type);
            EXPECT_EQ(o->mx, float(column));
            EXPECT_EQ(o->my, float(row));
            ++i;
        }
        EXPECT_EQ(map->mapCountUnique, int(c.objects.size()));
        // Only the relaxed new game has six objects. Its first plot comes already planted with
        // flowers, the second is bare, and the flowers are counted as 15 crops in the progress.
        if (c.objects.size() == 6) {
            EXPECT_EQ(std::dynamic_pointer_cast<TSoil>(map->mapObjects.at("0003"))->plant, plantFlower);
            EXPECT_EQ(std::dynamic_pointer_cast<TSoil>(map->mapObjects.at("0004"))->plant, 0);
            EXPECT_EQ(progress.numCrops[plantFlower], 15);
        }
        // The feather layer holds the object pictures where they are written.
        if (!c.objects.empty()) {
            // The barn is the first object laid in both farms that have any, so it has key "0000"
            // in either.
            const TMapObjectPtr barn = map->mapObjects.at("0000");
            // The barn's middle must be covered and a far corner of the map must not. A point off
            // the layer, such as x -1, must simply answer no.
            EXPECT_TRUE(map->FeatherLayerCovers(int(barn->sx), int(barn->sy)));
            EXPECT_FALSE(map->FeatherLayerCovers(1000, 700));
            EXPECT_FALSE(map->FeatherLayerCovers(-1, 5));
        }
        // A second Init keeps what is there.
        map->Init();
        EXPECT_EQ(map->mapObjects.size(), c.objects.size());
    }
    GamePlay->ScreenList.CurrentScreen = kept;
}

// Checks the collision mask against the points around an object where the player walks: a ring
// point that is blocked could not be reached, and a free middle would let the player walk through
// the object.
TEST_F(FarmObjects, MasksBlockTheRingsMiddleAndLeaveItsPointsFree) {
    int masked = 0;
    for (const farm_kinds::TObjectKind& kind : farm_kinds::kObjectKinds) {
        // Kinds without a mask name, without a registered mask picture or without a ring have
        // nothing to compare.
        if (!kind.imageMask || !FindImage(kind.imageMask) || kind.anchors.empty()) continue;
        SCOPED_TRACE(kind.className);
        ++masked;
        // Each kind gets a map to itself, so that no other object's mask can block or cover its
        // points. The fixture's own map pointer is stale from here on, which is why the test uses
        // this reference.
        farm->map = std::make_shared<TFarmMap>();
        TFarmMap& alone = *farm->map;
        const TMapObjectPtr o = alone.AddObject(kind.type, 12, 8, 0);
        // IsCrash answers from the layout, so the object has to be laid out before it is asked.
        alone.UpdateMapLayout(1);
        double cx = 0, cy = 0;
        for (const TVector& a : o->AnchorPoints) {
            EXPECT_EQ(alone.IsCrash(o->sx + float(a.x), o->sy + float(a.y)), 0) << a.x << ", " << a.y;
            // Each point is divided by the count before it is added, so the sums end as the
            // average of the ring, a point inside the object.
            cx += a.x / double(o->AnchorPoints.size());
            cy += a.y / double(o->AnchorPoints.size());
        }
        EXPECT_EQ(alone.IsCrash(o->sx + float(cx), o->sy + float(cy)), 1) << "the ring's middle";
        // The ring stands inside the footprint.
        for (const TVector& a : o->AnchorPoints) {
            // Only the vertical range is checked. A well, 3 tiles high and put at row 8, must have
            // its ring between the tops of rows 8 and 11.
            EXPECT_GE(o->sy + a.y, TFarmplay::MapToScreenY(int(o->my)));
            EXPECT_LE(o->sy + a.y, TFarmplay::MapToScreenY(int(o->my) + o->tileHeight));
        }
    }
    // Because the loop skips kinds quietly, this count is what shows that the masks were really
    // tested. It changes when a kind gains or loses its mask or ring.
    EXPECT_EQ(masked, 11);
}

// The map section of a new game's farm, locked as a file; ZF_UPDATE_GOLDEN=1
// writes it.
TEST_F(FarmObjects, StartingFarmSectionByteForByte) {
    const auto kept = GamePlay->ScreenList.CurrentScreen;
    // No current screen stands for the first level, and SetUp has chosen the relaxed mode, so Init
    // lays the farm with six objects.
    GamePlay->ScreenList.CurrentScreen = nullptr;
    plat::SeedRnd(1); // the plots draw their growth times and lives
    map->Init();
    GamePlay->ScreenList.CurrentScreen = kept;
    plat::ByteWriter w;
    map->Save(w);
    const std::string path = std::string(ZF_GOLDEN_DIR) + "/starting_farm_map.bin";
    const char* update = std::getenv("ZF_UPDATE_GOLDEN");
    // Only the exact text "1" rewrites the reference. The file is then read back below, so an
    // updating run compares the new bytes with themselves and proves nothing about the old ones.
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(w.Bytes().data()), std::streamsize(w.Bytes().size()));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    // The extra brackets around the first iterator are needed: without them C++ could read the
    // line as the declaration of a function.
    const std::vector<uint8_t> want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(w.Bytes(), want);
    // Each kind's own record follows its common one.
    ASSERT_GT(want.size(), 4 + 6 * (12 + 36) + 8u);

    // A new map, so that what is saved again below can come only from the bytes that were read.
    farm->map = std::make_shared<TFarmMap>();
    plat::ByteReader r(want);
    farm->map->Load(r);
    // Load must use up exactly what Save wrote. Reading one field too few or too many would shift
    // whatever follows the map section in a saved game.
    EXPECT_EQ(r.Remaining(), 0u);
    plat::ByteWriter again;
    farm->map->Save(again);
    // Saving the loaded map must give the same bytes, which shows up a value that Load loses or
    // changes on the way.
    EXPECT_EQ(again.Bytes(), want);
}

// --- A new relaxed game through the real game ---------------------------------

class NewGame : public FarmObjects {
protected:
    // Clears the save, lays the farm, points the progress at the first level in the screen list
    // and lets the game's own ticks make the change. It returns only when the round is being
    // played, so the tests can use the pointer at once.
    void SetUp() override {
        FarmObjects::SetUp();
        // What the title screen's new game does, then the first level.
        CurrentSaveData->savegame->Clear();
        // Set before Init, because the starting farm depends on the mode.
        CurrentSaveData->gameType = GameModeRelaxed;
        GamePlay->farmplay->Init();
        // Fetched again, since the pointer taken by the base SetUp may name a map that Init has
        // replaced.
        map = GamePlay->farmplay->map.get();
        auto& entries = *GamePlay->ScreenList.List;
        int level = 0;
        // Finds the first level entry. The search has no end check and relies on the screen list
        // holding at least one level.
        while (entries[size_t(level)]->ScreenType != TCurrentScreen::SCREENTYPE_LEVEL)
            ++level;
        CurrentGameProgress()->ScreenListIndex = level;
        // The state asks for the change and the cleared flag shows when it has happened; the loop
        // below waits for the game to raise it.
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        GamePlay->HasBeenSetToNextScreen = 0;
        // Within the suite the game may still be on this screen from the test before, and then no
        // change is needed.
        if (Game->CurrentTScreen != GameScreen) Game->ChangeScreenTo(GameScreen);
        // Bounded, so that a game which never gets there ends in the failed checks below instead
        // of hanging the run.
        for (int i = 0; i < 1000 && !GamePlay->HasBeenSetToNextScreen; ++i)
            h->Ticks(1);
        h->Ticks(200); // the fades
        ASSERT_EQ(Game->CurrentTScreen, GameScreen);
        ASSERT_EQ(farm->farmState, TFarmplay::farmStatePlaying);
        // The round-start window's closing used its click; the tool bar,
        // once built, clears that mark every tick.
        SharedState->hasJustMadeSelection = 0;
        // The column and row of the starting farm's table in StartingFarms. The tests rely on both
        // objects, so a farm without them stops here.
        well = map->GetObjectAtMapPosition(10, 5, objTypeWell);
        barn = map->GetObjectAtMapPosition(19, 6, objTypeBarn);
        ASSERT_TRUE(well && barn);
    }
    // The middle of a tile, as the pointer gives it.
    static std::pair<int, int> Tile(int column, int row) {
        // Tiles are 29 by 27 pixels from the corner (5, 18), and 14 and 13 are half a tile. Column
        // 11, row 6 gives (338, 193).
        return {5 + 29 * column + 14, 18 + 27 * row + 13};
    }
    // The tick is needed: moving the mouse only changes the input, and the highlight follows when
    // the game next runs.
    void Point(int column, int row) {
        const auto [x, y] = Tile(column, row);
        h->MoveMouse(x, y);
        h->Ticks(1);
    }
    void ClickTile(int column, int row) {
        const auto [x, y] = Tile(column, row);
        h->Click(x, y);
        h->Ticks(1);
    }
    // The screen's colour at a point of the last frame.
    std::array<uint8_t, 3> Pixel(const std::string& frame, int x, int y) {
        // Reads the picture back from disk, so SaveFrame must have written it first.
        const auto p = plat::LoadPixmapFile(frame);
        const uint8_t* c = p->At(x, y);
        return {c[0], c[1], c[2]};
    }

    TMapObjectPtr well, barn;
};

TEST_F(NewGame, ShowsTheStartingFarmAndHighlightsThePointedObject) {
    EXPECT_EQ(map->mapObjects.size(), 6u);
    // Bare ground, so the first picture has no outline in it.
    Point(30, 22);
    const std::string plain = OutDir() + "/starting_farm.png";
    ASSERT_TRUE(h->SaveFrame(plain));
    // A tile inside the well, whose footprint of 4 by 3 tiles begins at column 10, row 5. Any
    // object is pointed at through its footprint, not just its corner.
    Point(11, 6);
    EXPECT_EQ(farm->highlightedObject, well);
    const std::string hover = OutDir() + "/starting_farm_well_highlighted.png";
    ASSERT_TRUE(h->SaveFrame(hover));
    // The yellow outline along the footprint's top edge, left of the well's
    // picture (the outline is drawn first, the picture over it).
    const int top = 18 + 27 * 5, x = 5 + 29 * 10 + 3;
    // The point is (298, 153): three pixels in from the footprint's left edge, on its top line.
    EXPECT_EQ(Pixel(hover, x, top), (std::array<uint8_t, 3>{255, 240, 3}));
    // The same point without the pointer on the well, which ties the yellow to the highlight and
    // not to the ground.
    EXPECT_NE(Pixel(plain, x, top), (std::array<uint8_t, 3>{255, 240, 3}));

    // Draws the objects' masks for one more picture to look at; nothing in it is compared.
    for (const auto& [key, o] : map->mapObjects)
        o->DRAW_MASK = 1;
    h->Ticks(1);
    ASSERT_TRUE(h->SaveFrame(OutDir() + "/starting_farm_draw_mask.png"));
    for (const auto& [key, o] : map->mapObjects)
        o->DRAW_MASK = 0;
    // The collision mask itself, at its own half size.
    ASSERT_TRUE(plat::SavePng(map->collisionMask, OutDir() + "/starting_farm_collision_mask.png"));
}

TEST_F(NewGame, CropsMenuAndCropsButtonTakeThePointer) {
    // The interface manages the button every tick, so it must lie under the
    // pointer.
    GameGUI->btnCrops = std::make_shared<TButton>();
    const auto [bx, by] = Tile(11, 6);
    // Centres the 40 pixel button on the pointer: with the tile's middle at (338, 193) it reaches
    // from (318, 173) to (358, 213).
    GameGUI->btnCrops->SetPosition(float(bx - 20), float(by - 20));
    GameGUI->btnCrops->w = GameGUI->btnCrops->h = 40;
    Point(11, 6);
    // The same tile highlights the well in the test above, so it is the button that keeps the
    // highlight away.
    EXPECT_EQ(farm->highlightedObject, nullptr) << "over the crops button";
    GameGUI->btnCrops.reset();
    // A crop plot at the right edge, under the crops menu's rectangle.
    map->AddObject(objTypeSoil, 33, 20, 0);
    // The plot was added by hand after the level was laid out, so the layout has to be brought up
    // to date.
    map->UpdateMapLayout(1);
    GameGUI->showCropsMenu = 1;
    Point(33, 20); // x 976: inside (958, 411)-(1024, 768)
    EXPECT_EQ(farm->highlightedObject, nullptr);
    // The pointer stays where it is and only the menu goes. That the plot is highlighted now shows
    // that the menu, not a wrong position, held it back before.
    GameGUI->showCropsMenu = 0;
    h->Ticks(1);
    EXPECT_TRUE(farm->highlightedObject);
}

TEST_F(NewGame, WellMovedOntoTheBarnTurnsRedAndPlacedBesideRebuildsTheMask) {
    // Kept before the move, because the well's own sx and sy change with it. The 13 is the well's
    // masky from the table of kinds.
    const float oldMiddleX = well->sx, oldMiddleY = well->sy + 13;
    ASSERT_EQ(map->IsCrash(oldMiddleX, oldMiddleY), 1);
    farm->ToggleMoveMode();
    ASSERT_EQ(farm->farmState, TFarmplay::farmStateMovingObjects);
    SharedState->hasJustMadeSelection = 0; // the shop's closing marks the click used
    ClickTile(11, 6);
    ASSERT_EQ(farm->movedObject->objectReference, well) << "picked up";
    // The held well begins two columns left of the pointer and one row above it, so here it would
    // cover columns 20 to 23 and rows 8 to 10. The barn covers columns 19 to 27 and rows 6 to 12.
    Point(22, 9); // centred there, the well's footprint covers the barn's
    EXPECT_EQ(farm->crashesWithObject, 1);
    const std::string red = OutDir() + "/well_on_barn.png";
    ASSERT_TRUE(h->SaveFrame(red));
    // Below the well's picture, which is drawn over its footprint.
    const std::array<uint8_t, 3> c = Pixel(red, int(well->sx), int(well->sy) + 44);
    EXPECT_GT(int(c[0]), int(c[1]) + 60) << "the footprint is drawn red";
    // A click on a blocked place must leave the well in the hand, neither dropped nor lost.
    ClickTile(22, 9);
    EXPECT_EQ(farm->movedObject->objectReference, well) << "cannot be placed";

    Point(16, 6); // columns 14-17, left of the barn
    EXPECT_EQ(farm->crashesWithObject, 0);
    ClickTile(16, 6);
    EXPECT_EQ(farm->movedObject->objectReference, nullptr) << "placed";
    // The pointer was at column 16, row 6: half the well's width of 4 back gives column 14, and
    // one row up gives row 5.
    EXPECT_EQ(well->mx, 14.0f);
    EXPECT_EQ(well->my, 5.0f);
    // The test does not ask for a new layout itself, so both answers depend on the placing having
    // redrawn the mask.
    EXPECT_EQ(map->IsCrash(oldMiddleX, oldMiddleY), 0) << "the old place is free";
    EXPECT_EQ(map->IsCrash(well->sx, well->sy + 13), 1) << "the new one blocked";
    // The same call that entered the move mode leaves it, so the shared game is not left in it.
    farm->ToggleMoveMode();
}

// In delete mode a click only asks. The object goes, and the money comes, after the question is
// answered with the Y key.
TEST_F(NewGame, DeleteQuestionOnTheWellRefundsThreeQuarters) {
    // Read before the deletion, so the check is on the difference and not on how much money a new
    // game begins with.
    const int money = CurrentGameProgress()->Score;
    farm->player->TurnOnDeleteMode();
    ClickTile(11, 6);
    ASSERT_EQ(farm->farmState, TFarmplay::farmStateAskDeleteItem);
    EXPECT_EQ(farm->DeleteObject, well);
    h->Ticks(2); // the question's buttons are made on its first tick
    // Key codes run with the alphabet, so Y is 24 past A. The key is held over two ticks so the
    // game sees it down, then released.
    h->HoldKey(plat::vk::KeyA + ('Y' - 'A'), true);
    h->Ticks(2);
    h->HoldKey(plat::vk::KeyA + ('Y' - 'A'), false);
    h->Ticks(1);
    EXPECT_EQ(map->GetObjectAtMapPosition(11, 6, objTypeWell), nullptr);
    // The 750 is three quarters of 1000.
    EXPECT_EQ(CurrentGameProgress()->Score, money + 750);
}

TEST_F(NewGame, ShovelDigsAPlotWhereItIsClicked) {
    farm->player->ToggleDigMode();
    // Dig mode closes the shop, which marks the click as used; the tool bar
    // clears that mark on the next tick.
    SharedState->hasJustMadeSelection = 0;
    ClickTile(4, 20);
    // The plot is found through the clicked tile although its corner is a row higher: its 2 by 2
    // footprint covers columns 4 and 5 and rows 19 and 20.
    const auto plot = std::dynamic_pointer_cast<TSoil>(map->GetObjectAtMapPosition(4, 20, objTypeSoil));
    ASSERT_TRUE(plot);
    // The plot's corner is the tile corner nearest the click (the lower
    // half of row 20 rounds to the corner between rows 19 and 20).
    EXPECT_EQ(plot->mx, 4.0f);
    EXPECT_EQ(plot->my, 19.0f);
    // A plot dug by the player starts its digging animation at once, as with AddObject's last
    // argument set to 1.
    EXPECT_EQ(plot->digAnim->admin.Active, 1);
    // Some ticks into the digging, so that the picture shows it under way.
    h->Ticks(20);
    ASSERT_TRUE(h->SaveFrame(OutDir() + "/dug_plot.png"));
    // Puts the shovel away again, as the player and the shared game outlive the click.
    farm->player->ToggleDigMode();
}

} // namespace
