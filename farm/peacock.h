#pragma once
// The peacock: rests, walks to a plot with a crop and eats from it, walks to
// a free spot, asks for water and sheds a feather; it finds its way round
// obstacles along their anchor rings.
#include "farm/animal.h"

#include <cstdint>
#include <vector>

class TSoil;

class TPeacock : public TAnimal {
public:
    static constexpr int animalStateRest = 101;
    static constexpr int animalStateWalkToPlant = 102;
    static constexpr int animalStateEat = 103;
    static constexpr int animalStateWalkToSheddingPlace = 104;
    static constexpr int animalStateShedFeather = 105;
    static constexpr int animalStateWalkToRestingPlace = 106;
    static constexpr int timeEat = 5000, timeShed = 2000, timeRestMin = 1000, timeRestMax = 5000;
    static constexpr float WalkSPeed = 0.2f;
    static constexpr int collisionModifyX = -10;
    static constexpr int HarvestModifyX = -20, HarvestModifyY = 25;
    static constexpr int PeacockPositionRelativeToFeatherX = 28, PeacockPositionRelativeToFeatherY = -35;
    static constexpr int ymod = 22;
    static constexpr int kAnimationChangeMs = 400;
    // Bounds that keep a search or a probe finite.
    static constexpr int kMaxProbeSteps = 32768;
    static constexpr int kMaxWalkDraws = 2000;
    static constexpr int kCheckPeacockWantsWater = 37;
    // Animation ids of the saved record.
    static constexpr int animIdLayingFeather = 11;

    void Draw() override;
    // 10 (send the bucket) when it needs water and a bucket is carried.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    // The last carried bucket flies to it: 1, else 0.
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a record it cannot trust.
    void Load(plat::ByteReader& stream) override;
    // The animal states and the roaming states 101-106.
    bool StateIsValid(int state) const override {
        return (state >= 0 && state <= animalStateWaitingForWater) ||
               (state >= animalStateRest && state <= animalStateWalkToRestingPlace);
    }

    int GetCurrentAnimID() const;
    void SetAnimFromID(int id);
    void LogicWaitingForWater();
    void LogicResting();
    void StartWalkToEat();
    void LogicWalkToPlant();
    void LogicEating();
    void StartWalkToShed();
    void LogicWalkToShedding();
    // The shedding spot is still free of the rebuilt mask: 1; else it looks
    // for another and 0.
    virtual int CheckUpdatedPosition();
    void StartShedding();
    void LogicShedding();
    void StartWalkToRest();
    void LogicWalkToRest();
    void StartWalking();
    void StartResting();
    void SetAnimation(const MVAnimationPtr& animation);
    void RestartWalk();
    // One step of the current walk; false when the goal lies in the mask.
    bool Walk();
    void calculateDrawOrder();
    void WalkTheLine();
    void FindShortestPath(double heading);
    bool CanProceedToGoal(int anchor, const TMapObject& obstacle) const;
    void SetWalkingAnimation(double heading);
    void ReachedGoal();
    // A random plot with a crop and no queued clicks, or none.
    std::shared_ptr<TSoil> GetPlant() const;
    // A free place (of the foot point); false after a failed search, which
    // has already sent the peacock to rest.
    bool GetRandomWalk(float& x, float& y, bool forShedding);
    bool IsFeatherVisibleOnLocation(int x, int y) const;
    // False when another peacock stands at (x, y).
    bool AvoidPeacockCrash(int x, int y) const;
    // Placed by move mode: the roaming starts again from the new place.
    virtual void HasBeenMoved();
    void ProcessWater();
    int CheckIfReceivingWater();

    MVAnimationPtr animWalkUp, animWalkDown, animWalkLeft, animWalkRight, animWalkUpRight, animWalkUpLeft,
        animWalkDownLeft, animWalkDownRight;
    MVAnimationPtr animIdle, animEating, animLayingFeather, animFeatherFlying;
    std::shared_ptr<TAnimation> stateCounter;
    float goalx = 0, goaly = 0;
    int hasDrawnThis = 0, drawFlag = 0;
    TMapObjectPtr drawAfterObject;
    int askForWater = 1;
    int wasJustMoved = 0;
    int previousSheddingPosX = -1, previousSheddingPosY = -1;
    std::vector<int> walkPath; // anchors of walkPathObj; empty when walking straight
    size_t walkPathNext = 0;
    TMapObjectPtr walkPathObj;
    int collisionModifyY = 35;
    int64_t timeOfLastAnimationChange = 0;
    int hasChangedAnimation = 0, hasReachedGoal = 0;
    TMapObjectPtr avoidCrashDetectionWithinObject;
    int walkCountPrivate = 0;

    // The walk counter all peacocks share: the layout is refreshed every 20
    // steps of it.
    static inline int walkCount = 1;

private:
    float FootX() const { return sx + float(collisionModifyX); }
    float FootY() const { return sy + float(collisionModifyY); }
    // The plot under the foot point, or none.
    std::shared_ptr<TSoil> PlotUnderFoot() const;
    int FeatherImageHeight() const;
    bool IsWalkingAnimation() const;
    bool restarted_ = false;
};
