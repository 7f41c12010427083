/*
 * Turns left clicks on the field into an ordered list of tasks and ties each task to the map
 * object it is aimed at. MouseClicked settles which object a click means, and AddNew builds the
 * item, places its mark and registers it with that object. An item aimed at an object is therefore
 * held from two sides, so the delete methods and Clear unregister it before dropping it from the
 * list. Erasing from items directly would leave the object holding a task that is no longer
 * queued.
 */
#include "farm/click_queue.h"

#include "core/mouse_clicks.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/map_object.h"
#include "farm/player_links.h"
#include "platform/clock.h"

namespace {

constexpr int kObjTypeBarn = 1;
constexpr int kObjTypePeacock = 2;
constexpr int kObjTypeChicken = 5;
constexpr int kObjTypeCropPlot = 13;
constexpr int kObjTypeCauldron = 14;
constexpr int kObjTypeMagicCloud = 15;
constexpr int kObjTypeFeather = 18;

} // namespace

// Goes through each item's own objectReference instead of RemoveAllObjectReferences, because that
// would call into map.
MVQueue::~MVQueue() {
    for (const MVQueueItemPtr& item : items)
        if (item && item->objectReference) item->objectReference->RemoveQueueReference(item);
}

void MVQueue::Init() {
    markImage = FindImage("queuemark");
}

void MVQueue::MouseClicked() {
    if (!map || !GameMouse) return;
    const int x = GameMouse->x, y = GameMouse->y;
    std::shared_ptr<TMapObject> highlighted = farmplay ? farmplay->highlightedObject : nullptr;
    const int wanted = highlighted && highlighted->objType == kObjTypeFeather ? kObjTypeFeather : -1;
    std::shared_ptr<TMapObject> object = map->GetObjectAtScreenPos(x + 1, y + 1, wanted, -1, -1);
    if (!object) {
        AddNew(nullptr, x, y);
        return;
    }
    // A peacock that needs no water is passed over and the lookup repeated with its type as the
    // other type argument. If nothing else is there the click is dropped, not turned into a walk.
    if (object->objType == kObjTypePeacock && !PeacockNeedsWater(*object)) {
        object = map->GetObjectAtScreenPos(x + 1, y + 1, -1, kObjTypePeacock, -1);
        if (!object) return;
    }
    // A click on the cloud means the crop plot on the pointer's tile; without a plot no task is
    // made.
    if (object->objType == kObjTypeMagicCloud) {
        if (!farmplay) return;
        object = map->GetObjectAtMapPosition(farmplay->mouseMapX, farmplay->mouseMapY, kObjTypeCropPlot);
        if (!object) return;
    }
    // A highlighted peacock wins over whatever the lookups settled on, but the early returns above
    // come first.
    if (highlighted && highlighted->objType == kObjTypePeacock && highlighted != object) object = highlighted;
    AddNew(object, int(object->harvestX), int(object->harvestY));
}

void MVQueue::AddNew(const std::shared_ptr<TMapObject>& object, int x, int y) {
    auto item = std::make_shared<MVQueueItem>();
    if (!object) {
        // Walk-only clicks count from x 5 to 1020 and y 18 to 720, edges included; one at (3, 100)
        // adds nothing.
        if (x < 5 || y < 18 || x > 1020 || y > 720) return;
        item->sx = item->drawX = x;
        item->sy = item->drawY = y;
        items.push_back(item);
        return;
    }
    item->sx = x;
    item->sy = y;
    switch (object->objType) {
    case kObjTypeCropPlot:
        // Her feet stop up and left of the plot's harvest point: (400, 300) gives (374, 280).
        item->sx = x - 26;
        item->sy = y - 20;
        item->drawX = -15;
        item->drawY = -10;
        break;
    case kObjTypeBarn:
        item->drawX = plat::Rand(0, 25) + 65;
        item->drawY = plat::Rand(0, 25) - 105;
        break;
    case kObjTypePeacock:
        item->drawX = plat::Rand(0, 25);
        item->drawY = plat::Rand(0, 25) - 35;
        break;
    case kObjTypeFeather:
        item->drawX = plat::Rand(0, 10) - 25;
        item->drawY = plat::Rand(0, 10) - 10;
        break;
    default:
        item->drawX = plat::Rand(0, 25);
        item->drawY = plat::Rand(0, 25);
        break;
    }
    item->objectReference = object;
    item->wasMouseAboveFinishedSupply =
        object->objType == kObjTypeFeather ? 1 : object->mouseAboveFinishedSupply;
    // The feeding side of a chicken coop is tested first, so there the mark goes to the bowl even
    // if the click also counted as one on the product sign.
    if (object->objType == kObjTypeChicken && ChickenFeedingAreaUnderPointer(*object))
        item->drawX = plat::Rand(0, 25) + 220;
    else if (object->objType == kObjTypeCauldron)
        item->drawX -= 40;
    else if (item->wasMouseAboveFinishedSupply)
        object->SetSupplyMarkerPosition(item);
    // Runs once the item is filled in but before it is queued, so an override can still adjust the
    // target or the mark.
    object->PerformSpecialOperationOnQueueItem(item);
    items.push_back(item);
    object->AddNewQueueReference(items.back());
}

MVQueueItemPtr MVQueue::GetFirstItem() const {
    return items.empty() ? nullptr : items.front();
}

MVQueueItemPtr MVQueue::GetItemNo(int n) const {
    if (n < 0 || n >= int(items.size())) return nullptr;
    auto it = items.begin();
    std::advance(it, n);
    return *it;
}

void MVQueue::DeleteItemNo(int n) {
    if (n < 0 || n >= int(items.size())) return;
    auto it = items.begin();
    std::advance(it, n);
    // This copy keeps the item alive while it is unregistered and erased.
    MVQueueItemPtr item = *it;
    RemoveAllObjectReferences(item);
    items.erase(it);
}

void MVQueue::DeleteFirst() {
    if (items.empty()) return;
    MVQueueItemPtr item = items.front();
    RemoveAllObjectReferences(item);
    items.pop_front();
}

void MVQueue::DeleteLast() {
    if (items.empty()) return;
    MVQueueItemPtr item = items.back();
    RemoveAllObjectReferences(item);
    items.pop_back();
}

// The object may be asked twice to drop the same item, through the map and directly, so a repeat
// must do no harm.
void MVQueue::RemoveAllObjectReferences(const MVQueueItemPtr& item) {
    if (!item) return;
    if (map) map->RemoveQueueReferences(item);
    // The clicked object may have left the map already.
    if (item->objectReference) item->objectReference->RemoveQueueReference(item);
}

void MVQueue::Clear() {
    const std::list<MVQueueItemPtr> all = items;
    for (const MVQueueItemPtr& item : all)
        RemoveAllObjectReferences(item);
    items.clear();
}

void MVQueue::Draw() {
    if (ScreenshotBeingTaken() || !markImage) return;
    for (const MVQueueItemPtr& item : items) {
        // Marks on objects are worked out again at each draw and so follow the harvest point:
        // (400, 300) with offset (-15, -10) draws at (385, 290).
        if (const std::shared_ptr<TMapObject>& object = item->objectReference)
            markImage->Draw(object->harvestX + float(item->drawX), object->harvestY + float(item->drawY));
        else
            markImage->Draw(float(item->drawX), float(item->drawY));
    }
}
