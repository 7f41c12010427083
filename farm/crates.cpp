/*
 * Hands out empty boxes and shakes the crates when one is given. StartAction starts the shake,
 * Logic advances it, and DrawNormal shows it in place of the still image while it is active. The
 * tutorial glow reuses DrawNormal, so it follows whichever picture is showing.
 */
#include "farm/crates.h"

#include "core/animation_record.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"

int TCrates::GetAppropriatePlayerAction(int /*mode*/) {
    const TContainer* container = FarmContainer();
    // A result of -1 means no slot can take a box, so there is no hint whatever the slots hold.
    if (!container || container->GetFreeItem() == -1) return 0;
    // Three boxes, empty or full, leave nothing to give.
    for (const auto& item : container->items)
        if (item && item->contents != contentsBox) return 7;
    return 0;
}

int TCrates::StartAction(int /*kind*/) {
    // A failed dispense returns before the shake, so the crates move only when a box is really
    // given.
    if (!DispenseItem(*this, contentsBox, GameImages ? GameImages->containerCrate : nullptr, sx - 8, sy - 31))
        return 0;
    RestartOnce(imgCratesShake);
    return 1;
}

void TCrates::UpdateHarvestPosition() {
    harvestX = sx - 45;
    harvestY = sy - 27;
    ppy = sy + 10;
}

void TCrates::Logic() {
    CommonLogicCalls();
    if (imgCratesShake) imgCratesShake->Logic();
}

void TCrates::Draw() {
    DrawNormal();
    DrawTutorialGlow();
    DrawMaskImage(*this);
}

void TCrates::DrawNormal() {
    CommonDrawCalls();
    if (imgCratesShake && imgCratesShake->admin.Active)
        imgCratesShake->Draw(sx, sy);
    else if (image)
        image->Draw(sx, sy);
}

void TCrates::DrawTutorialGlow() {
    if (CurrentGameMode() == GameModeFree || !IsTutorialGlowObject(this)) return;
    DrawGlowing([this] { DrawNormal(); });
}

void TCrates::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    WriteAnimationState(&stream, imgCratesShake ? &imgCratesShake->admin : nullptr);
}

void TCrates::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    // The state is read even when there is no shake animation to receive it, because Save always
    // writes one and later reads depend on the stream position.
    std::shared_ptr<TAnimation> shake = ReadAnimationState(stream);
    if (shake && imgCratesShake) imgCratesShake->admin = *shake;
}
