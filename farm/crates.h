#pragma once
// The crates give the farmer an empty box.
#include "farm/map_object.h"

class TCrates : public TMapObject {
public:
    void Draw() override;
    // 7 while a slot holds something other than a box and one can be
    // filled; else 0, without a hint.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    virtual void DrawNormal();
    virtual void DrawTutorialGlow();

    MVAnimationPtr imgCratesShake;
};
