/*
 * Runs the particle simulation in fixed steps: Update turns elapsed time into whole steps, and
 * Step ages and moves the particles, lets the emitters of running effects add new ones, then lets
 * go of finished effects. Particles of different effects share one pool whose order is the drawing
 * order, and each points at its effect and emitter definition without owning them. The effect's
 * live_ count ties the two together: an effect stays listed until it reaches zero, so those
 * pointers hold. An effect joins through addeffect and belongs to one manager.
 */
#include "particles/particle_manager.h"

#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int g_updateFrequency = 240;

constexpr int64_t kMicrosPerSecond = 1'000'000;
// Longest stretch of game time one Update catches up on.
constexpr int64_t kMaxCatchUpMicros = 250'000;

const std::string& NoName() {
    static const std::string none;
    return none;
}

// Updates that make up the given milliseconds, at least one.
int32_t StepsFor(float ms, int frequency) {
    // 600 ms at 240 updates per second gives 144. The clamp is done in double, before narrowing,
    // so a huge product cannot overflow int32_t.
    const double steps = std::llround(double(ms) * frequency / 1000.0);
    return int32_t(std::clamp(steps, 1.0, double(INT32_MAX)));
}

float Spread(float base, float plusMinus) {
    return plusMinus > 0 ? base + float(plat::Rnd(-plusMinus, plusMinus)) : base;
}

} // namespace

void SetUpdateFrequency(int perSecond) {
    g_updateFrequency = std::clamp(perSecond, 1, 10'000);
}
int UpdateFrequency() {
    return g_updateFrequency;
}

// --- tlEffect ----------------------------------------------------------------

tlEffect::tlEffect(std::shared_ptr<const tlEffectDef> def) : def_(std::move(def)) {
    // One run state per emitter, matched to its definition by index in Step.
    if (def_) emitters_.resize(def_->emitters.size());
}

const std::string& tlEffect::Name() const {
    return def_ ? def_->name : NoName();
}

void tlEffect::softkill() {
    if (def_) softkilled_ = true;
}

void tlEffect::hideall() {
    if (def_) hidden_ = true;
}

void tlEffect::hardkill() {
    if (def_) hardkilled_ = true;
}

bool tlEffect::Emitting() const {
    if (!def_ || softkilled_ || hardkilled_) return false;
    return std::any_of(emitters_.begin(), emitters_.end(), [](const EmitterState& s) { return !s.done; });
}

// A softkilled effect is dead only once its last particle is gone; an empty or hardkilled one is
// dead at once.
bool tlEffect::dead() const {
    if (!def_ || hardkilled_) return true;
    return !Emitting() && live_ == 0;
}

float tlParticle::LifeAt(float tween) const {
    if (age <= 0 || life <= 0) return 0.0f;
    const float t = std::clamp(tween, 0.0f, 1.0f);
    // age - 1 is the previous update, and tween moves from it to the current one: age 10 of 100 at
    // tween 0.5 gives 9.5 / 100 = 0.095.
    return std::clamp((float(age - 1) + t) / float(life), 0.0f, 1.0f);
}

// --- tlParticleManager -------------------------------------------------------

tlParticleManager::tlParticleManager(int capacity) : capacity_(std::max(0, capacity)) {
    // The whole pool up front: emitting never allocates.
    particles_.reserve(size_t(capacity_));
}

tlParticleManager::~tlParticleManager() {
    // Effects the game still holds outlive their particles: they are over.
    for (auto& e : effects_) {
        e->live_ = 0;
        e->running_ = false;
        e->hardkilled_ = true;
    }
}

void tlParticleManager::addeffect(const std::shared_ptr<tlEffect>& effect) {
    // A second add while running would list the effect twice and make it emit twice per step.
    if (!effect || effect->Empty() || effect->running_ || effect->dead()) return;
    if (effect->manager_ && effect->manager_ != this) return;
    effect->manager_ = this;
    effect->running_ = true;
    effects_.push_back(effect);
}

void tlParticleManager::Update(std::chrono::microseconds elapsed) {
    const int64_t us = std::clamp<int64_t>(elapsed.count(), 0, kMaxCatchUpMicros);
    const int64_t frequency = g_updateFrequency;
    // Time is kept as microseconds times the frequency, so whole updates come
    // out exactly however the elapsed time is sliced.
    accum_ = std::min(accum_ + us * frequency, kMaxCatchUpMicros * frequency);
    // At 240 per second, 16,667 us adds 4,000,080: four steps run and 80 stays for the next call.
    while (accum_ >= kMicrosPerSecond) {
        accum_ -= kMicrosPerSecond;
        Step();
    }
}

void tlParticleManager::Step() {
    const int frequency = g_updateFrequency;
    const float dt = 1.0f / float(frequency);

    // Age and move; drop the particles whose life is over or whose effect was
    // killed, keeping the drawing order of the rest.
    auto out = particles_.begin();
    for (auto& p : particles_) {
        tlEffect& owner = *p.effect;
        ++p.age;
        if (owner.hardkilled_ || p.age >= p.life) {
            // live_ has to fall with each particle removed, or the effect would never leave
            // effects_.
            --owner.live_;
            continue;
        }
        const tlEmitterDef& e = *p.emitter;
        p.prevX = p.x;
        p.prevY = p.y;
        p.prevRotation = p.rotation;
        p.vy += e.gravity * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.rotation += p.spin * dt;
        *out++ = p;
    }
    particles_.erase(out, particles_.end());

    for (auto& effect : effects_) {
        if (!effect->Emitting()) continue;
        const auto& defs = effect->def_->emitters;
        for (size_t i = 0; i < defs.size(); ++i) {
            auto& state = effect->emitters_[i];
            if (state.done) continue;
            const tlEmitterDef& def = defs[i];
            int64_t count = state.steps == 0 ? def.burst : 0;
            if (def.rateMilli > 0) {
                const int64_t unit = int64_t(frequency) * 1000;
                state.rateAccum += def.rateMilli;
                // 120 per second is 120,000 in thousandths; at 240 updates unit is 240,000, so one
                // particle comes out every second update and the remainder is carried.
                count += state.rateAccum / unit;
                state.rateAccum %= unit;
            }
            ++state.steps;
            // Without a rate only the first step's burst is emitted. With one, 500 ms at 240 ends
            // on step 120, which still emits.
            if (def.rateMilli == 0 ||
                (def.durationMs > 0 && state.steps * 1000 >= int64_t(def.durationMs) * frequency))
                state.done = true;
            Emit(*effect, def, count);
        }
    }

    std::erase_if(effects_, [](const std::shared_ptr<tlEffect>& e) {
        if (!e->dead() || e->live_ > 0) return false;
        e->running_ = false;
        return true;
    });
    ++updates_;
}

void tlParticleManager::Emit(tlEffect& effect, const tlEmitterDef& def, int64_t count) {
    if (count <= 0) return;
    const int64_t room = int64_t(capacity_) - int64_t(particles_.size());
    // With room for 10 and 15 asked, 10 are made and 5 are added to dropped_.
    if (count > room) {
        dropped_ += count - std::max<int64_t>(room, 0);
        count = std::max<int64_t>(room, 0);
    }
    const int frequency = g_updateFrequency;
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    for (int64_t k = 0; k < count; ++k) {
        tlParticle p;
        p.effect = &effect;
        p.emitter = &def;
        p.x = p.prevX = effect.X();
        p.y = p.prevY = effect.Y();
        // spread is the full width: 60 gives up to 30 degrees either side.
        const float angle =
            def.spread > 0 ? def.angle + float(plat::Rnd(-def.spread / 2, def.spread / 2)) : def.angle;
        const float speed = Spread(def.speed, def.speedSpread);
        // y grows downwards, so 0 degrees moves up and 90 to the right.
        p.vx = std::sin(angle * kDegrees) * speed;
        p.vy = -std::cos(angle * kDegrees) * speed;
        p.rotation = p.prevRotation = Spread(def.rotation, def.rotationSpread);
        p.spin = Spread(def.spin, def.spinSpread);
        // One random offset serves both ends, so a particle born larger also ends larger.
        const float sizeDelta = Spread(0.0f, def.sizeSpread);
        p.sizeStart = std::max(0.0f, def.sizeStart + sizeDelta);
        p.sizeEnd = std::max(0.0f, def.sizeEnd + sizeDelta);
        p.life = StepsFor(std::max(0.0f, Spread(def.lifeMs, def.lifeSpread)), frequency);
        const int frames = def.shape ? def.shape->frames : 1;
        p.frame = frames > 1 ? plat::Rand(0, frames - 1) : 0;
        particles_.push_back(p);
        ++effect.live_;
    }
}

std::shared_ptr<tlParticleManager> CreateParticleManager(int capacity) {
    return std::make_shared<tlParticleManager>(capacity);
}

std::shared_ptr<tlEffect> CopyEffect(const std::shared_ptr<tlEffect>& effect,
                                     const std::shared_ptr<tlParticleManager>& manager) {
    if (!effect || effect->Empty()) return std::make_shared<tlEffect>();
    // Only the definition and position carry over; the copy does not run until it is passed to
    // addeffect.
    auto copy = std::make_shared<tlEffect>(effect->def_);
    copy->SetX(effect->X());
    copy->SetY(effect->Y());
    copy->manager_ = manager.get();
    return copy;
}
