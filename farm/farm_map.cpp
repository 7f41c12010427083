/*
 * Keeps the farm's objects in a table sorted by key and derives the rest from it: UpdateMapLayout
 * rebuilds the draw order, the ground and peacock lists and, when asked, the collision mask and
 * the feather layer. Until it runs again, Draw and IsCrash work from the previous state. Logic
 * walks a copy of the table, so an object may change the table while it runs. Load fills this same
 * table, restores the old one on failure, and otherwise links clouds to plots before it rebuilds
 * the layout.
 */
#include "farm/farm_map.h"

#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/image_catalogue.h"
#include "farm/barn.h"
#include "farm/cat.h"
#include "farm/cat_object.h"
#include "farm/click_queue.h"
#include "farm/farm_play.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The feather layer has this full size; the collision mask has half of it each way.
constexpr int ScreenW = 1024, ScreenH = 768;

// Frame 0 of a picture: the top-left frame of its pixels (frames run left
// to right), read in place.
struct FrameView {
    // Borrowed from the picture's image, so a view must not outlive it or a reload of it.
    const plat::Pixmap* pixels = nullptr;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return pixels->At(x, y); }
    bool Empty() const { return !pixels || width <= 0 || height <= 0; }
};

FrameView FirstFrame(const MVImage& picture) {
    if (!picture.image || !picture.image->image) return {};
    const plat::Image& image = *picture.image->image;
    // Taking the smaller of frame and pixmap size keeps reads inside the pixels, and an image
    // without pixels yields a view that counts as empty.
    return {&image.Pixels(), std::min(image.Width(), image.Pixels().width),
            std::min(image.Height(), image.Pixels().height)};
}

// Source-over of a picture's pixels into the mask, clipped to it.
void BlendOnto(const FrameView& src, plat::Pixmap& dst, int x0, int y0) {
    // Clips in source coordinates: with x0 = -3 the columns start at 3, and with x0 = 500 on a
    // mask 512 wide they stop before 12. A picture wholly outside gives an empty range and writes
    // nothing.
    const int xs = std::max(0, -x0), xe = std::min(src.width, dst.width - x0);
    const int ys = std::max(0, -y0), ye = std::min(src.height, dst.height - y0);
    for (int y = ys; y < ye; ++y)
        for (int x = xs; x < xe; ++x) {
            const uint8_t* s = src.At(x, y);
            if (s[3] == 0) continue;
            uint8_t* d = dst.At(x0 + x, y0 + y);
            if (s[3] == 255) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                continue;
            }
            // The added 127 rounds the division by 255. Black at alpha 128 over the mask's
            // transparent white gives (0 * 128 + 255 * 127 + 127) / 255 = 127 with alpha 128, a
            // grey that IsCrash does not count as blocked.
            const int a = s[3], ia = 255 - a;
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t((s[c] * a + d[c] * ia + 127) / 255);
            d[3] = uint8_t(a + (d[3] * ia + 127) / 255);
        }
}

// A removed object does not run for the rest of the pass that removed it.
bool StillOnMap(const std::map<std::string, TMapObjectPtr>& table, const TMapObjectPtr& object) {
    const auto it = table.find(object->key);
    // The pointer is compared too, because the same key may by now belong to a different object.
    return it != table.end() && it->second == object;
}

bool IsFourDigits(const std::string& key) {
    // The fixed width makes the table's text order equal to number order ("0009" before "0010"),
    // and digits alone let std::stoi read the whole key.
    return key.size() == 4 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<TMapObjectPtr> TFarmMap::Snapshot() const {
    // The copy shares ownership, so an object removed during the pass stays alive until the pass
    // is over.
    std::vector<TMapObjectPtr> objects;
    objects.reserve(mapObjects.size());
    for (const auto& [key, object] : mapObjects)
        objects.push_back(object);
    return objects;
}

// --- Grid ------------------------------------------------------------------------

float TFarmMap::GetScreenPositionX(float column, const TMapObject& object) const {
    // The half width is an integer division: column 10 with a footprint 3 tiles wide gives 5 + 290
    // + 43 = 338.
    return 5.0f + 29.0f * column + float((29 * object.tileWidth) / 2);
}

float TFarmMap::GetScreenPositionY(float row, const TMapObject& object) const {
    // The result is the height of the image's middle. Row 4, 2 tiles high, with an image 61 high
    // gives 18 + 108 + 54 - 30 = 150, which puts the image's bottom at about 180, the footprint's
    // lower edge.
    return 18.0f + 27.0f * row + float(27 * object.tileHeight) - float(object.imgHeight / 2);
}

// --- Logic ----------------------------------------------------------------------

void TFarmMap::Logic() {
    // Objects added during the pass are not in the copy and run for the first time in the next
    // one.
    if (!mapObjects.empty())
        for (const TMapObjectPtr& object : Snapshot())
            if (StillOnMap(mapObjects, object)) object->Logic();
    if (!landOnMakerSoundCounter) landOnMakerSoundCounter = TAnimation::Create(500);
    // PlayLandingSound starts this timer and tests whether it is active; it is managed here once a
    // pass.
    landOnMakerSoundCounter->Manage();
}

void TFarmMap::LogicMove() {
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm || mapObjects.empty()) return;
    if (farm->farmState != TFarmplay::farmStateMovingObjects &&
        farm->farmState != TFarmplay::farmStateDeleteItem)
        return;
    for (const TMapObjectPtr& object : Snapshot())
        if (StillOnMap(mapObjects, object)) object->LogicMove();
}

// --- Queries --------------------------------------------------------------------

int TFarmMap::DoesObjectsCrash(const TMapObject& a, const TMapObject& b) {
    // Footprints that only touch do not overlap: a at column 3 with width 2 ends where b at column
    // 5 begins, and the result is 0.
    if (a.mx >= b.mx + float(b.tileWidth) || b.mx >= a.mx + float(a.tileWidth)) return 0;
    if (a.my >= b.my + float(b.tileHeight) || b.my >= a.my + float(a.tileHeight)) return 0;
    return 1;
}

int TFarmMap::CheckAndMarkObjectCrash(const TMapObject& object) {
    int any = 0;
    for (const auto& [key, other] : mapObjects) {
        // Clouds and the cat object never block a placement, and an object does not collide with
        // itself.
        if (other.get() == &object || other->objType == objTypeMagicCloud ||
            other->objType == objTypeCatObject)
            continue;
        if (DoesObjectsCrash(object, *other)) {
            // The walk goes on after the first hit so that each overlapped object gets its mark.
            // Marks are only set here, so old ones have to be cleared elsewhere before a new
            // check.
            other->markAsCrashObject = 1;
            any = 1;
        }
    }
    return any;
}

static bool Covers(const TMapObject& o, int column, int row) {
    // The left and top edges belong to the footprint, the right and bottom ones do not, so
    // neighbouring objects never both cover a tile.
    return o.mx <= float(column) && float(column) < o.mx + float(o.tileWidth) && o.my <= float(row) &&
           float(row) < o.my + float(o.tileHeight);
}

TMapObjectPtr TFarmMap::GetObjectAtMapPosition(int column, int row, int type) const {
    // When several objects cover the tile, the one with the lowest key wins.
    for (const auto& [key, o] : mapObjects)
        if (Covers(*o, column, row) && (type == -1 || o->objType == type)) return o;
    return nullptr;
}

TMapObjectPtr TFarmMap::GetObjectAtScreenPos(int x, int y, int type, int exclude1, int exclude2) const {
    const int column = TFarmplay::ScreenToMapX(x), row = TFarmplay::ScreenToMapY(y);
    TMapObjectPtr barn;
    for (const auto& [key, o] : mapObjects) {
        if (!Covers(*o, column, row)) continue;
        // A barn is held back so that anything standing on it is found first. It is the fallback
        // whatever type or exclusions were asked for, so callers who want another type must check
        // what they get.
        if (o->objType == objTypeBarn) {
            barn = o;
            continue;
        }
        if (o->objType == exclude1 || o->objType == exclude2) continue;
        if (type == -1 || o->objType == type) return o;
    }
    return barn;
}

std::vector<std::shared_ptr<TSoil>> TFarmMap::GetSoilObjectsForRodent() const {
    std::vector<std::shared_ptr<TSoil>> list;
    const TFarmplay* farm = CurrentFarmplay();
    for (const auto& [key, o] : mapObjects) {
        if (o->objType != objTypeSoil) continue;
        auto soil = std::dynamic_pointer_cast<TSoil>(o);
        if (!soil || !soil->CanBeInfectedByRodent()) continue;
        // A plot already targeted by a rodent is left out, so the list offers only plots not yet
        // taken.
        if (farm && farm->HasAnyRodentsTargetedSoil(soil.get())) continue;
        list.push_back(soil);
    }
    return list;
}

int TFarmMap::GetObjectCount(int type) const {
    int n = 0;
    for (const auto& [key, o] : mapObjects)
        if (o->objType == type) ++n;
    return n;
}

std::map<std::string, TMapObjectPtr> TFarmMap::GetObjectList(int type) const {
    std::map<std::string, TMapObjectPtr> list;
    for (const auto& [key, o] : mapObjects)
        if (o->objType == type) list.emplace(key, o);
    return list;
}

TMapObjectPtr TFarmMap::GetFirstBarnForCat() const {
    for (const auto& [key, o] : mapObjects)
        if (o->objType == objTypeBarn) return o;
    return nullptr;
}

std::shared_ptr<TCatObject> TFarmMap::GetCatObject() const {
    for (const auto& [key, o] : mapObjects)
        if (o->objType == objTypeCatObject) return std::dynamic_pointer_cast<TCatObject>(o);
    return nullptr;
}

TMapObjectPtr TFarmMap::TileContainsMagicCloud(float mx, float my) const {
    TMapObjectPtr cloud;
    bool plot = false;
    for (const auto& [key, o] : mapObjects) {
        if (o->mx != mx || o->my != my) continue;
        if (o->objType == objTypeMagicCloud && !cloud) cloud = o;
        if (o->objType == objTypeSoil) plot = true;
    }
    // A cloud counts only if a plot has the same position. The two can come in either key order,
    // so the answer is known only after the whole walk.
    return plot ? cloud : nullptr;
}

int TFarmMap::TileHasTwoClouds(float mx, float my) const {
    int n = 0;
    for (const auto& [key, o] : mapObjects)
        if (o->objType == objTypeMagicCloud && o->mx == mx && o->my == my) ++n;
    return n >= 2 ? 1 : 0;
}

void TFarmMap::DisableAllClouds() {
    for (const auto& [key, o] : mapObjects) {
        // Clouds already in state 0 are skipped, so their running counter is not started again.
        if (o->objType != objTypeMagicCloud || o->objState == 0) continue;
        auto cloud = std::dynamic_pointer_cast<TMagicCloud>(o);
        if (!cloud) continue;
        // The drawn position may differ from the cloud's own screen point; this puts the picture
        // back over its tile.
        cloud->drawX = cloud->sx;
        cloud->drawY = cloud->sy;
        cloud->objState = 0;
        if (!cloud->wateringCounter) cloud->wateringCounter = std::make_shared<TAnimation>();
        cloud->wateringCounter->Init(1000);
        cloud->wateringCounter->Start();
        cloud->SetAnimation(cloud->animIdle);
    }
}

void TFarmMap::RemoveQueueReferences(const std::shared_ptr<MVQueueItem>& item) {
    for (const auto& [key, o] : mapObjects)
        o->RemoveQueueReference(item);
}

std::map<std::string, std::shared_ptr<TSoil>> TFarmMap::GetSoilsNotEmptyList(float& count) const {
    std::map<std::string, std::shared_ptr<TSoil>> list;
    for (const auto& [key, o] : mapObjects) {
        if (o->objType != objTypeSoil) continue;
        auto soil = std::dynamic_pointer_cast<TSoil>(o);
        if (soil && soil->plant != 0) list.emplace(key, soil);
    }
    // The count is overwritten, not added to, and comes as a float although it is a whole number.
    count = float(list.size());
    return list;
}

int TFarmMap::IsCrash(float x, float y) const {
    // The mask has half the screen's resolution, so (1023, 767) reads pixel (511, 383), while x =
    // 1024 gives 512 and is out of range. Out-of-range points are reported and count as free.
    const float hx = x / 2, hy = y / 2;
    if (!(hx > -1.0f && hx < float(MaskWidth) && hy > -1.0f && hy < float(MaskHeight))) {
        std::fprintf(stderr, "Exception is crash\n");
        return 0;
    }
    const int px = int(hx), py = int(hy); // truncation: -0.5 is pixel 0
    // Before the first layout with mask nothing blocks.
    if (collisionMask.Empty()) return 0;
    const uint8_t* p = collisionMask.At(px, py);
    // Only fully opaque pure black blocks; the transparent white background and blended edges are
    // free.
    return p[3] == 255 && p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
}

int TFarmMap::CompareMapObjectDrawOrder(const TMapObject& a, const TMapObject& b) {
    return a.drawIndex > b.drawIndex ? 1 : 0;
}

// --- Layout ---------------------------------------------------------------------

void TFarmMap::UpdateMapLayout(int withMask) {
    TFarmplay* farm = CurrentFarmplay();
    // The object being carried leaves nothing in the mask, so the place it was picked up from can
    // be walked on.
    const TMapObject* held = farm && farm->movedObject ? farm->movedObject->objectReference.get() : nullptr;
    if (withMask) {
        if (collisionMask.Empty()) collisionMask = plat::Pixmap(MaskWidth, MaskHeight);
        // Transparent white: red, green and blue 255, alpha 0.
        const uint8_t clear[4] = {255, 255, 255, 0};
        uint32_t word;
        // Copying the four bytes into a word keeps their order in memory the same on any byte
        // order; one prepared row is then copied to each line of the mask.
        std::memcpy(&word, clear, 4);
        std::vector<uint32_t> row(size_t(MaskWidth), word);
        for (int y = 0; y < MaskHeight; ++y)
            std::memcpy(collisionMask.At(0, y), row.data(), size_t(MaskWidth) * 4);
    }
    mapDrawOrder.clear();
    soilAndGroundList.clear();
    peacocks.clear();
    for (const auto& [key, o] : mapObjects) {
        const int t = o->objType;
        if (withMask && o->imageMask && o.get() != held && t != objTypeCatObject && t != objTypeSoil &&
            t != objTypeMagicCloud && t != objTypePeacock && t != objTypeFeather) {
            // A picture released by a screen change loads again for its pixels.
            if (!o->imageMask->Loaded() && o->imageMask->imageType == IMAGE_TYPE_SINGLE && ImageDB)
                ImageDB->Load(*o->imageMask);
            const FrameView pixels = FirstFrame(*o->imageMask);
            if (!pixels.Empty()) {
                // Screen values are halved to mask pixels and the picture is centred on the point:
                // sx 400, maskx 10 and width 61 give 200 + 5 - 30 = 175.
                const int x = int(o->sx / 2 + o->maskx / 2 - float(pixels.width / 2));
                // A top edge above the mask is moved to 0, so the picture slides down instead of
                // being cropped: 20 - 30 becomes 0, not -10.
                const int y = int(std::max(0.0f, o->sy / 2 + o->masky / 2 - float(pixels.height / 2)));
                BlendOnto(pixels, collisionMask, x, y);
            }
        }
        // A cloud above the last rows is drawn over the objects near it.
        o->drawIndex = t == objTypeMagicCloud && o->my < 24 ? int(o->ppy + 54) : int(o->ppy);
        mapDrawOrder.push_back(o);
        if (t == objTypeSoil || t == objTypeBarn) soilAndGroundList.push_back(o);
        if (t == objTypePeacock) {
            auto bird = std::dynamic_pointer_cast<TPeacock>(o);
            if (!bird) continue;
            // The path was found for the previous layout and may now lead through an object. The
            // farmer's path is dropped below for the same reason.
            bird->walkPath.clear();
            if (withMask && bird->animalState == TAnimal::animalStateNeedWater) bird->CheckUpdatedPosition();
            peacocks.push_back(bird);
        }
    }
    // The comparison means "greater", so its arguments are swapped to sort the smallest drawIndex,
    // the farthest back, first. The stable sort keeps objects of equal depth in key order, which
    // stops them from swapping places between layouts.
    std::stable_sort(
        mapDrawOrder.begin(), mapDrawOrder.end(),
        [](const TMapObjectPtr& a, const TMapObjectPtr& b) { return CompareMapObjectDrawOrder(*b, *a); });
    if (farm) {
        // The cat and the rodents are told only after the mask and the lists are complete, so they
        // can look at the new layout.
        if (farm->cat) farm->cat->UpdatedMapLocations();
        farm->RodentMapPositionsUpdated();
        if (farm->player) farm->player->walkPath.clear();
    }
    if (withMask) RedrawFeatherMasks();
}

// --- The feather layer ----------------------------------------------------------

bool TFarmMap::FeatherLayerCovers(int x, int y) const {
    if (featherLayer.empty() || x < 0 || y < 0 || x >= ScreenW || y >= ScreenH) return false;
    return featherLayer[size_t(y) * ScreenW + size_t(x)] != 0;
}

void TFarmMap::WriteFeatherLayer(const MVImage& picture, int x, int y) {
    const FrameView pixels = FirstFrame(picture);
    if (pixels.Empty()) return;
    // A feather can be shed before the first layout with mask made the layer.
    if (featherLayer.size() != size_t(ScreenW) * ScreenH) featherLayer.assign(size_t(ScreenW) * ScreenH, 0);
    const plat::Image& image = *picture.image->image;
    // The given point is the picture's handle, not its corner: x = 300 with a handle at 40 starts
    // at column 260.
    const int x0 = x - int(image.HandleX()), y0 = y - int(image.HandleY());
    const int xs = std::max(0, -x0), xe = std::min(pixels.width, ScreenW - x0);
    const int ys = std::max(0, -y0), ye = std::min(pixels.height, ScreenH - y0);
    for (int py = ys; py < ye; ++py) {
        uint8_t* row = featherLayer.data() + size_t(y0 + py) * ScreenW;
        // Pixels at least half opaque count as covered. Ones are only added here, never taken
        // away, so a picture that has gone stays in the layer until RedrawFeatherMasks clears it.
        for (int px = xs; px < xe; ++px)
            if (pixels.At(px, py)[3] >= 128) row[x0 + px] = 1;
    }
}

void TFarmMap::RedrawFeatherMasks() {
    if (featherLayer.size() != size_t(ScreenW) * ScreenH)
        featherLayer.assign(size_t(ScreenW) * ScreenH, 0);
    else
        std::fill(featherLayer.begin(), featherLayer.end(), uint8_t(0));
    const auto table = mapObjects;
    for (const auto& [key, o] : table) {
        // Clouds and peacocks leave no trace in the layer.
        if (o->objType == objTypeMagicCloud || o->objType == objTypePeacock) continue;
        DrawCollisionMask(int(o->sx), int(std::max(0.0f, o->sy)), *o);
    }
}

void TFarmMap::DrawCollisionMask(int x, int y, const TMapObject& object) {
    const MVImage* picture = object.image.get();
    // Some makers write the supply sign at their plank positions instead of their own picture. The
    // sign is missing when the images are not there, and the helper below then writes nothing.
    const MVImage* sign = GameImages ? GameImages->supplySign.get() : nullptr;
    const auto write = [&](const MVImage* p, int px, int py) {
        if (p) WriteFeatherLayer(*p, px, py);
    };
    switch (object.objType) {
    case objTypeBarn:
    case objTypeFeather:
        write(picture, x, y);
        break;
    case objTypeChicken:
    case objTypeSoil:
        write(picture, x, y + 12);
        break;
    case objTypeSweaterMaker:
        write(sign, x - 31, y - 8);
        break;
    case objTypeIceCreamMaker:
        write(sign, x + 48, y - 12);
        write(sign, x - 28, y - 27);
        break;
    case objTypePieMaker:
        write(picture, x - 7, y - 18);
        break;
    case objTypeWell:
        write(picture, x - 11, y);
        break;
    case objTypeCrates:
        write(picture, x, y - 6);
        break;
    case objTypeCaldron:
        write(picture, x + 2, y - 20);
        break;
    case objTypeMagicPowder:
        write(picture, x + 8, y - 25);
        break;
    // A type without a case adds nothing to the layer.
    default:
        break;
    }
}

// --- Drawing --------------------------------------------------------------------

void TFarmMap::Draw() {
    TFarmplay* farm = CurrentFarmplay();
    if (!farm) return;
    const bool moving = farm->IsMovingObjects() != 0;
    TPlayer* player = farm->player.get();
    TCat* cat = farm->cat.get();
    const TMapObjectPtr held = farm->movedObject ? farm->movedObject->objectReference : nullptr;
    // The farmer's foot line, compared with the objects' ppy to decide who stands in front.
    const int b = player ? int(player->sy + 40) : 0;

    // The ground pass comes first, so whatever plots and barns draw here lies beneath the rodents,
    // the actors and the other objects.
    for (const auto& o : std::vector<TMapObjectPtr>(soilAndGroundList))
        o->DrawSpecial();
    farm->DrawRodents();
    const auto birds = peacocks;
    for (const auto& p : birds) {
        p->hasDrawnThis = 0;
        p->drawFlag = 1;
    }
    // A missing farmer or cat counts as drawn, so the code below does not reach through a null
    // pointer.
    bool playerDrawn = player == nullptr, catDrawn = cat == nullptr;
    // With no drawAfterObject the marker starts at 1 and the cat goes in before the first object
    // deeper than it. With one it starts at 0, turns to 1 when that object comes up and to 2 at
    // the next, so the cat is drawn just after it.
    int catMarker = cat && !cat->drawAfterObject ? 1 : 0;
    const auto drawPlayer = [&](bool onlyMark) {
        // While objects are being moved, reaching a deeper object only marks the farmer as drawn
        // and leaves her out of the picture.
        if (!onlyMark) player->Draw();
        playerDrawn = true;
    };

    for (const auto& o : std::vector<TMapObjectPtr>(mapDrawOrder)) {
        if (!catDrawn && cat->sy + 16 < o->ppy) {
            if (catMarker == 1) catMarker = 2;
            if (o == cat->drawAfterObject) catMarker = 1;
            if (catMarker == 2) {
                if (!moving) cat->Draw();
                catDrawn = true;
            }
        }
        for (const auto& p : birds) {
            if (p->hasDrawnThis || p->key == o->key || p == held) continue;
            // Another peacock affects the order only when it is less than 87 pixels away sideways.
            if (o->objType == objTypePeacock && !(std::fabs(o->sx - p->sx) < 87)) continue;
            // The extra 10 for a bird shedding a feather makes objects count as deeper, so the
            // bird is drawn earlier and ends up behind things slightly above its foot.
            int depth = int(o->ppy) + (p->animalState == TPeacock::animalStateShedFeather ? 10 : 0);
            const int foot = int(p->sy + 22);
            // A farmer nearby, behind the bird and closer to its foot than this object is,
            // replaces the object's depth. With foot 300, b 290 and object depth 320 the depth
            // becomes 290, so the bird is passed over and does not end up beneath her.
            if (player && std::fabs(player->sx - p->sx) < 116 &&
                std::abs(foot - b) < std::abs(foot - depth) && b < foot)
                depth = b;
            if (foot < depth) {
                if (p->drawFlag == 1) p->drawFlag = 2;
                if (o == p->drawAfterObject) p->drawFlag = 1;
                p->Draw();
                p->hasDrawnThis = 1;
            }
        }
        if (!playerDrawn && float(b) < o->ppy) drawPlayer(moving);
        // Peacocks are drawn by the bird loops, and the carried object comes last, so both are
        // skipped here.
        if (o->objType != objTypePeacock && o != held) {
            o->Draw();
            o->DrawAnchorPoints();
        }
    }
    for (const auto& p : birds) {
        // These are the birds that found no deeper object in the loop, so they belong in front of
        // what is already drawn.
        if (p->hasDrawnThis || p == held) continue;
        if (!moving && !playerDrawn && float(b) < p->ppy) drawPlayer(false);
        p->Draw();
        p->hasDrawnThis = 1;
    }
    if (!catDrawn) cat->Draw();
    if (!playerDrawn) drawPlayer(false);
    if (!moving && player && player->queue) player->queue->Draw();
    if (held) held->Draw();
    if (barnEffect) {
        barnEffect->Draw();
        // The effect is dropped after a single drawing, so it has to be set again for each frame
        // that should show it.
        barnEffect.reset();
        barnEffectBarn.reset();
    }
}

// --- Saving ---------------------------------------------------------------------

void TFarmMap::Save(plat::ByteWriter& stream) {
    TFarmplay* farm = CurrentFarmplay();
    stream.WriteInt(mapCount);
    // The copy keeps this walk valid should AbortMovedObject change the table.
    const auto table = mapObjects;
    for (const auto& [key, o] : table) {
        if (farm && farm->movedObject && farm->movedObject->objectReference == o) {
            // A just-bought object is not the player's yet; a moved one is saved where it stood.
            if (farm->hasBoughtAnObject) continue;
            // The move must be undone before the object writes its record, or the position it is
            // being dragged over would be saved.
            farm->AbortMovedObject();
        }
        // A marker before each record lets Load read until the end marker instead of relying on
        // the count.
        stream.WriteInt(MarkerObject);
        stream.WriteInt(o->objType);
        stream.WriteString(o->key);
        o->Save(stream);
    }
    stream.WriteInt(MarkerEnd);
    stream.WriteInt(mapCountUnique);
}

void TFarmMap::Load(plat::ByteReader& stream) {
    // The objects load into this map (their records look other objects up
    // in it by key); a damaged section puts the previous table back.
    auto previousObjects = std::move(mapObjects);
    // LoadObject and the factories change these counters and the current key, so all of them are
    // kept for the way back.
    const int previousCount = mapCount, previousUnique = mapCountUnique;
    const std::string previousKey = currentObjKey;
    mapObjects.clear();
    mapCount = 0;
    try {
        try {
            const int count = stream.ReadInt();
            int marker = stream.ReadInt();
            // Starting at -1 lets an empty map pass the check below with a key counter of 0.
            int highestKey = -1;
            while (marker == MarkerObject) {
                const int type = stream.ReadInt();
                const std::string key = stream.ReadString(4);
                // The key is checked before it is turned into a number, since std::stoi would read
                // "12a4" as 12 without complaint.
                if (!IsFourDigits(key)) throw TCorruptSaveGame("map object key is not four digits");
                if (mapObjects.count(key)) throw TCorruptSaveGame("map object key " + key + " repeats");
                currentObjKey = key;
                LoadObject(stream, type, key);
                highestKey = std::max(highestKey, std::stoi(key));
                marker = stream.ReadInt();
            }
            if (marker != MarkerEnd) {
                std::fprintf(stderr, "ERROR LOADING MAP OBJECTS 1: %d\n", marker);
                throw TCorruptSaveGame("map section has no end marker");
            }
            // A game saved with a just-bought object held counts one more than it wrote.
            if (count != mapCount)
                std::fprintf(stderr, "ERROR LOADING MAP OBJECTS II - %d, %d\n", count, mapCount);
            mapCountUnique = stream.ReadInt();
            // With "0012" as the highest key the counter must be at least 13; with 12 the next new
            // object would get a key already in use.
            if (mapCountUnique <= highestKey)
                throw TCorruptSaveGame("map key counter is not above every key");
        } catch (const plat::StreamError&) {
            // A section that ends early becomes the same exception as the other kinds of damage,
            // and the outer handler still restores the old map.
            throw TCorruptSaveGame("map section ends early");
        }
    } catch (...) {
        mapObjects = std::move(previousObjects);
        mapCount = previousCount;
        mapCountUnique = previousUnique;
        currentObjKey = previousKey;
        throw;
    }
    // Linking waits until the whole table is loaded, since a record may name an object that comes
    // after it.
    LinkCloudsAndPlots();
    UpdateMapLayout(1);
}

void TFarmMap::LinkCloudsAndPlots() {
    // A cloud and its plot name each other by key: the one loaded first did
    // not find the other yet.
    const auto find = [&](const std::string& key) {
        const auto it = mapObjects.find(key);
        return it == mapObjects.end() ? nullptr : it->second;
    };
    for (const auto& [key, o] : mapObjects) {
        if (auto plot = std::dynamic_pointer_cast<TSoil>(o); plot && o->objType == objTypeSoil) {
            if (!plot->savedCloudKey.empty())
                plot->associatedCloud = std::dynamic_pointer_cast<TMagicCloud>(find(plot->savedCloudKey));
            // The saved key is used once and cleared, so a later call does not link the plot again
            // from old data.
            plot->savedCloudKey.clear();
        } else if (auto cloud = std::dynamic_pointer_cast<TMagicCloud>(o)) {
            if (!cloud->savedSoilKey.empty())
                cloud->associatedSoil = std::dynamic_pointer_cast<TSoil>(find(cloud->savedSoilKey));
            cloud->savedSoilKey.clear();
        }
    }
}

void TFarmMap::LoadObject(plat::ByteReader& stream, int type, const std::string& key) {
    if (type < 1 || type > 18 || type == 11) {
        std::fprintf(stderr, "TRIED TO LOAD OBJECT WHICH DOES NOT EXIST: %d!\n", type);
        throw TCorruptSaveGame("map object of unknown type");
    }
    // The factory enters the object under the key made from this counter, so setting it first
    // gives the object its saved key. The position 0, 0 is a placeholder until the record is read.
    mapCountUnique = std::stoi(key);
    TMapObjectPtr object = AddObject(type, 0, 0, 0);
    if (!object) throw TCorruptSaveGame("map object of unknown type");
    object->Load(stream);
    object->UpdateMovement();
    // If the factory chose another key, the object is entered again under the saved one. Its own
    // key field must change along with the table, because StillOnMap looks objects up by that
    // field.
    if (object->key != key) {
        if (type == objTypeSoil)
            std::fprintf(stderr, "Not identical: %s, %s\n", object->key.c_str(), key.c_str());
        mapObjects.erase(object->key);
        object->key = key;
        mapObjects[key] = object;
    }
}
