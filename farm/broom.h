#pragma once
// The broom stand gives the farmer a broom.
#include "farm/map_object.h"

class TBroom : public TMapObject {
public:
    void Draw() override;
    // 7 while a slot can be filled; else the full-container hint and 0.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    void StartAction(int kind) override { GiveItem(); }
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    // 1 when a broom was given.
    int GiveItem();
};
