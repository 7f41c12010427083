#pragma once
// The sheep: grows wool that the farmer shears off.
#include "farm/animal.h"

#include <array>

class TSheep : public TAnimal {
public:
    MVImagePtr imgFence1, imgFence2;
    std::array<MVImagePtr, 4> imgPlank{};
    MVImagePtr imgShears;
    std::array<MVAnimationPtr, 2> animShaking{}, animEating{}, animHungry{}, animIdle{};
    MVAnimationPtr animShaving, animGrowing;
    int supplyWheat = 0; // wheat waiting at the trough
};
