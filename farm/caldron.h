#pragma once
// The magic cauldron: two like goods from the container brew, while the
// farmer stirs, into one big product that flies into a free slot.
#include "farm/maker.h"

class TItem;

class TCaldron : public TMaker {
public:
    static constexpr int caldronReq = 2;
    static constexpr int makerStateIdle = 0;
    static constexpr int makerStateCooking = 1;
    static constexpr int makerStateGoodsFlying = 2;

    void Draw() override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    // kind is the pair code of the two slots (1, 2 or 3).
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void ReceivedObject(int /*content*/) override {}
    int IsMouseAboveFinishedSupply() override { return 0; }
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a state outside 0-2 or goods other than -1
    // or 1-13; a cauldron saved while the goods flew in loads idle.
    void Load(plat::ByteReader& stream) override;

    void LogicIdle() override;
    virtual void LogicWaitingForIncomingProduce();
    // Brewing time in ms by the goods' product code.
    virtual int GetCaldronTime();
    void LogicProducing() override;

    int supplyType = -1;
    MVAnimationPtr animBoiling;
    // The first good, owned by the container; its landing starts the brew.
    std::weak_ptr<TItem> associatedItem;
};
