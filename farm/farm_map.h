#pragma once
// The farm map: every object on the tile grid, keyed by a four-digit key. A
// small form until the map is built: it keeps the objects it is given and
// answers the farm play's questions about them.
#include "farm/map_object.h"
#include "platform/byte_stream.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TFarmMap {
public:
    // The starting layout when the map is empty; returns 0.
    int Init() { return 0; }
    void Logic();
    void LogicMove() {}
    void Draw();
    // 1 when the point lies on the collision mask.
    int IsCrash(float x, float y);
    // 1 when the click sowed.
    int SowPlant(int x, int y, int crop);
    int AddShovel(int x, int y);
    TMapObjectPtr AddObject(int type, float column, float row, int dig);
    int RemoveObject(const TMapObjectPtr& object);
    TMapObjectPtr GetObjectAtMapPosition(int column, int row, int type);
    TMapObjectPtr TileContainsMagicCloud(float mx, float my);
    int TileHasTwoClouds(float mx, float my);
    float GetScreenPositionX(int column, const TMapObject& object) const;
    float GetScreenPositionY(int row, const TMapObject& object) const;
    int CheckAndMarkObjectCrash(const TMapObject& object);
    void UpdateMapLayout(int withMask);
    int GetObjectCount(int type) const;
    TMapObjectPtr GetObjectToDelete(float x, float y);
    // Puts the deleted object's price into the farm play's buyAnimationSum.
    int DeleteObjectAtScreenPosition(float x, float y);
    int GetObjectPrice(int type) const;
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    std::map<std::string, TMapObjectPtr> mapObjects;
    int mapCount = 0;
    int mapCountUnique = 0;

    // What the stand-in was asked, for the tests of its callers.
    std::vector<std::string> calls;
    int sowResult = 0;       // what SowPlant answers
    int crashEverywhere = 0; // IsCrash answers this
};
