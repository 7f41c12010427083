#pragma once
// The magic powder bag: ten portions, then it leaves the map.
#include "farm/map_object.h"

class TMagicPowder : public TMapObject {
public:
    static constexpr int magicPowderMax = 10;

    void Draw() override;
    // 7 while a slot can be filled; else the full-container hint and 0.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    // A maker took a portion from this bag; the last one removes it.
    virtual void DecreasePowderLevel();

    int powderLevel = 0;
};
