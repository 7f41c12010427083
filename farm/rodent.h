#pragma once
// Rodents that raid the crops. A small form until they are built: a rodent
// waits, eats in a plot, and runs off when the broom comes.
#include "platform/byte_stream.h"

#include <memory>

class TSoil;

class TRodent {
public:
    static constexpr int rodentStateWaiting = 0;
    static constexpr int rodentStateIdle = 1; // eating in a plot
    static constexpr int rodentStateRunOff = 3;

    // Waits a random time between the bounds before it comes.
    void Init(int waitMinMs, int waitMaxMs) {
        waitMin = waitMinMs;
        waitMax = waitMaxMs;
    }
    virtual ~TRodent() = default;
    void Logic() {}
    virtual void Draw() {}
    virtual void UpdatedMapLocations() {}
    // Leaves the plot it was eating in.
    virtual void KillSelf() { killed = 1; }
    // Scared off by the broom.
    virtual void SetRunOffScreenState() { rodentState = rodentStateRunOff; }
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    int rodentState = rodentStateWaiting;
    float sx = 0, sy = 0;
    std::weak_ptr<TSoil> targetSoil;
    int waitMin = 0, waitMax = 0;
    int killed = 0;
};
