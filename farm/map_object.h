#pragma once
// Objects that stand on the farm map, and the holder of the one being moved.
// A small form until the map objects are built: the fields and calls the farm
// play uses.
#include "core/image_db.h"

#include <memory>
#include <string>

class TMapObject {
public:
    // Map object types.
    static constexpr int typeBarn = 1;
    static constexpr int typePeacock = 2;
    static constexpr int typeCauldron = 14;
    static constexpr int typeSoil = 13;
    static constexpr int typeMagicCloud = 15;

    virtual ~TMapObject() = default;
    virtual void Draw() {}
    virtual void Logic() {}

    void SetPreviousPositions() {
        prevsx = sx;
        prevsy = sy;
        prevmx = mx;
        prevmy = my;
    }
    virtual void RestorePreviousPosition() {
        sx = prevsx;
        sy = prevsy;
        mx = prevmx;
        my = prevmy;
    }
    // After a placement: the harvest point and depth follow the object.
    virtual void UpdateMovement() {
        harvestX = sx;
        harvestY = sy;
        ppy = sy;
    }
    virtual std::string GetObjectName() { return name; }

    int objType = 0;
    float sx = 0, sy = 0;
    float mx = 0, my = 0;
    int imgHeight = 0;
    float harvestX = 0, harvestY = 0;
    float prevsx = 0, prevsy = 0, prevmx = 0, prevmy = 0;
    float ppy = 0;
    int objState = 0;
    MVImagePtr image;
    int tileWidth = 1, tileHeight = 1;
    int markAsCrashObject = 0;
    std::string key;
    std::string name; // what GetObjectName shows until the kinds name themselves
};
using TMapObjectPtr = std::shared_ptr<TMapObject>;

class TMovedObject {
public:
    std::shared_ptr<TMapObject> objectReference; // none while nothing is held
    int doNotDraw = 0;                           // 1 hides a held cloud while the pointer is at the edge
};
