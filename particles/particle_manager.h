#pragma once
// Running effects. A copy of a library effect is bound to a particle manager,
// which owns one fixed pool of particles and steps every effect at a fixed
// rate of game time, independent of the logic ticks.
#include "particles/effect_defs.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Particle updates per second of game time, for every manager (default 240).
void SetUpdateFrequency(int perSecond);
int UpdateFrequency();

// Anything with a position on the screen.
class tlEntity {
public:
    virtual ~tlEntity() = default;
    void SetX(float x) { x_ = x; }
    void SetY(float y) { y_ = y; }
    float X() const { return x_; }
    float Y() const { return y_; }

protected:
    float x_ = 0, y_ = 0;
};

class tlParticleManager;

// One effect. Built without a definition it is the empty effect: it never
// emits, is always dead, and every operation on it does nothing.
class tlEffect : public tlEntity {
public:
    tlEffect() = default;
    explicit tlEffect(std::shared_ptr<const tlEffectDef> def);

    bool Empty() const { return !def_; }
    const std::string& Name() const;
    const std::shared_ptr<const tlEffectDef>& Definition() const { return def_; }

    // Stops emitting; the particles live out their lives, then it is dead.
    void softkill();
    // Its particles are no longer drawn, including any emitted later.
    void hideall();
    // Dead at once; its particles go with the manager's next update.
    void hardkill();
    bool dead() const;

    bool Hidden() const { return hidden_; }
    bool Emitting() const;
    int ParticleCount() const { return live_; }

private:
    friend class tlParticleManager;
    friend std::shared_ptr<tlEffect> CopyEffect(const std::shared_ptr<tlEffect>& effect,
                                                const std::shared_ptr<tlParticleManager>& manager);

    struct EmitterState {
        int64_t rateAccum = 0; // thousandths of a particle times updates per second
        int64_t steps = 0;     // updates run
        bool done = false;
    };

    std::shared_ptr<const tlEffectDef> def_;
    std::vector<EmitterState> emitters_;
    const tlParticleManager* manager_ = nullptr; // the one it is bound to, if any
    bool running_ = false;                       // in its manager's list
    bool softkilled_ = false, hidden_ = false, hardkilled_ = false;
    int live_ = 0;
};

// One particle of the pool. Positions and rotation are kept for the previous
// update as well, so that drawing can tween between the two.
struct tlParticle {
    tlEffect* effect = nullptr;
    const tlEmitterDef* emitter = nullptr;
    float x = 0, y = 0, prevX = 0, prevY = 0;
    float vx = 0, vy = 0; // pixels per second
    float rotation = 0, prevRotation = 0, spin = 0;
    float sizeStart = 1, sizeEnd = 1;
    int32_t age = 0, life = 1; // in updates
    int32_t frame = 0;

    // Fraction of its life at the given tween (0 = previous update, 1 = last).
    float LifeAt(float tween) const;
};

class tlParticleManager {
public:
    explicit tlParticleManager(int capacity);
    ~tlParticleManager();
    tlParticleManager(const tlParticleManager&) = delete;
    tlParticleManager& operator=(const tlParticleManager&) = delete;

    // Starts running a non-empty, living effect that is bound to this manager
    // (or to none); anything else is ignored.
    void addeffect(const std::shared_ptr<tlEffect>& effect);
    // Adds elapsed game time and runs the whole updates it makes up. A stall
    // longer than a quarter second is cut short rather than caught up.
    void Update(std::chrono::microseconds elapsed);
    // Draws every visible particle, tweened between its last two updates, and
    // leaves the drawing state as it found it. Lives in zf_particles_draw.
    void DrawParticles(float tween) const;
    // Drops every running effect and particle at once.
    void ClearAll() {
        particles_.clear();
        effects_.clear();
    }

    int Capacity() const { return capacity_; }
    int ParticleCount() const { return int(particles_.size()); }
    int EffectCount() const { return int(effects_.size()); }
    int64_t UpdatesRun() const { return updates_; }
    // Particles refused because the pool was full.
    int64_t Dropped() const { return dropped_; }
    std::span<const tlParticle> Particles() const { return particles_; }

private:
    void Step();
    void Emit(tlEffect& effect, const tlEmitterDef& emitter, int64_t count);

    int capacity_;
    std::vector<tlParticle> particles_;
    std::vector<std::shared_ptr<tlEffect>> effects_;
    int64_t accum_ = 0; // microseconds times updates per second
    int64_t updates_ = 0;
    int64_t dropped_ = 0;
};

std::shared_ptr<tlParticleManager> CreateParticleManager(int capacity);

// An independent copy of the effect (fresh state, same definition and
// position) bound to the manager. Copying none or the empty effect gives the
// empty effect.
std::shared_ptr<tlEffect> CopyEffect(const std::shared_ptr<tlEffect>& effect,
                                     const std::shared_ptr<tlParticleManager>& manager);
