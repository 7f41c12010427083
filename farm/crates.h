#pragma once
// The crates give the farmer an empty box.
#include "farm/map_object.h"

class TCrates : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    MVAnimationPtr imgCratesShake;
};
