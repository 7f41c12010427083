#pragma once
// The cat asking for milk: takes a milk can and leaves the map.
#include "farm/map_object.h"

class TCatObject : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    virtual void SetAnimation(const MVAnimationPtr& animation);

    MVAnimationPtr currentAnim;
    MVAnimationPtr animIdle, animMeowing;
    std::shared_ptr<TAnimation> meowCounter;
};
