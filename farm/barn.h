#pragma once
// The barn: carried products fly into it and go to the customers.
#include "farm/map_object.h"

class TBarn : public TMapObject {
public:
    void Draw() override;
    void DrawSpecial() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    MVImagePtr imageGround;
    MVImagePtr imageDoors;
    MVAnimationPtr imgDoors;
    MVAnimationPtr imgRoosterIdle;
    MVAnimationPtr animRoosterSwingFast;
};
