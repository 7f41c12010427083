// Sprites per frame through the software renderer, the worst case the game
// meets on a machine without a graphics driver.
#include "platform/graphics.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

plat::Pixmap Sprite() {
    plat::Pixmap p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* c = p.At(x, y);
            c[0] = uint8_t(x * 4);
            c[1] = uint8_t(y * 4);
            c[2] = 160;
            c[3] = uint8_t((x + y) * 2); // soft edges everywhere: every pixel blends
        }
    return p;
}

void BM_AlphaSprites(benchmark::State& state) {
    // Headless unless the caller asked for a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (!plat::Graphics(plat::GraphicsOptions{})) {
        state.SkipWithError("no graphics context");
        return;
    }
    auto sprite = plat::LoadImage(Sprite());
    const int count = int(state.range(0));
    // range(1): the draw state's alpha in percent on top of the pictures' own.
    const float alpha = float(state.range(1)) / 100.0f;
    for (auto _ : state) {
        plat::Cls();
        plat::SetBlend(plat::Blend::Alpha);
        plat::SetAlpha(alpha);
        for (int i = 0; i < count; ++i)
            plat::DrawImage(sprite, float((i * 37) % (1024 - 64)), float((i * 53) % (768 - 64)));
        plat::Flip();
    }
    state.SetItemsProcessed(state.iterations() * count);
    sprite.reset();
    plat::EndGraphics();
}
BENCHMARK(BM_AlphaSprites)->Args({1000, 100})->Args({1000, 80})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
