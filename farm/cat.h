#pragma once
// The cat. A small form until its life on the farm is built: what the map
// draws and tells it.
#include <memory>

class TMapObject;

class TCat {
public:
    virtual ~TCat() = default;
    virtual void Draw() {}
    virtual void Logic() {}
    // The map changed: re-plan the paths.
    virtual void UpdatedMapLocations() {}

    float sx = 0, sy = 0;
    std::shared_ptr<TMapObject> drawAfterObject;
};
