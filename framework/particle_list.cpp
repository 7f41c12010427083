/*
 * Moves sparks and draws them until they have faded. AddNew turns milliseconds into ticks, and
 * Move counts down first life, then fadeCounter, by LogicDelta. Each spark sets its own drawing
 * state, so the list's Draw restores the caller's alpha, rotation and scale, but leaves blend at
 * Alpha and the colour at white.
 */
#include "framework/particle_list.h"

#include "framework/logic_time.h"
#include "platform/graphics.h"

int TParticle::Move() {
    x += xs * LogicDelta;
    y += ys * LogicDelta;
    ys += gravity * LogicDelta;
    rotation += rotationSpeed * LogicDelta;
    scale += scaleSpeed * LogicDelta;
    // The fade waits for life to run out: 10 ms of life and 15 ms of fade are 2 and 3 ticks, so
    // the spark is dropped on its fifth whole tick.
    if (life > 0) {
        life -= LogicDelta;
        return 1;
    }
    fadeCounter -= LogicDelta;
    return fadeCounter > 0 ? 1 : 0;
}

void TParticle::Draw() const {
    if (!image || !image->image) return;
    // While life lasts fadeCounter equals fadeLength, which gives the full color.a. The test also
    // avoids dividing by zero.
    const float a = fadeLength > 0 ? color.a * fadeCounter / fadeLength : color.a;
    plat::SetBlend(lightBlend ? plat::Blend::Light : plat::Blend::Alpha);
    plat::SetColor(color.r, color.g, color.b);
    plat::SetAlpha(a);
    plat::SetRotation(rotation);
    plat::SetScale(scale, scale);
    plat::DrawImage(*image->image, x, y);
}

TParticlePtr TParticleList::AddNew(int x, int y, TGameImagePtr image, float xSpeed, float ySpeed,
                                   float gravity, float fadeLengthMs, int lightBlend, int rotationDirection,
                                   float rotationSpeed, float scale, float scaleSpeed, float lifeMs) {
    auto p = std::make_shared<TParticle>();
    p->x = float(x);
    p->y = float(y);
    p->image = std::move(image);
    p->xs = xSpeed;
    p->ys = ySpeed;
    p->gravity = gravity;
    p->fadeLength = p->fadeCounter = MsToTicks(fadeLengthMs);
    p->lightBlend = lightBlend;
    // Only the sign of the direction counts, and 0 is taken as +1.
    p->rotationSpeed = rotationSpeed * float(rotationDirection < 0 ? -1 : 1);
    p->scale = scale;
    p->scaleSpeed = scaleSpeed;
    p->life = MsToTicks(lifeMs);
    particles.push_back(p);
    return p;
}

void TParticleList::Move() {
    for (auto it = particles.begin(); it != particles.end();)
        it = (*it)->Move() ? std::next(it) : particles.erase(it);
}

void TParticleList::Draw() const {
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const float rotation = plat::GetRotation();
    const float alpha = plat::GetAlpha();
    for (const auto& p : particles)
        p->Draw();
    plat::SetBlend(plat::Blend::Alpha);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(alpha);
    plat::SetRotation(rotation);
    plat::SetScale(sx, sy);
}
