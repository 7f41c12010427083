// The farm map of a busy farm (80 objects of every kind): rebuilding the
// layout with the collision mask, one logic tick and one drawn frame, each
// beside the bare work underneath it (stamping the masks, calling each
// object's logic, drawing each object's picture).
#include "bench_data.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "platform/graphics.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

struct BusyFarm {
    GameHarness h;
    bool ok = false;
    BusyFarm() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        if (!h.Start()) return;
        h.Ticks(1); // the start-up load
        TFarmplay& farm = *GamePlay->farmplay;
        farm.player = std::make_shared<TPlayer>();
        farm.player->sx = 500, farm.player->sy = 400;
        farm.map = std::make_shared<TFarmMap>();
        const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 17, 18};
        int n = 0;
        for (int type : kinds) // one of each, spread over the field
            farm.map->AddObject(type, float(2 * (n % 12)), float(1 + 2 * (n / 12) + (n % 3)), 0), ++n;
        for (; n < 80; ++n) // the rest crop plots, as a farm grows them
            farm.map->AddObject(13, float(2 * (n % 17)), float(1 + 2 * ((n - 15) / 17) + 12), 0);
        farm.map->UpdateMapLayout(1);
        ok = true;
    }
    ~BusyFarm() { h.Stop(0); }
};

BusyFarm& Farm() {
    static BusyFarm farm;
    return farm;
}

TFarmMap& Map() {
    return *GamePlay->farmplay->map;
}

void BM_UpdateMapLayoutWithMask(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    for (auto _ : state)
        Map().UpdateMapLayout(1);
}
BENCHMARK(BM_UpdateMapLayoutWithMask)->Unit(benchmark::kMicrosecond);

// Baseline: only clearing the mask and stamping each mask picture into it.
void BM_StampMasksOnly(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    plat::Pixmap mask(TFarmMap::MaskWidth, TFarmMap::MaskHeight);
    std::vector<std::pair<plat::Pixmap, std::pair<int, int>>> stamps;
    for (const auto& [key, o] : Map().mapObjects)
        if (o->imageMask && o->imageMask->image)
            stamps.push_back({o->imageMask->image->image->FramePixels(0), {int(o->sx / 2), int(o->sy / 2)}});
    for (auto _ : state) {
        std::fill(mask.rgba.begin(), mask.rgba.end(), uint8_t(255));
        for (const auto& [pixels, at] : stamps)
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x) {
                    const int mx = at.first + x - pixels.width / 2, my = at.second + y - pixels.height / 2;
                    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                    if (pixels.At(x, y)[3]) std::copy_n(pixels.At(x, y), 4, mask.At(mx, my));
                }
        benchmark::DoNotOptimize(mask.rgba.data());
    }
}
BENCHMARK(BM_StampMasksOnly)->Unit(benchmark::kMicrosecond);

void BM_MapLogic(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    for (auto _ : state)
        Map().Logic();
}
BENCHMARK(BM_MapLogic)->Unit(benchmark::kMicrosecond);

// Baseline: each object's logic called straight from the table.
void BM_ObjectLogicOnly(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    for (auto _ : state)
        for (const auto& [key, o] : Map().mapObjects)
            o->Logic();
}
BENCHMARK(BM_ObjectLogicOnly)->Unit(benchmark::kMicrosecond);

void BM_MapDraw(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    for (auto _ : state) {
        Map().Draw();
        plat::Flip(false);
    }
}
BENCHMARK(BM_MapDraw)->Unit(benchmark::kMillisecond);

// Baseline: each object's picture drawn in draw order, nothing else.
void BM_DrawPicturesOnly(benchmark::State& state) {
    if (!Farm().ok) return state.SkipWithError("the game did not start (is the data set built?)");
    for (auto _ : state) {
        for (const auto& o : Map().mapDrawOrder)
            if (o->image) o->image->Draw(o->sx, o->sy);
        plat::Flip(false);
    }
}
BENCHMARK(BM_DrawPicturesOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
