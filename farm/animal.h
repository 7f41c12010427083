#pragma once
// The common base of the cows, sheep, chickens and peacocks: the state, the
// eat timer, the plank rectangle, the floating heart after a feeding and the
// saved record they share.
#include "core/line_position.h"
#include "farm/map_object.h"

class TItem;

class TAnimal : public TMapObject {
public:
    static constexpr int animalStateIdle = 0;
    static constexpr int animalStateEating = 1;
    static constexpr int animalStateReadyForShave = 2;
    static constexpr int animalStateBeingShaved = 3;
    static constexpr int animalStateReadyForMilking = 4;
    static constexpr int animalStateBeingMilked = 5;
    static constexpr int animalStateNeedWater = 6;
    static constexpr int animalStateWaitingForWater = 7;
    static constexpr int cowEatReq = 3;
    static constexpr int sheepEatReq = 3;
    static constexpr int chickenEatReq = 3;
    static constexpr int cowEatTime = 8000;
    static constexpr int sheepEatTime = 10000;
    static constexpr int chickenEatTime = 5000;
    static constexpr float eatTimeVariance = 0.2f;
    static constexpr int ANIMATION_HEART_FLOAT_OFFSETY = 50;
    static constexpr int ANIMATION_HEART_FLOAT_LENGTH = 1000;
    static constexpr int ANIMATION_HEART_FLOAT_WAITLENGTH = 6000;

    void Draw() override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;

    // The food spell: cows and sheep take the amount as stored wheat.
    virtual void FillUpFood(int /*amount*/) {}
    // Throws TCorruptSaveGame for a record that ends early or holds a state
    // outside the kind's (StateIsValid), a product count outside 0-1, an
    // eaten count not a finite 0-2 or a float not finite within +-10000.
    virtual void LoadAnimal(plat::ByteReader& stream);
    virtual void SaveAnimal(plat::ByteWriter& stream);
    virtual void LogicHeartAnimation();
    virtual void DrawHeartAnimation();
    virtual void StartHeartAnimation(int x, int y);
    // The states a saved record of this kind may hold.
    virtual bool StateIsValid(int state) const { return state >= 0; }

    int animalState = animalStateIdle;
    std::shared_ptr<TAnimation> productionCounter;
    std::shared_ptr<TAnimation> eatCounter;
    float idleCounter = 0;
    float finishedSupplyX = 0, finishedSupplyY = 0;
    int currentlyEaten = 0;
    std::shared_ptr<TLinePosition> heartAnimation;
    std::shared_ptr<TItem> associatedWaterItem;
    int playedWaterSound = 0, playedFoodSound = 0;
    std::shared_ptr<TAnimation> waterCounter = std::make_shared<TAnimation>();
    int FSX = 0, FSY = 0, FSW = 0, FSH = 0;
    MVAnimationPtr currentAnim; // the animation shown
};

// Reading helpers of the animal and maker records: each throws
// TCorruptSaveGame for a value it cannot trust.
namespace saved {
float Float(plat::ByteReader& stream);
int Flag(plat::ByteReader& stream);
int IntIn(plat::ByteReader& stream, int lo, int hi, const char* what);
} // namespace saved
