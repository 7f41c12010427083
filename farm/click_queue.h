#pragma once
// The farmer's queue of clicked objects. A small form until the queue is
// built: an item names its object and the point she walks to.
#include <list>
#include <memory>

class TMapObject;

class MVQueueItem {
public:
    float sx = 0, sy = 0; // walk target
    std::shared_ptr<TMapObject> object;
};

class MVQueue {
public:
    virtual ~MVQueue() = default;
    virtual void Draw() {}

    std::list<std::shared_ptr<MVQueueItem>> items;
};
