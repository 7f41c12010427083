#pragma once
// The sweater maker.
#include "farm/maker.h"

class TSweaterMaker : public TMaker {
public:
    std::array<MVImagePtr, 4> imgFlower{}, imgWool{}, imgPlank{};
    MVAnimationPtr animKnitting;
};
