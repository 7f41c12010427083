#pragma once
// The magic cloud: rests over a crop plot, fading to half transparency, for
// 40000 ms; then flies out on a curve, circles once round its resting point
// raining on every plot it passes and flies back. The farmer never works at
// it.
#include "core/bezier.h"
#include "farm/map_object.h"

class TSoil;

class TMagicCloud : public TMapObject {
public:
    static constexpr int movePositionYModify = 35;
    static constexpr float angleIncrease = 1.3f;
    static constexpr int TimeBeforeWatering = 40000;
    static constexpr int FadeMs = 5000;
    static constexpr float MoveSpeed = 1.1f;
    static constexpr float AngleStart = 135, AngleEnd = 495;
    static constexpr int cloudStateNormal = 0;
    static constexpr int cloudStateWatering = 1;
    static constexpr int cloudStateMoveBackToSleep = 2;
    static constexpr int cloudStateMoveToWatering = 3;

    TMagicCloud();

    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a state outside 0-3, an animation number
    // other than 0-2, a plot flag other than 0 or 1, or a number that is not
    // finite or lies beyond MaxSavedCoordinate.
    void Load(plat::ByteReader& stream) override;
    void RestorePreviousPosition() override;

    virtual int GetCurrentAnimID() const;
    virtual void SetAnimFromID(int id);
    virtual void SetAnimation(const MVAnimationPtr& animation);
    virtual void LogicNormal();
    virtual void LogicWatering();
    virtual void LogicMoveToWatering();
    virtual void LogicMoveToSleep();
    // Moves the draw point and links the plot on the cloud's tile both ways.
    virtual void UpdateDrawPosition(float x, float y);

    // Waters the crop plot on the tile, silently, unless it is being watered.
    void WaterPlotAt(int column, int row);

    MVAnimationPtr animIdle, animWatering;
    MVAnimationPtr currentAnim;
    TBezier moveCounter;
    std::shared_ptr<TAnimation> wateringCounter = std::make_shared<TAnimation>();
    float angleCounter = 0;
    float drawX = 0, drawY = 0;
    float hypotenuse;
    std::weak_ptr<TSoil> associatedSoil; // the plot names this cloud back
    // The plot key a loaded record named, until the map links it.
    std::string savedSoilKey;
    std::shared_ptr<TAnimation> alphaCOunter = std::make_shared<TAnimation>();
};
