/*
 * Hands out a container of water and animates the moment. StartAction dispenses the item and
 * restarts animGetWater; from then on Logic and Draw use that animation while it is active and
 * fall back to the idle one by themselves once it ends.
 */
#include "farm/well.h"

#include "core/animation_record.h"
#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"

namespace {
// The hint that the container is full.
constexpr int kCheckContainerFull = 35;
} // namespace

// Asking has a side effect: with no free item, each call raises the level message and returns 0.
int TWell::GetAppropriatePlayerAction(int /*mode*/) {
    if (ContainerHasFreeItem()) return 7;
    RaiseLevelMessage(kCheckContainerFull);
    return 0;
}

int TWell::StartAction(int /*kind*/) {
    // A failed dispense returns before the animation is touched, so nothing plays without an item.
    if (!DispenseItem(*this, contentsWater, GameImages ? GameImages->containerBucket : nullptr, sx - 20, sy))
        return 0;
    RestartOnce(animGetWater);
    return 1;
}

void TWell::UpdateHarvestPosition() {
    harvestX = sx - 43;
    harvestY = sy - 28;
    ppy = sy + 15;
}

void TWell::Logic() {
    CommonLogicCalls();
    if (animGetWater && animGetWater->admin.Active)
        animGetWater->Logic();
    else if (animWellNormal)
        animWellNormal->Logic();
}

void TWell::Draw() {
    CommonDrawCalls();
    if (animGetWater && animGetWater->admin.Active)
        animGetWater->Draw(sx + 18, sy - 6);
    else if (animWellNormal)
        animWellNormal->Draw(sx + 10, sy - 8);
    DrawMaskImage(*this);
}

void TWell::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    // Load reads these two records in the same order.
    WriteAnimationState(&stream, animWellNormal ? &animWellNormal->admin : nullptr);
    WriteAnimationState(&stream, animGetWater ? &animGetWater->admin : nullptr);
}

void TWell::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    std::shared_ptr<TAnimation> idle = ReadAnimationState(stream);
    std::shared_ptr<TAnimation> getWater = ReadAnimationState(stream);
    // Both records have been read by now, so the stream stays in step even if an animation is
    // null.
    if (idle && animWellNormal) animWellNormal->admin = *idle;
    if (getWater && animGetWater) animGetWater->admin = *getWater;
}
