/*
 * Runs a feather through two timers: life counts down to its removal from the map, while
 * plankAnimation only drives the glow. Logic advances life and swaps the slow glow for a fast
 * blink near the end; Draw turns the current phase into a brightness. Picking the feather up goes
 * through StartAction, which puts a product into the container.
 */
#include "farm/feather.h"

#include "core/animation_record.h"
#include "core/effect_handler.h"
#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {
constexpr int kActionHarvest = 7;
constexpr int kProductFeather = 7;
} // namespace

int TFeather::GetAppropriatePlayerAction(int /*mode*/) {
    return kActionHarvest;
}

int TFeather::StartAction(int /*kind*/) {
    TContainer* container = FarmContainer();
    if (!container) return 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (!container->IsSpaceFree(slot)) continue;
        container->SetNewObject(slot, float(int(sx)), float(int(sy)), 1, contentsFinishedSupply,
                                kProductFeather);
        // The slot is filled first because the flight effect is attached to the item now in it.
        // Without an effect handler the product is still stored, just without the flight.
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (TEffectHandler* effects = LevelEffects(); effects && item)
            item->effect = effects->StartFlyImageTowardsContainer(
                sx, sy, float(TContainer::SlotX(slot)), float(TContainer::starty),
                GameImages ? GameImages->containerFeather : nullptr);
        finishedSupply = 0;
        return 1;
    }
    return 0;
}

void TFeather::StartFeatherAnimation() {
    plankAnimation = TAnimation::Create(500);
    plankAnimation->AddPhase(500);
    // The third phase is the dark pause of 2 to 2.5 seconds; Draw adds light only in phases 0 and
    // 1.
    plankAnimation->AddPhase(float(plat::Rand(2000, 2500)));
    plankAnimation->Start();
}

void TFeather::UpdateHarvestPosition() {
    ppy = sy - 30;
}

void TFeather::Logic() {
    CommonLogicCalls();
    if (!life) return;
    life->Manage();
    const float left = life->GetRatio();
    // The slow glow has three phases and the fast blink two, so the phase count makes this swap
    // happen once instead of restarting the blink on every tick.
    if (life->Active && left > 0 && left < blinkRatio && plankAnimation && plankAnimation->TotalPhases == 3) {
        plankAnimation = TAnimation::Create(500, 1, 0, 1);
        plankAnimation->AddPhase(500);
        plankAnimation->Start();
    }
    if (!life->Active)
        if (TFarmMap* map = FarmMap()) map->RemoveObject(shared_from_this());
}

void TFeather::Draw() {
    CommonDrawCalls();
    if (image) image->Draw(sx, sy);
    if (!plankAnimation || !plankAnimation->Active || plankAnimation->CurrentPhase > 1 || !image) return;
    // Phase 0 brightens and phase 1 dims: with a quarter of phase 1 left, p is 0.25 and g is 63.
    const float p =
        plankAnimation->CurrentPhase == 0 ? plankAnimation->GetRatioInv() : plankAnimation->GetRatio();
    const int g = int(p * 255);
    const plat::Blend before = plat::GetBlend();
    plat::SetBlend(plat::Blend::Light);
    plat::SetColor(g, g, g);
    image->Draw(sx, sy);
    plat::SetBlend(before);
    plat::DrawRect(sx, sy, 2, 2);
    plat::SetColor(255, 255, 255);
}

void TFeather::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    WriteAnimationState(&stream, life.get());
}

// Must read in the order Save writes: the common part, then life.
void TFeather::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    life = ReadAnimationState(stream);
}
