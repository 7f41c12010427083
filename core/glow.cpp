/*
 * Turns a sine counter into a brightness and applies it as a grey additive colour. Logic must run
 * each tick to move the pulse; the two Process calls only set layer state around the second
 * drawing.
 */
#include "core/glow.h"

#include "core/draw_layer.h"

#include <cmath>

std::shared_ptr<MVGlow> MVGlow::Create(float speed, float modifier, float startPoint, float endPoint, int) {
    auto glow = std::make_shared<MVGlow>();
    glow->GlowCounter.Init(startPoint, endPoint, speed, 0);
    glow->GlowModifier = modifier;
    return glow;
}

void MVGlow::Reset() {
    GlowCounter.Init(GlowCounter.StartPoint, GlowCounter.EndPoint, GlowCounter.Speed, 0);
    numWraps = 0;
    lastCounter = 0;
    Glow = 0;
}

void MVGlow::Logic() {
    GlowCounter.Manage();
    // With GlowModifier 0.3 and reverse set, ratio 0 gives 1.0 and ratio 1 or -1 gives 0.7, drawn
    // as grey 178.
    const float pulse = GlowModifier * std::fabs(GlowCounter.ratio);
    Glow = reverse ? 1.0f - pulse : pulse;
}

int MVGlow::CheckCounter() {
    const int wrapped = GlowCounter.Counter < lastCounter ? 1 : 0;
    numWraps += wrapped;
    lastCounter = GlowCounter.Counter;
    return wrapped;
}

void MVGlow::Process1_StartGlow(TDrawLayer& layer) const {
    const int v = int(Glow * 255.0f);
    layer.SetBlend(plat::Blend::Light);
    layer.SetColor(v, v, v);
}

void MVGlow::Process2_EndGlow(TDrawLayer& layer) const {
    // Sets plain alpha and white, whatever the layer had before.
    layer.SetBlend(plat::Blend::Alpha);
    layer.SetColor(255, 255, 255);
}
