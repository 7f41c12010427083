#pragma once
// The scripted tutorial of the first levels. A small form until it is built.
#include "platform/byte_stream.h"

class TTutorial {
public:
    // Reads the tutorial script; pictures are looked up when first drawn.
    void LoadTutorial() {}
    // kind 0 switches the tutorial off, 1 and 2 start the first two levels'.
    void Init(int kind) {
        active = kind;
        lastKind = kind;
    }
    int Active() const { return active != 0 ? 1 : 0; }
    // 1 when the current step lets this click through.
    int CheckMouseClick() { return allowClicks; }
    void NextBubble() { ++bubblesAdvanced; }
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    int active = 0;
    int lastKind = 0;
    int allowClicks = 1;
    int bubblesAdvanced = 0;
};
extern TTutorial* Tutorial;
