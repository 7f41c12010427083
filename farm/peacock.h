#pragma once
// The peacock: walks the farm, eats from the plots, sheds feathers.
#include "farm/animal.h"

#include <vector>

class TPeacock : public TAnimal {
public:
    static constexpr int animalStateRest = 101;
    static constexpr int animalStateWalkToPlant = 102;
    static constexpr int animalStateEat = 103;
    static constexpr int animalStateWalkToSheddingPlace = 104;
    static constexpr int animalStateShedFeather = 105;
    static constexpr int animalStateWalkToRestingPlace = 106;

    void Draw() override;
    void Logic() override;
    void UpdateHarvestPosition() override;
    // The shedding spot is still free of the rebuilt mask: 1.
    virtual int CheckUpdatedPosition() { return 1; }
    // Placed by move mode: the roaming starts again from the new place.
    virtual void HasBeenMoved() { wasJustMoved = 1; }

    MVAnimationPtr animWalkUp, animWalkDown, animWalkLeft, animWalkRight, animWalkUpRight, animWalkUpLeft,
        animWalkDownLeft, animWalkDownRight;
    MVAnimationPtr animIdle, animEating, animLayingFeather, animFeatherFlying;
    int hasDrawnThis = 0, drawFlag = 0;
    TMapObjectPtr drawAfterObject;
    int wasJustMoved = 0;
    std::vector<int> walkPath; // anchor indices of a detour; empty when walking straight
};
