/*
 * Turns the products the farmer carries into flights that end in the barn, and turns each product
 * code reported back into money, a combo count and order progress. StartAction launches the filled
 * container slots and remembers the last item sent; the per-tick logic then reads that one item's
 * flight to open the doors, play the landing sound and leave the flying state. ReceivedObject is a
 * separate path: it works from a code alone and shares the money label and the rooster with the
 * drawing code. Doors, label and rooster are plain timers, so drawing picks its picture from
 * whether a timer is active.
 */
#include "farm/barn.h"

#include "core/animation_record.h"
#include "core/effect_handler.h"
#include "core/game_globals.h"
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "level_ui/game_gui.h"
#include "level_ui/side_quest.h"
#include "platform/graphics.h"

#include <array>
#include <string>

namespace {

// A timer jumps to its end: no longer running, at its last phase's end.
void JumpToEnd(const MVAnimationPtr& anim) {
    if (!anim) return;
    TAnimation& a = anim->admin;
    // A timer of three phases ends at index 2; one without phases stays at 0 instead of going to
    // -1.
    a.CurrentPhase = a.TotalPhases > 0 ? a.TotalPhases - 1 : 0;
    a.Counter = 0;
    a.Finished = 1;
    a.Active = 0;
}

bool Running(const MVAnimationPtr& anim) {
    return anim && anim->admin.Active;
}

} // namespace

int TBarn::GetAppropriatePlayerAction(int /*mode*/) {
    TContainer* container = FarmContainer();
    if (container && container->HasBoxWithContents(boxQueryAnyProduct)) {
        resetAssociatedItemContents = 0;
        return 7;
    }
    return 0;
}

// Sends all filled slots in one click. The result is 1 when at least one sent item has an effect;
// a nonzero flag, no container or nothing to send gives 0.
int TBarn::StartAction(int flag) {
    if (flag != 0) return 0;
    TContainer* container = FarmContainer();
    if (!container) return 0;
    std::array<std::shared_ptr<TEffect>, 3> flights{};
    for (int slot = 0; slot < 3; ++slot) {
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (!item || item->contents2 == 0) continue;
        container->SendItem(slot, int(sx - 51), int(sy + 50), shared_from_this(), 0);
        item->isFlyingTowardsObject = 1;
        objState = objStateProductsFlying;
        // Each pass overwrites this, so with slots 0 and 2 filled the item from slot 2 remains,
        // and its flight alone times the doors and the landing.
        associatedItem = item;
        flights[size_t(slot)] = item->effect;
    }
    // One delivery shows one trail: the middle one, or the first of the two
    // outer ones.
    if (flights[1]) {
        if (flights[0]) flights[0]->drawEffect = 0;
        if (flights[2]) flights[2]->drawEffect = 0;
    } else if (flights[0] && flights[2]) {
        flights[2]->drawEffect = 0;
    }
    // Row 1 is {0, 2}: the middle flight gets the two outer ones as ref1 and ref2. A slot that
    // sent nothing hands its partners a null reference.
    static constexpr int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int slot = 0; slot < 3; ++slot) {
        if (!flights[size_t(slot)]) continue;
        flights[size_t(slot)]->ref1 = flights[size_t(others[slot][0])];
        flights[size_t(slot)]->ref2 = flights[size_t(others[slot][1])];
    }
    return flights[0] || flights[1] || flights[2] ? 1 : 0;
}

void TBarn::StartMoneyLabel(int price) {
    if (!getPointsAnimation) getPointsAnimation = std::make_shared<TLinePosition>();
    getPointsAnimation->Start(sx, sy, sx, sy - 150, 0, 1000, 0, 0, 0, 1);
    // A label still showing 40 becomes 70 when 30 more is paid. The rise restarts with each
    // payment, so a quick run of landings keeps one label up.
    getPointsScore = getPointsScore <= 0 ? price : getPointsScore + price;
}

void TBarn::ReceivedObject(int code) {
    // Three like animal or maker products in a row earn a combo; a crop
    // breaks the run.
    if (code < 7) {
        // The type is kept while the count drops: codes 9, 3, 9 give counts 1, 0, 1, so the run
        // starts over at one.
        LastReceivedCount = 0;
    } else if (code == LastReceivedType) {
        LastReceivedCount += 1;
        if (LastReceivedCount == 3) {
            if (GameGUI) GameGUI->CreateComboParticle(sx, sy, ComboReward);
            // Counting from zero with the type unchanged means that six like products in a row
            // earn two combos.
            LastReceivedCount = 0;
        }
    } else {
        LastReceivedType = code;
        LastReceivedCount = 1;
    }
    TFarmplay* farmplay = CurrentFarmplay();
    if (CurrentGameMode() == GameModeFree) {
        const int price = farmplay ? farmplay->GetScoreForItem(code, 1, 0) : 0;
        if (price > 0) StartMoneyLabel(price);
        if (farmplay && farmplay->sideQuest) farmplay->sideQuest->HarvestedItem(code);
        StartRoosterSwinging();
        if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->HarvestedItem(code, 1);
        return;
    }
    TLevelProgress* level = FarmLevelProgress();
    if (!level) return;
    // Paid only when an open line of the first three customers takes it: a
    // product already on its way to the last unit of a line goes to the
    // stock and earns nothing.
    const int taken = level->HarvestedItem(code, sx, sy);
    const int price = farmplay ? farmplay->GetScoreForItem(code, 0, 0) : 0;
    if (taken && price > 0) {
        StartMoneyLabel(price);
        if (TGameProgress* progress = FarmGameProgress()) progress->Score += price;
    }
    if (level->IsOrderCompleted()) {
        // With both timers inactive, drawing falls back to the still doors and the idle rooster as
        // soon as the order is complete.
        JumpToEnd(imgDoors);
        JumpToEnd(animRoosterSwingFast);
    } else {
        StartRoosterSwinging();
    }
}

void TBarn::StartRoosterSwinging() {
    // A swing already running is left alone; restarting it on each landing would hold the rooster
    // at the start of its motion.
    if (animRoosterSwingFast && !animRoosterSwingFast->admin.Active) animRoosterSwingFast->admin.Start();
}

// Besides deriving positions from sx and sy, this cuts short the visible side of a delivery: the
// last item's flight is hidden and the doors are shut, since both were aimed at the old place.
void TBarn::UpdateHarvestPosition() {
    harvestX = sx - 115;
    harvestY = sy + 80;
    ppy = sy + 40;
    if (auto item = associatedItem.lock(); item && item->effect && !item->effect->done)
        item->effect->drawEffect = 0;
    if (TEffectHandler* effects = LevelEffects()) {
        // Reaches every effect of the level that has particles, not just the flights into this
        // barn.
        for (const auto& e : effects->effects)
            if (e->particleEffect) e->particleEffect->softkill();
    }
    if (imgDoors) {
        imgDoors->admin.Stop();
        imgDoors->admin.Reset();
    }
}

void TBarn::Logic() {
    CommonLogicCalls();
    TFarmplay* farmplay = CurrentFarmplay();
    if (imgDoors && !(farmplay && farmplay->IsMovingObjects())) imgDoors->Logic();
    if (imgRoosterIdle) imgRoosterIdle->Logic();
    if (animRoosterSwingFast) {
        // Read before the tick so that the moment the swing ends can be noticed; the idle rooster
        // is started on that one tick.
        const bool wasRunning = animRoosterSwingFast->admin.Active;
        animRoosterSwingFast->Logic();
        if (wasRunning && !animRoosterSwingFast->admin.Active && imgRoosterIdle)
            imgRoosterIdle->admin.Start();
    }
    if (objState == objStateProductsFlying) LogicWaitingForIncomingProduce();
    // Labels of products landing less than 1000 ms apart merge into one.
    if (getPointsAnimation) {
        getPointsAnimation->Manage();
        if (getPointsAnimation->IsFinished()) {
            // Label and sum go together, so the next payment starts a new amount instead of adding
            // to one no longer shown.
            getPointsAnimation.reset();
            getPointsScore = 0;
        }
    }
}

void TBarn::LogicSpecialMove() {
    if (objState == objStateProductsFlying) LogicWaitingForIncomingProduce();
}

void TBarn::LogicWaitingForIncomingProduce() {
    const auto item = associatedItem.lock();
    if (!item || !item->effect) return;
    const TEffect& flight = *item->effect;
    if (flight.done) {
        objState = 0;
        return;
    }
    // A flight without a curve counts as 0, so it can end the state through its done flag alone.
    // At t 0.5 the doors are moving and the state stays; at 0.65 the sound plays once, because
    // leaving the state stops this method from being called. A jump from 0.25 to 0.65 does both in
    // one tick.
    const float t = flight.bezier ? flight.bezier->t : 0;
    // The doors open once per delivery, timed on the last product sent.
    if (t > 0.3f && imgDoors && !imgDoors->admin.Active) imgDoors->admin.Start();
    if (t > 0.6f) {
        objState = 0;
        PlayFarmSound("landinbarn");
    }
}

void TBarn::DrawSpecial() {
    if (imageGround) imageGround->Draw(sx, sy);
}

void TBarn::Draw() {
    DrawNormal();
    DrawTutorialGlow();
}

void TBarn::DrawNormal() {
    CommonDrawCalls();
    if (image) image->Draw(sx, sy);
    if (Running(imgDoors))
        imgDoors->Draw(sx - 48, sy + 52);
    else if (imageDoors)
        imageDoors->Draw(sx - 48, sy + 39);
    if (Running(animRoosterSwingFast))
        animRoosterSwingFast->Draw(sx, sy);
    else if (imgRoosterIdle)
        imgRoosterIdle->Draw(sx, sy);
    DrawPointsAnimation();
    plat::SetBlend(plat::Blend::Alpha);
    if (DRAW_MASK && imageMask) {
        plat::SetScale(2, 2);
        imageMask->Draw(sx + maskx, sy + masky);
        plat::SetScale(1, 1);
    }
}

void TBarn::DrawPointsAnimation() {
    if (!getPointsAnimation || !FontPrice) return;
    const float before = plat::GetAlpha();
    const TAnimation* timer = getPointsAnimation->Animation.get();
    const float progress = timer && timer->CurrentPhase == 1 ? timer->GetRatioInv() : 0;
    // Fades over the last quarter of phase 1: progress 0.8 gives 1 - 0.05 * 4 = 0.8, and 1.0 gives
    // 0. The alpha is shared drawing state, hence the restore at the end.
    if (progress > 0.75f) plat::SetAlpha(1 - (progress - 0.75f) * 4);
    DrawBitmapTextLine("$" + std::to_string(getPointsScore), getPointsAnimation->GetCurrentX(0),
                       getPointsAnimation->GetCurrentY(0), *FontPrice, 1);
    plat::SetAlpha(before);
}

void TBarn::DrawTutorialGlow() {
    if (CurrentGameMode() == GameModeFree || !IsTutorialGlowObject(this)) return;
    DrawGlowing([this] { DrawNormal(); });
}

void TBarn::Save(plat::ByteWriter& stream) {
    const int state = objState;
    // The state is idle just while SaveCommon writes it and is then put back, so saving does not
    // disturb a delivery in progress.
    if (objState == objStateProductsFlying) objState = 0;
    SaveCommon(stream);
    objState = state;
    WriteAnimationState(&stream, imgRoosterIdle ? &imgRoosterIdle->admin : nullptr);
}

void TBarn::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    // Read even when there is no idle rooster to receive it, so the stream stays in step with what
    // Save wrote.
    std::shared_ptr<TAnimation> idle = ReadAnimationState(stream);
    if (idle && imgRoosterIdle) imgRoosterIdle->admin = *idle;
}
