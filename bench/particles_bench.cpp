// A full particle pool, updated and drawn for one frame through the software
// renderer at 1024x768.
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

// Keeps the pool full: a burst of 5000 and a stream that refills it.
const char* const kXml = R"(<effects version="1">
  <shape name="spark" file="spark.png"/>
  <effect name="Swarm">
    <emitter shape="spark" blend="light" burst="2500" rate="2000" life="3000" lifespread="1000" speed="60"
             speedspread="40" spread="360" gravity="20" sizestart="1" sizeend="0.3" spin="90" spinspread="90"
             colorstart="#ffe080" colorend="#ff4000" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="alpha" burst="2500" rate="2000" life="3000" speed="30" spread="360"/>
  </effect>
</effects>)";

void BM_UpdateAndDrawFullPool(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!plat::Graphics({})) {
        state.SkipWithError("no graphics");
        return;
    }
    plat::Pixmap spark(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = spark.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::max(0, 255 - 30 * (std::abs(x - 8) + std::abs(y - 8))));
        }
    auto library = ReadEffectsLibrary(WriteEffectsArchive(kXml, {{"spark.png", plat::EncodePng(spark)}}),
                                      [](std::span<const uint8_t> b) { return plat::DecodeImage(b); });
    plat::SeedRnd(1);
    SetUpdateFrequency(240);
    auto manager = CreateParticleManager(5000);
    auto swarm = CopyEffect(library->GetEffect("Swarm"), manager);
    swarm->SetX(512);
    swarm->SetY(384);
    manager->addeffect(swarm);
    // Settle into a full pool with particles of every age.
    for (int i = 0; i < 240; ++i)
        manager->Update(std::chrono::microseconds(4167));

    for (auto _ : state) {
        // One frame of the game's loop: 60 frames a second of game time.
        manager->Update(std::chrono::microseconds(16667));
        plat::Cls();
        manager->DrawParticles(0.5f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = manager->ParticleCount();
    manager.reset();
    plat::EndGraphics();
}
BENCHMARK(BM_UpdateAndDrawFullPool)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
