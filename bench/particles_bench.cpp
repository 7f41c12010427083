// Particles drawn for real through the software renderer at 1024x768: every
// iteration presents its frame, so that each of SDL's batched copies is
// carried out. Beside the time, frame_share is the part of a 60 Hz frame
// (16.7 ms) the frame takes.
#include "bench_data.h"
#include "core/bezier.h"
#include "core/effect_handler.h"
#include "core/level_effects.h"
#include "framework/logic_time.h"
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Times the loop's bodies and reports their share of a frame.
template <class Body>
void RunFrames(benchmark::State& state, Body&& body) {
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frame_share"] = ms / double(state.iterations()) / kFrameMs;
}

// How each benchmark draws its particles: the game's way, one turned, sized
// and tinted copy each through SDL's renderer (what the game did before it
// blended them itself), or not at all (the rest of the frame).
enum Drawing { kOwnBlending = 0, kRendererCopies = 1, kNoParticles = 2 };

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

void DrawThroughRenderer(const tlParticleManager& manager, float tween) {
    for (const tlParticle& p : manager.Particles()) {
        if (p.effect->Hidden() || p.effect->dead() || !p.emitter->shape || !p.emitter->shape->image) continue;
        const tlEmitterDef& e = *p.emitter;
        const float life = p.LifeAt(tween);
        const float alpha = Lerp(e.alphaStart, e.alphaEnd, life);
        if (alpha <= 0) continue;
        const float size = Lerp(p.sizeStart, p.sizeEnd, life);
        plat::SetBlend(e.blend == tlBlendMode::Light ? plat::Blend::Light : plat::Blend::Alpha);
        plat::SetColor(int(Lerp(e.colorStart.r, e.colorEnd.r, life) + 0.5f),
                       int(Lerp(e.colorStart.g, e.colorEnd.g, life) + 0.5f),
                       int(Lerp(e.colorStart.b, e.colorEnd.b, life) + 0.5f));
        plat::SetAlpha(alpha);
        plat::SetScale(size, size);
        plat::SetRotation(Lerp(p.prevRotation, p.rotation, tween));
        plat::DrawImage(e.shape->image, Lerp(p.prevX, p.x, tween), Lerp(p.prevY, p.y, tween), p.frame);
    }
    plat::ResetDrawState();
}

void NameDrawing(benchmark::State& state) {
    const char* names[] = {"own blending", "SDL's copies", "no particles"};
    state.SetLabel(names[state.range(0)]);
}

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

void BM_FullPoolOf5000(benchmark::State& state) {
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
    NameDrawing(state);
    manager->DrawParticles(0.5f); // makes the shape's picture
    double drawn = 0;
    RunFrames(state, [&] {
        // One frame of the game's loop: 60 frames a second of game time.
        manager->Update(std::chrono::microseconds(16667));
        plat::Cls();
        if (state.range(0) == kOwnBlending) manager->DrawParticles(0.5f);
        if (state.range(0) == kRendererCopies) DrawThroughRenderer(*manager, 0.5f);
        plat::Flip();
        drawn += manager->ParticleCount();
    });
    state.counters["particles"] = drawn / double(state.iterations());
    manager.reset();
    plat::EndGraphics();
}
BENCHMARK(BM_FullPoolOf5000)
    ->Arg(kOwnBlending)
    ->Arg(kRendererCopies)
    ->Arg(kNoParticles)
    ->Unit(benchmark::kMillisecond);

plat::ImagePtr Picture(const std::string& name) {
    auto pixels = plat::LoadPixmapFile(BenchBuildDir() + "/data/graphics/" + name + ".png");
    if (!pixels) return nullptr;
    auto image = plat::LoadImage(std::move(*pixels));
    if (image) image->MidHandle();
    return image;
}

// The busiest the level gets: the six shipped effects at once where their
// users run them, each at its fullest, and three products flying into the
// barn with their trails, over the farm. One frame drawn and shown.
void BM_BusiestLevelScene(benchmark::State& state) {
    if (!plat::Graphics({})) {
        state.SkipWithError("no graphics");
        return;
    }
    try {
        LoadEffects(BenchBuildDir() + "/data/resources/");
    } catch (...) {
        state.SkipWithError("no effects library (is the data set built?)");
        return;
    }
    const auto farm = Picture("background");
    const auto hud = Picture("backgroundbottom");
    const auto barnPicture = Picture("objBarn");
    if (!farm || !hud || !barnPicture) {
        state.SkipWithError("no pictures (is the data set built?)");
        return;
    }
    plat::SeedRnd(5);
    LogicDelta = 1.0f;

    // The six effects in one manager of their own, as the HUD and the
    // windows run them; each started so that it reaches its busiest moment
    // (the tick count) together with the others.
    struct Run {
        std::shared_ptr<tlEffect>* effect;
        float x0, y0, x1, y1, x2, y2, x3, y3; // a curve, or a point when x1 < 0
        int ticks;
    };
    const Run runs[] = {
        {&EffectFly, 260, 420, 330, 300, 646, 340, 646, 748, 55},
        {&EffectEnd, 512, 384, -1, 0, 0, 0, 0, 0, 140},
        {&EffectStar, 612, 387, -1, 0, 0, 0, 0, 0, 30},
        {&EffectTrophy, 0, -100, 40, 730, 500, 680, 512, 634, 120},
        {&EffectCombo, 650, 350, 765, 543, 665, 643, 500, 753, 110},
        {&EffectHarvest, 600, 420, 450, 570, 165, 75, 165, 75, 100},
    };
    auto effects = CreateParticleManager(5000);
    struct Live {
        std::shared_ptr<tlEffect> effect;
        TBezier curve;
        bool moves;
        int start;
    };
    std::vector<Live> live;
    for (const Run& r : runs) {
        Live l{nullptr, {}, r.x1 >= 0, 140 - r.ticks};
        if (l.moves) l.curve.Init(r.x0, r.y0, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, 0.005f, 0, 0, 0);
        l.effect = CopyEffect(*r.effect, effects);
        l.effect->SetX(r.x0);
        l.effect->SetY(r.y0);
        live.push_back(std::move(l));
    }
    TEffectHandler handler;
    const TEffectBarn barn{650, 250};
    auto entry = [](const char* name) {
        auto e = std::make_shared<MVImage>();
        e->filename = name;
        e->image = TGameImage::CreateFromImage(Picture(name), name, 1);
        return e;
    };
    const char* products[] = {"containerMilkCan", "containerEggs", "containerBoxStrawberry"};
    for (int tick = 0; tick < 140; ++tick) {
        for (Live& l : live) {
            if (tick == l.start) effects->addeffect(l.effect);
            if (tick < l.start || !l.moves) continue;
            float x = 0, y = 0;
            l.curve.MovePoint(x, y);
            l.effect->SetX(x);
            l.effect->SetY(y);
        }
        if (tick == 95)
            for (int slot = 0; slot < 3; ++slot)
                handler.StartFlyToBarn(646.0f + 66 * slot, 748, float(int(barn.sx - 51)),
                                       float(int(barn.sy + 50)), entry(products[slot]));
        UpdateParticleManager(effects);
        handler.Logic(0, &barn);
    }
    NameDrawing(state);
    const int drawing = int(state.range(0));
    // The trails drawn apart from the flights' pictures, below them, as the
    // handler does.
    const auto trails = handler.ParticleManager;
    const auto noTrails = CreateParticleManager(1);
    DrawParticleManager(trails); // makes the shapes' pictures
    DrawParticleManager(effects);
    RunFrames(state, [&] {
        plat::ResetDrawState();
        plat::Cls();
        plat::DrawImage(farm, 512, 360);
        plat::DrawImage(barnPicture, barn.sx, barn.sy);
        plat::DrawImage(hud, 512, 744);
        if (drawing == kOwnBlending) {
            handler.Draw();
            DrawParticleManager(effects);
        } else {
            if (drawing == kRendererCopies) DrawThroughRenderer(*trails, LogicDelta);
            handler.ParticleManager = noTrails;
            handler.Draw();
            handler.ParticleManager = trails;
            if (drawing == kRendererCopies) DrawThroughRenderer(*effects, LogicDelta);
        }
        plat::Flip();
    });
    state.counters["particles"] = effects->ParticleCount() + handler.ParticleManager->ParticleCount();
    if (std::getenv("ZF_BENCH_SHOTS"))
        plat::SavePng(plat::GrabScreen(), "busiest_level_scene_" + std::to_string(drawing) + ".png");
    effects.reset();
    live.clear();
    UnloadEffects();
    plat::EndGraphics();
}
BENCHMARK(BM_BusiestLevelScene)
    ->Arg(kOwnBlending)
    ->Arg(kRendererCopies)
    ->Arg(kNoParticles)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
