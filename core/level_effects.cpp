/*
 * Loads the shared particle effects, steps and draws particle managers, and makes coloured
 * sparkles trail the mouse pointer. LoadEffects fills the global effects and UnloadEffects empties
 * them. The sparkles run apart from the library: InstallPointerSparkles fetches their picture and
 * hands the spawn function to the pointer, and that function adds a particle to the pointer's own
 * list when its counter runs out.
 */
#include "core/level_effects.h"

#include "framework/banks.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <chrono>
#include <cmath>
#include <cstdio>

std::shared_ptr<tlEffectsLibrary> EffectsLibrary;
std::shared_ptr<tlEffect> EffectFly, EffectEnd, EffectStar, EffectTrophy, EffectCombo, EffectHarvest;
TGameImagePtr SparkleImage;

namespace {

std::shared_ptr<tlEffect> TakeEffect(const tlEffectsLibrary& library, const char* name) {
    // HasEffect is asked first so that a missing name gives none instead of reaching GetEffect.
    return library.HasEffect(name) ? library.GetEffect(name) : nullptr;
}

} // namespace

void LoadEffects(const std::string& resourcesFolder) {
    std::shared_ptr<tlEffectsLibrary> library;
    try {
        library = LoadEffectsLibrary(resourcesFolder + "effects.eff");
    } catch (const tlEffectsError& e) {
        // The player sees the kit's message; what was wrong goes to the console.
        std::fprintf(stderr, "effects.eff: %s\n", e.Detail().c_str());
        throw;
    }
    EffectsLibrary = library;
    EffectFly = TakeEffect(*library, "Fly");
    EffectEnd = TakeEffect(*library, "End");
    EffectStar = TakeEffect(*library, "Star");
    EffectTrophy = TakeEffect(*library, "Trophy");
    EffectCombo = TakeEffect(*library, "Combo");
    EffectHarvest = TakeEffect(*library, "Harvest");
    SetUpdateFrequency(240);
}

void UpdateParticleManager(const std::shared_ptr<tlParticleManager>& manager) {
    if (!manager) return;
    // Ticks become milliseconds and then whole microseconds, rounded to the nearest: a step of 5
    // ms passes 5000.
    const auto elapsed = std::chrono::microseconds(std::llround(double(LogicDelta) * kMsPerTick * 1000.0));
    manager->Update(elapsed);
}

void DrawParticleManager(const std::shared_ptr<tlParticleManager>& manager) {
    const plat::Blend blend = plat::GetBlend();
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const float alpha = plat::GetAlpha();
    const float rotation = plat::GetRotation();
    if (manager) manager->DrawParticles(LogicDelta);
    plat::SetBlend(blend);
    plat::SetScale(sx, sy);
    plat::SetAlpha(alpha);
    plat::SetRotation(rotation);
    plat::SetColor(255, 255, 255);
}

// --- Pointer sparkles ---------------------------------------------------------

void SpawnPointerSparkle(TMousePointer& mouse) {
    mouse.SparkleCounter -= LogicDelta;
    if (mouse.SparkleCounter > 0) return;
    // Adding the length keeps the overshoot: with a length of 10, a counter of 2 less a delta of 5
    // gives -3 and restarts at 7, so the average pace holds.
    mouse.SparkleCounter += mouse.SparkleLength;
    const int w = mouse.image ? mouse.image->Width() : 0;
    const int h = mouse.image ? mouse.image->Height() : 0;
    const float x = float(mouse.x + plat::Rand(1, w - 20) - 5);
    const float y = float(mouse.y + plat::Rand(1, h - 25) - 5);
    // The reference is to the stored particle, so the colour and fade set below reach the list.
    TPointerParticle& p = CreateSparkleParticle(mouse, x, y, SparkleImage);
    p.r = plat::Rand(100, 255);
    p.g = plat::Rand(100, 255);
    p.b = plat::Rand(100, 255);
    p.SetFade(200, 300, 1000);
}

TPointerParticle& CreateSparkleParticle(TMousePointer& mouse, float x, float y,
                                        const TGameImagePtr& picture) {
    TPointerParticle p;
    // The position is cut to whole pixels: 12.7 becomes 12.
    p.x = float(int(x));
    p.y = float(int(y));
    p.image = picture ? picture->image : nullptr;
    p.vx = float(plat::Rnd(-0.05, 0.05));
    p.vy = 0;
    p.gravity = 0.0016f;
    p.SetFade(0, 0, 1000);
    p.light = 1;
    // The sign is drawn apart from the speed, so a sparkle may turn either way but does not come
    // out nearly still.
    const float direction = plat::Rand(0, 1) == 0 ? -1.0f : 1.0f;
    p.spin = direction * float(plat::Rnd(0.2, 0.5));
    p.scale = float(plat::Rnd(0.2, 0.5));
    p.scaleSpeed = 0;
    p.maxLife = 0;
    mouse.ParticleList.push_back(std::move(p));
    return mouse.ParticleList.back();
}

void InstallPointerSparkles() {
    SparkleImage = ImageBank ? ImageBank->Find("particle1") : nullptr;
    if (Game) Game->Mouse.ParticleFunc = SpawnPointerSparkle;
}

void UnloadEffects() {
    EffectsLibrary.reset();
    // These are shared pointers: an effect still held elsewhere lives on until its last holder
    // lets go.
    EffectFly = EffectEnd = EffectStar = EffectTrophy = EffectCombo = EffectHarvest = nullptr;
    SparkleImage.reset();
}
