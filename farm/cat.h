#pragma once
// The cat: idles at a barn corner, now and then preens, strolls to another
// corner, runs after any rodent eating a crop and now and then asks for milk.
// Its running finds its way round obstacles as the farmer does.
#include "core/image_db.h"
#include "core/line_position.h"
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class TMapObject;
class TRodent;

class TCat {
public:
    static constexpr int ANIMATION_HEART_FLOAT_OFFSETY = 50;
    static constexpr int ANIMATION_HEART_FLOAT_LENGTH = 1000;
    static constexpr int ANIMATION_HEART_FLOAT_WAITLENGTH = 6000;
    static constexpr int MODIFY_X = 5, MODIFY_Y = 0;
    static constexpr int CAT_MILK_WAIT_TIME_MIN = 780000, CAT_MILK_WAIT_TIME_MAX = 1320000;
    static constexpr int CAT_IDLE_TIME_MIN = 45000, CAT_IDLE_TIME_MAX = 70000;
    static constexpr int CAT_PREEN_TIME = 2000;
    static constexpr float CAT_WALK_SPEED = 0.5f, CAT_RUN_SPEED = 2.0f;
    static constexpr int ymod = 16;
    static constexpr int CAT_WAIT_OUTSIDE_SCREEN_TIME = 5000;
    static constexpr int catStateIdle = 0, catStateWalking = 1, catStateRunning = 2,
                         catStateNoticedRodent = 3, catStateWantsMilk = 4, catStateWaitOutsideScreen = 5;
    static constexpr int kAnimationChangeMs = 400;
    // The probe of a detour line steps whole pixels; beyond this it is blocked.
    static constexpr int kMaxProbeSteps = 4096;
    static constexpr int animIdPreen = 17;

    virtual ~TCat() = default;
    void Init();
    // The chased rodent is saved by its index in the given list.
    void Save(plat::ByteWriter* stream, const std::list<std::shared_ptr<TRodent>>& rodents);
    // Throws TCorruptSaveGame for a record it cannot trust. The chased
    // rodent's index is kept in loadedRodentIndex for the farm play to link.
    void Load(plat::ByteReader* stream);
    int GetCurrentAnimID() const;
    void SetCurrentAnimBasedOnID(int id);
    virtual void Draw();
    // The next barn corner: 1 after 0 or 3, else 3 or 0 at random.
    void GetRandomPosition(float& x, float& y);
    static void GetCornerPosition(float& x, float& y, const TMapObject& barn, int corner);
    void Logic();
    void LogicWantsMilk() {}
    void LogicWaitForMilk();
    void CheckForRodent();
    void LogicNoticedRodent();
    void LogicIdle();
    void LogicWalking();
    void calculateDrawOrder();
    void LogicRunning();
    void WalkTheLine();
    void FindShortestPath();
    bool CanProceedToGoal(int anchor, const TMapObject& obstacle) const;
    void WalkingReachedGoal();
    void LogicWaitOutsideScreen();
    void RunningReachedGoal();
    void SetAnimation(const MVAnimationPtr& animation);
    void SetStateIdle();
    void SetStateWalking(float x, float y);
    void SetStateRunning(float x, float y, int backToBarn);
    void SetWalkingAnimation(double angle);
    void SetRunningAnimation(double angle);
    // The map changed: corners and chase targets follow.
    virtual void UpdatedMapLocations();
    void LogicHeartAnimation();
    void DrawHeartAnimation();
    // The heart over the cat after it got its milk.
    virtual void StartHeartAnimation(int x, int y);

    float sx = 0, sy = 0;
    float tx = 0, ty = 0;
    int catState = catStateIdle;
    std::shared_ptr<TAnimation> catTimer;
    MVAnimationPtr currentAnim;
    MVImagePtr image;
    std::shared_ptr<TAnimation> rodentCounter = std::make_shared<TAnimation>();
    std::weak_ptr<TRodent> rodentTarget;
    std::shared_ptr<TAnimation> wantMilkWaitCounter;
    int hasChangedAnimation = 0;
    int currentBarnCorner = 0;
    std::shared_ptr<TMapObject> drawAfterObject; // the map draws the cat after it
    int lastBarnCorner = 0;
    int currentBarnMX = 0, currentBarnMY = 0;
    int active = 1;
    int catStatePrevious = 0;
    std::vector<int> walkPath; // anchors of walkPathObj; empty when running straight
    size_t walkPathNext = 0;
    std::shared_ptr<TMapObject> walkPathObj;
    std::shared_ptr<TLinePosition> heartAnimation;
    int doPreenAnimation = 1;
    float previousAngle = 0;
    int64_t timeOfLastAnimationChange = 0;
    float collisionModifyY = 16; // her feet lie this far below sy
    int forceAngleMod = 0;
    int runningBackToBarn = 0;
    MVAnimationPtr animWalkDown, animWalkDownLeft, animWalkDownRight, animWalkLeft, animWalkRight,
        animWalkUpLeft, animWalkUpRight, animWalkUp;
    MVAnimationPtr animRunDown, animRunDownLeft, animRunDownRight, animRunLeft, animRunRight, animRunUpLeft,
        animRunUpRight, animRunUp;
    MVAnimationPtr animPreen;
    int loadedRodentIndex = -1;

private:
    std::vector<MVAnimationPtr> AnimationTable() const;
    // The corner turning direction of a blocked walk.
    int TurnForCornerPair() const;
    void RunBackToBarn();
    void PlaceAtCurrentCorner();
};
