#include "farm/farm_map.h"

#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/soil.h"

#include <cstdio>

namespace {
bool Covers(const TMapObject& o, int column, int row) {
    return o.mx <= column && column < o.mx + o.tileWidth && o.my <= row && row < o.my + o.tileHeight;
}
} // namespace

void TFarmMap::Logic() {
    for (const auto& [key, object] : std::map(mapObjects))
        object->Logic();
}

void TFarmMap::Draw() {
    for (const auto& [key, object] : mapObjects)
        object->Draw();
}

int TFarmMap::IsCrash(float, float) {
    return crashEverywhere;
}

int TFarmMap::SowPlant(int x, int y, int crop) {
    calls.push_back("SowPlant " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(crop));
    return sowResult;
}

int TFarmMap::AddShovel(int x, int y) {
    calls.push_back("AddShovel " + std::to_string(x) + "," + std::to_string(y));
    return 0;
}

TMapObjectPtr TFarmMap::AddObject(int type, float column, float row, int) {
    TMapObjectPtr object;
    if (type == TMapObject::typePeacock)
        object = std::make_shared<TPeacock>();
    else if (type == TMapObject::typeMagicCloud)
        object = std::make_shared<TMagicCloud>();
    else if (type == TMapObject::typeSoil)
        object = std::make_shared<TSoil>();
    else
        object = std::make_shared<TMapObject>();
    object->objType = type;
    object->mx = column;
    object->my = row;
    object->sx = GetScreenPositionX(int(column), *object);
    object->sy = GetScreenPositionY(int(row), *object);
    char key[8];
    std::snprintf(key, sizeof key, "%04d", mapCountUnique++ % 10000);
    object->key = key;
    mapObjects[object->key] = object;
    mapCount = int(mapObjects.size());
    return object;
}

int TFarmMap::RemoveObject(const TMapObjectPtr& object) {
    if (object) mapObjects.erase(object->key);
    mapCount = int(mapObjects.size());
    return 0;
}

TMapObjectPtr TFarmMap::GetObjectAtMapPosition(int column, int row, int type) {
    for (const auto& [key, object] : mapObjects)
        if (Covers(*object, column, row) && (type == -1 || object->objType == type)) return object;
    return nullptr;
}

TMapObjectPtr TFarmMap::TileContainsMagicCloud(float mx, float my) {
    TMapObjectPtr cloud;
    bool soil = false;
    for (const auto& [key, object] : mapObjects) {
        if (object->mx != mx || object->my != my) continue;
        if (object->objType == TMapObject::typeMagicCloud && !cloud) cloud = object;
        if (object->objType == TMapObject::typeSoil) soil = true;
    }
    return soil ? cloud : nullptr;
}

int TFarmMap::TileHasTwoClouds(float mx, float my) {
    int n = 0;
    for (const auto& [key, object] : mapObjects)
        if (object->objType == TMapObject::typeMagicCloud && object->mx == mx && object->my == my) ++n;
    return n >= 2 ? 1 : 0;
}

float TFarmMap::GetScreenPositionX(int column, const TMapObject& object) const {
    return float(5 + 29 * column + (29 * object.tileWidth) / 2);
}

float TFarmMap::GetScreenPositionY(int row, const TMapObject& object) const {
    return float(18 + 27 * row + 27 * object.tileHeight - object.imgHeight / 2);
}

int TFarmMap::CheckAndMarkObjectCrash(const TMapObject& moved) {
    int any = 0;
    for (const auto& [key, o] : mapObjects) {
        if (o.get() == &moved || o->objType == TMapObject::typeMagicCloud || o->objType == 16) continue;
        const bool apart = o->mx >= moved.mx + moved.tileWidth || moved.mx >= o->mx + o->tileWidth ||
                           o->my >= moved.my + moved.tileHeight || moved.my >= o->my + o->tileHeight;
        if (!apart) {
            o->markAsCrashObject = 1;
            any = 1;
        }
    }
    return any;
}

void TFarmMap::UpdateMapLayout(int withMask) {
    calls.push_back("UpdateMapLayout " + std::to_string(withMask));
}

int TFarmMap::GetObjectCount(int type) const {
    int n = 0;
    for (const auto& [key, o] : mapObjects)
        if (o->objType == type) ++n;
    return n;
}

TMapObjectPtr TFarmMap::GetObjectToDelete(float x, float y) {
    return GetObjectAtMapPosition(TFarmplay::ScreenToMapX(int(x)), TFarmplay::ScreenToMapY(int(y)), -1);
}

int TFarmMap::DeleteObjectAtScreenPosition(float x, float y) {
    TMapObjectPtr object = GetObjectToDelete(x, y);
    if (!object) return 0;
    GamePlay->farmplay->buyAnimationSum = GetObjectPrice(object->objType);
    RemoveObject(object);
    return 1;
}

int TFarmMap::GetObjectPrice(int type) const {
    return type == TMapObject::typeCauldron ? 20000 : 0;
}
