#pragma once
// The common base of the machines that turn goods into products.
#include "farm/map_object.h"

#include <array>

class TMaker : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    int makerState = 0;
    std::shared_ptr<TAnimation> productionCounter;
    float finishedSupplyX = 0, finishedSupplyY = 0;
};
