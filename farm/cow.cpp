/*
 * Runs the cow's feeding and milk cycle. Wheat sent by StartAction lands through ReceivedObject
 * and raises supplyWheat. Logic then moves her between idle and eating: each time the eat timer
 * runs out, one wheat moves from supplyWheat to currentlyEaten, and cowEatReq of them make a milk
 * can. A waiting can keeps her from eating until StartAction hands it over. Drawing reads the same
 * counters, and saving stores the current animation as a number.
 */
#include "farm/cow.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/ui_helpers.h"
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
constexpr float kIdleSwitchTicks = 2000;
} // namespace

// The hint needs both a carried box of wheat and a trough below cowEatReq; a waiting milk can does
// not affect it.
int TCow::GetAppropriatePlayerAction(int /*mode*/) {
    const TContainer* container = FarmContainer();
    if (container && container->HasBoxWithContents(boxQueryWheat) && supplyWheat < cowEatReq)
        return kPlayerStateStartHarvesting;
    return 0;
}

// Kind 1 collects milk and returns 1 on success. Other kinds send wheat and return 0 however much
// was sent.
int TCow::StartAction(int kind) {
    if (kind == 1) {
        if (finishedSupply <= 0) return 0;
        // The can is counted off only after the hand-over succeeds, so a refusal leaves it
        // waiting.
        if (!HandOverProduct(finishedSupplyX, finishedSupplyY, contents2MilkCan,
                             GameImages ? GameImages->containerMilk : nullptr, sx + 55, sy + 22))
            return 0;
        if (--finishedSupply <= 0) plankAnimation.reset();
        return 1;
    }
    int sent = 0;
    // Wheat counts in supplyWheat only once it is received, so sent stands in for what has just
    // left: with cowEatReq at 3 and one in the trough, at most two go per call.
    while (sent + supplyWheat < cowEatReq && SendProductTo(*this, contents2Wheat))
        ++sent;
    return 0;
}

void TCow::ReceivedObject(int content) {
    if (content != contents2Wheat) return;
    FillOneSupply();
    PlayLandingSound();
    if (!heartAnimation) StartHeartAnimation(int(sx - 40), int(sy - 30));
}

// Capped at cowEatReq, so wheat landing on a full trough does not raise the count. FillUpFood sets
// its amount without this cap.
void TCow::FillOneSupply() {
    if (supplyWheat < cowEatReq) ++supplyWheat;
}

void TCow::FillUpFood(int amount) {
    supplyWheat = amount;
}

int TCow::IsMouseAboveFinishedSupply() {
    if (!GameMouse) return 0;
    const int x = GameMouse->x, y = GameMouse->y;
    return FSX < x && x < FSW && FSY < y && y < FSH ? 1 : 0;
}

void TCow::SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    item->drawX = plat::Rand(0, 15) + 123;
    item->drawY = plat::Rand(0, 15) + 71;
}

// Everything here derives from sx and sy, so it has to run again after the cow is moved. FSW and
// FSH are the right and bottom edges, not sizes: at sx 100, sy 200 the milk area spans 128 to 220
// across and 179 to 273 down.
void TCow::UpdateHarvestPosition() {
    harvestX = sx - 80;
    harvestY = sy - 50;
    finishedSupplyX = sx + 55;
    finishedSupplyY = sy + 45;
    ppy = sy + 9;
    FSX = int(sx + 28);
    FSY = int(sy - 21);
    FSW = int(sx + 120);
    FSH = int(sy + 73);
}

int TCow::GetEatTime() {
    return SpreadRand(cowEatTime, eatTimeVariance);
}

// Rewinds before starting, so an animation that was played earlier begins again from its start. A
// null pointer just leaves nothing showing.
void TCow::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (!currentAnim) return;
    currentAnim->admin.Reset();
    currentAnim->admin.Start();
}

void TCow::Logic() {
    CommonLogicCalls();
    if (currentAnim) currentAnim->Logic();
    if (animalState == animalStateIdle)
        LogicIdle();
    else if (animalState == animalStateEating)
        LogicEating();
    LogicHeartAnimation();
}

// Eating comes first, but only with wheat in the trough and no can waiting. Otherwise she idles
// past kIdleSwitchTicks and then plays one moo or shake.
void TCow::LogicIdle() {
    if (supplyWheat >= 1 && finishedSupply < 1) {
        StartEatingState();
        return;
    }
    idleCounter += LogicDelta;
    if (idleCounter <= kIdleSwitchTicks) return;
    if (currentAnim == animIdle) {
        // With an empty trough and no can, the flag makes moos and shakes alternate; in other
        // cases she only shakes.
        if (supplyWheat == 0 && showMooAnimation && finishedSupply < 1) {
            SetAnimation(animMooing);
            showMooAnimation = 0;
            PlayFarmSound("objCowFood");
        } else {
            SetAnimation(animShaking);
            showMooAnimation = 1;
        }
    } else if (!currentAnim || !currentAnim->admin.Active) {
        // idleCounter stays above the limit during a moo or shake, so this is checked on each call
        // and idle returns once the animation ends. Only then does the count restart.
        SetAnimation(animIdle);
        idleCounter = 0;
    }
}

void TCow::StartEatingState() {
    animalState = animalStateEating;
    SetAnimation(animEating);
    // The duration is drawn when the timer is made, so later portions that reuse the timer take
    // equally long.
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Start();
    PlayFarmSound("objAnimalChew");
}

// One wheat is eaten per timer run. With cowEatReq at 3 and three in the trough, supplyWheat goes
// 2, 1, 0 while currentlyEaten goes 1, 2, then 3, which resets it to 0 and puts out a can. Wheat
// eaten before the trough runs dry stays counted for the next meal.
void TCow::LogicEating() {
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Manage();
    if (eatCounter->Active) return;
    eatCounter->Reset();
    supplyWheat -= 1;
    currentlyEaten += 1;
    if (currentlyEaten >= cowEatReq) {
        currentlyEaten = 0;
        if (finishedSupply < 1) {
            finishedSupply = 1;
            StartPlankAnimation();
        }
        PlayFarmSound("objCowFood");
    }
    if (supplyWheat <= 0) {
        supplyWheat = 0;
        StartIdleState();
    } else if (finishedSupply >= 1) {
        StartIdleState();
    } else {
        eatCounter->Start();
    }
}

void TCow::StartIdleState() {
    animalState = animalStateIdle;
    SetAnimation(animIdle);
    idleCounter = 0;
}

// --- Drawing ----------------------------------------------------------------------

void TCow::Draw() {
    CommonDrawCalls();
    const float x = sx + 8, y = sy - 12;
    if (imgDirt) imgDirt->Draw(x - 5, y);
    // There are four trough pictures, while a loaded save may hold up to six wheat, so the index
    // must be clamped.
    const int level = std::clamp(supplyWheat, 0, 3);
    if (imgTrough[size_t(level)]) imgTrough[size_t(level)]->Draw(x - 33, y + 44);
    if (currentAnim) currentAnim->Draw(x, y);
    if (imgFence2) imgFence2->Draw(x + 23, y + 23);
    DrawPlank(x, y);
    DrawSupplySign(x, y);
    DrawHeartAnimation();
    DrawMaskImage(*this);
}

void TCow::DrawPlankCode(float x, float y) {
    const MVImagePtr& plank = imgPlank[size_t(std::clamp(finishedSupply, 0, 3))];
    if (plank) plank->Draw(x + 70, y + 20);
}

void TCow::DrawPlank(float x, float y) {
    // The lit area wants a width and height, so the edges are subtracted: for whole sx and sy that
    // gives 82 by 79.
    DrawLitPlank(*this, imgPlank[size_t(std::clamp(finishedSupply, 0, 3))], x + 70, y + 20, FSX - 9, FSY - 4,
                 FSW - FSX - 10, FSH - FSY - 15, 1, 255);
}

// Shows how much wheat the next can still needs, counting both eaten and stored: with cowEatReq at
// 3, one eaten and one in the trough, the sign says 1. It disappears at zero.
void TCow::DrawSupplySign(float x, float y) {
    const int missing = cowEatReq - currentlyEaten - supplyWheat;
    if (missing <= 0 || !GameImages) return;
    const float signX = x + 10, signY = y + 40;
    DrawScaled(GameImages->supplySign, signX, signY, 0.7f);
    if (GameImages->iconWheat) GameImages->iconWheat->Draw(signX - 18, signY - 6);
    if (Font16) DrawBitmapTextLine(std::to_string(missing), signX - 1, signY - 20, *Font16, 1, 0, 1);
}

// --- Saving -----------------------------------------------------------------------

int TCow::GetCurrentAnimID() const {
    if (!currentAnim) return 0;
    if (currentAnim == animIdle) return 1;
    if (currentAnim == animMooing) return 2;
    if (currentAnim == animShaking) return 3;
    if (currentAnim == animEating) return 4;
    return 0;
}

void TCow::SetAnimFromID(int id) {
    const MVAnimationPtr table[] = {nullptr, animIdle, animMooing, animShaking, animEating};
    currentAnim = id >= 0 && id < 5 ? table[id] : nullptr;
}

void TCow::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveAnimal(stream);
    stream.WriteInt(showMooAnimation);
    stream.WriteInt(supplyWheat);
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
}

// Fields are read in the order Save wrote them, and an animation state follows only when the
// number is above 0. The cow's own values are assigned after all of them are read.
void TCow::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    LoadAnimal(stream);
    const int moo = saved::Flag(stream);
    const int wheat = saved::IntIn(stream, 0, 6, "stored wheat");
    const int id = saved::IntIn(stream, 0, 4, "animation");
    std::shared_ptr<TAnimation> timer = id > 0 ? ReadAnimationState(stream) : nullptr;
    showMooAnimation = moo;
    supplyWheat = wheat;
    // SetAnimation would rewind the animation, so the pointer is set directly and the saved
    // progress is copied in afterwards.
    SetAnimFromID(id);
    if (currentAnim && timer) currentAnim->admin = *timer;
}
