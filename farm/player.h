#pragma once
// The heroine on the farm map: she works through her click queue, walking to
// each target round the obstacles of the collision mask, asks the clicked
// object what to do there and does it with her wand, by stealing eggs or by
// stirring the cauldron. She also holds the four pointer modes of the tool bar
// (dig, sow, spell, delete).
#include "core/image_db.h"
#include "farm/click_queue.h"
#include "platform/byte_stream.h"

#include <cstdint>
#include <memory>
#include <vector>

class TContainer;
class TEffect;
class TFarmMap;
class TFarmplay;
class TMapObject;
class TRodent;

class TPlayer {
public:
    static constexpr float playerNormalMoveSpeed = 1.5f;
    static constexpr float playerFastMoveSpeed = 2.0f;
    static constexpr int tileWidth = 2;
    static constexpr int tileHeight = 2;
    static constexpr int width = 50;
    static constexpr int height = 100;
    static constexpr int collisionModifyY = 50;

    static constexpr int playerStateIdle = 0;
    static constexpr int playerStateRunning = 1;
    static constexpr int playerStateWaitAtCaldron = 2;
    static constexpr int playerStateStealingEggs = 3;
    static constexpr int playerStatePeckeByChicken = 4;
    static constexpr int playerStateScaringRodents = 5; // never entered
    static constexpr int playerStateWaveWand = 6;
    static constexpr int playerStateStartHarvesting = 7; // action code only
    static constexpr int playerStateWaveWandAtCrates = 8;
    static constexpr int playerStateStirringCaldron = 9;
    static constexpr int playerStateSendWaterBucket = 10; // action code only
    static constexpr int playerStateEntrance = 11;
    static constexpr int playerStateShaveSheep = 12; // action code only
    static constexpr int playerStateSendBroom = 13;  // action code only
    static constexpr int playerStateSendPowder = 14; // action code only

    // Her walking probe gives up after this many steps (a near-zero tick
    // would otherwise step for ever).
    static constexpr int kMaxProbeSteps = 4096;
    // The walking animation changes at most this often (wall-clock ms).
    static constexpr int kAnimationChangeMs = 400;

    TPlayer();
    virtual ~TPlayer() = default;

    // The map she walks on, the slots she fills and the farm whose modes and
    // magic the pointer operations switch; her queue gets the same.
    void Link(TFarmMap* farmMap, TContainer* slots, TFarmplay* farm);

    // The farmer record of the farm-play section. Only the states 9, 3 and 4
    // write more than the state.
    void Save(plat::ByteWriter& stream);
    // Throws TCorruptSaveGame for a record that ends early or holds a bad
    // position or timer; the farmer changes only once it has all been read.
    void Load(plat::ByteReader& stream);
    void Init();
    void SetPositionAsBarn();
    void SetState(int state) { playerState = state; }
    float GetPlayerMoveSpeed() const;
    int GetPlayerWandSpeed() const;
    MVAnimationPtr GetPlayerWandAnimation() const;
    void Logic();
    void LogicFinishWandAnim();
    void LogicIdle();
    void LogicEntrance();
    void LogicStealEggs();
    void LogicPeckedByChicken();
    void LogicWavingWandAtCrates();
    void LogicWavingWand();
    void LogicStirringCaldron() {}
    void LogicWaitingAtCaldron() {}
    void LogicRunning();
    void WalkTheLine();
    void FindShortestPath(const MVQueueItem& item);
    // 1 when the straight way from the obstacle's anchor to the target leaves
    // the obstacle's footprint before it meets a blocked mask pixel.
    int CanProceedToGoal(int anchor, const MVQueueItem& item, const TMapObject& obstacle) const;
    void SetRunningAnimation(double angle);
    void StopStirring();
    void StartPeckedByChicken();
    void StartRunning();
    void StartRunningToObject() { StartRunning(); }
    void StartStirringCaldron();
    void StartSendingWaterBucket();
    void StartSendingBroom();
    void StartSendingPowder();
    void ReachedGoal();
    void WalkDoneContinueToNextTask();
    void ReachedObject(const MVQueueItem& item);
    void StartEntranceState();
    void StartReachedObjectState();
    void StartWaitingAtCaldron();
    void StartGettingCrates(const MVQueueItem& item);
    void StartWaveWandState(int flag, const MVQueueItem* item);
    void StartStealingEggs();
    virtual void Draw();
    int CanDigAtLocation(int x, int y) const;
    void SetAnimation(const MVAnimationPtr& animation, int force);
    void TurnOnDeleteMode();
    void TurnOffDeleteMode();
    void ToggleDigMode();
    void TurnOnDigMode();
    void TurnOffDigMode();
    void TurnOffSowMode();
    // 1 when the spell is armed (or, for the plants spell, cast).
    int SpellModeTurnOn(int spell);
    void SpellModeTurnOff();
    void TurnOffSpellPointer();
    void ToggleSowing(int crop);

    // The detour being walked, as indices into walkPathObj's anchor ring.
    bool HasWalkPath() const { return !walkPath.empty(); }
    void ClearWalkPath();
    // The object of the first queued click, or none.
    std::shared_ptr<TMapObject> FirstObject() const;

    float sx = 0, sy = 0; // her feet are at (sx, sy + 50)
    int mx = 0, my = 0;
    int readyForNewAction = 1;
    int abortCurrentQueueItem = 0;
    int playerState = playerStateEntrance;
    int64_t timeOfLastAnimationChange = 0;
    int hasChangedAnimation = 0;
    int isShowingDigPointer = 0;
    int isShowingPlantPointer = 0; // crop number, 0 off
    int isShowingSpellPointer = 0;
    int numCratesToGet = 0; // boxes still flying in; -1 once the last landed
    std::shared_ptr<TEffect> waitForEffect;
    int caldronObjects = 0;
    std::shared_ptr<MVQueue> queue = std::make_shared<MVQueue>(); // lives as long as she does
    std::shared_ptr<TRodent> isScaringRodent;
    int forceAngleMod = 0;
    int isShowingDeletePointer = 0;
    std::vector<int> walkPath;
    size_t walkPathNext = 0;
    std::shared_ptr<TMapObject> walkPathObj;
    int PlayedRevealSound = 0;
    MVImagePtr image;
    MVAnimationPtr currentAnim;
    MVAnimationPtr animIdle, animIdle2, animIdleMove;
    MVAnimationPtr animWalkDown, animWalkDownLeft, animWalkDownRight, animWalkLeft, animWalkRight,
        animWalkUpLeft, animWalkUpRight, animWalkUp;
    MVAnimationPtr animWandFast, animWandSlow, animStealEggs, animPeckedByChicken, animStirringCaldron;
    MVAnimationPtr animSmoke;

    TFarmMap* map = nullptr;
    TContainer* container = nullptr;
    TFarmplay* farmplay = nullptr;

private:
    void DropFirstClick();
};
