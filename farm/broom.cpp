/*
 * A map object that puts a broom into the container when there is a free slot, and otherwise
 * raises a hint; its state is just the common one.
 */
#include "farm/broom.h"

#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"

namespace {
constexpr int kCheckContainerFull = 35;
} // namespace

int TBroom::GetAppropriatePlayerAction(int /*mode*/) {
    if (ContainerHasFreeItem()) return 7;
    RaiseLevelMessage(kCheckContainerFull);
    return 0;
}

// Passes on whether DispenseItem succeeded, as 1 or 0; the picture is null while no image
// catalogue exists.
int TBroom::StartAction(int /*kind*/) {
    return DispenseItem(*this, contentsBroom, GameImages ? GameImages->containerBroom : nullptr, sx - 6, sy)
               ? 1
               : 0;
}

void TBroom::UpdateHarvestPosition() {
    harvestX = sx - 22;
    harvestY = sy + 20;
    ppy = sy + 35;
}

void TBroom::Logic() {
    CommonLogicCalls();
}

void TBroom::Draw() {
    CommonDrawCalls();
    if (image) image->Draw(sx + 8, sy + 5);
}

void TBroom::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TBroom::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
