#pragma once
// The cow: eats wheat, gives a milk can.
#include "farm/animal.h"

#include <array>

class TCow : public TAnimal {
public:
    MVImagePtr imgFence2;
    MVImagePtr imgDirt;
    std::array<MVImagePtr, 4> imgPlank{};
    std::array<MVImagePtr, 4> imgTrough{};
    MVAnimationPtr animShaking, animMooing, animEating, animIdle;
};
