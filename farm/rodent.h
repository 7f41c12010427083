#pragma once
// Rodents that raid the crops. A small form until they are built: a rodent
// only waits.
#include "platform/byte_stream.h"

#include <memory>

class TSoil;

class TRodent {
public:
    static constexpr int rodentStateWaiting = 0;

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
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    int rodentState = rodentStateWaiting;
    float sx = 0, sy = 0;
    std::weak_ptr<TSoil> targetSoil;
    int waitMin = 0, waitMax = 0;
    int killed = 0;
};
