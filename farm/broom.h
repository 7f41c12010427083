#pragma once
// The broom stand gives the farmer a broom.
#include "farm/map_object.h"

class TBroom : public TMapObject {
public:
    void Draw() override;
    // 7 while a slot can be filled; else the full-container hint and 0.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
};
