/*
 * Moves items between map objects and the container: DispenseItem and HandOverProduct put a new
 * item in a slot and start its picture's flight there, while SendProductTo sends one back out to
 * an object. All of them reach the slots through FarmContainer and report failure when there is no
 * container. The flight is only an addition, since the item is already in its slot before the
 * effect handler is asked for.
 */
#include "farm/dispenser.h"

#include "core/effect_handler.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_sound.h"
#include "farm/map_object.h"
#include "platform/graphics.h"

std::shared_ptr<TItem> DispenseItem(TMapObject& from, int kind, const MVImagePtr& picture, float x0,
                                    float y0) {
    TContainer* container = FarmContainer();
    if (!container) return nullptr;
    const int slot = container->GetFreeItem();
    // Only slots 0 to 2 are accepted, so a negative answer for "none free" never reaches the array
    // index below.
    if (slot < 0 || slot > 2) return nullptr;
    container->SetNewObject(slot, float(int(from.sx)), float(int(from.sy)), 1, kind, 0);
    const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
    if (!item) return nullptr;
    if (TEffectHandler* effects = LevelEffects())
        item->effect = effects->StartFlyImageTowardsContainer(x0, y0, float(TContainer::SlotX(slot)),
                                                              float(TContainer::starty), picture);
    return item;
}

bool ContainerHasFreeItem() {
    const TContainer* container = FarmContainer();
    return container && container->GetFreeItem() != -1;
}

void RestartOnce(const MVAnimationPtr& anim) {
    if (!anim) return;
    anim->admin.Cycle = 0;
    anim->admin.LeaveActive = 0;
    anim->admin.Start();
}

void DrawMaskImage(const TMapObject& object) {
    if (!object.DRAW_MASK || !object.imageMask) return;
    // The scale stays set for later drawing, so it has to go back to 1 after the mask. The offsets
    // maskx and masky are added in screen pixels, not mask pixels.
    plat::SetScale(2, 2);
    object.imageMask->Draw(object.sx + object.maskx, object.sy + object.masky);
    plat::SetScale(1, 1);
}

bool HandOverProduct(float supplyX, float supplyY, int product, const MVImagePtr& picture, float x0,
                     float y0) {
    TContainer* container = FarmContainer();
    if (!container) return false;
    for (int slot = 0; slot < TContainer::kSlots; ++slot) {
        if (!container->IsSpaceFree(slot)) continue;
        // The kind is contentsFinishedSupply and the product goes in the last argument, where
        // DispenseItem passes its kind and 0.
        container->SetNewObject(slot, float(int(supplyX)), float(int(supplyY)), 1, contentsFinishedSupply,
                                product);
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (item)
            if (TEffectHandler* effects = LevelEffects())
                item->effect = effects->StartFlyImageTowardsContainer(x0, y0, float(TContainer::SlotX(slot)),
                                                                      float(TContainer::starty), picture);
        return true;
    }
    return false;
}

bool SendProductTo(TMapObject& to, int product) {
    TContainer* container = FarmContainer();
    if (!container) return false;
    for (int slot = TContainer::kSlots - 1; slot >= 0; --slot) {
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (!item || item->contents2 != product || item->itemState != itemStateInContainer) continue;
        // shared_from_this requires that the target is already held by a shared_ptr, so this
        // cannot be called from an object's constructor.
        container->SendItem(slot, int(to.sx), int(to.sy), to.shared_from_this(), 0);
        item->isFlyingTowardsObject = 1;
        return true;
    }
    return false;
}

void PlayLandingSound() {
    TFarmMap* map = FarmMap();
    // The timer belongs to the map, so landings on different objects silence each other while it
    // is active. Without a map there is no timer and the sound plays on each call.
    if (map && map->landOnMakerSoundCounter && map->landOnMakerSoundCounter->Active) return;
    PlayFarmSound("landonmaker");
    if (!map) return;
    if (!map->landOnMakerSoundCounter) map->landOnMakerSoundCounter = TAnimation::Create(500);
    map->landOnMakerSoundCounter->Start();
}
