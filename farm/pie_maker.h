#pragma once
// The pie maker.
#include "farm/maker.h"

class TPieMaker : public TMaker {
public:
    std::array<MVImagePtr, 4> imgPlank{};
    std::array<MVImagePtr, 4> imgStrawberry{}, imgWheat{}, imgMilk{}, imgEggs{};
    MVAnimationPtr animSmoke;
};
