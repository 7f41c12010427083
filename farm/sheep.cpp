/*
 * Runs the sheep through a cycle of four states: it eats sheepEatReq units, grows wool and waits,
 * is shorn, then idles until the wool is collected. Logic advances the current animation and then
 * hands the tick to the handler for animalState, while shearing is set off outside the tick, in
 * GetAppropriatePlayerAction. Animations double as clocks, so growing and shaving end when theirs
 * goes inactive. finishedSupply closes the circle: idling gives way to eating once it is below 1.
 */
#include "farm/sheep.h"

#include "core/animation_record.h"
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "farm/click_queue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_sound.h"
#include "farm/plank.h"
#include "farm/spread_rule.h"
#include "framework/logic_time.h"
#include "platform/clock.h"

#include <algorithm>

namespace {
constexpr int kPlayerStateStartHarvesting = 7;
constexpr int kPlayerStateShaveSheep = 12;
constexpr float kIdleSwitchTicks = 1000;
constexpr int kCheckWoolGrown = 22;
constexpr int kCheckWoolShorn = 33;
} // namespace

// Asking has a side effect: with a woolly sheep the call itself starts the shearing, so it must
// not be used just to probe for the next action.
int TSheep::GetAppropriatePlayerAction(int /*mode*/) {
    if (animalState == animalStateReadyForShave) {
        StartShavingState();
        return kPlayerStateShaveSheep;
    }
    const TContainer* container = FarmContainer();
    if (container && container->HasBoxWithContents(boxQueryWheat) && supplyWheat < sheepEatReq)
        return kPlayerStateStartHarvesting;
    return 0;
}

int TSheep::StartAction(int kind) {
    if (kind == 1) {
        if (finishedSupply <= 0) return 0;
        if (!HandOverProduct(finishedSupplyX, finishedSupplyY, contents2Wool,
                             GameImages ? GameImages->containerWool : nullptr, sx + 40, sy + 50))
            return 0;
        if (--finishedSupply <= 0) plankAnimation.reset();
        return 1;
    }
    // sent stands for units on their way that supplyWheat does not show yet. With a requirement of
    // 3 and 2 in stock, one unit goes out and the loop stops. The result is 0 even when wheat was
    // sent.
    int sent = 0;
    while (sent + supplyWheat < sheepEatReq && SendProductTo(*this, contents2Wheat))
        ++sent;
    return 0;
}

void TSheep::ReceivedObject(int content) {
    if (content != contents2Wheat) return;
    FillOneSupply();
    PlayLandingSound();
    if (!heartAnimation) StartHeartAnimation(int(sx - 40), int(sy));
}

void TSheep::FillOneSupply() {
    if (supplyWheat < sheepEatReq) ++supplyWheat;
}

// Replaces the stock instead of adding to it; the next Logic call sets it to sheepEatReq again.
void TSheep::FillUpFood(int amount) {
    supplyWheat = amount;
}

// FSW and FSH are the right and bottom edges, not sizes, and the edges themselves do not count.
// With sx at 100 the horizontal edges are 104 and 188, so x hits from 105 to 187.
int TSheep::IsMouseAboveFinishedSupply() {
    if (!GameMouse) return 0;
    const int x = GameMouse->x, y = GameMouse->y;
    return FSX < x && x < FSW && FSY < y && y < FSH ? 1 : 0;
}

void TSheep::SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    item->drawX = plat::Rand(0, 15) + 100;
    item->drawY = plat::Rand(0, 15) + 50;
}

// These values are copies derived from sx and sy, so they go stale if the sheep moves without this
// call.
void TSheep::UpdateHarvestPosition() {
    harvestX = sx - 67;
    harvestY = sy - 5;
    finishedSupplyX = sx + 45;
    finishedSupplyY = sy + 35;
    ppy = sy + 25;
    FSX = int(sx + 4);
    FSY = int(sy + 7);
    FSW = int(sx + 88);
    FSH = int(sy + 85);
}

int TSheep::GetEatTime() {
    return SpreadRand(sheepEatTime, eatTimeVariance);
}

// Rewinds the animation as well as selecting it, so passing the current one restarts it. Null
// leaves the sheep without an animation.
void TSheep::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (!currentAnim) return;
    currentAnim->admin.Reset();
    currentAnim->admin.Start();
}

void TSheep::Logic() {
    CommonLogicCalls();
    if (currentAnim) currentAnim->Logic();
    // The sheep feeds itself: it only takes wheat brought in the tick it
    // has just eaten a unit.
    supplyWheat = sheepEatReq;
    switch (animalState) {
    case animalStateIdle:
        LogicIdle();
        break;
    case animalStateEating:
        LogicEating();
        break;
    case animalStateReadyForShave:
        LogicWaitingForShave();
        break;
    case animalStateBeingShaved:
        LogicBeingShaved();
        break;
    default:
        break;
    }
    LogicHeartAnimation();
}

void TSheep::LogicIdle() {
    if (finishedSupply < 1) {
        StartEatingState();
        return;
    }
    // The count is not cleared when the shaking starts, so later ticks pass the threshold again
    // and reach the second branch, which waits for the shake to end before it returns to idle and
    // zeroes the count.
    idleCounter += LogicDelta;
    if (idleCounter <= kIdleSwitchTicks) return;
    if (currentAnim == animIdle[0]) {
        SetAnimation(animShaking[0]);
        showHungryAnimation = 1;
    } else if (!currentAnim || !currentAnim->admin.Active) {
        SetAnimation(animIdle[0]);
        idleCounter = 0;
        playedFoodSound = 0;
    }
}

void TSheep::StartEatingState() {
    animalState = animalStateEating;
    SetAnimation(animEating[0]);
    // The random eating time is drawn when no timer exists yet; later meals restart the same
    // timer.
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Start();
    PlayFarmSound("objAnimalChew");
}

void TSheep::LogicEating() {
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Manage();
    if (eatCounter->Active) return;
    eatCounter->Start();
    supplyWheat -= 1;
    currentlyEaten += 1;
    // currentlyEaten holds the progress of the meal and survives a switch to idle. supplyWheat
    // cannot serve for this, because Logic refills it.
    if (currentlyEaten >= sheepEatReq) {
        currentlyEaten = 0;
        StartReadyToShaveState();
        PlayFarmSound("objSheepFood");
        RaiseLevelMessage(kCheckWoolGrown);
    } else if (finishedSupply >= 1) {
        StartIdleState();
    }
}

void TSheep::StartReadyToShaveState() {
    animalState = animalStateReadyForShave;
    SetAnimation(animGrowing);
}

void TSheep::LogicWaitingForShave() {
    if (currentAnim == animGrowing && (!animGrowing || !animGrowing->admin.Active)) SetAnimation(animIdle[1]);
}

void TSheep::StartShavingState() {
    SetAnimation(animShaving);
    animalState = animalStateBeingShaved;
    PlayFarmSound("objSheepShave");
}

// The shaving animation is the timer, so without one the wool is ready on the first tick. The
// supply is raised to 1, not added to.
void TSheep::LogicBeingShaved() {
    if (animShaving && animShaving->admin.Active) return;
    if (finishedSupply < 1) {
        finishedSupply = 1;
        StartPlankAnimation();
    }
    StartIdleState();
    PlayFarmSound("objSheepProduced");
    RaiseLevelMessage(kCheckWoolShorn);
}

void TSheep::StartIdleState() {
    animalState = animalStateIdle;
    SetAnimation(animIdle[0]);
    idleCounter = 0;
}

// --- Drawing ----------------------------------------------------------------------

void TSheep::Draw() {
    CommonDrawCalls();
    const float x = sx + 10, y = sy + 5;
    if (imgFence1) imgFence1->Draw(x + 12, y + 5);
    if (currentAnim) currentAnim->Draw(x, y);
    if (imgFence2) imgFence2->Draw(x + 10, y + 3);
    if (imgShears && animalState != animalStateBeingShaved) imgShears->Draw(x + 8, y + 1);
    DrawSupplySign(x, y);
    DrawPlank(x, y);
    DrawHeartAnimation();
    DrawMaskImage(*this);
}

void TSheep::DrawPlankCode(float x, float y) {
    const MVImagePtr& plank = imgPlank[size_t(std::clamp(finishedSupply, 0, 3))];
    if (plank) plank->Draw(x + 40, y + 7);
}

void TSheep::DrawPlank(float x, float y) {
    // FSW and FSH are edges, so the differences give the size: 84 - 10 = 74 wide and 78 - 12 = 66
    // high.
    DrawLitPlank(*this, imgPlank[size_t(std::clamp(finishedSupply, 0, 3))], x + 40, y + 7, FSX - 8, FSY + 6,
                 FSW - FSX - 10, FSH - FSY - 12, 1, 255);
}

void TSheep::DrawSupplySign(float x, float y) {
    if (animalState == animalStateReadyForShave && GameImages && GameImages->iconSheepWool)
        GameImages->iconSheepWool->Draw(x + 34, y - 22);
}

// --- Saving -----------------------------------------------------------------------

int TSheep::GetCurrentAnimID() const {
    if (!currentAnim) return 0;
    // The position in this table is the number stored in a save, so its order must match the table
    // in SetAnimFromID. Null entries are skipped, and 0 means no match.
    const MVAnimationPtr table[] = {nullptr,        animEating[0],  animIdle[0], animIdle[1], animHungry[0],
                                    animShaking[0], animShaking[1], animShaving, animGrowing};
    for (int id = 1; id < 9; ++id)
        if (table[id] && currentAnim == table[id]) return id;
    return 0;
}

void TSheep::SetAnimFromID(int id) {
    const MVAnimationPtr table[] = {nullptr,        animEating[0],  animIdle[0], animIdle[1], animHungry[0],
                                    animShaking[0], animShaking[1], animShaving, animGrowing};
    // Selects without rewinding, unlike SetAnimation; Load lays the saved timer over it
    // afterwards.
    currentAnim = id >= 0 && id < 9 ? table[id] : nullptr;
}

void TSheep::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveAnimal(stream);
    stream.WriteInt(supplyWheat);
    stream.WriteInt(showHungryAnimation);
    stream.WriteInt(woolLevel);
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    // Load reads the timer under the same id > 0 condition; if the two differed, whatever follows
    // in the stream would be misread.
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
}

void TSheep::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    LoadAnimal(stream);
    // The sheep's own values go into locals first, so a read that throws leaves these fields as
    // they were.
    const int wheat = saved::IntIn(stream, 0, 6, "stored wheat");
    const int hungry = saved::Flag(stream);
    const int wool = saved::IntIn(stream, 0, 0, "wool level");
    const int id = saved::IntIn(stream, 0, 8, "animation");
    std::shared_ptr<TAnimation> timer = id > 0 ? ReadAnimationState(stream) : nullptr;
    supplyWheat = wheat;
    showHungryAnimation = hungry;
    woolLevel = wool;
    SetAnimFromID(id);
    if (currentAnim && timer) currentAnim->admin = *timer;
}
