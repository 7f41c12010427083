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

    // The stock spell fills the supplies; the base has none.
    virtual void FillUpStock(int /*amount*/) {}
    virtual void SaveMaker(plat::ByteWriter& stream);
    // Throws TCorruptSaveGame for a record that ends early or holds a
    // position that is not finite or lies beyond MaxSavedCoordinate.
    virtual void LoadMaker(plat::ByteReader& stream);

    int makerState = 0;
    std::shared_ptr<TAnimation> productionCounter;
    std::shared_ptr<TAnimation> powderCounter;
    float finishedSupplyX = 0, finishedSupplyY = 0;
    int playedShutdownSound = 0;
};
