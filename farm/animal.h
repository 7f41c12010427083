#pragma once
// The common base of the cows, sheep, chickens and peacocks.
#include "core/line_position.h"
#include "farm/map_object.h"

class TItem;

class TAnimal : public TMapObject {
public:
    static constexpr int animalStateIdle = 0;
    static constexpr int animalStateEating = 1;
    static constexpr int animalStateReadyForShave = 2;
    static constexpr int animalStateBeingShaved = 3;
    static constexpr int animalStateReadyForMilking = 4;
    static constexpr int animalStateBeingMilked = 5;
    static constexpr int animalStateNeedWater = 6;
    static constexpr int animalStateWaitingForWater = 7;

    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    // The heart over an animal that got what it needed.
    virtual void StartHeartAnimation(int x, int y);
    virtual void LogicHeartAnimation();
    virtual void DrawHeartAnimation();

    int animalState = animalStateIdle;
    std::shared_ptr<TAnimation> productionCounter;
    std::shared_ptr<TAnimation> eatCounter;
    float idleCounter = 0;
    float finishedSupplyX = 0, finishedSupplyY = 0;
    int currentlyEaten = 0;
    int playedWaterSound = 0, playedFoodSound = 0;
    std::shared_ptr<TAnimation> waterCounter = std::make_shared<TAnimation>();
    int FSX = 0, FSY = 0, FSW = 0, FSH = 0;
    MVAnimationPtr currentAnim;               // the animation shown
    std::weak_ptr<TItem> associatedWaterItem; // the bucket on its way
    std::shared_ptr<TLinePosition> heartAnimation;
};
