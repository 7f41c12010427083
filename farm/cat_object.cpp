/*
 * Shows a waiting request for milk on the map that meows until it is served. StartAction sends a
 * can from the container and switches objState, after which Logic stops the meow cycle and watches
 * the can's flight instead. When the flight is done, ReceivedFood sets the cat free and takes this
 * object off the map.
 */
#include "farm/cat_object.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "farm/cat.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"

namespace {
constexpr int kFirstMeowMs = 1000;
constexpr int kMeowEveryMs = 8000;
} // namespace

int TCatObject::GetAppropriatePlayerAction(int /*mode*/) {
    const TContainer* container = FarmContainer();
    return container && container->HasBoxWithContents(boxQueryMilkCan) ? 7 : 0;
}

// Searches from slot 2 down to 0 and sends the first milk can found, so one call uses one can. A
// return of 0 leaves objState and the slots as they were.
int TCatObject::StartAction(int /*kind*/) {
    TContainer* container = FarmContainer();
    if (!container) return 0;
    for (int slot = 2; slot >= 0; --slot) {
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (!item || item->contents2 != contents2MilkCan) continue;
        container->SendItem(slot, int(sx), int(sy), shared_from_this(), 0);
        item->isFlyingTowardsObject = 1;
        objState = objStateMilkOnItsWay;
        associatedItem = item;
        return 1;
    }
    return 0;
}

void TCatObject::ReceivedFood() {
    // Keeps this object alive while the map lets go of it.
    const TMapObjectPtr self = shared_from_this();
    // State 0 is catStateIdle. Restarting the milk counter begins the wait for her next request.
    if (TCat* cat = FarmCat()) {
        cat->catState = 0;
        cat->catTimer.reset();
        if (cat->wantMilkWaitCounter) cat->wantMilkWaitCounter->Start();
        cat->StartHeartAnimation(int(cat->sx), int(cat->sy - 30));
    }
    if (TFarmMap* map = FarmMap()) map->RemoveObject(self);
    PlayFarmSound("landonmaker");
    associatedItem.reset();
}

void TCatObject::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (currentAnim) currentAnim->admin.Start();
}

int TCatObject::GetCurrentAnimID() const {
    if (!currentAnim) return 0;
    if (currentAnim == animIdle) return animIdIdle;
    if (currentAnim == animMeowing) return animIdMeowing;
    return 0;
}

// Does not start the timer, unlike SetAnimation, because Load puts the saved timer in afterwards.
void TCatObject::SetAnimFromID(int id) {
    currentAnim = id == animIdIdle ? animIdle : id == animIdMeowing ? animMeowing : nullptr;
}

// Polled every tick while the can flies. ReceivedFood drops the link to the can, so one can is not
// received twice.
void TCatObject::LogicWaitingForIncomingProduce() {
    const auto item = associatedItem.lock();
    if (item && item->effect && item->effect->done) ReceivedFood();
}

void TCatObject::Logic() {
    CommonLogicCalls();
    if (objState == objStateMilkOnItsWay) {
        LogicWaitingForIncomingProduce();
    } else if (currentAnim && currentAnim == animIdle) {
        // The first meow comes after 1000 ms of idling. Once it has played, the same counter is
        // set to 8000 ms, which spaces the later ones.
        if (!meowCounter) {
            meowCounter = TAnimation::Create(kFirstMeowMs);
            meowCounter->Start();
        }
        meowCounter->Manage();
        if (!meowCounter->Active) SetAnimation(animMeowing);
    } else if (currentAnim && currentAnim == animMeowing && currentAnim->IsFinished()) {
        SetAnimation(animIdle);
        if (!meowCounter) meowCounter = std::make_shared<TAnimation>();
        meowCounter->Init(kMeowEveryMs);
        meowCounter->Start();
    }
    if (currentAnim) currentAnim->Logic();
}

void TCatObject::UpdateHarvestPosition() {
    harvestX = sx;
    harvestY = sy;
    ppy = sy - 11;
}

void TCatObject::Draw() {
    const TFarmplay* farmplay = CurrentFarmplay();
    if (farmplay && farmplay->IsMovingObjects()) return;
    CommonDrawCalls();
    if (currentAnim) currentAnim->Draw(sx + 5, sy);
}

void TCatObject::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    WriteAnimationState(&stream, meowCounter.get());
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    // The timer is written only for an id above 0, where currentAnim is known to be set. Load
    // depends on the same condition to stay in step with the stream.
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
}

void TCatObject::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    meowCounter = ReadAnimationState(stream);
    const int id = stream.ReadInt();
    if (id < 0 || id > animIdMeowing) throw TCorruptSaveGame("milk request: bad animation id");
    SetAnimFromID(id);
    if (id > 0) {
        std::shared_ptr<TAnimation> timer = ReadAnimationState(stream);
        if (timer && currentAnim) currentAnim->admin = *timer;
    }
}
