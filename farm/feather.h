#pragma once
// A peacock's feather lying on the farm: it glows now and then, blinks fast in
// its last 24 seconds and is gone after 80 unless the farmer picks it up.
#include "farm/map_object.h"

class TFeather : public TMapObject {
public:
    static constexpr int lifeMs = 80000;
    // Below this share of its life left it blinks fast.
    static constexpr float blinkRatio = 0.3f;

    void Draw() override;
    // Always 7: the farmer waves her wand at it.
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    // A feather product flies into the first free slot; none free: nothing.
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    virtual void StartFeatherAnimation();

    std::shared_ptr<TAnimation> life;
};
