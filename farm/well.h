#pragma once
// The well gives the farmer a water bucket.
#include "farm/map_object.h"

class TWell : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    MVAnimationPtr animWellNormal;
    MVAnimationPtr animGetWater;
};
