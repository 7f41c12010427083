/*
 * Adds the recipe, pictures and placement of one product to the general maker. The overrides
 * supply what differs here, while the three virtual plank and sign methods take a position, so a
 * derived maker can replace each drawing step separately.
 */
#pragma once
// The sweater maker: wool and a flower make a sweater.
#include "farm/maker.h"

class TSweaterMaker : public TMaker {
public:
    void Draw() override;
    void UpdateHarvestPosition() override;
    void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    std::vector<Ingredient> Recipe() override;
    int Product() const override;
    MVImagePtr ProductPicture() const override;
    // Computed from the current position on each call: sx 100, sy 200 gives (140, 210).
    TVector ProductFlightStart() const override { return {sx + 40, sy + 10}; }
    MVAnimationPtr WorkingAnimation() const override { return animKnitting; }
    const char* WorkingSound() const override { return "objSweaterWorking"; }
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);

    std::array<MVImagePtr, 4> imgWool{}, imgFlower{}, imgPlank{};
    MVAnimationPtr animKnitting;
    int supplyWool = 0, supplyFlower = 0;
};
