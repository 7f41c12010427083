#pragma once
// Small farms for the farmer's tests: objects that answer what a test tells
// them and record what they are asked, a collision mask painted by hand, and
// byte-exact reference files under tests/golden/.
#include "farm/farm_map.h"
#include "farm/map_object.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// A map object that answers a fixed action and records the calls.
class FixtureObject : public TMapObject {
public:
    int GetAppropriatePlayerAction(int /*mode*/) override { return action; }
    int StartAction(int kind) override {
        started.push_back(kind);
        if (onStart) onStart(kind);
        return answer;
    }
    void ReceivedObject(int content) override { received.push_back(content); }

    int action = 0;
    int answer = 0;
    std::function<void(int)> onStart;
    std::vector<int> started;
    std::vector<int> received;
};

// An object of the type with its footprint at (column, row) and its screen
// point where a factory would put it for an image of the given height.
inline std::shared_ptr<FixtureObject> AddFixture(TFarmMap& map, int type, int column, int row, int tilesWide,
                                                 int tilesHigh, int imageHeight = 0) {
    auto o = std::make_shared<FixtureObject>();
    o->objType = type;
    o->mx = float(column);
    o->my = float(row);
    o->tileWidth = tilesWide;
    o->tileHeight = tilesHigh;
    o->sx = float(5 + 29 * column + 29 * tilesWide / 2);
    o->sy = float(18 + 27 * row + 27 * tilesHigh - imageHeight / 2);
    o->harvestX = o->sx;
    o->harvestY = o->sy;
    char key[8];
    std::snprintf(key, sizeof key, "%04d", map.mapCountUnique++);
    o->key = key;
    map.mapObjects[o->key] = o;
    ++map.mapCount;
    return o;
}

// A clear collision mask (transparent white, as the map clears it).
inline void ClearMask(TFarmMap& map) {
    map.collisionMask = plat::Pixmap(TFarmMap::MaskWidth, TFarmMap::MaskHeight);
    for (size_t i = 0; i < map.collisionMask.rgba.size(); i += 4) {
        map.collisionMask.rgba[i] = map.collisionMask.rgba[i + 1] = map.collisionMask.rgba[i + 2] = 255;
        map.collisionMask.rgba[i + 3] = 0;
    }
}

// Blocks the screen rectangle [x0, x1) x [y0, y1) (in whole mask pixels).
inline void BlockMask(TFarmMap& map, int x0, int y0, int x1, int y1) {
    for (int y = y0 / 2; y < (y1 + 1) / 2; ++y)
        for (int x = x0 / 2; x < (x1 + 1) / 2; ++x) {
            uint8_t* p = map.collisionMask.At(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = 255;
        }
}

// The bytes match tests/golden/<name>; ZF_UPDATE_GOLDEN=1 writes them.
inline ::testing::AssertionResult MatchesGoldenBytes(const std::vector<uint8_t>& bytes,
                                                     const std::string& name) {
    const char* dir = std::getenv("ZF_SOURCE_DIR");
#ifdef ZF_SOURCE_DIR_DEFAULT
    if (!dir) dir = ZF_SOURCE_DIR_DEFAULT;
#endif
    const std::string path = std::string(dir ? dir : ".") + "/tests/golden/" + name;
    const char* update = std::getenv("ZF_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    if (expected != bytes)
        return ::testing::AssertionFailure() << name << ": " << bytes.size() << " bytes differ from the "
                                             << expected.size() << " of the reference";
    return ::testing::AssertionSuccess();
}
