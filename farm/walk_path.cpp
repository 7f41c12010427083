/*
 * Searches for a detour around one map obstacle. PlanDetour tries the obstacle's anchors in both
 * directions and asks CanProceedAlongLine about each; that probe turns the goal direction into a
 * pixel step with the degree helpers and maps each probed point back to a tile. Nothing is kept
 * between calls, so a plan reflects the obstacle's position and the mask at the time of the call.
 */
#include "farm/walk_path.h"

#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "framework/game.h"

#include <cmath>

namespace {
constexpr double kDegrees = 180.0 / 3.14159265358979323846;
} // namespace

double WalkATan2Deg(double y, double x) {
    return std::atan2(y, x) * kDegrees;
}
double WalkCosDeg(double a) {
    return std::cos(a / kDegrees);
}
double WalkSinDeg(double a) {
    return std::sin(a / kDegrees);
}

bool CanProceedAlongLine(const TFarmMap* map, const TMapObject& obstacle, int anchor, double goalX,
                         double goalY, double probeStep, int maxSteps) {
    if (anchor < 0 || anchor >= int(obstacle.AnchorPoints.size())) return false;
    const TVector& a = obstacle.AnchorPoints[size_t(anchor)];
    // Anchor points are relative to the obstacle, so its screen position is added. The loop steps
    // before it tests, which leaves the anchor's own point unchecked.
    double px = a.x + obstacle.sx, py = a.y + obstacle.sy;
    const double heading = WalkATan2Deg(goalY - py, goalX - px);
    const double stepX = WalkCosDeg(heading) * probeStep, stepY = WalkSinDeg(heading) * probeStep;
    const int firstColumn = int(obstacle.mx), lastColumn = int(obstacle.mx) + obstacle.tileWidth - 1;
    const int firstRow = int(obstacle.my), lastRow = int(obstacle.my) + obstacle.tileHeight - 1;
    for (int n = 0; n < maxSteps; ++n) {
        px += stepX;
        py += stepY;
        const int column = TFarmplay::ScreenToMapX(int(px)), row = TFarmplay::ScreenToMapY(int(py));
        // This comes before the mask test, so a point outside the obstacle's tiles counts as free
        // whatever the mask says there. With mx 4 and tileWidth 3 the columns are 4 to 6, and
        // reaching column 7 succeeds.
        if (column < firstColumn || column > lastColumn || row < firstRow || row > lastRow) return true;
        if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) return true;
        if (map && map->IsCrash(float(px), float(py))) return false;
    }
    return false;
}

TDetourPlan PlanDetour(const TFarmMap* map, const TMapObject& obstacle, int footX, int footY, double goalX,
                       double goalY, double probeStep, int maxSteps) {
    TDetourPlan plan;
    const int count = int(obstacle.AnchorPoints.size());
    const int start = obstacle.GetNearestAnchor(footX, footY);
    if (start < 0 || start >= count) return plan;
    auto pass = [&](int direction, std::vector<int>& path) {
        int i = start;
        do {
            path.push_back(i);
            if (CanProceedAlongLine(map, obstacle, i, goalX, goalY, probeStep, maxSteps)) return true;
            // Adding count keeps the index from going negative: from 0 backward with 5 anchors, (0
            // - 1 + 5) % 5 is 4.
            i = (i + direction + count) % count;
        } while (i != start);
        return false;
    };
    std::vector<int> forward, backward;
    if (!pass(1, forward) || !pass(-1, backward)) return plan;
    plan.found = true;
    // Both lists begin with the start anchor; if that one is already free, both hold just it.
    plan.anchors = forward.size() < backward.size() ? forward : backward;
    return plan;
}
