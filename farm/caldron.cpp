/*
 * Brews two carried goods into one big product, in three states: idle, goods flying in, cooking.
 * The query finds a pair of slots and leaves its code on the player; StartAction takes such a
 * code, sends both goods off and records their product in supplyType. The tick then waits for the
 * first good to land, starts the counter and the farmer's stirring together, and at the end puts
 * the result into a free container slot. Cooking depends on the player's state as well as the
 * counter, so the two must be started and ended as a pair.
 */
#include "farm/caldron.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/save_data.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/player.h"

int TCaldron::GetAppropriatePlayerAction(int /*mode*/) {
    const TContainer* container = FarmContainer();
    const int pair = container ? container->GetDoubleContent() : 0;
    if (!pair) return 0;
    if (TPlayer* player = FarmPlayer()) player->caldronObjects = pair;
    return TPlayer::playerStateWaitAtCaldron;
}

// Codes 1, 2 and 3 stand for slots 0 and 1, 1 and 2, 0 and 2. The return value is 0 on success
// too; a started brew shows in makerState.
int TCaldron::StartAction(int kind) {
    int first, second;
    switch (kind) {
    case 1:
        first = 0, second = 1;
        break;
    case 2:
        first = 1, second = 2;
        break;
    case 3:
        first = 0, second = 2;
        break;
    default:
        return 0;
    }
    TContainer* container = FarmContainer();
    if (!container) return 0;
    const TItemPtr a = container->items[size_t(first)], b = container->items[size_t(second)];
    if (!a || !b || a->contents == contentsNone || b->contents == contentsNone) return 0;
    // Taken before either item is sent, so it does not depend on what the slots hold afterwards.
    // One code is enough, as the pair is alike.
    const int goods = b->contents2;
    for (int slot : {first, second}) {
        container->SendItem(slot, int(sx), int(sy), shared_from_this(), 0);
        container->items[size_t(slot)]->isFlyingTowardsObject = 1;
    }
    supplyType = goods;
    associatedItem = a;
    makerState = makerStateGoodsFlying;
    return 0;
}

// Goods from feather to eggs take 6000 ms, from pie to ice cream 6999, and the rest 5000,
// including the initial -1.
int TCaldron::GetCaldronTime() {
    float factor = 1.0f;
    if (supplyType >= contents2Feather && supplyType <= contents2Eggs)
        factor = 1.2f;
    else if (supplyType >= contents2Pie && supplyType <= contents2IceCream)
        factor = 1.4f;
    // The factor is single precision, the product double: 1.4 gives 6999.
    return int(double(factor) * 5000.0);
}

void TCaldron::UpdateHarvestPosition() {
    harvestX = sx + 40;
    harvestY = sy - 5;
    finishedSupplyX = sx + 55;
    finishedSupplyY = sy + 40;
    ppy = sy + 15;
    // While cooking, the farmer stands at the cauldron and has to move along with it; in the other
    // states she is left where she is.
    if (makerState != makerStateCooking) return;
    if (TPlayer* player = FarmPlayer()) {
        player->sx = harvestX;
        player->sy = harvestY - TPlayer::collisionModifyY;
    }
}

void TCaldron::Logic() {
    CommonLogicCalls();
    switch (makerState) {
    case makerStateIdle:
        LogicIdle();
        break;
    case makerStateCooking:
        LogicProducing();
        break;
    case makerStateGoodsFlying:
        LogicWaitingForIncomingProduce();
        break;
    default:
        break;
    }
}

void TCaldron::LogicIdle() {
    if (animBoiling) animBoiling->Logic();
}

void TCaldron::LogicWaitingForIncomingProduce() {
    if (animBoiling) animBoiling->Logic();
    const auto item = associatedItem.lock();
    if (!item || !item->effect || !item->effect->done) return;
    if (!productionCounter) productionCounter = std::make_shared<TAnimation>();
    // The counter is reused from brew to brew and gets the time for the current goods before it is
    // started, so supplyType must be set by now.
    if (!productionCounter->Active) productionCounter->Init(float(GetCaldronTime()));
    productionCounter->Start();
    if (animBoiling) animBoiling->admin.Start();
    makerState = makerStateCooking;
    associatedItem.reset();
    // Has to happen on this same tick: on the next one LogicProducing gives up the brew if the
    // farmer is not in her stirring state.
    if (TPlayer* player = FarmPlayer()) player->StartStirringCaldron();
    PlayFarmSound("objCauldronWorking");
}

void TCaldron::LogicProducing() {
    if (productionCounter) productionCounter->Manage();
    TPlayer* player = FarmPlayer();
    // The brew needs her stirring every tick; a reset farmer ends it.
    if (!player || player->playerState != TPlayer::playerStateStirringCaldron) {
        // Ending here leaves out the product, the trophy count and the sound.
        makerState = makerStateIdle;
        return;
    }
    // The ratio runs down to 0. Without a counter there is nothing to wait for and the brew
    // finishes at once.
    if (productionCounter && productionCounter->GetRatio() > 0.0f) return;
    player->StopStirring();
    makerState = makerStateIdle;
    if (TContainer* container = FarmContainer()) {
        for (int slot = 0; slot < TContainer::kSlots; ++slot) {
            // The first free slot gets the one product, and the break keeps the other free slots
            // empty.
            if (!container->IsSpaceFree(slot)) continue;
            const int product = supplyType + contents2Big;
            container->SetNewObject(slot, float(int(finishedSupplyX)), float(int(finishedSupplyY)), 1,
                                    contentsFinishedSupply, product);
            // The item has to be in its slot first, because the flight picture is attached to it
            // as its effect.
            if (TEffectHandler* effects = LevelEffects(); effects && container->items[size_t(slot)])
                container->items[size_t(slot)]->effect = effects->StartFlyImageTowardsContainer(
                    sx, sy, float(TContainer::SlotX(slot)), float(TContainer::starty),
                    TContainer::GetContents2Image(product));
            break;
        }
    }
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->BigItemCreated();
    PlayFarmSound("revealtrophy");
}

void TCaldron::Draw() {
    CommonDrawCalls();
    const TFarmplay* farm = CurrentFarmplay();
    const bool moving = farm && farm->farmState == TFarmplay::farmStateMovingObjects;
    // While cooking, the cauldron's own picture is left out, unless objects are being moved around
    // the farm.
    if (makerState != makerStateCooking || moving) {
        if (animBoiling)
            animBoiling->Draw(sx + 8, sy);
        else if (image)
            image->Draw(sx, sy);
    }
    DrawMaskImage(*this);
}

void TCaldron::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveMaker(stream);
    stream.WriteInt(supplyType);
    WriteAnimationState(&stream, animBoiling ? &animBoiling->admin : nullptr);
}

void TCaldron::Load(plat::ByteReader& stream) {
    try {
        LoadCommon(stream);
        LoadMaker(stream);
        // Held in a local until the range checks pass, so supplyType never takes a bad code; -1
        // means no goods. The reads must keep the order in which Save writes.
        const int goods = stream.ReadInt();
        std::shared_ptr<TAnimation> boiling = ReadAnimationState(stream);
        if (makerState < makerStateIdle || makerState > makerStateGoodsFlying)
            throw TCorruptSaveGame("cauldron state out of range");
        if (goods != -1 && (goods < 1 || goods > contents2IceCream))
            throw TCorruptSaveGame("cauldron goods out of range");
        supplyType = goods;
        // The goods in flight went back into their slots when the game was saved.
        if (makerState == makerStateGoodsFlying) makerState = makerStateIdle;
        associatedItem.reset();
        if (boiling && animBoiling) animBoiling->admin = *boiling;
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("cauldron record ends early");
    }
}
