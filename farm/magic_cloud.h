#pragma once
// The magic cloud that waters the plots round it. A small form until it is built.
#include "farm/map_object.h"

class TMagicCloud : public TMapObject {
public:
    TMagicCloud() { objType = typeMagicCloud; }
    void UpdateDrawPosition() {
        drawX = sx;
        drawY = sy;
    }
    float drawX = 0, drawY = 0;
};
