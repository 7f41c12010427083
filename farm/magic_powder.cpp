/*
 * Offers portions from a bag on the map and keeps count of what is left. StartAction only stamps
 * the dispensed item with its source; the count drops later, when TMaker sees that item land and
 * calls DecreasePowderLevel, which takes the bag off the map at zero.
 */
#include "farm/magic_powder.h"

#include "core/corrupt_save.h"
#include "core/image_catalogue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"

namespace {
constexpr int kCheckContainerFull = 35;
constexpr int kCheckPowderUsedUp = 27;
} // namespace

int TMagicPowder::GetAppropriatePlayerAction(int /*mode*/) {
    if (ContainerHasFreeItem()) return 7;
    RaiseLevelMessage(kCheckContainerFull);
    return 0;
}

int TMagicPowder::StartAction(int /*kind*/) {
    const std::shared_ptr<TItem> item =
        DispenseItem(*this, contentsMagicPowder, GameImages ? GameImages->containerPowder : nullptr, sx, sy);
    if (!item) return 0;
    item->sourceObj = shared_from_this();
    return 1;
}

void TMagicPowder::DecreasePowderLevel() {
    powderLevel -= 1;
    if (powderLevel > 0) return;
    RaiseLevelMessage(kCheckPowderUsedUp);
    // The map drops its reference here; the pointer the maker has locked keeps the bag alive until
    // this method returns.
    if (TFarmMap* map = FarmMap()) map->RemoveObject(shared_from_this());
}

void TMagicPowder::UpdateHarvestPosition() {
    harvestX = sx - 25;
    harvestY = sy - 38;
    ppy = sy;
}

void TMagicPowder::Logic() {
    CommonLogicCalls();
}

void TMagicPowder::Draw() {
    CommonDrawCalls();
    if (image) image->Draw(sx + 8, sy - 25);
    DrawMaskImage(*this);
}

void TMagicPowder::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    stream.WriteInt(powderLevel);
}

void TMagicPowder::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    powderLevel = stream.ReadInt();
}
