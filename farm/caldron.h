#pragma once
// The magic cauldron: two like products brew into one big product.
#include "farm/maker.h"

class TCaldron : public TMaker {
public:
    void Draw() override;

    MVAnimationPtr animBoiling;
};
