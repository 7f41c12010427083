// One logic tick of the game plus one frame of the loading screen, drawn by
// the software renderer at 1024x768.
#include "core/loading_screen.h"
#include "game/game_main.h"
#include "platform/graphics.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void BM_TickAndLoadingFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    GameHarness h;
    if (!h.Start()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    h.Ticks(1); // the start-up load
    for (auto _ : state) {
        h.clock.Advance(5);
        Game->LogicWrapper();
        GameLoadingScreen->Draw();
        plat::Flip(false);
    }
    h.Stop();
}
BENCHMARK(BM_TickAndLoadingFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
