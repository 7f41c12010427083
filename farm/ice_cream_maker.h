#pragma once
// The ice-cream maker.
#include "farm/maker.h"

class TIceCreamMaker : public TMaker {
public:
    std::array<MVImagePtr, 4> imgPlank{};
    std::array<MVImagePtr, 4> imgMilk{}, imgStrawberry{};
    MVImagePtr imgIceCream;
    MVAnimationPtr animSmoking;
};
