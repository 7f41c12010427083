#pragma once
// A waiting customer and the lines of its order, with the card's own motion
// in the HUD: dropping in with the plank, sliding to its slot with one bounce,
// being stamped when served, sliding out, and coming in from the stack.
#include "core/line_position.h"
#include "framework/animation.h"

#include <memory>
#include <vector>

class TCustomerProduct {
public:
    int ContentType = 0; // product code
    int Count = 0;       // units still owed
    int DeleteCount = 0; // units already flying to this line
    float X = 0, Y = 0;  // screen position of the line's icon, set by the HUD

    bool IsOpen() const { return Count - DeleteCount > 0; }
};

class TCustomer;

// What a card needs of the HUD that shows it and of the level it belongs to.
// The level interface implements it; the defaults are a HUD that is not
// there: cards neither move with a plank nor draw, and served customers stay
// in the queue.
class TCustomerHud {
public:
    virtual ~TCustomerHud() = default;
    virtual float CurrentHudOffsetX() { return 0; }
    virtual int IsHudBounced() { return 0; }
    // One stamp sound however many customers are stamped together.
    virtual int& StampSoundFlag() { return stampSoundPlayed_; }
    virtual void HudNextGoto(float& /*x*/, float& /*y*/) {}
    // The card x of HUD slot 1-3 (CalculateHudLength asked for one slot).
    virtual float SlotX(int /*slot*/) { return 0; }
    virtual void UpdateCustomerPosition() {}
    virtual void CreateHarvestedParticle(float /*x0*/, float /*y0*/, float /*x1*/, float /*y1*/,
                                         const std::shared_ptr<TCustomer>& /*customer*/,
                                         const std::shared_ptr<TCustomerProduct>& /*line*/) {}
    virtual void DrawHUDCustomer(float /*x*/, TCustomer& /*customer*/, float /*y*/, float /*faceX*/,
                                 float /*faceY*/) {}
    // The card plank's half width and half height.
    virtual float PlankW2() { return 0; }
    virtual float PlankH2() { return 0; }
    virtual void DrawPlank(float /*x*/, float /*y*/) {}
    virtual void DrawStamp(float /*x*/, float /*y*/, float /*scale*/, float /*alpha*/) {}
    virtual void PlayStamp() {}
    // The running level's queue (TLevelProgress.CustomerLeft), or nullptr.
    virtual std::vector<std::shared_ptr<TCustomer>>* CustomerLeft() { return nullptr; }
    virtual int IsOrderCompleted() { return 0; }

private:
    int stampSoundPlayed_ = 0;
};

// Set by the level interface while a level's HUD exists.
extern TCustomerHud* CustomerHud;

class TCustomer : public std::enable_shared_from_this<TCustomer> {
public:
    static constexpr int customerStateStart = 1;
    static constexpr int customerStateNormal = 2;
    static constexpr int customerStateFinished = 3;
    static constexpr int customerStateAppearFromStack = 4;
    static constexpr float FlyPositionX = 0.0f;
    static constexpr float FlyDropSpeedIncrease = 0.0175f;

    float X = 0, Y = 0;
    float DrawX = 0, DrawY = 0;
    float GotoX = -1, GotoY = -1;
    float FaceX = -1, FaceY = -1;
    int State = customerStateStart;
    int Position = 0; // HUD slot 1-3; others are not drawn
    std::shared_ptr<TLinePosition> LinePosition;
    std::shared_ptr<TLinePosition> FacePosition;
    int CheckedPosition = 0;
    int RanLogic = 0;
    std::shared_ptr<TAnimation> Animation; // the stamp
    int HasPlayedStampSound = 0;
    float FlyDropIncrease = 0.1f;
    float FlyCurrentPositionX = 0;
    int FlyBounced = 0;
    int CharacterImage = 0;
    std::vector<std::shared_ptr<TCustomerProduct>> ProductList;

    void Draw();
    void SetStateAppearFromStack();
    void SetStateNormal();
    void SetStateFinished();
    void SetStateStart();
    void Logic();
    void LogicStart();
    void LogicAppearFromStack();
    void LogicNormal(int flag);
    void LogicFinished();
    // The first open line of that product takes one unit on its way: 1 when
    // taken, 0 when no line wants it. (x, y) is where the product arrived.
    int DecreaseContainer(int contentType, float x, float y);

    bool HasOpenLine() const;
};
