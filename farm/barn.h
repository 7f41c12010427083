#pragma once
// The barn: a click sends every carried product flying into it; each one
// that lands is paid and goes to a waiting customer (or to the bonus-round
// stock), and three like animal or maker products in a row earn a combo.
#include "core/line_position.h"
#include "farm/map_object.h"

class TItem;

class TBarn : public TMapObject {
public:
    static constexpr int objStateProductsFlying = 2;
    static constexpr int ComboReward = 50;

    void Draw() override;
    void DrawSpecial() override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    void LogicSpecialMove() override;
    int StartAction(int flag) override;
    void UpdateHarvestPosition() override;
    void ReceivedObject(int code) override;
    int IsMouseAboveFinishedSupply() override { return 0; }
    // A barn saved while products fly in is saved idle.
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    virtual void DrawNormal();
    virtual void DrawPointsAnimation();
    virtual void DrawTutorialGlow();
    virtual void LogicWaitingForIncomingProduce();
    virtual void StartRoosterSwinging();

    MVAnimationPtr imgDoors;
    MVAnimationPtr imgRoosterIdle;
    MVAnimationPtr animRoosterSwingFast;
    MVImagePtr imageGround;
    MVImagePtr imageDoors;
    std::weak_ptr<TItem> associatedItem;               // the last item sent in
    std::shared_ptr<TLinePosition> getPointsAnimation; // the money label's rise
    int getPointsScore = 0;
    int resetAssociatedItemContents = 0;
    int LastReceivedType = 0;
    int LastReceivedCount = 0;

private:
    void StartMoneyLabel(int price);
};
