// The farmer's walking: straight to the target, round an obstacle along its
// anchor ring when the next step is blocked, and the heading's animation.
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/map_object.h"
#include "farm/player.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Degrees in one radian, about 57.3: multiplying turns radians into degrees, dividing turns them
// back.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

double ATan2Deg(double y, double x) {
    return std::atan2(y, x) * kDegrees;
}
double CosDeg(double a) {
    return std::cos(a / kDegrees);
}
double SinDeg(double a) {
    return std::sin(a / kDegrees);
}

} // namespace

// The old detour must go, because its indices belong to the obstacle of an earlier walk and
// LogicRunning would follow them before looking at the new target.
void TPlayer::StartRunning() {
    SetState(playerStateRunning);
    hasChangedAnimation = 0;
    timeOfLastAnimationChange = 0;
    forceAngleMod = 0;
    ClearWalkPath();
}

// One tick of walking towards the first queued click. A stored detour takes precedence over the
// straight line; the mask is tested for the target itself and for straight steps, but not for
// steps along a detour.
void TPlayer::LogicRunning() {
    MVQueueItemPtr item = queue->GetFirstItem();
    const float speed = GetPlayerMoveSpeed();
    if (!item) {
        SetState(playerStateIdle);
        readyForNewAction = 1;
        return;
    }
    // A target that is itself blocked can't be reached by any detour. The click is dropped and she
    // stays where she is, unlike in WalkDoneContinueToNextTask, which puts her on the target.
    if (map && map->IsCrash(float(item->sx), float(item->sy))) {
        if (item->objectReference)
            std::fprintf(stderr, "Not available: %d %d %d %lld\n", item->objectReference->objType, item->sx,
                         item->sy, static_cast<long long>(plat::MilliSecs()));
        readyForNewAction = 1;
        DropFirstClick();
        SetState(playerStateIdle);
        return;
    }

    double angle = 0;
    const float footY = sy + float(collisionModifyY);
    if (HasWalkPath()) {
        WalkTheLine();
    } else {
        angle = ATan2Deg(double(item->sy) - footY, double(item->sx) - sx);
        const double dx = CosDeg(angle) * speed * LogicDelta;
        const double dy = SinDeg(angle) * speed * LogicDelta;
        if (map && map->IsCrash(float(sx + dx), float(footY + dy))) {
            // No step is taken in this tick: the call either stores a detour, which WalkTheLine
            // follows from the next tick on, or drops the click.
            FindShortestPath(*item);
            // Given up: she already stands on the target and the click is gone.
            if (queue->GetFirstItem() != item) return;
        } else {
            sx = float(sx + dx);
            sy = float(sy + dy);
        }
        hasChangedAnimation = 0;
    }

    // Coordinates are cut to whole pixels, so up to 3 pixels off counts as arrived: x 297.8
    // against 300 gives 3 and passes, 296.9 gives 4 and doesn't.
    if (std::abs(int(sx) - item->sx) < 4 && std::abs(int(footY) - item->sy) < 4)
        ReachedGoal();
    else if (!hasChangedAnimation)
        SetRunningAnimation(angle);
    // The straight branch clears this flag again in its next tick, while a detour leaves it set.
    // That keeps the placeholder angle 0 of a detour from choosing an animation.
    hasChangedAnimation = 1;
}

// Takes the object under the blocked next step and tries its anchor ring both ways from the anchor
// nearest her feet, keeping the way that needs fewer anchors. It ends with a stored detour or with
// the target given up.
void TPlayer::FindShortestPath(const MVQueueItem& item) {
    const float speed = GetPlayerMoveSpeed();
    const float footY = sy + float(collisionModifyY);
    const double angle = ATan2Deg(double(item.sy) - footY, double(item.sx) - sx);
    const double dx = CosDeg(angle) * speed * LogicDelta;
    const double dy = SinDeg(angle) * speed * LogicDelta;
    std::shared_ptr<TMapObject> obstacle =
        map ? map->GetObjectAtScreenPos(int(sx + dx), int(footY + dy), -1, 2, 18) : nullptr;
    if (!obstacle) {
        // A blocked pixel outside every footprint: nothing to walk round, so
        // the target counts as unreachable.
        ClearWalkPath();
        WalkDoneContinueToNextTask();
        return;
    }
    const int start = obstacle->GetNearestAnchor(int(sx), int(footY));
    const int count = int(obstacle->AnchorPoints.size());
    if (start < 0 || start >= count) {
        // Nothing to walk round (a broom stand has a mask but no ring): trying
        // again each tick would leave her running on the spot for good, with
        // no click that frees her, so the target is given up instead.
        ClearWalkPath();
        WalkDoneContinueToNextTask();
        return;
    }

    // Collects anchors in one direction until the target can be approached from one of them, or
    // fails after a full round. Adding count keeps the index from going negative: with 8 anchors,
    // one step back from 0 is (0 - 1 + 8) % 8 = 7.
    auto pass = [&](int direction, std::vector<int>& path) {
        int i = start;
        do {
            path.push_back(i);
            if (CanProceedToGoal(i, item, *obstacle)) return true;
            i = (i + direction + count) % count;
        } while (i != start);
        return false;
    };
    std::vector<int> forward, backward;
    if (!pass(1, forward) || !pass(-1, backward)) {
        ClearWalkPath();
        WalkDoneContinueToNextTask();
        return;
    }
    // A tie goes the backward way.
    std::vector<int> detour = forward.size() < backward.size() ? forward : backward;
    // She is already near the first anchor, so walking to it could mean a step back. A lone anchor
    // stays, since an empty path means no detour.
    if (detour.size() > 1) detour.erase(detour.begin());
    walkPath = std::move(detour);
    walkPathNext = 0;
    walkPathObj = obstacle;
}

// Anchors are stored relative to the obstacle, so its position is added before comparing with the
// target or the mask.
int TPlayer::CanProceedToGoal(int anchor, const MVQueueItem& item, const TMapObject& obstacle) const {
    if (anchor < 0 || anchor >= int(obstacle.AnchorPoints.size())) return 0;
    const TVector& a = obstacle.AnchorPoints[size_t(anchor)];
    double px = a.x, py = a.y;
    const double heading =
        ATan2Deg(double(item.sy) - (a.y + obstacle.sy), double(item.sx) - (a.x + obstacle.sx));
    // Whole probe steps whatever the tick's share: a tick of nearly no time
    // would otherwise step for ever.
    const double step = GetPlayerMoveSpeed() / 4.0;
    const double stepX = CosDeg(heading) * step, stepY = SinDeg(heading) * step;
    const int firstColumn = int(obstacle.mx), lastColumn = int(obstacle.mx) + obstacle.tileWidth - 1;
    const int firstRow = int(obstacle.my), lastRow = int(obstacle.my) + obstacle.tileHeight - 1;
    for (int n = 0; n < kMaxProbeSteps; ++n) {
        px += stepX;
        py += stepY;
        const double x = px + obstacle.sx, y = py + obstacle.sy;
        const int column = TFarmplay::ScreenToMapX(int(x)), row = TFarmplay::ScreenToMapY(int(y));
        // Leaving the footprint is tested before the mask, so a blocked pixel beyond it doesn't
        // rule the anchor out; a new detour can deal with that later. An obstacle at column 10
        // that is 2 tiles wide covers columns 10 and 11, and column 12 is outside.
        if (column < firstColumn || column > lastColumn || row < firstRow || row > lastRow) return 1;
        if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 1;
        if (map && map->IsCrash(float(x), float(y))) return 0;
    }
    return 0;
}

// Takes one step towards the current anchor. Its screen position is worked out anew in each call,
// so the detour follows the obstacle if that is moved.
void TPlayer::WalkTheLine() {
    if (!walkPathObj || walkPathNext >= walkPath.size() || walkPath[walkPathNext] < 0 ||
        walkPath[walkPathNext] >= int(walkPathObj->AnchorPoints.size())) {
        std::fprintf(stderr, "Walkpath wrong, shouldn't happen\n");
        ClearWalkPath();
        return;
    }
    const TVector& a = walkPathObj->AnchorPoints[size_t(walkPath[walkPathNext])];
    const double wx = a.x + walkPathObj->sx, wy = a.y + walkPathObj->sy;
    const float footY = sy + float(collisionModifyY);
    const float speed = GetPlayerMoveSpeed();
    const double heading = ATan2Deg(wy - footY, wx - sx);
    sx = float(sx + CosDeg(heading) * speed * LogicDelta);
    sy = float(sy + SinDeg(heading) * speed * LogicDelta);
    if (std::abs(int(sx) - int(wx)) < 3 && std::abs(int(footY) - int(wy)) < 3) {
        ++walkPathNext;
        // With the path cleared, LogicRunning heads straight for the target again in the next
        // tick.
        if (walkPathNext >= walkPath.size()) ClearWalkPath();
    }
}

// Splits the circle into eight sectors of about 45 degrees. Screen y grows downwards, so 90 is
// down, and a target straight above gives -90, which becomes 270 and picks the upward walk.
void TPlayer::SetRunningAnimation(double angle) {
    if (plat::MilliSecs() - timeOfLastAnimationChange < kAnimationChangeMs) return;
    if (angle < 0) angle += 360;
    MVAnimationPtr anim;
    if (angle >= 337 || angle < 22)
        anim = animWalkRight;
    else if (angle < 67)
        anim = animWalkDownRight;
    else if (angle < 112)
        anim = animWalkDown;
    else if (angle < 157)
        anim = animWalkDownLeft;
    else if (angle < 202)
        anim = animWalkLeft;
    else if (angle < 247)
        anim = animWalkUpLeft;
    else if (angle < 292)
        anim = animWalkUp;
    else
        anim = animWalkUpRight;
    if (anim != currentAnim) {
        SetAnimation(anim, 0);
        hasChangedAnimation = 1;
    }
}

void TPlayer::ReachedGoal() {
    MVQueueItemPtr item = queue->GetFirstItem();
    if (!item || !item->objectReference) {
        WalkDoneContinueToNextTask();
    } else {
        // Puts her feet exactly on the target, removing the few pixels the arrival test allows,
        // before the object is asked what to do.
        sx = float(item->sx);
        sy = float(item->sy - collisionModifyY);
        ReachedObject(*item);
    }
    hasChangedAnimation = 0;
}

// Ends a walk that has no object to act on, and also one that was given up; in both cases she is
// placed on the target. The resting animation starts only when no click is left, so between two
// clicks the walking picture isn't interrupted.
void TPlayer::WalkDoneContinueToNextTask() {
    if (MVQueueItemPtr item = queue->GetFirstItem()) {
        sx = float(item->sx);
        sy = float(item->sy - collisionModifyY);
        DropFirstClick();
        if (queue->items.empty()) SetAnimation(animIdle2, 0);
    }
    SetState(playerStateIdle);
    readyForNewAction = 1;
}
