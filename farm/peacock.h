#pragma once
// Peacocks roam the farm. A small form until they are built.
#include "farm/map_object.h"

class TPeacock : public TMapObject {
public:
    TPeacock() { objType = typePeacock; }
    // Placed by move mode: the roaming starts again from the new place.
    void HasBeenMoved() { ++timesMoved; }
    int timesMoved = 0;
};
