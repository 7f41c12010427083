#pragma once
// The farmer's click queue: her tasks in click order. A small form until the
// queue is built: a click on the field queues the object under the pointer.
#include "farm/map_object.h"

#include <list>
#include <memory>

class MVQueueItem {
public:
    std::shared_ptr<TMapObject> objectReference; // none for a walk-only click
    int sx = 0, sy = 0;
    int drawX = 0, drawY = 0;
    int wasMouseAboveFinishedSupply = 0;
};
using MVQueueItemPtr = std::shared_ptr<MVQueueItem>;

class MVQueue {
public:
    virtual ~MVQueue() = default;
    void Init() { items.clear(); }
    // Queues the click at the pointer; a click outside the field is ignored.
    void MouseClicked();
    void AddNew(const std::shared_ptr<TMapObject>& object, int x, int y);
    void DeleteLast() {
        if (!items.empty()) items.pop_back();
    }
    virtual void Draw() {}

    std::list<MVQueueItemPtr> items;
    int ignoreClicks = 0; // the stand-in's answer to a click the queue refuses
};
