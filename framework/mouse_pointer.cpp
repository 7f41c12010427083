/*
 * Polls the mouse and runs the particles around the pointer. Manage reads the position, the held
 * buttons and the new hits, lets ParticleFunc work on the list, then moves and ages the particles.
 * Draw puts the pointer on top of them. Movement scales with LogicDelta, so a partial tick moves
 * and ages a particle by the same fraction.
 */
#include "framework/mouse_pointer.h"

#include "framework/logic_time.h"
#include "platform/input.h"

#include <algorithm>

float TPointerParticle::Alpha() const {
    // Without this case a particle with no fades would count as faded out as soon as it had lived
    // at all.
    if (fadeIn <= 0 && fadeStay <= 0 && fadeOut <= 0) return 1.0f;
    // With fades of 100, 200 and 400 ms, a life of 50 gives 0.5, 100 to 300 gives 1, and 500 gives
    // 1 - 200/400 = 0.5.
    if (life < fadeIn) return std::clamp(life / fadeIn, 0.0f, 1.0f);
    const float out = life - fadeIn - fadeStay;
    if (out <= 0) return 1.0f;
    return fadeOut > 0 ? std::clamp(1.0f - out / fadeOut, 0.0f, 1.0f) : 0.0f;
}

bool TPointerParticle::Over() const {
    if (maxLife > 0 && life >= maxLife) return true;
    const bool fades = fadeIn > 0 || fadeStay > 0 || fadeOut > 0;
    return fades && life >= fadeIn + fadeStay + fadeOut;
}

void TMousePointer::UpdateCoords() {
    x = plat::MouseX();
    y = plat::MouseY();
    b1 = plat::MouseDown(1);
    b2 = plat::MouseDown(2);
    b3 = plat::MouseDown(3);
}

void TMousePointer::ClearMouseHit() {
    UpdateCoords();
    h1 = h2 = h3 = 0;
}

void TMousePointer::Manage() {
    UpdateCoords();
    h1 = plat::MouseHit(1);
    h2 = plat::MouseHit(2);
    h3 = plat::MouseHit(3);
    // A hidden pointer gets no new particles from the function, but those already flying finish
    // their course.
    if (ParticleFunc && visible) ParticleFunc(*this);
    MoveParticles();
}

void TMousePointer::MoveParticles() {
    const float d = LogicDelta;
    for (auto& p : ParticleList) {
        p.x += p.vx * d;
        // Gravity goes in before y moves, so a particle at rest already falls in its first tick.
        p.vy += p.gravity * d;
        p.y += p.vy * d;
        p.rotation += p.spin * d;
        p.scale = std::max(0.0f, p.scale + p.scaleSpeed * d);
        p.life += float(kMsPerTick) * d;
    }
    ParticleList.remove_if([](const TPointerParticle& p) { return p.Over(); });
}

void TMousePointer::DrawParticles() const {
    if (ParticleList.empty()) return;
    const plat::Blend blend = plat::GetBlend();
    int r = 255, g = 255, b = 255;
    plat::GetColor(r, g, b);
    const float alpha = plat::GetAlpha();
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const float rotation = plat::GetRotation();
    for (const auto& p : ParticleList) {
        if (!p.image) continue;
        plat::SetBlend(p.light ? plat::Blend::Light : plat::Blend::Alpha);
        plat::SetColor(p.r, p.g, p.b);
        // Alpha is multiplied by the caller's, whereas scale and rotation replace it; all are
        // restored after the loop.
        plat::SetAlpha(alpha * p.Alpha());
        plat::SetScale(p.scale, p.scale);
        plat::SetRotation(p.rotation);
        plat::DrawImage(*p.image, p.x, p.y, p.frame);
    }
    plat::SetBlend(blend);
    plat::SetColor(r, g, b);
    plat::SetAlpha(alpha);
    plat::SetScale(sx, sy);
    plat::SetRotation(rotation);
}

void TMousePointer::Draw() {
    DrawParticles();
    if (ParticleDrawFunc) ParticleDrawFunc(*this);
    if (!visible) return;
    if (image) {
        // Adding the handle cancels the shift DrawImage makes for it, so the picture's top-left
        // corner sits at the pointer.
        plat::DrawImage(*image, float(x) + image->HandleX(), float(y) + image->HandleY());
    } else {
        // No picture: a plain arrow, so the pointer is never invisible.
        plat::DrawLine(float(x), float(y), float(x), float(y + 16));
        plat::DrawLine(float(x), float(y), float(x + 11), float(y + 11));
        plat::DrawLine(float(x), float(y + 16), float(x + 11), float(y + 11));
    }
}
