#pragma once
// A chicken in its coop: the bowl on the right, the nest on the left. It
// wanders in front of the coop, eats three corn from the bowl, lays eggs in
// the nest and pecks a farmer who takes them while it is near.
#include "farm/animal.h"

#include <array>

class TGameChannel;

class TChicken : public TAnimal {
public:
    static constexpr int animalStateLayingEggs = 101;
    static constexpr int animalStatePeckingPlayer = 102;
    static constexpr float walkSpeed = 0.25f;
    static constexpr float runSpeed = 0.27f;
    static constexpr int hatchTimeMs = 3000;
    static constexpr int gotEggsGuardMs = 300;
    static constexpr int cornPerEggs = 3;
    // Walk goals.
    static constexpr int goalNest = 0, goalRestLeft = 1, goalRestRight = 2, goalBowl = 3, goalFarmer = 4;
    // Animation numbers of the save record.
    static constexpr int animIdLast = 11;

    void Draw() override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void ReceivedObject(int content) override;
    // Sets which half of the coop the pointer is over; always 0, so the base
    // never marks a plank.
    int IsMouseAboveFinishedSupply() override;
    void PerformSpecialOperationOnQueueItem(const std::shared_ptr<MVQueueItem>& item) override;
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a record it cannot trust (see the .cpp).
    void Load(plat::ByteReader& stream) override;
    void FillUpFood(int amount) override { supplyCorn = amount; }
    bool StateIsValid(int state) const override {
        return state == animalStateIdle || state == animalStateEating || state == animalStateLayingEggs ||
               state == animalStatePeckingPlayer;
    }

    virtual int GetCurrentAnimID() const;
    virtual void SetAnimFromID(int id);
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);
    virtual int chickenIsAtGoal();
    virtual void LogicPeckingPlayer();
    virtual void LogicIdle();
    virtual void LogicEating();
    virtual void LogicLayingEggs();
    virtual int GetEatTime();
    virtual void StartIdleState(int goal);
    virtual void StartPeckingPlayerState();
    virtual void StartEatingState();
    virtual void StartLayingEggsState();
    virtual void SetAnimation(const MVAnimationPtr& animation);
    virtual void FillOneSupply();

    // The farmer takes eggs here: her first click is this coop's and she
    // stands exactly where that click brought her.
    bool FarmerStealsHere() const;

    MVAnimationPtr animIdleLeft, animIdleRight, animWalkLeft, animWalkRight, animRunLeft, animEating,
        animHungry, animLayingEggs, animPeckingPlayer, animIdle2Left, animIdle2Right;
    std::array<MVImagePtr, 4> imgBowl{};
    std::array<MVImagePtr, 4> imgNest{};
    MVImagePtr imgCoop1, imgCoop2;
    float cx = 0, cy = 0; // offset from (sx, sy); cy stays 0
    int supplyCorn = 0;
    int deliverX = 0, deliverY = 0;
    // Which half of the coop the pointer is over.
    int mouseIsAboveFeedingArea = 0, mouseIsAboveHarvestingArea = 1;
    int currentWalkGoal = -1;
    std::array<int, 5> goalX{}, goalY{};
    int isHungry = 0;
    std::shared_ptr<TAnimation> hatchCounter;
    TGameChannel* peckSound = nullptr;
    std::shared_ptr<TAnimation> gotEggsCounter;

private:
    void ComputeGoals();
    bool ShowsAnyOf(std::initializer_list<const MVAnimationPtr*> anims) const;
};
