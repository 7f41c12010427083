#pragma once
// What the farmer carries: three slots on the bottom bar, each holding one
// item (a box, a product, a water bucket, a broom or a bag of magic powder).
// An item is also the thing that flies, from an object into its slot and from
// its slot to the object it is used on.
#include "core/effect_handler.h"
#include "core/image_db.h"
#include "platform/byte_stream.h"

#include <array>
#include <memory>
#include <string>

class TContainer;
class TFarmMap;
class TMapObject;
class TPlayer;
class TEffectHandler;
using TMapObjectPtr = std::shared_ptr<TMapObject>;

// Item kinds (TItem.contents).
constexpr int contentsNone = 100;
constexpr int contentsBox = 101;
constexpr int contentsFinishedSupply = 102;
constexpr int contentsWater = 103;
constexpr int contentsBroom = 104;
constexpr int contentsMagicPowder = 105;

// What a box or product holds (TItem.contents2): 0, or a product code; a big
// product is its code plus 100.
constexpr int contents2Empty = 0;
constexpr int contents2Flower = 1;
constexpr int contents2Orange = 2;
constexpr int contents2Strawberry = 3;
constexpr int contents2Watermelon = 4;
constexpr int contents2Wheat = 5;
constexpr int contents2Corn = 6;
constexpr int contents2Feather = 7;
constexpr int contents2MilkCan = 8;
constexpr int contents2Wool = 9;
constexpr int contents2Eggs = 10;
constexpr int contents2Pie = 11;
constexpr int contents2Sweater = 12;
constexpr int contents2IceCream = 13;
constexpr int contents2Big = 100;

// Item states (TItem.itemState).
constexpr int itemStateNone = 0;
constexpr int itemStateFlying = 1;
constexpr int itemStateInContainer = 2;
constexpr int itemStateWaitInMap = 3;
constexpr int itemStateWaitForIncomingObject = 4;

// Queries of TContainer.HasBoxWithContents. The numbers are the game's own;
// 1 is never true.
constexpr int boxQueryAnyProduct = 0;
constexpr int boxQueryOrange = 2;
constexpr int boxQueryFlower = 3;
constexpr int boxQueryWheat = 4;
constexpr int boxQueryCorn = 5;
constexpr int boxQueryStrawberry = 6;
constexpr int boxQueryMilkCan = 7;
constexpr int boxQueryEggs = 8;
constexpr int boxQueryWool = 9;
constexpr int boxQueryWaterBucket = 10;
constexpr int boxQueryBroom = 11;
constexpr int boxQueryMagicPowder = 12;

class TItem {
public:
    // Flying and waiting items are put back into their slot first, so a
    // game saved mid-flight loads with the item where it came from.
    void Save(plat::ByteWriter& stream);
    // Throws TCorruptSaveGame for a record that ends early, a reference flag
    // other than 0 or 1, or a position that is not a finite number within
    // +-10000. A key that names no object of the map leaves the reference
    // empty. The item changes only once the whole record has been read.
    void Load(plat::ByteReader& stream, const TFarmMap* map);
    void AbortFlying();
    void Clear(int flag);
    void Init();
    void Logic();
    void ItemReachedContainer();
    void LogicMove();
    void Draw();

    MVImagePtr contents2Image;
    MVImagePtr contentsImage;
    float sx = 0, sy = 0;
    int goalx = 0, goaly = 0;
    int itemState = itemStateNone;
    int contents = contentsNone;
    int contents2 = contents2Empty;
    TMapObjectPtr goalObj;   // none when it flies into its slot
    TMapObjectPtr sourceObj; // saved, kept for the objects
    TEffectPtr effect;
    int isFlyingTowardsObject = 0; // used up when it reaches goalObj
    int selfIndex = 0;

    TContainer* container = nullptr; // the owner, for packing and its links

private:
    void ReachedGoal(bool callObject);
    void SnapWhenFlightDone();
};
using TItemPtr = std::shared_ptr<TItem>;

class TContainer {
public:
    static constexpr int startx = 646;
    static constexpr int starty = 748;
    static constexpr int width = 66;
    static constexpr int height = 30;
    static constexpr int kSlots = 3;

    // Items are made first where a slot has none.
    void Save(plat::ByteWriter& stream);
    // All three item records are read before any slot changes; errors as
    // TItem.Load.
    void Load(plat::ByteReader& stream);
    // Three fresh items in slots 0, 1, 2.
    void Init();
    void Logic();
    void UpdateContentsPosition();
    void MoveItem(int to, int from);
    void LogicMove();
    void Draw();
    int GetFreeItem() const;
    int CanBeReplaced(const TItem& item) const;
    // An item flying from (x, y) into the slot; with ownEffect the caller
    // attaches its own flight.
    void SetNewObject(int slot, float x, float y, int ownEffect, int contents, int contents2);
    static MVImagePtr GetContentsImage(int contents);
    static MVImagePtr GetContents2Image(int contents2);
    // The item leaves its slot for (goalx, goaly) and the object; 1 when sent.
    int SendItem(int slot, int goalx, int goaly, const TMapObjectPtr& goal, int noDraw);
    int GetEmptyBox() const;
    int HasBoxWithContents(int query) const;
    int GetDoubleContent() const;
    int IsSpaceFree(int slot) const;
    int IsSpaceCompletelyEmpty(int slot) const;
    int AreAllSpacesEmpty() const;

    static int SlotX(int slot) { return startx + width * slot; }

    std::array<TItemPtr, kSlots> items;

    // Set by the farm play: where flights start, whose box count a landing
    // updates, and where saved object keys are looked up.
    TEffectHandler* effectHandler = nullptr;
    TPlayer* player = nullptr;
    TFarmMap* map = nullptr;

private:
    TItemPtr& MakeItem(int slot);
};
