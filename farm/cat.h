#pragma once
// The cat that chases the rodents. A small form until it is built.
#include "platform/byte_stream.h"

class TCat {
public:
    static constexpr int catStateRunning = 2;

    void Init() {}
    void Logic() {}
    void Draw() {}
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    int catState = 0;
    float sx = 0, sy = 0;
    float collisionModifyY = 16; // her feet lie this far below sy
};
