#pragma once
// The farmer. A small form until her states, actions and walking are built:
// her position, walk path, pointer modes, click queue and picture.
#include "farm/click_queue.h"
#include "farm/map_object.h"

#include <memory>
#include <vector>

class TPlayer {
public:
    virtual ~TPlayer() = default;
    virtual void Init() {}
    virtual void Logic() {}
    virtual void Draw();

    float sx = 0, sy = 0;
    std::vector<TVector> walkPath; // screen points still to walk through
    int isShowingDigPointer = 0;
    int isShowingPlantPointer = 0; // crop number, 0 for none
    int isShowingSpellPointer = 0;
    int isShowingDeletePointer = 0;
    std::shared_ptr<MVQueue> queue = std::make_shared<MVQueue>();
};
