// The farmer's path search round the two largest obstacles of the starting
// farm, the barn (6 x 6 tiles) and the chicken coop (4 x 3), each beside a
// plain walking tick on open grass, and one tick of a walk round the barn.
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/map_object.h"
#include "farm/player.h"
#include "framework/logic_time.h"

#include <benchmark/benchmark.h>

namespace {

struct Farm {
    TFarmMap map;
    TContainer container;
    TFarmplay farmplay;
    TPlayer player;
    std::shared_ptr<TMapObject> obstacle;

    // A footprint of w x h tiles at (column, row) whose mask fills the inside
    // of a ring of `perSide` anchors a side, 6 pixels in from its edge.
    Farm(int column, int row, int w, int h, int perSide) {
        LogicDelta = 1;
        map.collisionMask = plat::Pixmap(TFarmMap::MaskWidth, TFarmMap::MaskHeight);
        obstacle = std::make_shared<TMapObject>();
        TMapObject& o = *obstacle;
        o.objType = objTypeBarn;
        o.mx = float(column);
        o.my = float(row);
        o.tileWidth = w;
        o.tileHeight = h;
        const int x0 = 5 + 29 * column, y0 = 18 + 27 * row, x1 = x0 + 29 * w, y1 = y0 + 27 * h;
        o.sx = float(x0 + x1) / 2;
        o.sy = float(y1);
        o.key = "0000";
        map.mapObjects[o.key] = obstacle;
        for (int y = (y0 + 12) / 2; y < (y1 - 12) / 2; ++y)
            for (int x = (x0 + 12) / 2; x < (x1 - 12) / 2; ++x)
                map.collisionMask.At(x, y)[3] = 255;
        auto add = [&](double x, double y) { o.AnchorPoints.push_back({x - o.sx, y - o.sy}); };
        const double l = x0 + 6, r = x1 - 6, t = y0 + 6, b = y1 - 6;
        for (int i = 0; i < perSide; ++i)
            add(l + (r - l) * i / perSide, t);
        for (int i = 0; i < perSide; ++i)
            add(r, t + (b - t) * i / perSide);
        for (int i = 0; i < perSide; ++i)
            add(r - (r - l) * i / perSide, b);
        for (int i = 0; i < perSide; ++i)
            add(l, b - (b - t) * i / perSide);
        container.Init();
        player.Link(&map, &container, &farmplay);
        player.Init();
        // Feet a step left of the mask, halfway down; the target beyond the
        // far side, so most of the ring is tried.
        player.sx = float(x0 + 11);
        player.sy = float((y0 + y1) / 2 - TPlayer::collisionModifyY);
        target.sx = x1 + 60;
        target.sy = y1 + 4;
    }
    MVQueueItem target;
};

void BM_FindShortestPathBarn(benchmark::State& state) {
    Farm farm(10, 5, 6, 6, 4);
    for (auto _ : state) {
        farm.player.FindShortestPath(farm.target);
        benchmark::DoNotOptimize(farm.player.walkPath.data());
    }
}
BENCHMARK(BM_FindShortestPathBarn);

void BM_FindShortestPathCoop(benchmark::State& state) {
    Farm farm(18, 12, 4, 3, 3);
    for (auto _ : state) {
        farm.player.FindShortestPath(farm.target);
        benchmark::DoNotOptimize(farm.player.walkPath.data());
    }
}
BENCHMARK(BM_FindShortestPathCoop);

// Baseline: one tick of a walk straight across open grass.
void BM_FarmerTickOnOpenGrass(benchmark::State& state) {
    Farm farm(30, 1, 1, 1, 1);
    farm.player.queue->AddNew(nullptr, 1000, 700);
    for (auto _ : state) {
        farm.player.sx = 20;
        farm.player.sy = 40;
        farm.player.Logic();
    }
}
BENCHMARK(BM_FarmerTickOnOpenGrass);

// One tick of a walk that meets the barn: the blocked step searches the ring.
void BM_FarmerTickMeetingTheBarn(benchmark::State& state) {
    Farm farm(10, 5, 6, 6, 4);
    farm.player.queue->AddNew(nullptr, farm.target.sx, farm.target.sy);
    const float x = farm.player.sx, y = farm.player.sy;
    for (auto _ : state) {
        farm.player.sx = x;
        farm.player.sy = y;
        farm.player.ClearWalkPath();
        farm.player.Logic();
    }
}
BENCHMARK(BM_FarmerTickMeetingTheBarn);

} // namespace

BENCHMARK_MAIN();
