#pragma once
// The level's running effects: product pictures flying along curves (to a
// container slot, to the barn, or anywhere with a sparkle trail) and the
// plant-growth spell. One handler serves a level; its one particle manager
// holds every trail.
#include "core/bezier.h"
#include "core/image_db.h"
#include "particles/particle_manager.h"

#include <functional>
#include <list>
#include <memory>

// One running effect. Owners learn that a flight has arrived by polling done.
class TEffect {
public:
    float progress = 0; // nothing uses it
    std::unique_ptr<TBezier> bezier;
    int effecttype = 0;
    std::shared_ptr<tlEffect> particleEffect; // the trail (types 1 and 4)
    int done = 0;
    MVImagePtr img;
    float sx = 0, sy = 0; // where a plant-growth effect shows
    int drawEffect = 1;   // 0: the trail is hidden and killed
    // Flights of one delivery, marked done together with this one.
    std::weak_ptr<TEffect> ref1, ref2;
    float timer = 0; // logic ticks since the start
};
using TEffectPtr = std::shared_ptr<TEffect>;

// What the handler reads of the level it runs in. The farm play fills it in;
// until then the farm counts as playing and there is no plant spell.
struct TEffectFarm {
    // The values of TFarmplay.farmState the effects look at.
    static constexpr int farmStatePlaying = 0;
    static constexpr int farmStateShop = 2;
    static constexpr int farmStateBeforeLevel = 3;
    static constexpr int farmStateSpellbook = 4;
    static constexpr int farmStateAfterLevel = 6;
    static constexpr int farmStateFailedLevel = 7;

    // TFarmplay.farmState.
    std::function<int()> farmState;
    // The plant-spell animation of the level's magic (animPlantSpell).
    std::function<MVAnimation*()> animPlantSpell;

    int State() const { return farmState ? farmState() : farmStatePlaying; }
    MVAnimation* PlantSpell() const { return animPlantSpell ? animPlantSpell() : nullptr; }
};

// Where the barn stands; a fly-to-barn flight whose end point no longer
// matches it is over.
struct TEffectBarn {
    float sx = 0, sy = 0;
};

class TEffectHandler {
public:
    static constexpr int effectTypeFly = 1;
    static constexpr int effectTypeCloudFade = 2;
    static constexpr int effectTypeFlyImageTowardsContainer = 3;
    static constexpr int effectTypeFlyToBarn = 4;
    static constexpr int effectTypePlantGrow = 5;
    static constexpr int effectTypePlacement = 6;
    static constexpr int kParticles = 5000;
    // Pixels of arc a flying picture covers per logic tick.
    static constexpr float kFlightSpeed = 6.0f;

    TEffectHandler();

    // The plant spell's sparkle over (x, y) until its animation ends.
    TEffectPtr StartPlantGrow(float x, float y);
    // A picture rising from (x0, y0) and dropping onto (x1, y1), with a trail.
    TEffectPtr StartFly(float x0, float y0, float x1, float y1, MVImagePtr picture);
    // A picture swinging round into the barn's door at (x1, y1), with a trail.
    // Done only once the trail has faded out.
    TEffectPtr StartFlyToBarn(float x0, float y0, float x1, float y1, MVImagePtr picture);
    // A picture dropping into a container slot, without a trail; none, and
    // nothing started, without a picture.
    TEffectPtr StartFlyImageTowardsContainer(float x0, float y0, float x1, float y1, MVImagePtr picture);
    // Removing an effect stops its trail; the particles already emitted fade
    // out by themselves.
    void RemoveEffect(const TEffectPtr& effect);
    void RemoveAllEffects();
    // The effect is still among the running ones (a removed one is never
    // done).
    bool Runs(const TEffectPtr& effect) const;
    // One logic tick of every effect, then of the plant spell and the manager.
    // With linkFlag set, a fly-to-barn flight that ends marks its linked
    // flights done too.
    void Logic(int linkFlag, const TEffectBarn* barn);
    void Draw();

    std::list<TEffectPtr> effects;
    std::shared_ptr<tlParticleManager> ParticleManager;
    TEffectFarm farm;

private:
    TEffectPtr StartFlight(int type, float x0, float y0, float x1, float y1, MVImagePtr picture);
};
