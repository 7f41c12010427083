#pragma once
// The magic powder bag: ten portions, then it leaves the map.
#include "farm/map_object.h"

class TMagicPowder : public TMapObject {
public:
    static constexpr int magicPowderMax = 10;

    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    int powderLevel = 0;
};
