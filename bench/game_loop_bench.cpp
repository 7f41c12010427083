// Frames of the game as the player sees them, through SDL's software
// renderer at 1024x768 (the dummy video driver): the title screen at rest and
// the loading screen, one frame each. frame_share is the part of a 60 Hz
// frame (16.7 ms) one takes.
#include "bench_data.h"
#include "core/loading_screen.h"
#include "framework/game.h"
#include "game/game_main.h"
#include "platform/graphics.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

template <class Body>
void RunFrames(benchmark::State& state, Body&& body) {
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frame_share"] = ms / double(state.iterations()) / kFrameMs;
    state.counters["straight_to_window"] = plat::DrawingStraightToWindow() ? 1 : 0;
}

// One pass of the main loop at the title screen: the logic ticks of a 60 Hz
// frame and the frame drawn and shown (the fake clock makes the loop's
// sleeps nothing).
void BM_TitleScreenFrame(benchmark::State& state) {
    GameHarness h;
    if (!h.Start()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    h.Ticks(1); // the start-up load
    int step = 0;
    RunFrames(state, [&] {
        h.clock.Advance(++step % 3 == 0 ? 16 : 17);
        RunMainLoopPass();
    });
    h.Stop();
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMillisecond);

// One step of the loading bar as the start-up load shows it: the loading
// screen with sky, hills, cloud and the bar, shown at once.
void BM_LoadingScreenFrame(benchmark::State& state) {
    GameHarness h;
    if (!h.Start()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    h.Ticks(1);
    RunFrames(state, [&] {
        GameLoadingScreen->Draw();
        plat::Flip(false);
    });
    h.Stop();
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
