#pragma once
// The cat. A small form until its life on the farm is built: what the map
// draws and tells it.
#include "framework/animation.h"

#include <memory>

class TMapObject;

class TCat {
public:
    virtual ~TCat() = default;
    virtual void Draw() {}
    virtual void Logic() {}
    // The map changed: re-plan the paths.
    virtual void UpdatedMapLocations() {}

    // The heart over the cat after it got its milk.
    virtual void StartHeartAnimation(int x, int y) {
        heartX = x;
        heartY = y;
        ++heartsShown;
    }

    float sx = 0, sy = 0;
    std::shared_ptr<TMapObject> drawAfterObject;
    int catState = 0; // 0 idle
    std::shared_ptr<TAnimation> catTimer;
    std::shared_ptr<TAnimation> wantMilkWaitCounter;
    int heartX = 0, heartY = 0, heartsShown = 0;
};
