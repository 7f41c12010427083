#include "core/effect_handler.h"

#include "core/level_effects.h"
#include "framework/logic_time.h"

#include <algorithm>
#include <cmath>

namespace {

// A trail is over once its particles are gone. A flight without a trail (the
// library had no "Fly"), or whose trail was killed early, lasts as long as its
// curve.
bool TrailOver(const TEffect& e) {
    const bool trailGone = !e.particleEffect || e.particleEffect->dead();
    return trailGone && e.bezier->IsFinished();
}

void MoveAlong(TEffect& e) {
    float x = 0, y = 0;
    e.bezier->MovePoint(x, y);
    if (e.particleEffect) {
        e.particleEffect->SetX(x);
        e.particleEffect->SetY(y);
    }
}

} // namespace

TEffectHandler::TEffectHandler() : ParticleManager(CreateParticleManager(kParticles)) {}

TEffectPtr TEffectHandler::StartFlight(int type, float x0, float y0, float x1, float y1, MVImagePtr picture) {
    auto e = std::make_shared<TEffect>();
    e->effecttype = type;
    e->done = 0;
    e->bezier = std::make_unique<TBezier>();
    TBezier& b = *e->bezier;
    b.Init(0, 0, 0, 0, 0, 0, 0, 0, kFlightSpeed, 1, 0, 0);
    b.ax = x0;
    b.ay = y0;
    b.dx = x1;
    b.dy = y1;
    switch (type) {
    case effectTypeFly: {
        // Up above the start, then down onto the end point from above.
        const float w = x0 - x1, h = std::fabs(y0 - y1);
        b.bx = x1 + w / 3;
        b.by = y0 - h / 2;
        b.cx = x1;
        b.cy = y0 - 3 * h / 4;
        break;
    }
    case effectTypeFlyToBarn: {
        // Round below the barn's door and in from the left; the barn on the
        // right half swings wider.
        const bool right = x1 >= 600;
        b.bx = x1 - (right ? 165 : 105);
        b.by = y1 + 160;
        b.cx = x1 - (right ? 190 : 140);
        b.cy = y1 + 45;
        break;
    }
    case effectTypeFlyImageTowardsContainer: {
        const float w = std::fabs(x0 - x1), h = std::fabs(y0 - y1);
        b.bx = x0;
        b.by = y0 + h / 2;
        b.cx = x0 + w / 3;
        b.cy = y0 + 3 * h / 4;
        break;
    }
    default:
        break;
    }
    if (type == effectTypeFly || type == effectTypeFlyToBarn) {
        e->particleEffect = CopyEffect(EffectFly, ParticleManager);
        // From the start point, not wherever the library's effect stood.
        e->particleEffect->SetX(x0);
        e->particleEffect->SetY(y0);
        ParticleManager->addeffect(e->particleEffect);
    }
    e->img = std::move(picture);
    effects.push_back(e);
    return e;
}

TEffectPtr TEffectHandler::StartFly(float x0, float y0, float x1, float y1, MVImagePtr picture) {
    return StartFlight(effectTypeFly, x0, y0, x1, y1, std::move(picture));
}

TEffectPtr TEffectHandler::StartFlyToBarn(float x0, float y0, float x1, float y1, MVImagePtr picture) {
    return StartFlight(effectTypeFlyToBarn, x0, y0, x1, y1, std::move(picture));
}

TEffectPtr TEffectHandler::StartFlyImageTowardsContainer(float x0, float y0, float x1, float y1,
                                                         MVImagePtr picture) {
    if (!picture) return nullptr;
    return StartFlight(effectTypeFlyImageTowardsContainer, x0, y0, x1, y1, std::move(picture));
}

TEffectPtr TEffectHandler::StartPlantGrow(float x, float y) {
    auto e = std::make_shared<TEffect>();
    e->effecttype = effectTypePlantGrow;
    e->sx = x;
    e->sy = y;
    // The spell's one animation starts over for the newest plot.
    if (MVAnimation* anim = farm.PlantSpell()) anim->admin.Start();
    effects.push_back(e);
    return e;
}

// A trail left running would go on emitting where its flight stopped, with
// nobody to end it: it is stopped, and its particles fade out by themselves.
void TEffectHandler::RemoveEffect(const TEffectPtr& effect) {
    if (!effect) return;
    if (effect->particleEffect) effect->particleEffect->softkill();
    effects.remove(effect);
}

void TEffectHandler::RemoveAllEffects() {
    for (const auto& e : effects)
        if (e->particleEffect) e->particleEffect->softkill();
    effects.clear();
}

bool TEffectHandler::Runs(const TEffectPtr& effect) const {
    return effect && std::find(effects.begin(), effects.end(), effect) != effects.end();
}

void TEffectHandler::Logic(int linkFlag, const TEffectBarn* barn) {
    const bool playing = farm.State() == TEffectFarm::farmStatePlaying;
    for (auto it = effects.begin(); it != effects.end();) {
        TEffect& e = **it;
        if (!e.drawEffect && e.particleEffect) {
            e.particleEffect->hideall();
            e.particleEffect->hardkill();
        }
        if (e.done) {
            it = effects.erase(it);
            continue;
        }
        e.timer += LogicDelta;
        switch (e.effecttype) {
        case effectTypeFly:
            if (!playing) break;
            if (e.bezier->IsFinished()) {
                if (e.particleEffect) e.particleEffect->softkill();
                e.done = 1;
            } else {
                MoveAlong(e);
            }
            break;
        case effectTypeFlyImageTowardsContainer:
            if (!playing) break;
            if (e.bezier->IsFinished())
                e.done = 1;
            else
                MoveAlong(e);
            break;
        case effectTypeFlyToBarn: {
            if (e.bezier->IsFinished() && e.particleEffect) e.particleEffect->softkill();
            // The door it flies to is where SendItem aimed: the barn's
            // position less 51, plus 50, in whole pixels.
            if (barn &&
                (e.bezier->dx != float(int(barn->sx - 51)) || e.bezier->dy != float(int(barn->sy + 50))))
                e.done = 1;
            if (TrailOver(e) && !e.done) {
                e.done = 1;
                if (linkFlag) {
                    const auto a = e.ref1.lock(), b = e.ref2.lock();
                    for (const auto& other : effects)
                        if (other && (other == a || other == b)) other->done = 1;
                }
            } else {
                MoveAlong(e);
            }
            break;
        }
        case effectTypePlantGrow: {
            MVAnimation* anim = farm.PlantSpell();
            if (!anim || anim->IsFinished()) e.done = 1;
            break;
        }
        case effectTypePlacement:
            if (e.particleEffect) e.particleEffect->softkill();
            break;
        default:
            break;
        }
        ++it;
    }
    if (MVAnimation* anim = farm.PlantSpell()) anim->Logic();
    UpdateParticleManager(ParticleManager);
}

void TEffectHandler::Draw() {
    // Every trail once, below the pictures: drawing the manager per flight
    // would add the same particles up several times over.
    DrawParticleManager(ParticleManager);
    const int state = farm.State();
    const bool windowOpen =
        state == TEffectFarm::farmStateShop || state == TEffectFarm::farmStateBeforeLevel ||
        state == TEffectFarm::farmStateSpellbook || state == TEffectFarm::farmStateAfterLevel ||
        state == TEffectFarm::farmStateFailedLevel;
    for (const auto& effect : effects) {
        TEffect& e = *effect;
        float x = 0, y = 0;
        switch (e.effecttype) {
        case effectTypeFly:
            e.bezier->GetCurrentPoint(x, y);
            if (e.img) e.img->Draw(x, y);
            break;
        case effectTypeFlyImageTowardsContainer:
            // Under an open window the pictures on their way to the
            // container are not shown, nor anything after them.
            if (windowOpen) return;
            if (!e.done && e.img) {
                e.bezier->GetCurrentPoint(x, y);
                e.img->Draw(x, y);
            }
            break;
        case effectTypeFlyToBarn:
            if (!e.done && !e.bezier->IsFinished() && e.img) {
                e.bezier->GetCurrentPoint(x, y);
                e.img->Draw(x, y);
            }
            break;
        case effectTypePlantGrow:
            if (MVAnimation* anim = farm.PlantSpell()) anim->Draw(e.sx, e.sy + 20);
            break;
        default:
            break;
        }
    }
}
