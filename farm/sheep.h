/*
 * Lays the sheep out as a state machine on top of TAnimal: Logic picks one handler per tick by
 * animalState, and the Start...State methods change state and animation together. The steps are
 * virtual, so a derived class can replace one without rewriting the cycle.
 */
#pragma once
// The sheep: eats on its own, grows wool and is shorn by the farmer.
#include "farm/animal.h"

#include <array>

class TSheep : public TAnimal {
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
    // Tests a range, so a new state is accepted only if its number lies between idle and being
    // shaved.
    bool StateIsValid(int state) const override {
        return state >= animalStateIdle && state <= animalStateBeingShaved;
    }

    virtual void ProcessWater() {}
    virtual int GetWaterTime() { return 0; }
    virtual int WaterEmpty() { return 0; }
    virtual int CheckForWater() { return 0; }
    virtual int CheckIfReceivingWater() { return 0; }
    // 0 none, 1 eating, 2 shorn idle, 3 woolly idle, 4 hungry, 5 and 6
    // shaking, 7 shaving, 8 growing wool.
    virtual int GetCurrentAnimID() const;
    virtual void SetAnimFromID(int id);
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);
    virtual void LogicIdle();
    virtual void LogicEating();
    virtual void LogicBeingShaved();
    virtual void LogicWaitingForShave();
    virtual void LogicWaitingForWater() {}
    virtual int GetEatTime();
    virtual void StartReadyToShaveState();
    virtual void StartIdleState();
    virtual void StartShavingState();
    virtual void StartEatingState();
    virtual void SetAnimation(const MVAnimationPtr& animation);
    virtual void FillOneSupply();

    // In animIdle, entry 0 is the shorn sheep and entry 1 the woolly one.
    std::array<MVAnimationPtr, 2> animEating{}, animIdle{}, animHungry{}, animShaking{};
    MVAnimationPtr animShaving, animGrowing;
    MVImagePtr imgFence1, imgFence2;
    // Indexed by finishedSupply held to 0..3.
    std::array<MVImagePtr, 4> imgPlank{};
    MVImagePtr imgShears;
    // Set to sheepEatReq on each Logic call, so a lower value lasts until the next tick at most.
    int supplyWheat = 0;
    int showHungryAnimation = 1;
    int woolLevel = 0;
};
