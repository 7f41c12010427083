#pragma once
// The common base of everything that stands on the farm map, and the holder
// of the one object being moved or placed. Objects are shared: a queue item,
// a flight or another object may still name one after the map dropped it.
#include "core/image_db.h"
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class MVQueueItem;
class TEffect;
class TFarmplay;
class TMapObject;
using TMapObjectPtr = std::shared_ptr<TMapObject>;

struct TVector {
    double x = 0, y = 0;
};

// Map object types.
constexpr int objTypeBarn = 1;
constexpr int objTypePeacock = 2;
constexpr int objTypeCow = 3;
constexpr int objTypeSheep = 4;
constexpr int objTypeChicken = 5;
constexpr int objTypeSweaterMaker = 6;
constexpr int objTypeIceCreamMaker = 7;
constexpr int objTypePieMaker = 8;
constexpr int objTypeWell = 9;
constexpr int objTypeCrates = 10;
constexpr int objTypeBroom = 12;
constexpr int objTypeSoil = 13;
constexpr int objTypeCaldron = 14;
constexpr int objTypeMagicCloud = 15;
constexpr int objTypeCatObject = 16;
constexpr int objTypeMagicPowder = 17;
constexpr int objTypeFeather = 18;

// The level's farm play, or nullptr outside a level (the objects' hover,
// drawing and crash tests read its pointer tile, modes and held object).
TFarmplay* CurrentFarmplay();

class TMovedObject {
public:
    TMapObjectPtr objectReference; // none when nothing is held
    int doNotDraw = 0;             // 1 hides a held magic cloud at the screen edge
};

class TMapObject : public std::enable_shared_from_this<TMapObject> {
public:
    // The common record: seven floats and two ints.
    static constexpr size_t CommonRecordSize = 36;
    // Positions beyond this are no farm's; every later Int of them would overflow.
    static constexpr float MaxSavedCoordinate = 10000.0f;

    virtual ~TMapObject() = default;

    virtual void Draw() {}
    // Second drawing pass of the ground list (crop plots, barns).
    virtual void DrawSpecial() {}
    // A crop plot sows the crop without digging (the plants spell).
    virtual void AddSpecial(int /*crop*/) {}
    // The farmer's action on arrival (a player state), 0 for none.
    virtual int GetAppropriatePlayerAction(int /*mode*/) { return 0; }
    virtual void Logic() {}
    // Logic that still runs in move mode.
    virtual void LogicSpecialMove() {}
    // The farmer's action on arrival; non-zero when it sent her something
    // (the crates answer whether a box is on its way).
    virtual int StartAction(int /*kind*/) { return 0; }
    // Moves the harvest point, depth and hit boxes after a placement.
    virtual void UpdateHarvestPosition() {}
    // An item with the given content code landed on the object.
    virtual void ReceivedObject(int /*content*/) {}
    virtual int IsMouseAboveFinishedSupply() { return 0; }
    virtual void PerformSpecialOperationOnQueueItem(const std::shared_ptr<MVQueueItem>& /*item*/) {}
    virtual void Save(plat::ByteWriter& /*stream*/) {}
    virtual void Load(plat::ByteReader& /*stream*/) {}
    virtual void SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& /*item*/) {}
    // Throws TCorruptSaveGame for a record that ends early or holds a
    // position that is not finite or lies beyond MaxSavedCoordinate.
    virtual void LoadCommon(plat::ByteReader& stream);
    virtual void SaveCommon(plat::ByteWriter& stream) const;
    virtual void LogicMove();
    virtual void SetPreviousPositions();
    virtual void RestorePreviousPosition();
    // Harvest point and depth from the screen point, then the kind's own
    // adjustment, then every queued click walks to the new harvest point.
    virtual void UpdateMovement();
    // The hover test: decides the one highlighted object of this tick.
    virtual int IsMouseAboveThisObject();
    virtual int IsMouseAboveThisObjectMapPosition() const;
    virtual void LogicAnimations();
    virtual void StartPlankAnimation();
    virtual void CommonLogicCalls();
    virtual void CommonDrawCalls();
    virtual void AddNewQueueReference(const std::shared_ptr<MVQueueItem>& item);
    virtual void RemoveQueueReference(const std::shared_ptr<MVQueueItem>& item);
    virtual void DrawAnchorPoints();
    // Index of the anchor point nearest (x, y) in whole pixels, the earlier
    // one on a tie; -1 without anchor points.
    virtual int GetNearestAnchor(int x, int y) const;
    virtual std::string GetObjectName() const;

    int objType = 0;
    float sx = 0, sy = 0; // where the image is drawn (its centre)
    float mx = 0, my = 0; // the footprint's top-left tile
    int imgHeight = 0;
    float harvestX = 0, harvestY = 0; // where the farmer walks to
    float prevsx = 0, prevsy = 0, prevmx = 0, prevmy = 0;
    float masky = 0, maskx = 0;
    float ppy = 0; // depth for the draw order
    int objState = 0;
    MVImagePtr image;
    MVImagePtr imageMask;
    int tileWidth = 0, tileHeight = 0;
    int markAsCrashObject = 0;
    // The queue owns its items; an item names its object, so these only look.
    std::list<std::weak_ptr<MVQueueItem>> activeQueueItems;
    int drawIndex = 0;
    std::shared_ptr<TEffect> effect;
    int mouseAboveFinishedSupply = 0;
    int finishedSupply = 0;
    std::shared_ptr<TAnimation> plankAnimation;
    std::string key;
    std::vector<TVector> AnchorPoints;
    int DRAW_MASK = 0;
};
