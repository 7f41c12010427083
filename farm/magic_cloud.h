#pragma once
// The magic cloud: rests over a crop plot and waters it now and then.
#include "farm/map_object.h"

class TSoil;

class TMagicCloud : public TMapObject {
public:
    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    void RestorePreviousPosition() override;
    virtual void SetAnimation(const MVAnimationPtr& animation);
    virtual void UpdateDrawPosition(float x, float y);

    MVAnimationPtr animIdle, animWatering;
    MVAnimationPtr currentAnim;
    float drawX = 0, drawY = 0;
    std::shared_ptr<TAnimation> wateringCounter;
    std::shared_ptr<TSoil> associatedSoil;
};
