#pragma once
// The cat asking for milk: takes a milk can, sends the cat back to its
// normal life and leaves the map.
#include "farm/map_object.h"

class TItem;

class TCatObject : public TMapObject {
public:
    static constexpr int objStateWaiting = 0;
    static constexpr int objStateMilkOnItsWay = 2;
    static constexpr int animIdIdle = 1;
    static constexpr int animIdMeowing = 2;

    void Draw() override;
    // 7 with a plain milk can in the container (a big one does not do).
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    // 1 when a milk can was sent.
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a record it cannot trust, among them an
    // animation id outside 0-2.
    void Load(plat::ByteReader& stream) override;
    virtual void SetAnimation(const MVAnimationPtr& animation);
    // 1 idle, 2 meowing, 0 none.
    virtual int GetCurrentAnimID() const;
    virtual void SetAnimFromID(int id);
    virtual void LogicWaitingForIncomingProduce();
    virtual void ReceivedFood();

    MVAnimationPtr currentAnim;
    MVAnimationPtr animIdle, animMeowing;
    std::shared_ptr<TAnimation> meowCounter;
    std::weak_ptr<TItem> associatedItem; // the milk can on its way
};
