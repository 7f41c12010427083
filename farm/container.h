#pragma once
// The farmer's three item slots on the bottom bar. A small form until the
// items are built: three empty items that save and load as the game lays them
// out.
#include "farm/map_object.h"
#include "platform/byte_stream.h"

#include <array>
#include <memory>

class TItem {
public:
    static constexpr int contentsNone = 100;

    // sx, sy, goalx, goaly, itemState, contents, contents2, then the goal and
    // source objects each as a presence flag and a 4-character key.
    void Save(plat::ByteWriter* stream) const;
    // Throws TCorruptSaveGame for a record that ends early or holds a bad
    // presence flag.
    void Load(plat::ByteReader* stream);

    float sx = 0, sy = 0;
    int goalx = 0, goaly = 0;
    int itemState = 0;
    int contents = contentsNone;
    int contents2 = 0;
    std::shared_ptr<TMapObject> goalObj, sourceObj;
    int isFlyingTowardsObject = 0;
    int selfIndex = 0;
};

class TContainer {
public:
    static constexpr int startx = 646, starty = 748, width = 66, height = 30;

    void Init();
    void Logic() {}
    void LogicMove() {}
    void Draw() {}
    void Save(plat::ByteWriter* stream);
    void Load(plat::ByteReader* stream);

    std::array<std::shared_ptr<TItem>, 3> items;
};
