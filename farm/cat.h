#pragma once
// The cat that chases the rodents. A small form until it is built: what the
// map draws and tells it, and what its milk request gives back.
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <memory>

class TMapObject;

class TCat {
public:
    static constexpr int catStateRunning = 2;

    virtual ~TCat() = default;
    void Init() {}
    void Logic() {}
    virtual void Draw() {}
    // The map changed: the paths are planned again.
    virtual void UpdatedMapLocations() {}
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}
    // The heart over the cat after it got its milk.
    virtual void StartHeartAnimation(int x, int y) {
        heartX = x;
        heartY = y;
        ++heartsShown;
    }

    int catState = 0;
    float sx = 0, sy = 0;
    float collisionModifyY = 16;                 // her feet lie this far below sy
    std::shared_ptr<TMapObject> drawAfterObject; // the map draws the cat after it
    std::shared_ptr<TAnimation> catTimer;
    std::shared_ptr<TAnimation> wantMilkWaitCounter;
    int heartX = 0, heartY = 0, heartsShown = 0;
};
