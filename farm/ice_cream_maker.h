/*
 * Declares the ice-cream maker as a set of overrides on TMaker, which supplies the state machine,
 * plus its own melting countdowns and warning state.
 */
#pragma once
// The ice-cream maker: milk and a strawberry make an ice cream, which melts
// when it waits too long on the plank.
#include "farm/maker.h"
#include "framework/animation.h"

class TIceCreamMaker : public TMaker {
public:
    // Milliseconds from finished to melted; the warning thresholds in ProcessMelting are fractions
    // of it.
    static constexpr int IceCreamMeltTime = 40000;

    void Draw() override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    void LogicIdle() override;
    void LogicProducing() override;
    std::vector<Ingredient> Recipe() override;
    int Product() const override;
    MVImagePtr ProductPicture() const override;
    TVector ProductFlightStart() const override { return {sx + 37, sy + 33}; }
    MVAnimationPtr WorkingAnimation() const override { return animSmoking; }
    virtual void DrawPlankCode(float x, float y);
    virtual void DrawPlank(float x, float y);
    virtual void DrawSupplySign(float x, float y);
    virtual void ProcessMelting();
    virtual void StartIceTimer();
    virtual void StopIceTimer();

    // Indexed by the matching supply, clamped to 0..3; an entry may be null and is then not drawn.
    std::array<MVImagePtr, 4> imgPlank{}, imgMilk{}, imgStrawberry{};
    MVAnimationPtr animSmoking;
    MVImagePtr imgIceCream;
    int supplyStrawberry = 0, supplyMilk = 0;
    // Slots are null until first used, then kept and restarted. An active one is an ice cream
    // still counting down.
    std::array<std::shared_ptr<TAnimation>, 3> iceTimer{};
    int showExclamation = 0;
    std::shared_ptr<TSineCounter> warningPulse;
};
