#pragma once
// Rodents raid the crops: a rodent waits, runs in from the left to a plot with
// a crop, eats it for 25 seconds (the plot stops growing), jumps on to the
// nearest other plot with a crop and vanishes when none is near. The broom and
// the cat drive it off the screen.
#include "core/image_db.h"
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <memory>

class TFarmMap;
class TSoil;

class TRodent : public std::enable_shared_from_this<TRodent> {
public:
    static constexpr int rodentStateWaiting = 0;
    static constexpr int rodentStateIdle = 1; // eating in a plot
    static constexpr int rodentStateRunning = 2;
    static constexpr int rodentStateRunOffScreen = 3;
    static constexpr int rodentEatPlantTimer = 25000;   // ms of eating per crop
    static constexpr int rodentEatPlantWarning = 10000; // ms left at the warning
    static constexpr float rodentRunSpeed = 2.3f;       // pixels per tick on each axis
    static constexpr int rodentCatRange = 50;
    // Rings of tiles searched for the next plot after a meal.
    static constexpr int rodentSearchRings = 34;
    static constexpr int animIdNone = 0, animIdRunLeft = 1, animIdRunRight = 2;
    // The plot flag written when there is no plot.
    static constexpr int noPlotFlag = 88888;

    virtual ~TRodent() = default;
    // Waits Rand(min, max) ms of play before it comes.
    void Init(int waitMinMs, int waitMaxMs);
    void Save(plat::ByteWriter* stream);
    // Throws TCorruptSaveGame for a record it cannot trust. The plot key is
    // looked up in the given map (none: not found).
    void Load(plat::ByteReader* stream, const TFarmMap* map);
    // Once the whole section has loaded: the plot names its rodent again.
    void AttachAfterLoad();
    int GetCurrentAnimID() const;
    void SetCurrentAnimBasedOnID(int id);
    virtual void Draw();
    void Logic();
    void LogicWaiting();
    void LogicIdle();
    void LogicRunOffScreen();
    // Leaves the farm play's list; the cat loses its target.
    virtual void KillSelf();
    void LogicRunning();
    void SetAnimation(const MVAnimationPtr& animation);
    // Driven off: runs horizontally off the screen, away from the cat.
    virtual void SetRunOffScreenState();
    virtual void UpdatedMapLocations();
    // Position in the farm play's rodent list, -1 when not in it.
    int GetRodentIndex() const;
    // The next plot after a meal: the ring search around (mx, my).
    std::shared_ptr<TSoil> FindNextPlot() const;

    float sx = 0, sy = 0;
    float tx = 0, ty = 0;
    int mx = 0, my = 0;
    std::weak_ptr<TSoil> targetSoil;
    int rodentState = rodentStateWaiting;
    std::shared_ptr<TAnimation> rodentTimer;
    int chasedByPemmy = 0;
    int rodentWaitTimeMin = 0, rodentWaitTimeMax = 0;
    MVAnimationPtr currentAnim;
    MVAnimationPtr animRunLeft, animRunRight;

private:
    // One step towards (tx, ty) on each axis; true on arrival.
    bool MoveToTarget();
    void StartEating(const std::shared_ptr<TSoil>& plot);
};
