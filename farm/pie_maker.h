/*
 * Declares a TMaker whose overrides work from public supply counters and from picture arrays
 * indexed by those counters.
 */
#pragma once
// The pie maker: strawberry, wheat, milk and eggs make a pie.
#include "farm/maker.h"

class TPieMaker : public TMaker {
public:
    void Draw() override;
    void UpdateHarvestPosition() override;
    void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    std::vector<Ingredient> Recipe() override;
    int Product() const override;
    MVImagePtr ProductPicture() const override;
    // Worked out from sx and sy at the time of the call, unlike the positions that
    // UpdateHarvestPosition stores.
    TVector ProductFlightStart() const override { return {sx + 68, sy + 38}; }
    MVAnimationPtr WorkingAnimation() const override { return animSmoke; }
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);

    // Slot n shows a supply of n, slot 3 also serves larger ones, and a null slot draws nothing.
    std::array<MVImagePtr, 4> imgWheat{}, imgStrawberry{}, imgMilk{}, imgEggs{};
    std::array<MVImagePtr, 4> imgPlank{};
    MVAnimationPtr animSmoke;
    // Load accepts 0 or 1 for these.
    int supplyStrawberry = 0, supplyWheat = 0, supplyMilk = 0, supplyEggs = 0;
};
