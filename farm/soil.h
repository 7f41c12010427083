#pragma once
// Crop plots. A small form until they are built: the growth timer the farm
// play's sow pointer looks at.
#include "farm/map_object.h"
#include "framework/animation.h"

class TSoil : public TMapObject {
public:
    TSoil() { objType = typeSoil; }
    std::shared_ptr<TAnimation> growth; // none until sown
    int plant = 0;                      // crop number, 0 for none
};
