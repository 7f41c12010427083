#pragma once
// The cow: eats wheat from her trough and gives a milk can for every three.
#include "farm/animal.h"

#include <array>

class TCow : public TAnimal {
public:
    void Draw() override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void ReceivedObject(int content) override;
    int IsMouseAboveFinishedSupply() override;
    void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) override;
    void FillUpFood(int amount) override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    bool StateIsValid(int state) const override {
        return state == animalStateIdle || state == animalStateEating;
    }

    // Cows and sheep never need water in this game: nothing starts the timer.
    virtual void ProcessWater() {}
    virtual int GetWaterTime() { return 0; }
    virtual int WaterEmpty() { return 0; }
    virtual int CheckForWater() { return 0; }
    virtual int CheckIfReceivingWater() { return 0; }
    // The animation shown as its saved number (0 none, 1 idle, 2 mooing,
    // 3 shaking, 4 eating) and back; an unknown number shows none.
    virtual int GetCurrentAnimID() const;
    virtual void SetAnimFromID(int id);
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);
    virtual void LogicIdle();
    virtual void LogicWaitingForWater() {}
    virtual void LogicEating();
    virtual int GetEatTime();
    virtual void StartIdleState();
    virtual void StartEatingState();
    virtual void SetAnimation(const MVAnimationPtr& animation);
    virtual void FillOneSupply();

    std::array<MVImagePtr, 4> imgPlank{};
    std::array<MVImagePtr, 4> imgTrough{};
    MVImagePtr imgFence2;
    MVImagePtr imgDirt;
    MVAnimationPtr animIdle, animMooing, animShaking, animEating;
    int showMooAnimation = 1;
    int supplyWheat = 0;
};
