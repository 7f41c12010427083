// The creating and removing side of the farm map: the starting layouts, one
// factory per kind, the shovel, sowing and the delete tool.
#include "core/game_progress.h"
#include "core/save_data.h"
#include "farm/barn.h"
#include "farm/broom.h"
#include "farm/caldron.h"
#include "farm/cat.h"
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
#include "farm/rodent.h"
#include "farm/sheep.h"
#include "farm/soil.h"
#include "farm/sweater_maker.h"
#include "farm/well.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "level_ui/level_messages.h"

#include <initializer_list>
#include <vector>

namespace {

// The framework timer's flags of an animation.
enum class Flags {
    Loops,         // as made: cycles
    Once,          // runs once and stops
    LoopHold,      // cycles; leave-active set
    OnceHoldsLast, // runs once and holds its last frame
};

MVImagePtr Picture(const char* name) {
    MVImagePtr entry = FindImage(name);
    // Single pictures are loaded on first use; strips are returned as registered, without being
    // loaded here.
    if (entry && !entry->Loaded() && entry->imageType == IMAGE_TYPE_SINGLE && ImageDB) ImageDB->Load(*entry);
    return entry;
}

// An animation over the strips in order; frames empty plays 0 .. count - 1.
// None when the first strip is not registered.
MVAnimationPtr Animation(std::initializer_list<const char*> strips, std::vector<int> frames, int count,
                         float seconds, Flags flags, bool started = false) {
    MVImagePtr first = FindImage(*strips.begin());
    if (!first) return nullptr;
    // The animation is created from the first strip and told how many strips there will be; the
    // loop then appends the others. The count passed here must therefore agree with the list.
    MVAnimationPtr anim = first->AddAnimation(frames, count, seconds, int(strips.size()));
    for (auto it = strips.begin() + 1; it != strips.end(); ++it)
        anim->AddAnimationImage(FindImage(*it));
    switch (flags) {
    case Flags::Loops:
        break;
    case Flags::Once:
        anim->admin.Cycle = 0, anim->admin.LeaveActive = 0;
        break;
    case Flags::LoopHold:
        anim->admin.Cycle = 1, anim->admin.LeaveActive = 1;
        break;
    case Flags::OnceHoldsLast:
        anim->admin.Cycle = 0, anim->admin.LeaveActive = 1;
        break;
    }
    // Unless started is set, the owning object has to start the animation itself.
    if (started) anim->admin.Start();
    return anim;
}

// Draw offsets of strips, set again by every factory run.
void Offset(std::initializer_list<const char*> strips, int modx, int mody) {
    // The offset belongs to the image entry and not to an animation, so it applies to every
    // animation that uses the strip.
    for (const char* name : strips)
        if (MVImagePtr entry = FindImage(name)) entry->modx = modx, entry->mody = mody;
}

// A picture entry outside the database holding a strip's first frame.
MVImagePtr FirstFrameCopy(const char* strip) {
    MVImagePtr source = FindImage(strip);
    // The strip's pixels must already be loaded. Otherwise there is nothing to copy, the object is
    // left without an image and PictureHeight gives 0.
    if (!source || !source->image || !source->image->image) return nullptr;
    auto entry = std::make_shared<MVImage>();
    entry->filename = strip;
    entry->image = TGameImage::CreateFromImage(plat::LoadImage(source->image->image->FramePixels(0)), strip);
    entry->image->MidHandle(1);
    return entry;
}

int PictureHeight(const MVImagePtr& picture) {
    if (!picture) return 0;
    // A strip's image holds many frames, so the height of a single frame is what counts.
    if (picture->imageType == IMAGE_TYPE_STRIP) return picture->frameHeight;
    return picture->image ? picture->image->h : 0;
}

// Builds a slow swing that lingers at its ends: frames 0 to 15 and back, then 60 down to 45 and
// back, with the frames near 15 and 45 repeated. The six parts give 13 + 16 + 12 + 12 + 17 + 12 =
// 82 entries.
std::vector<int> RoosterIdleFrames() {
    std::vector<int> f;
    for (int i = 0; i <= 12; ++i)
        f.push_back(i);
    for (int i : {12, 13, 13, 14, 14, 14, 15, 15, 15, 14, 14, 14, 13, 13, 12, 12})
        f.push_back(i);
    for (int i = 11; i >= 0; --i)
        f.push_back(i);
    for (int i = 60; i >= 49; --i)
        f.push_back(i);
    for (int i : {48, 48, 47, 47, 46, 46, 46, 45, 45, 45, 46, 46, 46, 47, 47, 48, 48})
        f.push_back(i);
    for (int i = 49; i <= 60; ++i)
        f.push_back(i);
    return f;
}

// Builds a swing that runs down. The early passes skip through the frames in steps of about 4,
// then 3, then 2; after them comes one pass of single frames, and the last pass shows frames 0 to
// 49 twice and 50 to 60 three times.
std::vector<int> RoosterSwingFrames() {
    std::vector<int> f;
    for (int i = 0; i <= 48; i += 4)
        f.push_back(i);
    for (int i : {51, 54, 57, 60})
        f.push_back(i);
    for (int i = 2; i <= 50; i += 3)
        f.push_back(i);
    for (int i : {52, 54, 57, 59})
        f.push_back(i);
    for (int i = 0; i <= 60; i += 2)
        f.push_back(i);
    for (int i = 0; i <= 60; ++i)
        f.push_back(i);
    for (int i = 0; i <= 49; ++i)
        f.push_back(i), f.push_back(i);
    for (int i = 50; i <= 60; ++i)
        f.push_back(i), f.push_back(i), f.push_back(i);
    return f;
}

// Entry 1, then entry 4 three times.
std::array<MVImagePtr, 4> FirstThenFull(const std::string& base) {
    const MVImagePtr full = Picture((base + "4").c_str());
    return {Picture((base + "1").c_str()), full, full, full};
}

std::array<MVImagePtr, 4> Numbered(const std::string& base) {
    // Index i holds picture i + 1, so index 0 is entry 1.
    return {Picture((base + "1").c_str()), Picture((base + "2").c_str()), Picture((base + "3").c_str()),
            Picture((base + "4").c_str())};
}

void PlaySound(const char* name) {
    // Stays silent without a game, a sound bank or a sound of that name, so callers need no checks
    // of their own.
    if (!Game || !SoundBank) return;
    if (TGameSoundPtr sound = SoundBank->Find(name)) Game->Channels.PlayGameSound(sound, nullptr, 1.0f);
}

TGameProgress* Progress() {
    return CurrentGameProgress();
}

} // namespace

std::string TFarmMap::NextKey() const {
    std::string digits = std::to_string(mapCountUnique);
    // Padding to four digits makes the string order of the table equal the numeric order: 7
    // becomes 0007. The size test is needed because 4 - 5 on unsigned sizes would wrap round to a
    // huge length.
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

void TFarmMap::RenumberKeys() {
    std::map<std::string, TMapObjectPtr> renumbered;
    int n = 0;
    for (const auto& [key, o] : mapObjects) {
        // NextKey reads mapCountUnique, so the counter is borrowed as the running index. Objects
        // keep their relative order: keys 0003 and 0010 become 0000 and 0001, and the next free
        // number is 2.
        mapCountUnique = n++;
        o->key = NextKey();
        renumbered.emplace(o->key, o);
    }
    // The new table is built aside and moved in afterwards, because the keys of a std::map cannot
    // be changed in place.
    mapObjects = std::move(renumbered);
    mapCountUnique = n;
}

TMapObjectPtr TFarmMap::Insert(TMapObjectPtr object) {
    // The number is advanced by AddObject after the factory returns, not here. A factory called on
    // its own would leave its key to be given out again, and the next Insert would replace the
    // entry.
    if (mapCountUnique >= KeyLimit) RenumberKeys();
    object->key = NextKey();
    mapObjects[object->key] = object;
    return object;
}

// Sizes and places a new object from its kinds table entry, which must exist for the type. It has
// to run after the final image is set, since the height is taken from it, and once per object,
// since anchors are appended.
void TFarmMap::PlaceNew(TMapObject& o, int type, float column, float row) {
    const farm_kinds::TObjectKind* kind = farm_kinds::FindObjectKind(type);
    o.imgHeight = PictureHeight(o.image);
    o.tileWidth = kind->tileWidth;
    o.tileHeight = kind->tileHeight;
    // The position helpers receive the object itself, so its image height and tile size are filled
    // in first. UpdateMovement follows once sx and sy are final.
    o.sx = GetScreenPositionX(column, o);
    o.sy = GetScreenPositionY(row, o);
    o.maskx = float(kind->maskx);
    o.masky = float(kind->masky);
    o.UpdateMovement();
    for (const farm_kinds::TAnchor& a : kind->anchors)
        o.AnchorPoints.push_back(TVector{double(a.x), double(a.y)});
}

// Steps 1-2 of every factory: the object with its tile and type.
template <class T>
static std::shared_ptr<T> MakeObject(int type, float column, float row) {
    auto o = std::make_shared<T>();
    o->mx = column;
    o->my = row;
    o->objType = type;
    o->objState = 0;
    const farm_kinds::TObjectKind* kind = farm_kinds::FindObjectKind(type);
    // The image must be set before PlaceNew measures it. The object is not on the map until
    // Insert.
    o->image = Picture(kind->image);
    if (kind->imageMask) o->imageMask = Picture(kind->imageMask);
    return o;
}

// Objects are added through this method so that the counters stay in step with the table. dig
// matters for soil alone. An unknown type gives null and moves neither counter.
TMapObjectPtr TFarmMap::AddObject(int type, float column, float row, int dig) {
    TMapObjectPtr o;
    switch (type) {
    case objTypeBarn:
        o = AddBarn(column, row);
        break;
    case objTypePeacock:
        o = AddPeacock(column, row);
        break;
    case objTypeCow:
        o = AddCow(column, row);
        break;
    case objTypeSheep:
        o = AddSheep(column, row);
        break;
    case objTypeChicken:
        o = AddChicken(column, row);
        break;
    case objTypeSweaterMaker:
        o = AddSweaterMaker(column, row);
        break;
    case objTypeIceCreamMaker:
        o = AddIceCreamMaker(column, row);
        break;
    case objTypePieMaker:
        o = AddPieMaker(column, row);
        break;
    case objTypeWell:
        o = AddWell(column, row);
        break;
    case objTypeCrates:
        o = AddCrates(column, row);
        break;
    case objTypeBroom:
        o = AddBroom(column, row);
        break;
    case objTypeSoil:
        o = AddSoil(column, row, dig);
        break;
    case objTypeCaldron:
        o = AddCaldron(column, row);
        break;
    case objTypeMagicCloud:
        o = AddMagicCloud(column, row);
        break;
    case objTypeCatObject:
        o = AddCat(column, row);
        break;
    case objTypeMagicPowder:
        o = AddMagicPowder(column, row);
        break;
    case objTypeFeather:
        o = AddFeather(column, row);
        break;
    default:
        return nullptr;
    }
    // mapCount falls again in RemoveObject, while mapCountUnique is not lowered by a removal, so
    // the key of a removed object is not reused straight away.
    ++mapCount;
    ++mapCountUnique;
    return o;
}

TMapObjectPtr TFarmMap::AddSoil(float column, float row, int dig) {
    auto o = MakeObject<TSoil>(objTypeSoil, column, row);
    o->plant = 0;
    static const char* const kCrops[] = {"",        "objFlower",     "objOrange", "objWheat",
                                         "objCorn", "objStrawberry", "objMelon"};
    // The crop number is the index, so entry 0 gets no pictures here. Crop 3 at stage 2, for
    // example, loads objWheat2.
    for (int crop = 1; crop <= 6; ++crop)
        for (int stage = 0; stage < 4; ++stage)
            o->plantImages[crop][stage] =
                Picture((std::string(kCrops[crop]) + std::to_string(stage)).c_str());
    // A nonzero dig, as AddShovel passes, starts the digging at once. The plots of the starting
    // layout pass 0 and appear already dug.
    o->digAnim = Animation({"animDigging1.png", "animDigging2.png", "animDigging3.png", "animDigging4.png"},
                           {}, 41, 1.9f, Flags::Once, dig != 0);
    PlaceNew(*o, objTypeSoil, column, row);
    // Crop 0 means a bare plot, which is also what DeleteObjectAtScreenPosition tests for.
    o->SetPlant(0, 0);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddBarn(float column, float row) {
    auto o = MakeObject<TBarn>(objTypeBarn, column, row);
    o->imageGround = Picture("objBarnGround");
    o->imageDoors = Picture("objBarnDoors");
    // The door animation is only prepared here and has to be started later; the idle rooster below
    // runs from the beginning.
    o->imgDoors =
        Animation({"objBarnAnimDoorsSwing1.png", "objBarnAnimDoorsSwing2.png"}, {}, 21, 0.9f, Flags::Once);
    const std::vector<int> idle = RoosterIdleFrames();
    // The frame count is taken from the list itself, so the list can change without a second edit
    // here.
    o->imgRoosterIdle = Animation({"objBarnAnimRooster1.png", "objBarnAnimRooster2.png"}, idle,
                                  int(idle.size()), 3.0f, Flags::Loops, true);
    o->animRoosterSwingFast = Animation({"objBarnAnimRooster1.png", "objBarnAnimRooster2.png"},
                                        RoosterSwingFrames(), 262, 2.6f, Flags::Once);
    // Both rooster animations use the same two strips, so one call sets the offset for both.
    Offset({"objBarnAnimRooster1.png", "objBarnAnimRooster2.png"}, -29, -70);
    PlaceNew(*o, objTypeBarn, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddWell(float column, float row) {
    auto o = MakeObject<TWell>(objTypeWell, column, row);
    // Both well animations loop, but only the normal one is already running when the well appears.
    o->animWellNormal =
        Animation({"objWellAnimNormal1.png", "objWellAnimNormal2.png"}, {}, 8, 1.0f, Flags::Loops, true);
    o->animGetWater =
        Animation({"objWellAnimGetWater1.png", "objWellAnimGetWater2.png"}, {}, 16, 0.5f, Flags::Loops);
    PlaceNew(*o, objTypeWell, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddCrates(float column, float row) {
    auto o = MakeObject<TCrates>(objTypeCrates, column, row);
    // Created without being started, so the crates stand still until the shake is triggered.
    o->imgCratesShake = Animation({"objCratesAnimShake1.png"}, {}, 4, 0.4f, Flags::Loops);
    Offset({"objCratesAnimShake1.png"}, 12, -8);
    PlaceNew(*o, objTypeCrates, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddBroom(float column, float row) {
    auto o = MakeObject<TBroom>(objTypeBroom, column, row);
    PlaceNew(*o, objTypeBroom, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddMagicPowder(float column, float row) {
    auto o = MakeObject<TMagicPowder>(objTypeMagicPowder, column, row);
    // A new bag must be filled here: with the default level of 0, the first portion taken would
    // bring it to -1 and remove the bag.
    o->powderLevel = TMagicPowder::magicPowderMax;
    PlaceNew(*o, objTypeMagicPowder, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddIceCreamMaker(float column, float row) {
    auto o = MakeObject<TIceCreamMaker>(objTypeIceCreamMaker, column, row);
    o->imgPlank = Numbered("objIceCreamPlank");
    o->imgMilk = FirstThenFull("objIceCreamMilk");
    o->imgStrawberry = FirstThenFull("objIceCreamStrawberry");
    o->imgIceCream = Picture("objIceCreamIceCream");
    // The smoke is created stopped, unlike the pie maker's, which runs from the start.
    o->animSmoking = Animation({"objIceCreamSmoke1.png", "objIceCreamSmoke2.png", "objIceCreamSmoke3.png"},
                               {}, 21, 2.0f, Flags::Loops);
    Offset({"objIceCreamSmoke1.png", "objIceCreamSmoke2.png", "objIceCreamSmoke3.png"}, 4, -2);
    PlaceNew(*o, objTypeIceCreamMaker, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddSweaterMaker(float column, float row) {
    auto o = MakeObject<TSweaterMaker>(objTypeSweaterMaker, column, row);
    o->imgFlower = FirstThenFull("objSweaterFlower");
    o->imgWool = FirstThenFull("objSweaterWool");
    // Follows the pattern of FirstThenFull, but the full picture is entry 2, so the array is built
    // by hand. The picture is looked up once and shared by indexes 1 to 3.
    const MVImagePtr plank2 = Picture("objSweaterPlank2");
    o->imgPlank = {Picture("objSweaterPlank1"), plank2, plank2, plank2};
    o->animKnitting =
        Animation({"objSweaterKnitting1.png", "objSweaterKnitting2.png", "objSweaterKnitting3.png"}, {}, 45,
                  2.0f, Flags::Loops, true);
    Offset({"objSweaterKnitting1.png", "objSweaterKnitting2.png", "objSweaterKnitting3.png"}, -12, -10);
    PlaceNew(*o, objTypeSweaterMaker, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddCaldron(float column, float row) {
    auto o = MakeObject<TCaldron>(objTypeCaldron, column, row);
    // Replaces the picture set by MakeObject with a still from the boiling strip. This has to come
    // before PlaceNew, which takes the height from it.
    o->image = FirstFrameCopy("objCaldron1.png");
    o->animBoiling = Animation({"objCaldron1.png", "objCaldron2.png"}, {}, 40, 1.5f, Flags::Loops, true);
    // The animation is null when its first strip is not registered, hence the test.
    if (o->animBoiling) o->animBoiling->Logic();
    Offset({"objCaldron1.png", "objCaldron2.png"}, -6, -20);
    PlaceNew(*o, objTypeCaldron, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddPieMaker(float column, float row) {
    auto o = MakeObject<TPieMaker>(objTypePieMaker, column, row);
    o->imgPlank = Numbered("objPiePlank");
    o->imgStrawberry = FirstThenFull("objPieStrawberry");
    o->imgWheat = FirstThenFull("objPieWheat");
    o->imgMilk = FirstThenFull("objPieMilk");
    o->imgEggs = FirstThenFull("objPieEggs");
    o->animSmoke = Animation({"objPieSmoke1.png", "objPieSmoke2.png", "objPieSmoke3.png"}, {}, 31, 2.0f,
                             Flags::Loops, true);
    Offset({"objPieSmoke1.png", "objPieSmoke2.png", "objPieSmoke3.png"}, -13, -3);
    PlaceNew(*o, objTypePieMaker, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddCow(float column, float row) {
    auto o = MakeObject<TCow>(objTypeCow, column, row);
    o->imgFence2 = Picture("objCowFence2");
    o->imgDirt = Picture("objCowDirt");
    o->imgPlank = Numbered("objCowPlank");
    o->imgTrough = Numbered("objCowTrough");
    o->idleCounter = 0;
    o->animShaking =
        Animation({"objCowShake1.png", "objCowShake2.png", "objCowShake3.png", "objCowShake4.png"}, {}, 61,
                  2.0f, Flags::Once);
    o->animMooing = Animation({"objCowMoo1.png"}, {}, 66, 2.5f, Flags::Once);
    // Eating cycles until something stops it, whereas shaking and mooing each run once.
    o->animEating = Animation({"objCowEating1.png", "objCowEating2.png", "objCowEating3.png"}, {}, 66, 2.5f,
                              Flags::LoopHold);
    // Standing still is a one-frame animation over the first shaking strip, so it can go through
    // currentAnim like the moving ones.
    o->animIdle = Animation({"objCowShake1.png"}, {}, 1, 1.0f, Flags::Loops, true);
    o->currentAnim = o->animIdle;
    Offset({"objCowMoo1.png"}, -3, 0);
    Offset({"objCowEating1.png", "objCowEating2.png", "objCowEating3.png"}, -1, -1);
    PlaceNew(*o, objTypeCow, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddChicken(float column, float row) {
    auto o = MakeObject<TChicken>(objTypeChicken, column, row);
    o->imgCoop1 = Picture("objChickenCoop1");
    o->imgCoop2 = Picture("objChickenCoop2");
    o->imgNest = FirstThenFull("objChickenNest");
    o->imgBowl = Numbered("objChickenBowl");
    // The second right-hand idle borrows the eating strips but plays only frames 0 to 14 and 31 to
    // 40, 15 + 10 = 25 in all, and leaves out 15 to 30.
    std::vector<int> pick;
    for (int i = 0; i <= 14; ++i)
        pick.push_back(i);
    for (int i = 31; i <= 40; ++i)
        pick.push_back(i);
    o->animIdleLeft = Animation({"objChickenHungryLeft1.png"}, {}, 16, 1.2f, Flags::Once, true);
    o->animIdleRight = Animation({"objChickenHungryRight1.png"}, {}, 16, 1.3f, Flags::Once, true);
    o->animIdle2Left = Animation({"objChickenIdleLeft.png"}, {}, 1, 1.0f, Flags::Once, true);
    o->animIdle2Right = Animation({"objChickenEating1.png", "objChickenEating2.png", "objChickenEating3.png"},
                                  pick, int(pick.size()), 1.4f, Flags::Once, true);
    o->animWalkRight =
        Animation({"objChickenWalkRight1.png", "objChickenWalkRight2.png"}, {}, 31, 1.0f, Flags::Once);
    o->animWalkLeft =
        Animation({"objChickenWalkLeft1.png", "objChickenWalkLeft2.png"}, {}, 31, 1.0f, Flags::Once);
    o->animRunLeft = Animation({"objChickenRunLeft1.png"}, {}, 13, 0.4f, Flags::LoopHold);
    // Borrows the walking strips, but with 2 frames over 2.0 where the walk has 31 frames over
    // 1.0.
    o->animHungry =
        Animation({"objChickenWalkLeft1.png", "objChickenWalkLeft2.png"}, {}, 2, 2.0f, Flags::Once);
    o->animEating = Animation({"objChickenEating1.png", "objChickenEating2.png", "objChickenEating3.png"}, {},
                              41, 2.0f, Flags::LoopHold);
    o->animLayingEggs = Animation({"objChickenLayingEggs.png"}, {}, 1, 1.0f, Flags::LoopHold);
    o->animPeckingPlayer = Animation({"objChickenPeckingPlayer1.png", "objChickenPeckingPlayer2.png"}, {}, 21,
                                     0.8f, Flags::Once);
    // currentAnim shares the object held by animIdleLeft, which was created running, so the
    // chicken begins in motion.
    o->currentAnim = o->animIdleLeft;
    Offset({"objChickenIdleLeft.png"}, 0, -3);
    PlaceNew(*o, objTypeChicken, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddSheep(float column, float row) {
    auto o = MakeObject<TSheep>(objTypeSheep, column, row);
    o->imgFence1 = Picture("objSheepFence1");
    o->imgFence2 = Picture("objSheepFence2");
    // Index 0 has no picture, so whoever uses this array must allow for null there.
    o->imgPlank = {nullptr, Picture("objSheepPlank2"), Picture("objSheepPlank3"), Picture("objSheepPlank4")};
    o->imgShears = Picture("objSheepShears");
    // For shaking, eating and hunger only index 0 is filled here; animIdle gets both entries. The
    // sheep starts with index 0.
    o->animShaking[0] =
        Animation({"objSheepShakingShaved1.png", "objSheepShakingShaved2.png"}, {}, 41, 2.0f, Flags::Once);
    o->animEating[0] = Animation({"objSheepEating1.png", "objSheepEating2.png", "objSheepEating3.png"}, {},
                                 51, 2.0f, Flags::LoopHold);
    o->animHungry[0] = Animation(
        {"objSheepHungry1.png", "objSheepHungry2.png", "objSheepHungry3.png", "objSheepHungry4.png"}, {}, 56,
        2.5f, Flags::Once);
    o->animShaving = Animation({"objSheepShave1.png", "objSheepShave2.png", "objSheepShave3.png"}, {}, 101,
                               4.0f, Flags::Once);
    o->animIdle[0] = Animation({"objSheepIdle.png"}, {}, 1, 2.5f, Flags::LoopHold, true);
    o->animIdle[1] = Animation({"objSheepIdle1.png"}, {}, 1, 2.5f, Flags::LoopHold);
    o->animGrowing = Animation({"objSheepGrow1.png"}, {}, 21, 2.0f, Flags::Once);
    o->currentAnim = o->animIdle[0];
    Offset({"objSheepShakingShaved1.png", "objSheepShakingShaved2.png"}, 0, 8);
    Offset({"objSheepEating1.png", "objSheepEating2.png", "objSheepEating3.png"}, -2, 9);
    Offset({"objSheepHungry1.png", "objSheepHungry2.png", "objSheepHungry3.png", "objSheepHungry4.png"}, 2,
           9);
    Offset({"objSheepShave1.png", "objSheepShave2.png", "objSheepShave3.png"}, -15, -13);
    Offset({"objSheepGrow1.png"}, -4, 11);
    PlaceNew(*o, objTypeSheep, column, row);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddPeacock(float column, float row) {
    auto o = MakeObject<TPeacock>(objTypePeacock, column, row);
    o->animLayingFeather = Animation({"birdanimshed1.png"}, {}, 61, 2.0f, Flags::Once);
    // This is the one peacock animation that keeps its last frame, so the feather's picture
    // remains after the run ends.
    o->animFeatherFlying = Animation({"birdanimfeather1.png"}, {}, 47, 2.0f, Flags::OnceHoldsLast);
    o->animEating = Animation({"birdanimeat1.png", "birdanimeat2.png"}, {}, 41, 2.0f, Flags::LoopHold);
    // The eight walking directions share the same number of strips, frame count, duration and
    // looping, so a change to one normally belongs in all of them. None is started here.
    o->animWalkDown =
        Animation({"birdanimwalkdown1.png", "birdanimwalkdown2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkDownLeft =
        Animation({"birdanimwalkdownleft1.png", "birdanimwalkdownleft2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkDownRight =
        Animation({"birdanimwalkdownright1.png", "birdanimwalkdownright2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkLeft =
        Animation({"birdanimwalkleft1.png", "birdanimwalkleft2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkRight =
        Animation({"birdanimwalkright1.png", "birdanimwalkright2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkUpLeft =
        Animation({"birdanimwalkupleft1.png", "birdanimwalkupleft2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkUpRight =
        Animation({"birdanimwalkupright1.png", "birdanimwalkupright2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animWalkUp = Animation({"birdanimwalkup1.png", "birdanimwalkup2.png"}, {}, 21, 1.0f, Flags::Loops);
    o->animIdle = Animation({"bird.png"}, {}, 1, 1.0f, Flags::Loops, true);
    o->currentAnim = o->animIdle;
    o->idleCounter = 0;
    Offset({"birdanimeat1.png", "birdanimeat2.png"}, -1, -1);
    PlaceNew(*o, objTypePeacock, column, row);
    return Insert(o);
}

// Does not go through PlaceNew: the position comes from the object under the pointer instead of
// from column and row, and no anchors are added. Column and row are still stored in mx and my.
TMapObjectPtr TFarmMap::AddMagicCloud(float column, float row) {
    auto o = MakeObject<TMagicCloud>(objTypeMagicCloud, column, row);
    o->image = FirstFrameCopy("magicCloudIdle.png");
    o->animIdle = Animation({"magicCloudIdle.png"}, {}, 1, 1.0f, Flags::LoopHold);
    o->animWatering =
        Animation({"magicCloudRain1.png", "magicCloudRain2.png"}, {}, 51, 0.6f, Flags::LoopHold);
    Offset({"magicCloudRain1.png", "magicCloudRain2.png"}, 20, 0);
    const farm_kinds::TObjectKind* kind = farm_kinds::FindObjectKind(objTypeMagicCloud);
    // Measured from the copied first frame, so the image has to be replaced before this point.
    o->imgHeight = PictureHeight(o->image);
    o->tileWidth = kind->tileWidth;
    o->tileHeight = kind->tileHeight;
    o->SetAnimation(o->animIdle);
    // The cloud spell puts it over the plot under the pointer.
    if (const TFarmplay* farm = CurrentFarmplay())
        if (TMapObjectPtr under = GetObjectAtMapPosition(farm->mouseMapX, farm->mouseMapY, -1)) {
            // The cloud is not inserted yet, so the lookup cannot return the cloud itself. With
            // nothing under the pointer, sx and sy keep the values they had from construction.
            o->sx = under->sx;
            o->sy = under->sy;
        }
    o->maskx = float(kind->maskx);
    o->masky = float(kind->masky);
    // Both updates come after sx and sy are settled, so that they work from the final position.
    o->UpdateMovement();
    o->UpdateDrawPosition(o->sx, o->sy);
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddCat(float column, float row) {
    auto o = MakeObject<TCatObject>(objTypeCatObject, column, row);
    o->animIdle = Animation({"catidle"}, {}, 1, 1.0f, Flags::LoopHold, true);
    o->animMeowing = Animation({"catanimmeow1.png", "catanimmeow2.png"}, {}, 36, 2.0f, Flags::Once);
    Offset({"catanimmeow1.png", "catanimmeow2.png"}, -5, 6);
    const farm_kinds::TObjectKind* kind = farm_kinds::FindObjectKind(objTypeCatObject);
    o->imgHeight = PictureHeight(o->image);
    o->tileWidth = kind->tileWidth;
    o->tileHeight = kind->tileHeight;
    // The object takes its screen position from the farm's cat, so column and row do not decide sx
    // and sy. Without that cat they keep the values from construction.
    if (const TFarmplay* farm = CurrentFarmplay(); farm && farm->cat) {
        o->sx = farm->cat->sx;
        o->sy = farm->cat->sy;
    }
    o->maskx = float(kind->maskx);
    o->masky = float(kind->masky);
    o->UpdateMovement();
    o->SetAnimation(o->animIdle);
    if (o->animIdle) o->animIdle->admin.Start();
    return Insert(o);
}

TMapObjectPtr TFarmMap::AddFeather(float column, float row) {
    auto o = MakeObject<TFeather>(objTypeFeather, column, row);
    PlaceNew(*o, objTypeFeather, column, row);
    // The feather is placed with its one product already there, whereas a maker has to produce
    // first.
    o->finishedSupply = 1;
    // The counter is started right away, so its 80000 begin to run when the feather is placed.
    o->life = TAnimation::Create(80000, 0, 0, 0, 0);
    o->life->Start();
    o->StartFeatherAnimation();
    return Insert(o);
}

// --- The starting layout -----------------------------------------------------

int TFarmMap::Init() {
    // Only a map without objects gets a layout, so a repeated call does not double it. The table
    // is cleared and keys start again from 0000.
    if (mapCount == 0) {
        mapObjects.clear();
        mapCountUnique = 0;
        // Free mode is tested before the level and gets a single barn. Without GamePlay the level
        // is empty and receives the same layout as 001; any other level starts with no objects
        // from here.
        const int mode = CurrentSaveData ? CurrentSaveData->gameType : -1;
        const std::string level = GamePlay ? GamePlay->ScreenList.GetCurrentLevelNo() : std::string();
        if (mode == GameModeFree) {
            AddObject(objTypeBarn, 15, 8, 0);
        } else if (level == "001" || level.empty()) {
            AddObject(objTypeBarn, 19, 6, 0);
            AddObject(objTypeWell, 10, 5, 0);
            AddObject(objTypeCrates, 19, 16, 0);
            AddObject(objTypeSoil, 7, 11, 0);
            AddObject(objTypeSoil, 9, 11, 0);
            AddObject(objTypeSoil, 11, 11, 0);
            // The first of the three plots starts out planted. The cast makes sure that what
            // stands at column 7, row 11 really is soil.
            if (auto plot = std::dynamic_pointer_cast<TSoil>(GetObjectAtMapPosition(7, 11, -1)))
                plot->SetPlant(plantFlower, 1);
            // A saved game's seeds are its own: the layout made on the way
            // to reading its map must not give it new ones.
            if (TGameProgress* progress = Progress(); progress && !LoadingSaveGame)
                progress->numCrops[plantFlower] = 15;
        }
    }
    // Skipped while a save is loading, because the objects made here are then only a step on the
    // way to the saved map.
    if (!LoadingSaveGame) UpdateMapLayout(1);
    return 0;
}

// --- Digging and sowing -------------------------------------------------------

int TFarmMap::AddShovel(int x, int y) {
    // The result is 0 in every case, even after a plot was made, so it says nothing about success.
    if (!(6 <= x && x < 1020 && 46 <= y && y < 720)) return 0;
    // A plot takes two columns and two rows from its corner. Stopping the corner at column 33 and
    // row 24 keeps the far tiles within 34 and 25, the limits SowPlant uses. A computed row of 26,
    // for example, becomes 24, and rows 24 and 25 are tested.
    const int c = std::min(TFarmplay::ScreenToAverageX(x), 33);
    const int r = std::clamp(TFarmplay::ScreenToAverageY(y - 7), 1, 24);
    // All four tiles must be free; a single occupied one cancels the dig before anything is added.
    for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        if (GetObjectAtMapPosition(c + dc, r + dr, -1)) return 0;
    // Passing 1 for dig starts the digging animation, and the cleared flag marks its sound as not
    // yet played.
    if (auto plot = std::dynamic_pointer_cast<TSoil>(AddObject(objTypeSoil, float(c), float(r), 1)))
        plot->playedDiggingSound = 0;
    UpdateMapLayout(0);
    return 0;
}

int TFarmMap::SowPlant(int x, int y, int crop) {
    // The range check also protects the numCrops index further down. A result of 1 means the click
    // was used up, which does not have to mean that a seed was sown.
    if (crop < 1 || crop > 6) return 0;
    if (!(6 <= x && x <= 1019 && 19 <= y && y <= 719)) return 0;
    if (TFarmplay::ScreenToMapX(x) > 34 || TFarmplay::ScreenToMapY(y) > 25) return 0;
    auto plot = std::dynamic_pointer_cast<TSoil>(GetObjectAtScreenPos(x, y, objTypeSoil, -1, -1));
    if (!plot || plot->objType != objTypeSoil) return 0;
    // A plot still being sown, or still being dug, uses the click up and
    // takes no seed (the dig would swallow it).
    if ((plot->sowAnim && plot->sowAnim->admin.Active) || plot->IsBeingDug()) return 1;
    // The plot itself decides whether it can be sown. Asking before the stock is checked means
    // that a plot which refuses neither costs a seed nor triggers the no-seed sound.
    if (plot->GetAppropriatePlayerAction(1) != 6) return 0;
    TGameProgress* progress = Progress();
    if (!progress || progress->numCrops[size_t(crop)] < 1) {
        PlaySound("nomoreseed");
        return 0;
    }
    // The seed leaves the stock only after all tests have passed. With one seed left, the test
    // above lets it through, the count becomes 0 and the event below is started.
    progress->numCrops[size_t(crop)] -= 1;
    plot->AddSpecial(crop);
    PlaySound("sow");
    if (progress->numCrops[size_t(crop)] == 0)
        if (LevelMessages) LevelMessages->StartEvent(25);
    return 1;
}

// --- Deleting and removing ----------------------------------------------------

TMapObjectPtr TFarmMap::GetObjectToDelete(float x, float y) const {
    const int column = TFarmplay::ScreenToMapX(int(x)), row = TFarmplay::ScreenToMapY(int(y));
    // Peacocks, then clouds, are looked up by tile first, so they win over anything else at the
    // pointer.
    TMapObjectPtr o = GetObjectAtMapPosition(column, row, objTypePeacock);
    if (!o) o = GetObjectAtMapPosition(column, row, objTypeMagicCloud);
    if (!o) {
        o = GetObjectAtScreenPos(int(x), int(y), -1, -1, -1);
        const TFarmplay* farm = CurrentFarmplay();
        // A highlighted feather replaces whatever the screen lookup found, but it is not
        // considered when a peacock or a cloud was found on the tile.
        if (farm && farm->highlightedObject && farm->highlightedObject->objType == objTypeFeather)
            o = farm->highlightedObject;
    }
    if (!o || o->objType == objTypeCatObject) return nullptr;
    // The last barn cannot be deleted. With two of them either may go, and the one that remains is
    // then protected.
    if (o->objType == objTypeBarn && GetObjectCount(objTypeBarn) == 1) return nullptr;
    return o;
}

int TFarmMap::DeleteObjectAtScreenPosition(float x, float y) {
    TMapObjectPtr o = GetObjectToDelete(x, y);
    if (!o) return 0;
    // A planted plot takes two deletions: the first clears the crop and returns, the second finds
    // plant 0 and removes the plot. Clearing the crop does not touch buyAnimationSum.
    if (auto plot = std::dynamic_pointer_cast<TSoil>(o); plot && plot->plant != 0) {
        plot->plant = 0;
        plot->previousPlant = 0;
        return 1;
    }
    TFarmplay* farm = CurrentFarmplay();
    if (farm) farm->buyAnimationSum = GetObjectPrice(o->objType);
    RemoveObject(o);
    // The local pointer keeps the object alive, so its type can still be read after the removal.
    // The cat is told only once the barn has left the map, so that it works from the new layout.
    if (o->objType == objTypeBarn && farm && farm->cat) farm->cat->UpdatedMapLocations();
    return 1;
}

int TFarmMap::RemoveObject(const TMapObjectPtr& toRemove) {
    // A copy: the caller's pointer may be the table's own entry.
    const TMapObjectPtr object = toRemove;
    if (!object) return 0;
    for (auto it = mapObjects.begin(); it != mapObjects.end(); ++it) {
        // Objects are matched by identity, not by key. One that is not in the table changes
        // neither the map nor the counters, and the result is 0 either way.
        if (it->second != object) continue;
        // Links are cut before the entry goes: a plot gives up its rodent and its cloud link, and
        // a cloud gives up its link to the plot.
        if (object->objType == objTypeSoil) RemoveAssiciatedItems(object);
        if (auto cloud = std::dynamic_pointer_cast<TMagicCloud>(object)) cloud->associatedSoil.reset();
        // Erasing invalidates the iterator, so the loop must not go on and ends with the break
        // below. The layout is updated afterwards, when the object is no longer in the table.
        mapObjects.erase(it);
        // Feathers and clouds pass 0 to UpdateMapLayout, as AddShovel does, and other kinds pass
        // 1, as Init does.
        const bool light = object->objType == objTypeFeather || object->objType == objTypeMagicCloud;
        UpdateMapLayout(light ? 0 : 1);
        // Init takes a mapCount of 0 to mean an empty map, so this count has to follow the
        // removals.
        --mapCount;
        break;
    }
    return 0;
}

// Does nothing for an object that is not soil, although RemoveObject already calls it for soil
// alone.
int TFarmMap::RemoveAssiciatedItems(const TMapObjectPtr& object) {
    auto plot = std::dynamic_pointer_cast<TSoil>(object);
    if (!plot) return 0;
    if (plot->rodent) {
        // The rodent is told to end itself while the plot still holds it; the plot's pointer is
        // dropped only afterwards.
        plot->rodent->KillSelf();
        plot->rodent.reset();
    }
    // Only the link is dropped; the cloud stays on the map as an object of its own.
    plot->associatedCloud.reset();
    return 0;
}

int TFarmMap::GetObjectPrice(int type) {
    const farm_kinds::TObjectKind* kind = farm_kinds::FindObjectKind(type);
    // A type without an entry in the kinds table has a price of 0.
    return kind ? kind->price : 0;
}
