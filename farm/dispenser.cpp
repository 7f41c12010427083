#include "farm/dispenser.h"

#include "core/effect_handler.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/map_object.h"
#include "platform/graphics.h"

std::shared_ptr<TItem> DispenseItem(TMapObject& from, int kind, const MVImagePtr& picture, float x0,
                                    float y0) {
    TContainer* container = FarmContainer();
    if (!container) return nullptr;
    const int slot = container->GetFreeItem();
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
    plat::SetScale(2, 2);
    object.imageMask->Draw(object.sx + object.maskx, object.sy + object.masky);
    plat::SetScale(1, 1);
}
