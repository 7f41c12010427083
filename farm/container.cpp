/*
 * Manages the slots in which the farmer carries things, and the flights of items into those slots
 * and out to map objects. SetNewObject starts a flight into a slot and SendItem one towards a
 * goal; Logic later notices the arrival, and ReachedGoal either settles the item in its slot or
 * hands it to the goal object. In each item, contents is the carrier or tool and contents2 the
 * product, so a box without a product is an empty box. Slot items are created on demand, so code
 * reading the array has to accept null. Item codes decide the pictures, and saving first settles
 * flights because effects are not stored.
 */
#include "farm/container.h"

#include "core/corrupt_save.h"
#include "farm/farm_map.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "farm/map_object.h"
#include "farm/player.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kObjTypeBarn = 1;
constexpr float kMaxSavedCoordinate = 10000;

// The level's effects: the container's own link, else the game play's.
TEffectHandler* Effects(TEffectHandler* linked) {
    // The result can be null, so callers test it before starting a flight.
    if (linked) return linked;
    return GamePlay ? GamePlay->effectHandler.get() : nullptr;
}

bool IsTool(int contents) {
    return contents == contentsWater || contents == contentsBroom || contents == contentsMagicPowder;
}

bool IsEmptyBox(const TItem& item) {
    return item.contents == contentsBox && item.contents2 == contents2Empty;
}

void WriteReference(plat::ByteWriter& stream, const TMapObjectPtr& object) {
    if (!object) {
        stream.WriteInt(0);
        return;
    }
    // The key is cut or padded to four characters because ReadReference asks for exactly four.
    stream.WriteInt(1);
    std::string key = object->key;
    key.resize(4, '0');
    stream.WriteString(key);
}

// The key of a saved reference, or "" for none.
std::string ReadReference(plat::ByteReader& stream) {
    const int flag = stream.ReadInt();
    if (flag == 0) return "";
    if (flag != 1) throw TCorruptSaveGame("item record has a bad reference flag");
    return stream.ReadString(4);
}

float ReadCoordinate(plat::ByteReader& stream) {
    const float v = stream.ReadFloat();
    // The finite test is needed besides the range test, since a NaN compares false against the
    // limit and would slip through.
    if (!std::isfinite(v) || std::fabs(v) > kMaxSavedCoordinate)
        throw TCorruptSaveGame("item record has a bad position");
    return v;
}

// An unknown key is reported but does not fail the load; the item simply ends up without that
// reference.
TMapObjectPtr LookUp(const TFarmMap* map, const std::string& key, const char* what, int contents2) {
    if (key.empty()) return nullptr;
    if (map) {
        auto it = map->mapObjects.find(key);
        if (it != map->mapObjects.end() && it->second) return it->second;
    }
    std::fprintf(stderr, "%s%d\n", what, contents2);
    return nullptr;
}

} // namespace

// --- TItem ---------------------------------------------------------------

void TItem::Save(plat::ByteWriter& stream) {
    // Saving changes the live item: a waiting or flying one is put into its slot first, so the
    // record never holds a state that depends on a running effect. A waiting item also plays its
    // landing sound here.
    if (itemState == itemStateWaitForIncomingObject) ItemReachedContainer();
    if (itemState == itemStateFlying) AbortFlying();
    stream.WriteFloat(sx);
    stream.WriteFloat(sy);
    stream.WriteInt(goalx);
    stream.WriteInt(goaly);
    stream.WriteInt(itemState);
    stream.WriteInt(contents);
    stream.WriteInt(contents2);
    WriteReference(stream, goalObj);
    WriteReference(stream, sourceObj);
}

void TItem::Load(plat::ByteReader& stream, const TFarmMap* map) {
    // Everything is read into a local item first, so a short or corrupt record throws before this
    // item is touched.
    TItem read;
    std::string goalKey, sourceKey;
    try {
        read.sx = ReadCoordinate(stream);
        read.sy = ReadCoordinate(stream);
        read.goalx = stream.ReadInt();
        read.goaly = stream.ReadInt();
        read.itemState = stream.ReadInt();
        read.contents = stream.ReadInt();
        read.contents2 = stream.ReadInt();
        goalKey = ReadReference(stream);
        sourceKey = ReadReference(stream);
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("item record ends early");
    }
    sx = read.sx;
    sy = read.sy;
    goalx = read.goalx;
    goaly = read.goaly;
    itemState = read.itemState;
    contents = read.contents;
    contents2 = read.contents2;
    goalObj = LookUp(map, goalKey, "ERROR LOADING GOAL ITEM.OBJECT: ", contents2);
    sourceObj = LookUp(map, sourceKey, "ERROR LOADING SOURCE ITEM.OBJECT: ", contents2);
    // Flight flag and pictures are not in the record; the flag is reset and the pictures are
    // looked up from the loaded codes.
    isFlyingTowardsObject = 0;
    contentsImage = TContainer::GetContentsImage(contents);
    contents2Image = TContainer::GetContents2Image(contents2);
}

void TItem::AbortFlying() {
    sx = float(TContainer::SlotX(selfIndex));
    sy = float(TContainer::starty);
    itemState = itemStateInContainer;
    isFlyingTowardsObject = 0;
}

void TItem::Clear(int flag) {
    sx = sy = 0;
    goalx = goaly = 0;
    itemState = itemStateNone;
    contents = contentsNone;
    contents2 = contents2Empty;
    isFlyingTowardsObject = 0;
    contentsImage = contents2Image = nullptr;
    goalObj = sourceObj = nullptr;
    // A nonzero flag also closes the gap left behind. Two passes are needed when just slot 2 is
    // filled: the first moves it to slot 1, the second to slot 0.
    if (flag && container) {
        container->UpdateContentsPosition();
        container->UpdateContentsPosition();
    }
}

void TItem::Init() {
    contentsImage = contents2Image = nullptr;
    isFlyingTowardsObject = 0;
}

// During a flight sx and sy stay at the start while the effect does the moving; they jump to the
// goal when it ends. A barn flight also counts as over once its particle trail is dead.
void TItem::SnapWhenFlightDone() {
    if (!effect) return;
    const bool trailEnded = effect->effecttype == TEffectHandler::effectTypeFlyToBarn &&
                            effect->particleEffect && effect->particleEffect->dead();
    if (effect->done || trailEnded) {
        sx = float(goalx);
        sy = float(goaly);
    }
}

// Ends a flight. With a goal object the item is handed over, otherwise it settles in the
// container. LogicMove passes false, which skips the call to the object as well as the final
// placement and landing sound.
void TItem::ReachedGoal(bool callObject) {
    if (goalObj) {
        if (callObject) {
            TMapObjectPtr goal = goalObj; // the object may clear this item
            // Water and broom are announced by their carrier code, everything else by its product:
            // a bucket passes contentsWater, a box of eggs passes contents2Eggs.
            goal->ReceivedObject(contents == contentsWater || contents == contentsBroom ? contents
                                                                                        : contents2);
        }
        itemState = itemStateWaitInMap;
        // Clearing with 1 frees the slot and lets the items above it move down.
        if (isFlyingTowardsObject) Clear(1);
        return;
    }
    itemState = itemStateInContainer;
    if (container && container->player) {
        int& crates = container->player->numCratesToGet;
        // Counts down 3, 2, 1 and then jumps to -1, so zero is never stored here.
        crates = crates > 1 ? crates - 1 : -1;
    }
    if (!callObject) return;
    sx = float(TContainer::SlotX(selfIndex));
    if (IsEmptyBox(*this))
        PlayFarmSound("cratesland");
    else if (contents == contentsWater && contents2 == contents2Empty)
        PlayFarmSound("bucket");
    else
        PlayFarmSound("itemland");
}

void TItem::Logic() {
    if (itemState == itemStateFlying) {
        SnapWhenFlightDone();
        // Exact float comparison works because SnapWhenFlightDone assigns these same converted
        // integers.
        if (sx == float(goalx) && sy == float(goaly)) ReachedGoal(true);
    } else if (itemState == itemStateWaitForIncomingObject) {
        // Nothing to wait for without a flight.
        if (!effect || effect->done) ItemReachedContainer();
    }
}

void TItem::ItemReachedContainer() {
    sx = float(TContainer::SlotX(selfIndex));
    sy = float(TContainer::starty);
    itemState = itemStateInContainer;
    contents2Image = TContainer::GetContents2Image(contents2);
    PlayFarmSound("itemland");
}

// Handles just the flights flagged as heading for an object, and finishes them without telling
// that object.
void TItem::LogicMove() {
    if (itemState != itemStateFlying || !isFlyingTowardsObject) return;
    SnapWhenFlightDone();
    if (sx == float(goalx) && sy == float(goaly)) ReachedGoal(false);
}

void TItem::Draw() {
    // A flying item is shown by its effect, so drawing it here too would show it twice.
    if (itemState == itemStateFlying) return;
    // While the product is still on its way the carrier's picture is drawn, so a box looks empty
    // until the product lands.
    if (contents2Image && itemState != itemStateWaitForIncomingObject)
        contents2Image->Draw(sx, sy);
    else if (contentsImage)
        contentsImage->Draw(sx, sy);
}

// --- TContainer ------------------------------------------------------------

TItemPtr& TContainer::MakeItem(int slot) {
    TItemPtr& item = items[size_t(slot)];
    if (!item) {
        item = std::make_shared<TItem>();
        item->selfIndex = slot;
        item->container = this;
    }
    return item;
}

void TContainer::Save(plat::ByteWriter& stream) {
    // Load expects a record for every slot, so missing items are created before writing.
    for (int i = 0; i < kSlots; ++i)
        MakeItem(i);
    for (const TItemPtr& item : items)
        item->Save(stream);
}

void TContainer::Load(plat::ByteReader& stream) {
    // All records are parsed before any slot changes; if the last one is corrupt, the exception
    // leaves the container as it was.
    std::array<TItem, kSlots> read;
    for (int i = 0; i < kSlots; ++i) {
        read[size_t(i)].selfIndex = i;
        read[size_t(i)].Load(stream, map);
    }
    for (int i = 0; i < kSlots; ++i) {
        TItemPtr& item = MakeItem(i);
        // Copying the whole item also overwrites its effect, slot number and owner, so these are
        // put back afterwards. The item object itself stays, and pointers to it see the loaded
        // values.
        TEffectPtr effect = item->effect;
        *item = read[size_t(i)];
        item->effect = effect;
        item->selfIndex = i;
        item->container = this;
    }
}

void TContainer::Init() {
    // Fresh items replace the old ones, so a pointer kept from before no longer refers to a slot.
    for (int i = 0; i < kSlots; ++i) {
        items[size_t(i)] = nullptr;
        MakeItem(i);
    }
}

void TContainer::Logic() {
    // Items can move down during this loop. If slot 0 is cleared at i = 0, the item from slot 1
    // lands in slot 0 and has its turn at the next call, while the one from slot 2 is now found at
    // i = 1.
    for (int i = 0; i < kSlots; ++i)
        if (items[size_t(i)]) items[size_t(i)]->Logic();
}

void TContainer::LogicMove() {
    for (int i = 0; i < kSlots; ++i)
        if (items[size_t(i)]) items[size_t(i)]->LogicMove();
}

void TContainer::Draw() {
    for (int i = 0; i < kSlots; ++i)
        if (items[size_t(i)]) items[size_t(i)]->Draw();
}

void TContainer::UpdateContentsPosition() {
    auto busy = [&](int i) { return items[size_t(i)] && items[size_t(i)]->itemState != itemStateNone; };
    auto idle = [&](int i) { return !items[size_t(i)] || items[size_t(i)]->itemState == itemStateNone; };
    // The order matters: moving 1 to 0 first frees slot 1, so with slots 1 and 2 filled a single
    // call closes the gap.
    if (busy(1) && idle(0)) MoveItem(0, 1);
    if (busy(2) && idle(1)) MoveItem(1, 2);
}

// Copies fields instead of swapping pointers, so each item keeps the selfIndex of its slot. The
// source is cleared with 0, as 1 would start another round of gap closing from inside this one.
void TContainer::MoveItem(int to, int from) {
    TItem& target = *MakeItem(to);
    TItem& source = *MakeItem(from);
    target.contents = source.contents;
    target.contents2 = source.contents2;
    target.effect = source.effect;
    target.goalObj = source.goalObj;
    target.goalx = source.goalx;
    target.goaly = source.goaly;
    target.isFlyingTowardsObject = source.isFlyingTowardsObject;
    target.itemState = source.itemState;
    target.contentsImage = source.contentsImage;
    target.contents2Image = source.contents2Image;
    target.sx = float(SlotX(to));
    target.sy = float(starty);
    source.Clear(0);
}

// Picks the slot whose loss costs least: an empty one from the left, then a tool from the right,
// then an empty box from the right. With a box of eggs, a broom and an empty box the answer is 1,
// the broom. -1 means that nothing may be given up.
int TContainer::GetFreeItem() const {
    for (int i = 0; i < kSlots; ++i)
        if (IsSpaceCompletelyEmpty(i)) return i;
    for (int i = kSlots - 1; i >= 0; --i)
        if (IsTool(items[size_t(i)]->contents)) return i;
    for (int i = kSlots - 1; i >= 0; --i)
        if (IsEmptyBox(*items[size_t(i)])) return i;
    return -1;
}

int TContainer::CanBeReplaced(const TItem& item) const {
    return IsTool(item.contents) || IsEmptyBox(item) ? 1 : 0;
}

// Whatever the slot held is discarded. Clear also drops goalObj, and that is what makes
// ReachedGoal treat the arrival as one into the container. A nonzero ownEffect means no flight
// effect is started here.
void TContainer::SetNewObject(int slot, float x, float y, int ownEffect, int contents, int contents2) {
    if (slot < 0 || slot >= kSlots) return;
    TItemPtr item = MakeItem(slot);
    item->Clear(item->itemState != itemStateNone ? 0 : 1);
    item->Init();
    item->goalx = SlotX(slot);
    item->goaly = starty;
    item->sx = x;
    item->sy = y;
    item->itemState = itemStateFlying;
    item->contents = contents;
    item->contents2 = contents2;
    item->contentsImage = GetContentsImage(contents);
    item->contents2Image = GetContents2Image(contents2);
    if (TEffectHandler* effects = Effects(effectHandler); !ownEffect && effects)
        item->effect = effects->StartFly(item->sx, item->sy, float(item->goalx), float(item->goaly),
                                         item->contents2Image);
    PlayFarmSound("PemmyMagic");
}

MVImagePtr TContainer::GetContentsImage(int contents) {
    switch (contents) {
    case contentsBox:
        return FindImage("containerBox");
    case contentsWater:
        return FindImage("containerBucket");
    case contentsBroom:
        return FindImage("containerBroom");
    case contentsMagicPowder:
        return FindImage("containerPowder");
    default:
        return nullptr;
    }
}

MVImagePtr TContainer::GetContents2Image(int contents2) {
    static const char* const kNames[] = {"BoxFlower", "BoxOrange", "BoxStrawberry", "BoxMelon", "BoxWheat",
                                         "BoxCorn",   "Feather",   "MilkCan",       "Wool",     "Eggs",
                                         "Pie",       "Sweater",   "IceCream"};
    const bool big = contents2 > contents2Big;
    // Big products use the same codes shifted by contents2Big, and code 1 is the first name in the
    // table. The order of the names must therefore match the product codes.
    const int code = big ? contents2 - contents2Big : contents2;
    if (code < 1 || code > 13) return nullptr;
    std::string name = kNames[code - 1];
    // "Big" goes behind a leading "Box", otherwise in front: code 6 becomes "BoxBigCorn" and code
    // 9 "BigWool".
    if (big) name.insert(name.compare(0, 3, "Box") == 0 ? 3 : 0, "Big");
    return FindImage("container" + name);
}

// Returns 0 just for a bad slot and does not look at what the slot holds, so the caller must
// choose a filled one.
int TContainer::SendItem(int slot, int goalx, int goaly, const TMapObjectPtr& goal, int noDraw) {
    if (slot < 0 || slot >= kSlots) return 0;
    TItem& item = *MakeItem(slot);
    item.goalx = goalx;
    item.goaly = goaly;
    item.itemState = itemStateFlying;
    item.goalObj = goal;
    if (goal && goal->objType == kObjTypeBarn) {
        // A big product starts its barn flight from the container's start point, not from its own
        // slot.
        const bool big = item.contents2 > contents2Big;
        const float x0 = big ? float(startx) : item.sx;
        const float y0 = big ? float(starty) : item.sy;
        TEffectHandler* effects = Effects(effectHandler);
        item.effect = effects
                          ? effects->StartFlyToBarn(x0, y0, float(goalx), float(goaly), item.contents2Image)
                          : nullptr;
        // Item and goal object share one effect, so both can follow the same flight.
        goal->effect = item.effect;
        if (noDraw && item.effect) item.effect->drawEffect = 0;
    } else {
        // An item without a product picture, such as a plain tool, flies with its carrier's
        // picture.
        MVImagePtr picture = item.contents2Image ? item.contents2Image : item.contentsImage;
        TEffectHandler* effects = Effects(effectHandler);
        item.effect =
            effects ? effects->StartFly(item.sx, item.sy, float(goalx), float(goaly), picture) : nullptr;
        if (goal) goal->effect = item.effect;
    }
    return 1;
}

int TContainer::GetEmptyBox() const {
    for (int i = 0; i < kSlots; ++i) {
        const TItemPtr& item = items[size_t(i)];
        // A box still in flight does not count, since it cannot be filled yet.
        if (item && IsEmptyBox(*item) && item->itemState == itemStateInContainer) return i;
    }
    return -1;
}

int TContainer::HasBoxWithContents(int query) const {
    // The product each query asks for; the order is the game's.
    static const int kQueryProduct[] = {0,
                                        0,
                                        contents2Orange,
                                        contents2Flower,
                                        contents2Wheat,
                                        contents2Corn,
                                        contents2Strawberry,
                                        contents2MilkCan,
                                        contents2Eggs,
                                        contents2Wool};
    for (const TItemPtr& item : items) {
        if (!item) continue;
        switch (query) {
        case boxQueryAnyProduct:
            if (item->contents2 != contents2Empty) return 1;
            break;
        case boxQueryWaterBucket:
            // The bucket must have landed in its slot, whereas a broom or powder counts even while
            // it is flying.
            if (item->contents == contentsWater && item->itemState == itemStateInContainer) return 1;
            break;
        case boxQueryBroom:
            if (item->contents == contentsBroom) return 1;
            break;
        case boxQueryMagicPowder:
            if (item->contents == contentsMagicPowder) return 1;
            break;
        default:
            if (query >= boxQueryOrange && query <= boxQueryWool && item->contents2 == kQueryProduct[query])
                return 1;
            break;
        }
    }
    return 0;
}

// The result names a pair, not a slot: 1 for slots 0 and 1, 2 for slots 1 and 2, 3 for slots 0 and
// 2. Eggs, wool, eggs gives 3; three alike give 1, as the first match wins.
int TContainer::GetDoubleContent() const {
    auto pair = [&](int a, int b) {
        const TItemPtr& x = items[size_t(a)];
        const TItemPtr& y = items[size_t(b)];
        return x && y && x->contents2 == y->contents2 && x->contents2 >= 1 && x->contents2 <= 99;
    };
    if (pair(0, 1)) return 1;
    if (pair(1, 2)) return 2;
    if (pair(0, 2)) return 3;
    return 0;
}

int TContainer::IsSpaceFree(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    if (IsSpaceCompletelyEmpty(slot)) return 1;
    const TItem& item = *items[size_t(slot)];
    if (!IsTool(item.contents) && !IsEmptyBox(item)) return 0;
    // A tool or empty box may be given up only if no other slot's item is bare. With an empty box
    // in slot 0 and a bare item in slot 1, slot 0 is not free but slot 1 is.
    for (int i = 0; i < kSlots; ++i) {
        const TItemPtr& other = items[size_t(i)];
        if (i != slot && other && other->contents == contentsNone && other->contents2 == contents2Empty)
            return 0;
    }
    return 1;
}

int TContainer::IsSpaceCompletelyEmpty(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    const TItemPtr& item = items[size_t(slot)];
    // A missing item counts as empty, so a result of 0 also promises the caller that the item
    // exists.
    return !item || item->contents == contentsNone ? 1 : 0;
}

int TContainer::AreAllSpacesEmpty() const {
    // Tools and empty boxes count as occupied here, although IsSpaceFree may let them be replaced.
    for (int i = 0; i < kSlots; ++i)
        if (!IsSpaceCompletelyEmpty(i)) return 0;
    return 1;
}
