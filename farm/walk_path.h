#pragma once
// The way round an obstacle along its ring of anchor points, shared by the
// figures that walk the farm (the cat, the peacocks): from the anchor nearest
// the feet the ring is walked forward and backward until an anchor has a free
// line to the goal; the shorter list wins, a tie goes backward.
#include "farm/map_object.h"

#include <vector>

class TFarmMap;

struct TDetourPlan {
    bool found = false;       // both passes found an anchor with a free line
    std::vector<int> anchors; // the winning pass, starting at the nearest anchor
};

// Whether the line from anchor's screen point towards (goalX, goalY) leaves
// the obstacle's tiles (or the screen) before it meets the mask, probing in
// steps of probeStep pixels; beyond maxSteps it counts as blocked.
bool CanProceedAlongLine(const TFarmMap* map, const TMapObject& obstacle, int anchor, double goalX,
                         double goalY, double probeStep, int maxSteps);

// No anchors, or a pass that has tried every anchor once without a free
// line, gives found = false.
TDetourPlan PlanDetour(const TFarmMap* map, const TMapObject& obstacle, int footX, int footY, double goalX,
                       double goalY, double probeStep, int maxSteps);

// Degrees, as the figures' headings use them.
double WalkATan2Deg(double y, double x);
double WalkCosDeg(double a);
double WalkSinDeg(double a);
