/*
 * Moves the cat between the corners of a barn, lets it ask for milk, and sends it after rodents.
 * One state is active per tick: a rest ends in a walk to another corner, a sighted rodent breaks
 * that off for a short pause and a chase, and the chase ends with a run home or a wait outside the
 * screen. Targets are foot positions, while sy is the picture's top, ymod higher, so nearly each
 * comparison adds ymod first. Without a barn the cat goes inactive, and neither logic nor drawing
 * runs. Map changes and saved games re-enter the same states.
 */
#include "farm/cat.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/image_catalogue.h"
#include "farm/cat_object.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/rodent.h"
#include "farm/strip_animation.h"
#include "farm/walk_path.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kCheckCatWantsMilk = 19;
// A blocked walking step tries this many turned headings before it steps anyway.
constexpr int kMaxTurns = 5000;

std::shared_ptr<TAnimation> StartedTimer(float ms) {
    auto t = TAnimation::Create(ms);
    t->Start();
    return t;
}

// The stem "catanimwalkup" with n of 3 gives catanimwalkup1.png, catanimwalkup2.png and
// catanimwalkup3.png.
std::vector<std::string> Strips(const std::string& stem, int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i)
        names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

float CheckedFloat(plat::ByteReader& s) {
    const float v = s.ReadFloat();
    // The finite test is needed on its own: a NaN compares false with any limit and would pass the
    // range check.
    if (!std::isfinite(v) || std::fabs(v) > TMapObject::MaxSavedCoordinate)
        throw TCorruptSaveGame("cat: bad coordinate");
    return v;
}

int CheckedInt(plat::ByteReader& s, int lo, int hi, const char* what) {
    const int v = s.ReadInt();
    if (v < lo || v > hi) throw TCorruptSaveGame(std::string("cat: bad ") + what);
    return v;
}

// Null both without a farm and without a map, so callers test just one pointer.
TFarmMap* Map() {
    TFarmplay* farm = CurrentFarmplay();
    return farm ? farm->map.get() : nullptr;
}

} // namespace

void TCat::Init() {
    catState = catStateIdle;
    image = FindImage("catidle");
    // The three arrays run in parallel, and an index names the same direction in each. A direction
    // moved in one must be moved in the others and in the diagonal test below.
    const char* const dirs[] = {"down", "downleft", "downright", "left", "right", "upleft", "upright", "up"};
    MVAnimationPtr* walks[] = {&animWalkDown,  &animWalkDownLeft, &animWalkDownRight, &animWalkLeft,
                               &animWalkRight, &animWalkUpLeft,   &animWalkUpRight,   &animWalkUp};
    MVAnimationPtr* runs[] = {&animRunDown,  &animRunDownLeft, &animRunDownRight, &animRunLeft,
                              &animRunRight, &animRunUpLeft,   &animRunUpRight,   &animRunUp};
    for (int i = 0; i < 8; ++i) {
        const std::string d = dirs[i];
        *walks[i] = MakeStripAnimation(Strips("catanimwalk" + d, 3), 31, 1000, 1);
        // The diagonal runs have three strips and the straight ones two.
        const bool diagonal = i == 1 || i == 2 || i == 5 || i == 6;
        *runs[i] = MakeStripAnimation(Strips("catanimrun" + d, diagonal ? 3 : 2), 17, 700, 1);
    }
    animPreen = MakeStripAnimation({"catanimpreen1.png"}, 51, 2000, 1);
    if (MVImagePtr preen = FindImage("catanimpreen1.png")) {
        preen->modx = -1;
        preen->mody = 7;
    }
    wantMilkWaitCounter = StartedTimer(float(plat::Rand(CAT_MILK_WAIT_TIME_MIN, CAT_MILK_WAIT_TIME_MAX)));
    GetRandomPosition(sx, sy);
    // The corner is where the feet go; the picture is placed ymod above it.
    sy -= float(ymod);
    SetStateIdle();
}

// --- Barn corners ---------------------------------------------------------------------

void TCat::GetRandomPosition(float& x, float& y) {
    TFarmMap* map = Map();
    const TMapObjectPtr barn = map ? map->GetFirstBarnForCat() : nullptr;
    if (!barn) {
        // The outputs stay untouched in this case, so a caller has to look at active before it
        // starts a move towards them.
        active = 0;
        return;
    }
    currentBarnMX = int(barn->mx);
    currentBarnMY = int(barn->my);
    int next = 1;
    // Corners 1 and 2 lead to 0 or 3, and corners 0 and 3 lead to 1. Each step is to a
    // neighbouring corner, so the way follows a side of the barn and does not cut across it.
    if (currentBarnCorner == 1 || currentBarnCorner == 2) next = plat::Rand(0, 1) == 1 ? 3 : 0;
    lastBarnCorner = currentBarnCorner;
    currentBarnCorner = next;
    GetCornerPosition(x, y, *barn, currentBarnCorner);
}

// Corners 0 and 1 are the top left and right, 2 and 3 the bottom left and right, with tiles of 29
// by 27 pixels. For a barn of 4 by 4 tiles, right is x0 + 116 - 15 = x0 + 101 and bottom is y0 +
// 108, so corner 3 lies at y0 + 78.
void TCat::GetCornerPosition(float& x, float& y, const TMapObject& barn, int corner) {
    const float x0 = TFarmplay::MapToScreenX(int(barn.mx)), y0 = TFarmplay::MapToScreenY(int(barn.my));
    const float right = x0 + float(barn.tileWidth * 29 - 15), bottom = y0 + float(barn.tileHeight * 27);
    switch (corner) {
    case 0:
        x = x0 + 15, y = y0 + 25;
        break;
    case 1:
        x = right, y = y0 + 25;
        break;
    case 2:
        x = x0 + 15, y = bottom;
        break;
    default:
        x = right, y = bottom - 30;
        break;
    }
}

// Puts the cat back at the corner it already has, for a barn that was moved; unlike
// GetRandomPosition it chooses no new corner and leaves the cat active when there is no barn.
void TCat::PlaceAtCurrentCorner() {
    TFarmMap* map = Map();
    const TMapObjectPtr barn = map ? map->GetFirstBarnForCat() : nullptr;
    if (!barn) return;
    currentBarnMX = int(barn->mx);
    currentBarnMY = int(barn->my);
    GetCornerPosition(sx, sy, *barn, currentBarnCorner);
    sy -= float(ymod);
}

// --- Per tick -----------------------------------------------------------------------------

void TCat::Logic() {
    if (!active) return;
    // Runs before the switch, so a cat that begins to want milk is handled in that state on the
    // same tick.
    LogicWaitForMilk();
    switch (catState) {
    case catStateIdle:
        LogicIdle();
        break;
    case catStateWalking:
        LogicWalking();
        break;
    case catStateRunning:
        LogicRunning();
        break;
    case catStateNoticedRodent:
        LogicNoticedRodent();
        break;
    case catStateWantsMilk:
        LogicWantsMilk();
        break;
    case catStateWaitOutsideScreen:
        LogicWaitOutsideScreen();
        break;
    default:
        break;
    }
    LogicHeartAnimation();
}

void TCat::LogicWaitForMilk() {
    if (!wantMilkWaitCounter) return;
    wantMilkWaitCounter->Manage();
    // The timer also runs out during walks and chases; the request is then held back until the cat
    // is idle again.
    if (wantMilkWaitCounter->Active || catState != catStateIdle) return;
    catState = catStateWantsMilk;
    if (TFarmMap* map = Map()) {
        // The request is an object of its own on the map, placed on the cat's tile.
        // UpdatedMapLocations later keeps it at the cat's position.
        map->AddObject(objTypeCatObject, float(TFarmplay::ScreenToMapX(int(sx))),
                       float(TFarmplay::ScreenToMapY(int(sy))), 0);
        map->UpdateMapLayout(1);
    }
    PlayFarmSound("objCatFood");
    RaiseLevelMessage(kCheckCatWantsMilk);
}

void TCat::SetStateIdle() {
    catState = catStateIdle;
    currentAnim = animPreen;
}

void TCat::LogicIdle() {
    drawAfterObject.reset();
    if (!catTimer) {
        const int a = plat::Rand(CAT_IDLE_TIME_MIN, CAT_IDLE_TIME_MAX);
        // Every second rest has a preen in its middle. A drawn time of 5001 ms becomes 2500 ms of
        // sitting, the preen, and 2500 ms more, since the halves are whole numbers.
        if (doPreenAnimation) {
            catTimer = TAnimation::Create(float(a / 2));
            catTimer->AddPhase(float(CAT_PREEN_TIME));
            catTimer->AddPhase(float(a / 2));
            catTimer->Start();
            doPreenAnimation = 0;
        } else {
            catTimer = StartedTimer(float(a));
            doPreenAnimation = 1;
        }
        if (animPreen) animPreen->admin.Start();
    }
    catTimer->Manage();
    // The phase count tells a preening rest from a plain one, and index 1 is the preen itself.
    // Draw makes the same test and must be changed with it.
    if (catTimer->Active && catTimer->TotalPhases == 3 && catTimer->CurrentPhase == 1 && currentAnim)
        currentAnim->Logic();
    if (!catTimer->Active) {
        catTimer.reset();
        GetRandomPosition(tx, ty);
        if (active) SetStateWalking(tx, ty);
    }
    // Comes last, so a rodent seen on the tick a walk begins is stored with walking as the state
    // to go back to.
    CheckForRodent();
}

void TCat::SetStateWalking(float x, float y) {
    tx = x;
    ty = y;
    catState = catStateWalking;
    hasChangedAnimation = 0;
    // Zero lets the next heading choose its strip at once, without waiting out the minimum time
    // between changes. The old detour is dropped too, as it led to another target.
    timeOfLastAnimationChange = 0;
    forceAngleMod = 0;
    walkPath.clear();
    walkPathNext = 0;
    walkPathObj.reset();
}

void TCat::SetStateRunning(float x, float y, int backToBarn) {
    // Called for its resets; the state it sets is replaced on the next line.
    SetStateWalking(x, y);
    catState = catStateRunning;
    runningBackToBarn = backToBarn;
}

// Gives the direction in which a blocked step turns, so that the cat bends away from the barn.
// Angles grow clockwise because y points down: from corner 0 to 1 it heads right with the barn
// below, and -1 turns it upwards; from 1 to 0 it heads left, and +1 again turns it upwards.
int TCat::TurnForCornerPair() const {
    switch (lastBarnCorner) {
    case 0:
        return currentBarnCorner == 1 ? -1 : 1;
    case 1:
        return currentBarnCorner == 0 ? 1 : -1;
    case 2:
        return currentBarnCorner == 0 ? -1 : 1;
    default:
        return currentBarnCorner == 2 ? -1 : 1;
    }
}

void TCat::LogicWalking() {
    if (currentAnim) currentAnim->Logic();
    TFarmMap* map = Map();
    const float footY = sy + float(ymod);
    const double angle = WalkATan2Deg(double(ty) - footY, double(tx) - sx);
    const double speed = double(CAT_WALK_SPEED) * LogicDelta;
    double dx = WalkCosDeg(angle) * speed, dy = WalkSinDeg(angle) * speed;
    bool turned = false;
    if (map && map->IsCrash(float(sx + dx), float(footY + dy))) {
        forceAngleMod = TurnForCornerPair();
        // The first try is the plain heading and each further one is 10 degrees on: heading 0 with
        // a factor of -1 tries 0, -10, -20 and so forth. If none is free, the last step tried is
        // the one taken.
        for (int i = 0; i <= kMaxTurns; ++i) {
            const double a = angle + double(forceAngleMod * 10 * i);
            dx = WalkCosDeg(a) * speed;
            dy = WalkSinDeg(a) * speed;
            if (!map->IsCrash(float(sx + dx), float(footY + dy))) {
                previousAngle = forceAngleMod > 0 ? std::min(previousAngle + 1, 10.0f)
                                                  : std::max(previousAngle - 1, -10.0f);
                break;
            }
        }
        turned = true;
    } else if (previousAngle > 0) {
        previousAngle -= 1;
    } else if (previousAngle < 0) {
        previousAngle += 1;
    }
    sx = float(sx + dx);
    sy = float(sy + dy);
    // The flag is 1 at the end of each tick, so leaving it alone after a turned step keeps the
    // cat's present strip. Otherwise it would flicker between directions while edging round an
    // obstacle.
    if (!turned) hasChangedAnimation = 0;
    // Being within 3 units on both axes counts as arrival, and the cat is then set exactly on the
    // goal; an exact comparison could be stepped over again and again.
    if (std::fabs(sx - tx) < 3 && std::fabs(footY - ty) < 3)
        WalkingReachedGoal();
    else if (!hasChangedAnimation)
        SetWalkingAnimation(angle);
    hasChangedAnimation = 1;
    CheckForRodent();
}

void TCat::WalkingReachedGoal() {
    sx = tx;
    sy = ty - float(ymod);
    previousAngle = 0;
    SetStateIdle();
    hasChangedAnimation = 0;
}

// --- Rodents --------------------------------------------------------------------------

void TCat::CheckForRodent() {
    TFarmplay* farm = CurrentFarmplay();
    if (!farm) return;
    for (const auto& rodent : farm->rodents) {
        // Only idle rodents are noticed, and the first one in the list wins.
        if (rodent->rodentState != TRodent::rodentStateIdle) continue;
        // Remembered before SetStateRunning overwrites it; LogicNoticedRodent needs it if the
        // rodent disappears.
        const int before = catState;
        SetStateRunning(rodent->sx, rodent->sy, 0);
        // Walking is set just for the next call, which picks walk or run strips by state: during
        // the pause the cat faces the rodent in a walking pose.
        catState = catStateWalking;
        SetWalkingAnimation(WalkATan2Deg(double(ty) - (sy + float(ymod)), double(tx) - sx));
        rodentTarget = rodent;
        catStatePrevious = before;
        catState = catStateNoticedRodent;
        rodentCounter = StartedTimer(1000);
        return;
    }
}

void TCat::LogicNoticedRodent() {
    const auto rodent = rodentTarget.lock();
    // The rodent is held weakly and can be gone before the pause ends. An idle cat then simply
    // goes on resting with its old timer.
    if (!rodent) {
        catState = catStatePrevious;
        // The walk it broke off goes on to its corner.
        if (catState == catStateWalking || catState == catStateRunning) {
            TFarmMap* map = Map();
            if (const TMapObjectPtr barn = map ? map->GetFirstBarnForCat() : nullptr) {
                float x = 0, y = 0;
                // Uses the corner already chosen, since tx and ty were overwritten with the
                // rodent's position.
                GetCornerPosition(x, y, *barn, currentBarnCorner);
                SetStateRunning(x, y, 1);
                // SetStateRunning has restored the target and marked the way as homeward; only the
                // pace is put back.
                if (catStatePrevious == catStateWalking) catState = catStateWalking;
            } else {
                SetStateIdle();
            }
        }
        return;
    }
    rodentCounter->Manage();
    if (rodentCounter->Active && rodentCounter->GetRatio() > 0) return;
    catState = catStateRunning;
    // Read again because the rodent may have moved during the pause.
    tx = rodent->sx;
    ty = rodent->sy;
    SetRunningAnimation(WalkATan2Deg(double(ty) - (sy + float(ymod)), double(tx) - sx));
}

// --- Running --------------------------------------------------------------------------

void TCat::LogicRunning() {
    if (currentAnim) currentAnim->Logic();
    TFarmMap* map = Map();
    const float footY = sy + float(ymod);
    double angle = 0;
    // A detour, once planned, is followed to its end before the cat makes straight for the target
    // again.
    if (!walkPath.empty()) {
        WalkTheLine();
    } else {
        angle = WalkATan2Deg(double(ty) - footY, double(tx) - sx);
        const double dx = WalkCosDeg(angle) * CAT_RUN_SPEED * LogicDelta;
        const double dy = WalkSinDeg(angle) * CAT_RUN_SPEED * LogicDelta;
        const double nx = sx + dx;
        // Obstacles are tested on the screen only, so a rodent can be chased past the edge.
        const bool onScreen = nx >= 0 && nx < ScreenWidth && footY + dy >= 0 && footY + dy < ScreenHeight;
        if (map && onScreen && map->IsCrash(float(nx), float(footY + dy))) {
            // A blocked tick is spent on planning and the cat stays where it is.
            FindShortestPath();
        } else {
            sx = float(nx);
            sy = float(sy + dy);
        }
        // Cleared on the straight line alone. On a detour angle is still 0, and choosing a strip
        // from it would turn the cat to the right.
        hasChangedAnimation = 0;
    }
    if (std::fabs(sx - tx) < 5 && std::fabs(footY - ty) < 5) {
        RunningReachedGoal();
    } else if (!hasChangedAnimation) {
        SetRunningAnimation(angle);
    }
    calculateDrawOrder();
    hasChangedAnimation = 1;
    // During a chase the target is fixed; on the way home a new rodent may catch the cat's eye.
    // The state is tested again because reaching the goal can have changed it.
    if (runningBackToBarn && catState == catStateRunning) CheckForRodent();
}

void TCat::FindShortestPath() {
    TFarmMap* map = Map();
    if (!map) return;
    const float footY = sy + float(ymod);
    const double angle = WalkATan2Deg(double(ty) - footY, double(tx) - sx);
    const double dx = WalkCosDeg(angle) * CAT_RUN_SPEED * LogicDelta;
    const double dy = WalkSinDeg(angle) * CAT_RUN_SPEED * LogicDelta;
    const TMapObjectPtr obstacle =
        map->GetObjectAtScreenPos(int(sx + dx), int(footY + dy), -1, objTypePeacock, objTypeFeather);
    // Nothing to walk round, or no anchor with a free line: it tries again
    // next tick and never gives the chase up.
    if (!obstacle) return;
    TDetourPlan plan = PlanDetour(map, *obstacle, int(sx), int(footY), tx, ty, CAT_RUN_SPEED, kMaxProbeSteps);
    if (!plan.found) return;
    // With more than one anchor the cat skips the first and heads for the second.
    if (plan.anchors.size() > 1) plan.anchors.erase(plan.anchors.begin());
    // The path holds indices into the obstacle's AnchorPoints, so it is meaningful only together
    // with walkPathObj, which also keeps the obstacle alive.
    walkPath = std::move(plan.anchors);
    walkPathNext = 0;
    walkPathObj = obstacle;
}

bool TCat::CanProceedToGoal(int anchor, const TMapObject& obstacle) const {
    return CanProceedAlongLine(Map(), obstacle, anchor, tx, ty, CAT_RUN_SPEED, kMaxProbeSteps);
}

void TCat::WalkTheLine() {
    // Checked on each step, since an index is of use only while it fits the obstacle's present
    // anchors. Dropping the path sends the cat straight for the target on the next tick.
    if (!walkPathObj || walkPathNext >= walkPath.size() || walkPath[walkPathNext] < 0 ||
        walkPath[walkPathNext] >= int(walkPathObj->AnchorPoints.size())) {
        std::fprintf(stderr, "Walkpath wrong, shouldn't happen\n");
        walkPath.clear();
        walkPathObj.reset();
        return;
    }
    const TVector& a = walkPathObj->AnchorPoints[size_t(walkPath[walkPathNext])];
    // Anchors are relative to the obstacle, so the way shifts with it if it is moved.
    const double wx = a.x + walkPathObj->sx, wy = a.y + walkPathObj->sy;
    const float footY = sy + float(ymod);
    const double heading = WalkATan2Deg(wy - footY, wx - sx);
    sx = float(sx + WalkCosDeg(heading) * CAT_RUN_SPEED * LogicDelta);
    sy = float(sy + WalkSinDeg(heading) * CAT_RUN_SPEED * LogicDelta);
    if (std::fabs(sx - wx) < 2 && std::fabs(sy + float(ymod) - wy) < 2) {
        ++walkPathNext;
        // An empty path is what tells LogicRunning to go back to the straight line.
        if (walkPathNext >= walkPath.size()) {
            walkPath.clear();
            walkPathObj.reset();
        }
    }
}

void TCat::RunBackToBarn() {
    GetRandomPosition(tx, ty);
    if (!active) return;
    SetStateRunning(tx, ty, 1);
}

void TCat::RunningReachedGoal() {
    sx = tx;
    sy = ty - float(ymod);
    previousAngle = 0;
    const auto rodent = rodentTarget.lock();
    // The order of the tests matters. A rodent still there and not chased by the other pursuer is
    // run after again, from its present position. Otherwise a cat on the screen that is not yet
    // going home turns back, one already going home rests, and one that ended at, say, x -40 waits
    // outside for a while.
    if (rodent && !rodent->chasedByPemmy) {
        SetStateRunning(rodent->sx, rodent->sy, 0);
    } else if (sx > 0 && sx < float(ScreenWidth) && !runningBackToBarn) {
        rodentTarget.reset();
        RunBackToBarn();
        catTimer.reset();
    } else if (runningBackToBarn) {
        SetStateIdle();
    } else {
        catTimer = StartedTimer(float(CAT_WAIT_OUTSIDE_SCREEN_TIME));
        catState = catStateWaitOutsideScreen;
    }
    hasChangedAnimation = 0;
}

void TCat::LogicWaitOutsideScreen() {
    if (catTimer) catTimer->Manage();
    // A missing timer counts as run out, so the cat cannot be stranded outside the screen.
    if (catTimer && catTimer->Active) return;
    catTimer.reset();
    RunBackToBarn();
}

// --- Animations -----------------------------------------------------------------------

void TCat::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (currentAnim) currentAnim->admin.Start();
    timeOfLastAnimationChange = plat::MilliSecs();
}

namespace {
// 0 right, 1 down-right, 2 down, 3 down-left, 4 left, 5 up-left, 6 up, 7
// up-right; -1 for exactly 337 degrees, which changes nothing.
int HeadingSector(double angle) {
    // Brings -180 to 180 into 0 to 360: straight up on the screen is -90, becomes 270 and falls
    // into sector 6.
    if (angle < 0) angle += 360;
    if (angle > 337 || angle < 22) return 0;
    if (angle < 67) return 1;
    if (angle < 112) return 2;
    if (angle < 157) return 3;
    if (angle < 202) return 4;
    if (angle < 247) return 5;
    if (angle < 292) return 6;
    if (angle < 337) return 7;
    return -1;
}
} // namespace

void TCat::SetWalkingAnimation(double angle) {
    if (plat::MilliSecs() - timeOfLastAnimationChange < kAnimationChangeMs) return;
    // Both tables follow the sector numbers of HeadingSector, starting at right and going
    // clockwise.
    const MVAnimationPtr walking[] = {animWalkRight, animWalkDownRight, animWalkDown, animWalkDownLeft,
                                      animWalkLeft,  animWalkUpLeft,    animWalkUp,   animWalkUpRight};
    const MVAnimationPtr running[] = {animRunRight, animRunDownRight, animRunDown, animRunDownLeft,
                                      animRunLeft,  animRunUpLeft,    animRunUp,   animRunUpRight};
    const int sector = HeadingSector(angle);
    if (sector < 0) return;
    const MVAnimationPtr& anim = catState == catStateRunning ? running[sector] : walking[sector];
    // Starting the same strip again would throw it back to its first frame and renew the waiting
    // time.
    if (anim == currentAnim) return;
    SetAnimation(anim);
    hasChangedAnimation = 1;
}

void TCat::SetRunningAnimation(double angle) {
    SetWalkingAnimation(angle);
}

// The position in this list is the number written to saved games: 0 for none, 1 to 8 walking, 9 to
// 16 running, 17 preening. Reordering it would give old saves the wrong strips, and Load's upper
// limit has to match the last entry.
std::vector<MVAnimationPtr> TCat::AnimationTable() const {
    return {nullptr,         animWalkDown,     animWalkDownLeft, animWalkDownRight, animWalkLeft,
            animWalkRight,   animWalkUpLeft,   animWalkUpRight,  animWalkUp,        animRunDown,
            animRunDownLeft, animRunDownRight, animRunLeft,      animRunRight,      animRunUpLeft,
            animRunUpRight,  animRunUp,        animPreen};
}

int TCat::GetCurrentAnimID() const {
    if (!currentAnim) return 0;
    const auto table = AnimationTable();
    // Starts at 1 because entry 0 is null; a strip not in the list is also saved as 0.
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] == currentAnim) return int(i);
    return 0;
}

void TCat::SetCurrentAnimBasedOnID(int id) {
    const auto table = AnimationTable();
    currentAnim = id > 0 && id < int(table.size()) ? table[size_t(id)] : nullptr;
}

// --- The map ----------------------------------------------------------------------------

void TCat::calculateDrawOrder() {
    TFarmMap* map = Map();
    if (!map) return;
    const float footY = sy + float(ymod);
    // Six points across an area 29 wide and 54 high from the foot position. The first one that
    // lies on soil decides, so a cat on a field is drawn after that field.
    const float points[6][2] = {{sx + 29, footY + 27}, {sx + 29, footY + 54}, {sx, footY + 27},
                                {sx, footY + 54},      {sx + 29, footY},      {sx, footY}};
    for (const auto& p : points) {
        const TMapObjectPtr o = map->GetObjectAtScreenPos(int(p[0]), int(p[1]), -1, -1, -1);
        if (o && o->objType == objTypeSoil) {
            drawAfterObject = o;
            return;
        }
    }
    drawAfterObject.reset();
    for (size_t i = 0; i < map->mapDrawOrder.size(); ++i)
        if (map->mapDrawOrder[i]->objType == objTypeBarn) {
            // Away from soil the cat follows the object just before the first barn in the draw
            // order, which puts it ahead of the barn. A barn at index 0 has none before it and is
            // used itself.
            drawAfterObject = map->mapDrawOrder[i == 0 ? 0 : i - 1];
            return;
        }
}

void TCat::UpdatedMapLocations() {
    TFarmMap* map = Map();
    if (!map || !active) return;
    const TMapObjectPtr barn = map->GetFirstBarnForCat();
    const bool barnMoved = !barn || int(barn->mx) != currentBarnMX || int(barn->my) != currentBarnMY;
    // A walk to a barn that moved or vanished is cut short. The cat becomes idle and so falls into
    // the next block, which places it at the same corner of the barn in its new position.
    if (catState == catStateWalking && barnMoved) WalkingReachedGoal();
    if (catState == catStateIdle || catState == catStateWantsMilk) {
        if (!barn) return;
        PlaceAtCurrentCorner();
        if (catState == catStateWantsMilk)
            if (const auto request = map->GetCatObject()) {
                request->sx = sx;
                request->sy = sy;
                // Tile coordinates are derived anew, so the request does not stay on the tile
                // where it was first made.
                request->mx = float(TFarmplay::ScreenToMapX(int(sx)));
                request->my = float(TFarmplay::ScreenToMapY(int(sy)));
                request->UpdateMovement();
            }
        return;
    }
    if (catState != catStateNoticedRodent && catState != catStateRunning) return;
    // The target is refreshed during the pause and the chase, but a homeward run keeps its corner.
    if (const auto rodent = rodentTarget.lock(); rodent && !runningBackToBarn) {
        tx = rodent->sx;
        ty = rodent->sy;
    }
    if (catState != catStateRunning) return;
    if (runningBackToBarn) {
        if (barnMoved) {
            if (!barn) {
                active = 0;
                return;
            }
            RunBackToBarn();
        }
        return;
    }
    // A target that now lies under an object could not be reached on foot, so it is treated as
    // reached. Targets outside the screen are exempt.
    if (tx >= 0 && tx < float(ScreenWidth) && ty >= 0 && ty < float(ScreenHeight) && map->IsCrash(tx, ty))
        RunningReachedGoal();
}

// --- Drawing --------------------------------------------------------------------------------

void TCat::Draw() {
    if (!active) return;
    const float x = sx + float(MODIFY_X), y = sy + float(MODIFY_Y);
    switch (catState) {
    case catStateIdle:
        if (catTimer && catTimer->Active && catTimer->TotalPhases == 3 && catTimer->CurrentPhase == 1 &&
            currentAnim)
            currentAnim->Draw(x, y);
        else if (image)
            image->Draw(x, y);
        break;
    case catStateWalking:
    case catStateRunning:
        if (currentAnim) currentAnim->Draw(x, y);
        break;
    case catStateNoticedRodent:
        if (currentAnim) currentAnim->Draw(x, y);
        if (GameImages && GameImages->iconRodent) GameImages->iconRodent->Draw(x, y + 25);
        break;
    case catStateWantsMilk:
        if (GameImages && GameImages->iconCatFood) GameImages->iconCatFood->Draw(x - 5, y - 30);
        break;
    default:
        break;
    }
    DrawHeartAnimation();
}

void TCat::StartHeartAnimation(int x, int y) {
    heartAnimation = std::make_shared<TLinePosition>();
    // It rises during the first phase and is gone for the second.
    heartAnimation->Start(float(x), float(y), float(x), float(y - ANIMATION_HEART_FLOAT_OFFSETY),
                          ANIMATION_HEART_FLOAT_LENGTH, ANIMATION_HEART_FLOAT_WAITLENGTH, 0, 0, 0, 0);
}

void TCat::LogicHeartAnimation() {
    if (!heartAnimation) return;
    heartAnimation->Manage();
    if (heartAnimation->IsFinished()) heartAnimation.reset();
}

void TCat::DrawHeartAnimation() {
    if (!heartAnimation || !heartAnimation->Animation || heartAnimation->Animation->CurrentPhase != 0) return;
    if (!GameImages || !GameImages->heart) return;
    const float before = plat::GetAlpha();
    const float p = heartAnimation->Animation->GetRatioInv();
    // Full strength up to the middle of the phase, then fading: p 0.75 gives 1 - 0.25 * 2 = 0.5.
    if (p > 0.5f) plat::SetAlpha(1.0f - (p - 0.5f) * 2.0f);
    GameImages->heart->Draw(heartAnimation->GetCurrentX(0), heartAnimation->GetCurrentY(0));
    plat::SetAlpha(before);
}

// --- Saving -----------------------------------------------------------------------------------

void TCat::Save(plat::ByteWriter* stream, const std::list<std::shared_ptr<TRodent>>& rodents) {
    if (!stream) return;
    stream->WriteFloat(sx);
    stream->WriteFloat(sy);
    stream->WriteFloat(tx);
    stream->WriteFloat(ty);
    stream->WriteInt(catState);
    stream->WriteInt(catStatePrevious);
    WriteAnimationState(stream, catTimer.get());
    const int id = GetCurrentAnimID();
    stream->WriteInt(id);
    // The strip's timer follows only for an id above 0, and Load reads it under the same
    // condition.
    if (id > 0) WriteAnimationState(stream, &currentAnim->admin);
    WriteAnimationState(stream, rodentCounter.get());
    int index = -1;
    if (const auto rodent = rodentTarget.lock()) {
        const auto it = std::find(rodents.begin(), rodents.end(), rodent);
        // The rodent is stored as its place in the list passed in, -1 for none, so that list has
        // to be saved in the same order.
        if (it != rodents.end()) index = int(std::distance(rodents.begin(), it));
    }
    stream->WriteInt(index);
    WriteAnimationState(stream, wantMilkWaitCounter.get());
    stream->WriteInt(hasChangedAnimation);
    stream->WriteInt(currentBarnCorner);
    stream->WriteInt(lastBarnCorner);
    stream->WriteInt(currentBarnMX);
    stream->WriteInt(currentBarnMY);
    stream->WriteInt(runningBackToBarn);
}

void TCat::Load(plat::ByteReader* stream) {
    if (!stream) return;
    plat::ByteReader& s = *stream;
    // Builds the strips that the saved animation id refers to. The random corner and the fresh
    // timer it sets are replaced by the values read below.
    Init();
    sx = CheckedFloat(s);
    sy = CheckedFloat(s);
    tx = CheckedFloat(s);
    ty = CheckedFloat(s);
    catState = CheckedInt(s, catStateIdle, catStateWaitOutsideScreen, "state");
    catStatePrevious = CheckedInt(s, catStateIdle, catStateWaitOutsideScreen, "previous state");
    catTimer = ReadAnimationState(s);
    const int id = CheckedInt(s, 0, animIdPreen, "animation id");
    SetCurrentAnimBasedOnID(id);
    if (id > 0) {
        // Read before the test for a current strip, so the stream stays in step either way.
        const auto timer = ReadAnimationState(s);
        if (timer && currentAnim) currentAnim->admin = *timer;
    }
    rodentCounter = ReadAnimationState(s);
    // LogicNoticedRodent uses this timer without a null test, so there has to be one even if none
    // was saved.
    if (!rodentCounter) rodentCounter = std::make_shared<TAnimation>();
    // Only the index is kept here and rodentTarget ends up empty; the rodent itself has to be
    // looked up from it before the chase can go on.
    loadedRodentIndex = s.ReadInt();
    wantMilkWaitCounter = ReadAnimationState(s);
    hasChangedAnimation = s.ReadInt();
    currentBarnCorner = CheckedInt(s, 0, 3, "corner");
    lastBarnCorner = CheckedInt(s, 0, 3, "corner");
    currentBarnMX = s.ReadInt();
    currentBarnMY = s.ReadInt();
    runningBackToBarn = s.ReadInt();
    image = FindImage("catidle");
    rodentTarget.reset();
}
