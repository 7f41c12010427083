#pragma once
// The chickens in their coop: eat corn, lay eggs.
#include "farm/animal.h"

#include <array>

class TChicken : public TAnimal {
public:
    // Always 0: the coop's own areas take the pointer, never the plank.
    int IsMouseAboveFinishedSupply() override { return 0; }

    MVImagePtr imgCoop1, imgCoop2;
    std::array<MVImagePtr, 4> imgNest{};
    std::array<MVImagePtr, 4> imgBowl{};
    MVAnimationPtr animIdleLeft, animIdleRight, animIdle2Left, animIdle2Right;
    MVAnimationPtr animWalkRight, animWalkLeft, animRunLeft, animHungry, animEating, animLayingEggs,
        animPeckingPlayer;
    // Which half of the coop the pointer is over.
    int mouseIsAboveFeedingArea = 0, mouseIsAboveHarvestingArea = 1;
};
