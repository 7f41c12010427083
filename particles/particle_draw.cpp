// Drawing of a manager's particles through the graphics layer. Kept apart so
// the rest of the kit builds and runs without a screen.
#include "particles/particle_manager.h"
#include "platform/graphics.h"

#include <algorithm>
#include <vector>

namespace {

// The picture of a shape, made once from its pixels with the handle at its
// centre: particles are positioned by their middle.
plat::Image* ShapeImage(const tlShape& shape) {
    if (!shape.imageTried) {
        shape.imageTried = true;
        shape.image =
            plat::LoadAnimImage(shape.pixels, shape.FrameWidth(), shape.pixels.height, 0, shape.frames);
        if (shape.image) shape.image->MidHandle();
    }
    return shape.image.get();
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

int LerpChannel(uint8_t a, uint8_t b, float t) {
    return std::clamp(int(Lerp(a, b, t) + 0.5f), 0, 255);
}

// Puts back what drawing changed, whatever happens in between.
class DrawStateKeeper {
public:
    DrawStateKeeper() {
        blend_ = plat::GetBlend();
        plat::GetColor(r_, g_, b_);
        alpha_ = plat::GetAlpha();
        plat::GetScale(sx_, sy_);
        rotation_ = plat::GetRotation();
    }
    ~DrawStateKeeper() {
        plat::SetBlend(blend_);
        plat::SetColor(r_, g_, b_);
        plat::SetAlpha(alpha_);
        plat::SetScale(sx_, sy_);
        plat::SetRotation(rotation_);
    }
    DrawStateKeeper(const DrawStateKeeper&) = delete;
    DrawStateKeeper& operator=(const DrawStateKeeper&) = delete;

private:
    plat::Blend blend_;
    int r_ = 255, g_ = 255, b_ = 255;
    float alpha_ = 1, sx_ = 1, sy_ = 1, rotation_ = 0;
};

} // namespace

void tlParticleManager::DrawParticles(float tween) const {
    if (particles_.empty()) return;
    const float t = std::clamp(tween, 0.0f, 1.0f);
    DrawStateKeeper keep;
    // Consecutive particles of one picture, frame and blend make a run; all
    // runs go to the renderer at once, in their order. The lists keep their
    // room from frame to frame.
    thread_local std::vector<plat::Sprite> sprites;
    thread_local std::vector<plat::SpriteRun> runs;
    sprites.clear();
    runs.clear();
    for (const tlParticle& p : particles_) {
        // An effect with particles left is dead only when hard-killed.
        if (p.effect->Hidden() || p.effect->dead()) continue;
        const tlEmitterDef& e = *p.emitter;
        if (!e.shape) continue;
        plat::Image* image = ShapeImage(*e.shape);
        if (!image) continue;
        const float life = p.LifeAt(t);
        const float alpha = Lerp(e.alphaStart, e.alphaEnd, life);
        if (alpha <= 0.0f) continue;
        const plat::Blend blend = e.blend == tlBlendMode::Light ? plat::Blend::Light : plat::Blend::Alpha;
        if (runs.empty() || image != runs.back().image || p.frame != runs.back().frame ||
            blend != runs.back().blend)
            runs.push_back({image, p.frame, blend, 0});
        ++runs.back().count;
        plat::Sprite s;
        s.x = Lerp(p.prevX, p.x, t);
        s.y = Lerp(p.prevY, p.y, t);
        s.scale = Lerp(p.sizeStart, p.sizeEnd, life);
        s.rotation = Lerp(p.prevRotation, p.rotation, t);
        s.r = uint8_t(LerpChannel(e.colorStart.r, e.colorEnd.r, life));
        s.g = uint8_t(LerpChannel(e.colorStart.g, e.colorEnd.g, life));
        s.b = uint8_t(LerpChannel(e.colorStart.b, e.colorEnd.b, life));
        s.alpha = alpha;
        sprites.push_back(s);
    }
    plat::DrawSpriteRuns(runs.data(), runs.size(), sprites.data());
}
