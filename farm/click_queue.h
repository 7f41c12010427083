#pragma once
// The farmer's click queue: every left click on the field becomes a task,
// walk to this object and use it or just walk to this point, served in click
// order. Each task shows a small mark on the clicked object.
#include "core/image_db.h"

#include <list>
#include <memory>

class TFarmMap;
class TFarmplay;
class TMapObject;

class MVQueueItem {
public:
    std::shared_ptr<TMapObject> objectReference; // none for a walk-only click
    int sx = 0, sy = 0;                          // where her feet must arrive
    // The mark: an offset from the object's harvest point, or the screen
    // point of a walk-only click.
    int drawX = 0, drawY = 0;
    int wasMouseAboveFinishedSupply = 0; // the click was on the product sign
};
using MVQueueItemPtr = std::shared_ptr<MVQueueItem>;

class MVQueue {
public:
    MVQueue() = default;
    MVQueue(const MVQueue&) = delete;
    MVQueue& operator=(const MVQueue&) = delete;
    // Items and their objects name each other: the queue lets go of both
    // sides, so neither outlives the other (the map may already be gone).
    ~MVQueue();

    void Init();
    // A left click on the field at the pointer of GameMouse.
    void MouseClicked();
    void AddNew(const std::shared_ptr<TMapObject>& object, int x, int y);
    MVQueueItemPtr GetFirstItem() const;
    MVQueueItemPtr GetItemNo(int n) const;
    void DeleteItemNo(int n);
    void DeleteFirst();
    void DeleteLast();
    void RemoveAllObjectReferences(const MVQueueItemPtr& item);
    // Every item, each unregistered from its objects first.
    void Clear();
    void Draw();

    std::list<MVQueueItemPtr> items;
    MVImagePtr markImage;

    // Set by the farmer's owner: the map the clicks land on and the farm play
    // whose highlight and pointer tile they read.
    TFarmMap* map = nullptr;
    TFarmplay* farmplay = nullptr;
};
