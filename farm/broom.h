#pragma once
// The broom stand gives the farmer a broom.
#include "farm/map_object.h"

class TBroom : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
};
