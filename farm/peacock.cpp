/*
 * Runs the peacock as a state machine: once per tick Logic advances the animations and the shared
 * timer stateCounter, then calls the one method that serves animalState. Start methods choose a
 * goal or a timer and set the state, while Logic methods watch for the end of that phase and start
 * the next. The usual round is plot, eating, shedding place, water, feather and back to a plot;
 * resting is the fallback when no plot or place is found. Walk moves the foot point and reports
 * through hasReachedGoal and restarted_, either straight at the goal or along the anchors in
 * walkPath.
 */
#include "farm/peacock.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/soil.h"
#include "farm/walk_path.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kActionSendWaterBucket = 10;
constexpr int kMaxObjectHits = 100;

std::shared_ptr<TAnimation> StartedTimer(int ms) {
    auto t = TAnimation::Create(float(ms));
    t->Start();
    return t;
}

// Both ends are inclusive: an object at mx 4 with a tileWidth of 2 covers columns 4 and 5, since 4
// + 2 - 1 is 5.
bool Covers(const TMapObject& o, int column, int row) {
    return o.mx <= float(column) && float(column) <= o.mx + float(o.tileWidth) - 1 && o.my <= float(row) &&
           float(row) <= o.my + float(o.tileHeight) - 1;
}

bool InsideTiles(const TMapObject& o, float x, float y) {
    return Covers(o, TFarmplay::ScreenToMapX(int(x)), TFarmplay::ScreenToMapY(int(y)));
}

// The finite test is needed besides the range test, because a comparison with NaN is false and
// would let it through.
float CheckedFloat(plat::ByteReader& s) {
    const float v = s.ReadFloat();
    if (!std::isfinite(v) || std::fabs(v) > TMapObject::MaxSavedCoordinate)
        throw TCorruptSaveGame("peacock: bad coordinate");
    return v;
}

} // namespace

// --- Farmer actions -------------------------------------------------------------------

int TPeacock::GetAppropriatePlayerAction(int /*mode*/) {
    const TContainer* container = FarmContainer();
    if (animalState == animalStateNeedWater && container &&
        container->HasBoxWithContents(boxQueryWaterBucket))
        return kActionSendWaterBucket;
    return 0;
}

// The kind can be ignored, as sending a bucket is the one action GetAppropriatePlayerAction
// offers.
int TPeacock::StartAction(int /*kind*/) {
    return CheckIfReceivingWater();
}

// Searches from slot 2 down to 0, so with water in slots 0 and 2 the bucket in slot 2 goes first.
// An item that has already left the container is passed over.
int TPeacock::CheckIfReceivingWater() {
    TContainer* container = FarmContainer();
    if (!container) return 0;
    for (int slot = 2; slot >= 0; --slot) {
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (!item || item->contents != contentsWater || item->itemState != itemStateInContainer) continue;
        container->SendItem(slot, int(sx), int(sy), shared_from_this(), 0);
        item->isFlyingTowardsObject = 1;
        // LogicWaitingForWater polls the effect of this item to learn when the bucket has arrived.
        associatedWaterItem = item;
        animalState = animalStateWaitingForWater;
        return 1;
    }
    return 0;
}

// A path planned from the old place is useless at the new one. Eating needs a plot under the foot
// and asking needs a shedding place, so those states begin a new walk; a walking state keeps its
// goal and heads for it from here.
void TPeacock::HasBeenMoved() {
    walkPath.clear();
    walkPathObj.reset();
    if (animalState == animalStateEat)
        StartWalkToEat();
    else if (animalState == animalStateNeedWater || animalState == animalStateWaitingForWater)
        StartWalkToShed();
    avoidCrashDetectionWithinObject.reset();
    wasJustMoved = 1;
}

int TPeacock::CheckUpdatedPosition() {
    const TFarmMap* map = FarmMap();
    // The top of the feather image when its bottom is at sy + 62: with sy 300 and an image 40 high
    // this gives 322. LogicWalkToShedding applies the same two mask tests on arrival.
    const float featherY = sy + 35 + 27 - float(FeatherImageHeight());
    if (!map || (!map->IsCrash(harvestX, harvestY) && !map->IsCrash(sx + 1, featherY))) return 1;
    StartWalkToShed();
    return 0;
}

// Derives the sort position, tile and harvest point from sx and sy, so it has to run after each
// change of them. Other peacocks read mx and my through AvoidPeacockCrash, and a stale tile would
// make them avoid the wrong place.
void TPeacock::UpdateHarvestPosition() {
    ppy = sy + 30;
    mx = float(TFarmplay::ScreenToMapX(int(sx)));
    my = float(TFarmplay::ScreenToMapY(int(sy)));
    harvestX = sx + float(HarvestModifyX);
    harvestY = sy + float(HarvestModifyY);
}

// --- Per tick ---------------------------------------------------------------------------

void TPeacock::Logic() {
    CommonLogicCalls();
    if (currentAnim) currentAnim->Logic();
    LogicHeartAnimation();
    // Runs before the switch so that the state's method sees the timer as it stands in this tick.
    if (stateCounter) stateCounter->Manage();
    switch (animalState) {
    case animalStateNeedWater:
        break; // waits for the farmer
    case animalStateWaitingForWater:
        LogicWaitingForWater();
        break;
    case animalStateRest:
        LogicResting();
        break;
    case animalStateWalkToPlant:
        LogicWalkToPlant();
        break;
    case animalStateEat:
        LogicEating();
        break;
    case animalStateWalkToSheddingPlace:
        LogicWalkToShedding();
        break;
    case animalStateShedFeather:
        LogicShedding();
        break;
    case animalStateWalkToRestingPlace:
        LogicWalkToRest();
        break;
    // A state without a case of its own turns into a rest, from which the normal round begins.
    default:
        StartResting();
        break;
    }
}

void TPeacock::StartResting() {
    stateCounter = StartedTimer(plat::Rand(timeRestMin, timeRestMax));
    SetAnimation(animIdle);
    animalState = animalStateRest;
}

// A missing timer counts as run out, so a rest without one ends at once instead of lasting for
// ever.
void TPeacock::LogicResting() {
    if (!stateCounter || !stateCounter->Active) StartWalkToEat();
}

std::shared_ptr<TSoil> TPeacock::GetPlant() const {
    const TFarmMap* map = FarmMap();
    if (!map) return nullptr;
    float n = 0;
    const auto plots = map->GetSoilsNotEmptyList(n);
    std::vector<std::shared_ptr<TSoil>> list;
    for (const auto& [key, plot] : plots)
        list.push_back(plot);
    // With no plots at all this stays false too, which keeps the draw below from indexing an empty
    // list.
    bool anyFree = false;
    for (const auto& plot : list)
        anyFree = anyFree || plot->activeQueueItems.empty();
    // A plot the farmer has clicked is drawn again; none when all are.
    if (!anyFree) return nullptr;
    // Ends because at least one plot is known to be free; with one free plot in four it takes four
    // draws on average.
    for (;;) {
        const auto& plot = list[size_t(plat::Rand(0, int(list.size()) - 1))];
        if (plot->activeQueueItems.empty()) return plot;
    }
}

// The offsets are those of the foot point, -10 and 35, so after an arrival this looks at the very
// spot StartWalkToEat chose as the goal.
std::shared_ptr<TSoil> TPeacock::PlotUnderFoot() const {
    const TFarmMap* map = FarmMap();
    if (!map) return nullptr;
    return std::dynamic_pointer_cast<TSoil>(
        map->GetObjectAtScreenPos(int(sx - 10), int(sy + 35), objTypeSoil, -1, -1));
}

void TPeacock::StartWalkToEat() {
    stateCounter.reset();
    // Without a free plot the peacock rests, and LogicResting tries again when that timer ends.
    const auto plot = GetPlant();
    if (!plot) {
        StartResting();
        return;
    }
    // The goal is for the foot point, not for sx and sy, and lies a little inside the plot so that
    // PlotUnderFoot finds it on arrival.
    goalx = plot->sx + 15;
    goaly = plot->sy + 25;
    animalState = animalStateWalkToPlant;
    StartWalking();
}

void TPeacock::LogicWalkToPlant() {
    if (!Walk()) {
        StartWalkToEat();
        return;
    }
    // When restarted_ is set, Walk has replaced this walk and perhaps the state as well, so
    // nothing about an arrival may be handled in this tick.
    if (!hasReachedGoal || restarted_) return;
    const auto plot = PlotUnderFoot();
    // The plot was chosen when the walk began; its crop may have gone, a rodent come or clicks
    // been queued since, so it is checked again before eating.
    if (!plot || plot->plant == 0 || plot->rodent || !plot->activeQueueItems.empty()) {
        StartWalkToEat();
        return;
    }
    animalState = animalStateEat;
    SetAnimation(animEating);
    stateCounter = StartedTimer(timeEat);
}

void TPeacock::LogicEating() {
    if (stateCounter && stateCounter->Active) return;
    // A plot whose crop went meanwhile loses nothing.
    if (const auto plot = PlotUnderFoot(); plot && plot->plant != 0) plot->SetPlant(plot->plant, 2);
    StartWalkToShed();
}

// Turns the foot point from the search into one beside the feather's tile. If the search accepts
// 150, 288 it returns 140, 323; the goal becomes 168, 288, and on arrival sx is 178 and sy 253.
// LogicShedding then drops the feather at sx - 28, sy + 35, which is 150, 288 again.
void TPeacock::StartWalkToShed() {
    stateCounter.reset();
    float x = 0, y = 0;
    // After a failed search the state has already been changed to resting or walking to rest, so
    // it must not be overwritten here.
    if (!GetRandomWalk(x, y, true)) return;
    goalx = x + float(PeacockPositionRelativeToFeatherX);
    goaly = y + float(PeacockPositionRelativeToFeatherY);
    animalState = animalStateWalkToSheddingPlace;
    StartWalking();
    // Set for each shedding walk, so that every new feather has to be paid for with water.
    askForWater = 1;
}

void TPeacock::LogicWalkToShedding() {
    if (!Walk()) {
        StartWalkToShed();
        return;
    }
    if (!hasReachedGoal || restarted_) return;
    const TFarmMap* map = FarmMap();
    // The mask and the other peacocks can change during the walk, so the place is tested again
    // before the feather is started.
    const bool plotHere = map && map->GetObjectAtScreenPos(int(sx), int(sy), objTypeSoil, -1, -1);
    const float featherY = sy + 35 + 27 - float(FeatherImageHeight());
    if (AvoidPeacockCrash(int(sx), int(sy)) && !plotHere && map && !map->IsCrash(harvestX, harvestY) &&
        !map->IsCrash(sx + 1, featherY)) {
        StartShedding();
        return;
    }
    // Forgets the place that has just failed; otherwise GetRandomWalk could offer it again at its
    // 50th hit.
    previousSheddingPosX = previousSheddingPosY = -1;
    StartWalkToShed();
}

// Runs twice for a feather that needs water: on arrival, when LogicShedding soon breaks off to
// ask, and again once the bucket has landed. The second call starts the timer afresh, so the full
// timeShed follows the water.
void TPeacock::StartShedding() {
    animalState = animalStateShedFeather;
    SetAnimation(animLayingFeather);
    stateCounter = StartedTimer(timeShed);
    if (animFeatherFlying) animFeatherFlying->admin.Start();
}

void TPeacock::ProcessWater() {
    if (askForWater != 1) return;
    askForWater = 0;
    animalState = animalStateNeedWater;
    SetAnimation(animIdle);
    RaiseLevelMessage(kCheckPeacockWantsWater);
    // The sound plays once per bucket: a peacock that is moved while asking will ask again
    // silently, until LogicWaitingForWater clears the flag.
    if (!playedWaterSound) {
        PlayFarmSound("objPeacockWater");
        playedWaterSound = 1;
    }
}

void TPeacock::LogicShedding() {
    // Comes before the timer test, so no feather can drop while water is still owed.
    if (askForWater == 1) {
        ProcessWater();
        return;
    }
    if (animFeatherFlying) animFeatherFlying->Logic();
    if (stateCounter && stateCounter->Active) return;
    if (TFarmMap* map = FarmMap()) {
        // Undoes the offsets added on the way here and so finds the tile the search had accepted.
        const int column = TFarmplay::ScreenToMapX(int(sx - 28)), row = TFarmplay::ScreenToMapY(int(sy + 35));
        if (const TMapObjectPtr feather = map->AddObject(objTypeFeather, float(column), float(row), 0)) {
            if (feather->image) map->WriteFeatherLayer(*feather->image, int(feather->sx), int(feather->sy));
        }
        map->UpdateMapLayout(0);
    }
    StartWalkToEat();
}

void TPeacock::LogicWaitingForWater() {
    const auto item = associatedWaterItem;
    if (!item || !item->effect || !item->effect->done) return;
    StartShedding();
    // The flag is not part of the saved record and starts as 1, so a peacock loaded while asking
    // would ask a second time for the same feather without this line.
    askForWater = 0;
    associatedWaterItem.reset();
    playedWaterSound = 0;
    PlayFarmSound("bucket");
    PlayFarmSound("objPeacockProduced");
    if (!heartAnimation) StartHeartAnimation(int(sx), int(sy));
}

// First reached when GetRandomWalk finds no shedding place. If this search fails too, StartResting
// has already been called and there is nothing left to do.
void TPeacock::StartWalkToRest() {
    float x = 0, y = 0;
    if (!GetRandomWalk(x, y, false)) return;
    goalx = x;
    goaly = y;
    animalState = animalStateWalkToRestingPlace;
    StartWalking();
}

void TPeacock::LogicWalkToRest() {
    if (!Walk()) {
        StartWalkToRest();
        return;
    }
    if (hasReachedGoal && !restarted_) StartResting();
}

// Called from inside Walk, by way of FindShortestPath. The flag tells Walk and the Logic method
// above it that goal and state may now be different ones; the next Walk clears it.
void TPeacock::RestartWalk() {
    restarted_ = true;
    switch (animalState) {
    case animalStateWalkToSheddingPlace:
        StartWalkToShed();
        break;
    case animalStateWalkToRestingPlace:
        StartWalkToRest();
        break;
    case animalStateWalkToPlant:
        StartWalkToEat();
        break;
    default:
        break;
    }
}

// --- Places ----------------------------------------------------------------------------------

int TPeacock::FeatherImageHeight() const {
    const MVImagePtr feather = FindImage("objFeather.png");
    if (!feather) return 0;
    // A strip holds several frames, so the height of one frame counts, not that of the whole
    // image.
    if (feather->imageType == IMAGE_TYPE_STRIP) return feather->frameHeight;
    return feather->image ? feather->image->h : feather->frameHeight;
}

// Samples the feather layer at three points 15 apart along a stretch of 30, then the mask at one
// point. A spot between the samples is not looked at, and without a map no place qualifies.
bool TPeacock::IsFeatherVisibleOnLocation(int x, int y) const {
    const TFarmMap* map = FarmMap();
    if (!map) return false;
    return !map->FeatherLayerCovers(x, y) && !map->FeatherLayerCovers(x + 15, y) &&
           !map->FeatherLayerCovers(x + 30, y) && !map->IsCrash(float(x - 20), float(y + 25));
}

// True means free. The comparison is by tile, not by pixel, and leaves out the peacock itself,
// which would otherwise block the tile it stands on.
bool TPeacock::AvoidPeacockCrash(int x, int y) const {
    const TFarmMap* map = FarmMap();
    if (!map) return true;
    const int column = TFarmplay::ScreenToMapX(x), row = TFarmplay::ScreenToMapY(y);
    for (const auto& [key, o] : map->mapObjects)
        if (o.get() != this && o->objType == objTypePeacock && Covers(*o, column, row)) return false;
    return true;
}

// Draws random tile points until one passes all tests. Fresh draws come first; after repeated hits
// on objects it also tries places at their edges, and once the last accepted place. On success it
// remembers the place and returns the foot point for it; on failure it changes the state itself.
bool TPeacock::GetRandomWalk(float& outX, float& outY, bool forShedding) {
    TFarmMap* map = FarmMap();
    int hits = 0;
    // Free tiles that keep failing the checks end the search as object hits do.
    for (int draws = 0; map && draws < kMaxWalkDraws && hits <= kMaxObjectHits; ++draws) {
        // Gives x from 34 to 933 in steps of 29 and y from 72 to 693 in steps of 27, one tile
        // apart each.
        float x = float(plat::Rand(1, 32) * 29 + 5), y = float(plat::Rand(2, 25) * 27 + 18);
        bool accepted = false;
        const TMapObjectPtr o = map->GetObjectAtScreenPos(int(x), int(y), -1, -1, -1);
        if (!o) {
            accepted = 50 < x && x < float(ScreenWidth - 50) && 100 < y && y < float(ScreenHeight - 50);
        } else {
            ++hits;
            // From the 11th hit on, or the 71st if the object is a broom, the object's own edge is
            // tried: 5 inside its left side and, in one case of three, 5 below its top, otherwise
            // 5 above its bottom. For a tileHeight of 2 the latter is 49 below the top. Soil is
            // excluded, so plots are not used this way.
            const int needed = o->objType == objTypeBroom ? 70 : 10;
            if (hits > needed && o->objType != objTypeSoil) {
                x = TFarmplay::MapToScreenX(int(o->mx)) + 5;
                y = plat::Rand(0, 2) == 0
                        ? TFarmplay::MapToScreenY(int(o->my)) + 5
                        : TFarmplay::MapToScreenY(int(o->my)) + float(o->tileHeight * 27) - 5;
                accepted =
                    100 < x && x < float(ScreenWidth - 100) && 100 < y && y < float(ScreenHeight - 100);
            }
            // Tried at exactly the 50th hit. The place was stored before the foot offsets were
            // added, so it can be used as it is; it skips the margins but not the tests that
            // follow.
            if (hits == 50 && previousSheddingPosX > 0) {
                x = float(previousSheddingPosX);
                y = float(previousSheddingPosY);
                accepted = true;
            }
        }
        if (accepted && forShedding) {
            // Snaps to the tile grid, because the feather is added by column and row while an edge
            // place can lie anywhere within a tile.
            x = float(TFarmplay::ScreenToMapX(int(x)) * 29 + 5);
            y = float(TFarmplay::ScreenToMapY(int(y)) * 27 + 18);
            accepted = IsFeatherVisibleOnLocation(int(x) + 29, int(y + 27 - float(FeatherImageHeight()))) &&
                       !map->IsCrash(x + 8, y - 10) && !map->IsCrash(x, y);
            // Turns down about half of the otherwise good places in the lower right, so feathers
            // gather there less often.
            if (accepted && x > 980 && y > 420) accepted = plat::Rand(1, 2) == 2;
        }
        // A shedding peacock will stand at x + 28, so the tile to keep clear of others is beside
        // the feather's, not the feather's own.
        if (accepted && !AvoidPeacockCrash(int(x) + 29, int(y))) accepted = false;
        if (!accepted) continue;
        previousSheddingPosX = int(x);
        previousSheddingPosY = int(y);
        // These are the foot offsets that ReachedGoal takes off again: place 150, 288 becomes goal
        // 140, 323, and a resting walk ends with sx 150 and sy 288.
        outX = x - 10;
        outY = y + 35;
        return true;
    }
    previousSheddingPosX = previousSheddingPosY = -1;
    // A failed search for a resting place rests where it stands, so the two
    // searches cannot call each other for ever.
    if (forShedding)
        StartWalkToRest();
    else
        StartResting();
    return false;
}

// --- Walking -------------------------------------------------------------------------------------

void TPeacock::StartWalking() {
    // The caller sets goal and state. Leftovers of the former walk have to go, above all
    // hasReachedGoal, which would count as an arrival in the next tick.
    walkPath.clear();
    walkPathNext = 0;
    walkPathObj.reset();
    hasChangedAnimation = 0;
    hasReachedGoal = 0;
    avoidCrashDetectionWithinObject.reset();
}

// Makes one step, then handles arrival, animation, draw order and derived positions, in that
// order. True does not mean that it moved: it is also returned without a map, after a restart and
// in the tick that plans a detour.
bool TPeacock::Walk() {
    restarted_ = false;
    TFarmMap* map = FarmMap();
    if (!map) return true;
    // Tested in each tick, since the mask may come to cover the goal during the walk. The caller
    // then chooses another goal.
    if (map->IsCrash(goalx, goaly)) return false;
    // Noted before the step, because WalkTheLine may empty the path. Reading it afterwards would
    // turn the peacock by the unset heading 0, that is to the right.
    const bool straight = walkPath.empty();
    double heading = 0;
    if (straight) {
        heading = WalkATan2Deg(double(goaly) - FootY(), double(goalx) - FootX());
        const double dx = WalkCosDeg(heading) * WalkSPeed * LogicDelta;
        const double dy = WalkSinDeg(heading) * WalkSPeed * LogicDelta;
        const float nx = float(FootX() + dx), ny = float(FootY() + dy);
        // Once FindShortestPath has named an obstacle to pass, its mask is ignored, but only for
        // steps that land within its tiles.
        const bool ignored =
            avoidCrashDetectionWithinObject && InsideTiles(*avoidCrashDetectionWithinObject, nx, ny);
        if (map->IsCrash(nx, ny) && !ignored) {
            FindShortestPath(heading);
            // The goal may be a new one now, so the arrival test below must not run against it.
            if (restarted_) return true;
        } else {
            sx = float(sx + dx);
            sy = float(sy + dy);
        }
    } else {
        WalkTheLine();
    }
    // Arrival is a box of 4 to each side of the goal, as steps seldom hit it exactly. A much
    // larger WalkSPeed or LogicDelta could make a step jump over the box.
    if (std::fabs(FootX() - goalx) < 4 && std::fabs(FootY() - goaly) < 4)
        ReachedGoal();
    else if (straight)
        SetWalkingAnimation(heading);
    calculateDrawOrder();
    // Follows ReachedGoal, which shifts sx and sy, because LogicWalkToShedding tests harvestX and
    // harvestY right after an arrival.
    UpdateHarvestPosition();
    // Lets the shared counter advance once per round of walkers, not once per peacock. With two at
    // 5, the first raises it to 6 and notes 6; the second sees 5 against 6, only notes 6, and next
    // time the first raises it again.
    if (walkCount == walkCountPrivate) {
        ++walkCount;
        if (walkCount % 20 == 0) map->UpdateMapLayout(0);
    }
    walkCountPrivate = walkCount;
    return true;
}

void TPeacock::FindShortestPath(double heading) {
    TFarmMap* map = FarmMap();
    // Repeats the step that Walk found blocked, to learn which object lies there.
    const double dx = WalkCosDeg(heading) * WalkSPeed * LogicDelta;
    const double dy = WalkSinDeg(heading) * WalkSPeed * LogicDelta;
    const TMapObjectPtr obstacle = map ? map->GetObjectAtScreenPos(int(FootX() + dx), int(FootY() + dy), -1,
                                                                   objTypePeacock, objTypeFeather)
                                       : nullptr;
    // Nothing to walk round, or no anchor with a free line: the state's walk
    // starts again.
    if (!obstacle) {
        RestartWalk();
        return;
    }
    TDetourPlan plan =
        PlanDetour(map, *obstacle, int(FootX()), int(FootY()), goalx, goaly, WalkSPeed / 4.0, kMaxProbeSteps);
    if (!plan.found) {
        std::fprintf(stderr, "RestartWalk() - A\n");
        RestartWalk();
        return;
    }
    // The first anchor is dropped from a path, so a plan of one would leave nothing to follow.
    // Walk goes on straight instead and may cross this obstacle's tiles.
    if (plan.anchors.size() == 1) {
        avoidCrashDetectionWithinObject = obstacle;
        return;
    }
    plan.anchors.erase(plan.anchors.begin());
    // The numbers are indexes into the AnchorPoints of walkPathObj, so path and object have to
    // change together. A path that is not empty is what switches Walk to WalkTheLine.
    walkPath = std::move(plan.anchors);
    walkPathNext = 0;
    walkPathObj = obstacle;
}

bool TPeacock::CanProceedToGoal(int anchor, const TMapObject& obstacle) const {
    return CanProceedAlongLine(FarmMap(), obstacle, anchor, goalx, goaly, WalkSPeed / 4.0, kMaxProbeSteps);
}

void TPeacock::WalkTheLine() {
    // A path that no longer fits its object is dropped, and the next Walk heads straight for the
    // goal again.
    if (!walkPathObj || walkPathNext >= walkPath.size() || walkPath[walkPathNext] < 0 ||
        walkPath[walkPathNext] >= int(walkPathObj->AnchorPoints.size())) {
        std::fprintf(stderr, "Walkpath wrong, shouldn't happen\n");
        walkPath.clear();
        walkPathObj.reset();
        return;
    }
    const TVector& a = walkPathObj->AnchorPoints[size_t(walkPath[walkPathNext])];
    // Anchors are stored relative to their object, so its current position is added in each tick.
    const double wx = a.x + walkPathObj->sx, wy = a.y + walkPathObj->sy;
    const double heading = WalkATan2Deg(wy - FootY(), wx - FootX());
    // The mask is not tested on this leg; the way between anchors comes from the plan.
    sx = float(sx + WalkCosDeg(heading) * WalkSPeed * LogicDelta);
    sy = float(sy + WalkSinDeg(heading) * WalkSPeed * LogicDelta);
    SetWalkingAnimation(heading);
    // There is no snap to the anchor: the next leg starts wherever the foot is. After the last
    // anchor the emptied path sends Walk straight to the goal.
    if (std::fabs(FootX() - wx) < 3 && std::fabs(FootY() - wy) < 3) {
        ++walkPathNext;
        if (walkPathNext >= walkPath.size()) {
            walkPath.clear();
            walkPathObj.reset();
        }
    }
}

void TPeacock::ReachedGoal() {
    // Takes the foot offsets off the goal: for 140, 323 sx becomes 150 and sy 288.
    sx = goalx - float(collisionModifyX);
    sy = goaly - float(collisionModifyY);
    hasReachedGoal = 1;
    avoidCrashDetectionWithinObject.reset();
    // The layout is refreshed right here, so the shared count towards the next refresh starts
    // over.
    walkCount = 1;
    if (TFarmMap* map = FarmMap()) map->UpdateMapLayout(0);
}

void TPeacock::SetWalkingAnimation(double heading) {
    // Limits changes to one in kAnimationChangeMs, so a heading that wavers between two sectors
    // does not make the picture flicker. The animation set before a walk stays as long for the
    // same reason.
    if (plat::MilliSecs() - timeOfLastAnimationChange < kAnimationChangeMs) return;
    // Screen y grows downwards, so 90 is down and a heading of -90 becomes 270, which is up. The
    // sectors are about 45 wide, and the one for right spans the wrap: 350 and 10 both belong to
    // it.
    if (heading < 0) heading += 360;
    MVAnimationPtr anim;
    if (heading >= 337 || heading < 22)
        anim = animWalkRight;
    else if (heading < 67)
        anim = animWalkDownRight;
    else if (heading < 112)
        anim = animWalkDown;
    else if (heading < 157)
        anim = animWalkDownLeft;
    else if (heading < 202)
        anim = animWalkLeft;
    else if (heading < 247)
        anim = animWalkUpLeft;
    else if (heading < 292)
        anim = animWalkUp;
    else
        anim = animWalkUpRight;
    if (anim == currentAnim) return;
    SetAnimation(anim);
    hasChangedAnimation = 1;
}

void TPeacock::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (currentAnim) currentAnim->admin.Start();
    timeOfLastAnimationChange = plat::MilliSecs();
}

// Chooses the object this one is drawn after: the first plot found under six points, else the
// object just before the first barn in the draw order. With the barn at index 5 that is index 4;
// at index 0 it is the barn itself. With neither, the reference is empty.
void TPeacock::calculateDrawOrder() {
    const TFarmMap* map = FarmMap();
    if (!map) return;
    // Two columns 29 apart and three rows 27 apart, so the points step by one tile. Their order
    // decides which plot wins when several are touched.
    const float points[6][2] = {{sx + 29, sy + 49}, {sx + 29, sy + 76}, {sx, sy + 49},
                                {sx, sy + 76},      {sx + 29, sy + 22}, {sx, sy + 22}};
    for (const auto& p : points)
        if (const TMapObjectPtr plot = map->GetObjectAtScreenPos(int(p[0]), int(p[1]), objTypeSoil, -1, -1)) {
            drawAfterObject = plot;
            return;
        }
    drawAfterObject.reset();
    for (size_t i = 0; i < map->mapDrawOrder.size(); ++i)
        if (map->mapDrawOrder[i]->objType == objTypeBarn) {
            drawAfterObject = map->mapDrawOrder[i == 0 ? 0 : i - 1];
            // Itself just before the barn: holding itself would never let go.
            if (drawAfterObject.get() == this) drawAfterObject.reset();
            return;
        }
}

// --- Drawing and the record -----------------------------------------------------------------

bool TPeacock::IsWalkingAnimation() const {
    return currentAnim &&
           (currentAnim == animWalkUp || currentAnim == animWalkDown || currentAnim == animWalkLeft ||
            currentAnim == animWalkRight || currentAnim == animWalkUpRight || currentAnim == animWalkUpLeft ||
            currentAnim == animWalkDownLeft || currentAnim == animWalkDownRight);
}

void TPeacock::Draw() {
    CommonDrawCalls();
    float x = sx, y = sy;
    const TFarmplay* farm = CurrentFarmplay();
    // While it is being moved the picture is shifted, but sx and sy stay as they are.
    if (farm && farm->movedObject && farm->movedObject->objectReference.get() == this) {
        x += 40;
        y += 10;
    }
    if (currentAnim) {
        // Each animation has its own offset, so that the pictures line up when the state changes.
        if (currentAnim == animIdle) {
            currentAnim->Draw(x + 5, y + 10);
        } else if (currentAnim == animLayingFeather) {
            currentAnim->Draw(x, y);
            if (animFeatherFlying) animFeatherFlying->Draw(x + 15, y - 20);
        } else if (IsWalkingAnimation()) {
            currentAnim->Draw(x - 8, y + 14);
        } else if (currentAnim == animEating) {
            currentAnim->Draw(x, y - 5);
        } else {
            currentAnim->Draw(x, y);
        }
    } else if (image) {
        image->Draw(x, y);
    }
    DrawHeartAnimation();
    if (animalState == animalStateNeedWater && GameImages && GameImages->iconAnimalNeedWater)
        GameImages->iconAnimalNeedWater->Draw(x - 5, y - 5);
    if (DRAW_MASK && walkPathObj) {
        plat::SetColor(0, 255, 0);
        // Shows only the anchors still to be reached; the colour is set back to white afterwards
        // for whatever is drawn next.
        for (size_t i = walkPathNext; i < walkPath.size(); ++i) {
            const TVector& a = walkPathObj->AnchorPoints[size_t(walkPath[i])];
            plat::DrawRect(walkPathObj->sx + a.x - 3, walkPathObj->sy + a.y - 3, 7, 7);
        }
        plat::SetColor(255, 255, 255);
    }
}

int TPeacock::GetCurrentAnimID() const {
    // The index in this table is the id in the saved record. SetAnimFromID needs the same order,
    // and animIdLayingFeather must remain the last index; moving an entry would change the meaning
    // of existing saves.
    const MVAnimationPtr table[] = {nullptr,           animWalkUp,      animWalkDown,   animWalkLeft,
                                    animWalkRight,     animWalkUpRight, animWalkUpLeft, animWalkDownLeft,
                                    animWalkDownRight, animIdle,        animEating,     animLayingFeather};
    if (!currentAnim) return 0;
    for (int i = 1; i <= animIdLayingFeather; ++i)
        if (table[i] == currentAnim) return i;
    return 0;
}

void TPeacock::SetAnimFromID(int id) {
    const MVAnimationPtr table[] = {nullptr,           animWalkUp,      animWalkDown,   animWalkLeft,
                                    animWalkRight,     animWalkUpRight, animWalkUpLeft, animWalkDownLeft,
                                    animWalkDownRight, animIdle,        animEating,     animLayingFeather};
    // Sets the pointer directly, not through SetAnimation, so the animation is not started here;
    // Load puts the saved timing into it.
    currentAnim = id > 0 && id <= animIdLayingFeather ? table[id] : nullptr;
}

// Load reads the fields in this same order. The animation's timing is written only for an id above
// 0, so the id tells the reader whether it follows.
void TPeacock::Save(plat::ByteWriter& stream) {
    TAnimal::Save(stream);
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
    stream.WriteInt(hasChangedAnimation);
    stream.WriteFloat(goalx);
    stream.WriteFloat(goaly);
    WriteAnimationState(&stream, stateCounter.get());
}

void TPeacock::Load(plat::ByteReader& stream) {
    TAnimal::Load(stream);
    const int id = stream.ReadInt();
    // Checked before the id is used, since it also decides how much of the record is read next.
    if (id < 0 || id > animIdLayingFeather) throw TCorruptSaveGame("peacock: bad animation id");
    SetAnimFromID(id);
    if (id > 0) {
        // Read even if the animation turns out to be absent, because the fields behind it would
        // otherwise be read from the wrong position.
        const auto timer = ReadAnimationState(stream);
        if (timer && currentAnim) currentAnim->admin = *timer;
    }
    hasChangedAnimation = stream.ReadInt();
    goalx = CheckedFloat(stream);
    goaly = CheckedFloat(stream);
    stateCounter = ReadAnimationState(stream);
    // The path is not in the record; a loaded walk heads straight for its goal and plans a new
    // detour when it is blocked.
    walkPath.clear();
    walkPathObj.reset();
    // Its bucket went back to her slot when the game was saved: it asks again.
    if (animalState == animalStateWaitingForWater) {
        animalState = animalStateNeedWater;
        SetAnimation(animIdle);
    }
}
