#pragma once
// A peacock's feather lying on the farm until collected or its life ends.
#include "farm/map_object.h"

class TFeather : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    virtual void StartFeatherAnimation() {}

    std::shared_ptr<TAnimation> life;
};
