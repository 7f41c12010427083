/*
 * Implements the behaviour shared by objects on the farm map: their saved record, pointer test,
 * highlight frame, links to queued clicks, anchor search and display name. A logic pass runs the
 * pointer test, which leaves its result in the farm play's highlightedObject, and the drawing pass
 * later reads that to choose whom to frame. Tile coordinates drive hover and frames, while the
 * screen point drives the harvest point, depth and anchors, so a move has to keep both in step.
 * The farm play is looked up afresh through CurrentFarmplay, and code here copes with there being
 * none.
 */
#include "farm/map_object.h"

#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/mouse_clicks.h"
#include "core/ui_helpers.h"
#include "farm/animal.h"
#include "farm/click_queue.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic_cloud.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "level_ui/game_gui.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels per map tile. farm_kinds holds the same pair, and the two must stay equal for frames to
// match the footprints measured there.
constexpr int TileW = 29, TileH = 27;

// The side strips start one pixel down and are two shorter, so no corner is drawn twice; with
// alpha below 1 an overlap would show as a stronger dot.
void OutlineRect(float x, float y, float w, float h) {
    plat::DrawRect(x, y, w, 1);
    plat::DrawRect(x, y + h - 1, w, 1);
    plat::DrawRect(x, y + 1, 1, h - 2);
    plat::DrawRect(x + w - 1, y + 1, 1, h - 2);
}

// A filled rectangle over a soft dark copy a few pixels down and right.
void RectWithShadow(float x, float y, float w, float h) {
    // The caller's colour and alpha are borrowed for the shadow and put back before the real
    // rectangle. An alpha of 0.7 gives a shadow of 0.245.
    int r, g, b;
    plat::GetColor(r, g, b);
    const float a = plat::GetAlpha();
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(a * 0.35f);
    plat::DrawRect(x + 3, y + 3, w, h);
    plat::SetColor(r, g, b);
    plat::SetAlpha(a);
    plat::DrawRect(x, y, w, h);
}

float ReadCoordinate(plat::ByteReader& stream) {
    const float v = stream.ReadFloat();
    // The finite test is needed for NaN, which compares false with everything and would slip past
    // the range test. Exactly 10000 or -10000 is still accepted.
    if (!std::isfinite(v) || std::fabs(v) > TMapObject::MaxSavedCoordinate)
        throw TCorruptSaveGame("map object position out of range");
    return v;
}

} // namespace

// Order and widths must mirror LoadCommon, and CommonRecordSize must follow any added field: nine
// values of four bytes make 36.
void TMapObject::SaveCommon(plat::ByteWriter& stream) const {
    stream.WriteFloat(sx);
    stream.WriteFloat(sy);
    stream.WriteFloat(mx);
    stream.WriteFloat(my);
    stream.WriteFloat(harvestX);
    stream.WriteFloat(harvestY);
    stream.WriteFloat(ppy);
    stream.WriteInt(objState);
    stream.WriteInt(finishedSupply);
}

void TMapObject::LoadCommon(plat::ByteReader& stream) {
    // Checking the whole record first means none of the reads below can run out of bytes. A bad
    // coordinate can still throw halfway, with the earlier fields already overwritten.
    if (stream.Remaining() < CommonRecordSize) throw TCorruptSaveGame("map object record ends early");
    sx = ReadCoordinate(stream);
    sy = ReadCoordinate(stream);
    mx = ReadCoordinate(stream);
    my = ReadCoordinate(stream);
    harvestX = ReadCoordinate(stream);
    harvestY = ReadCoordinate(stream);
    ppy = ReadCoordinate(stream);
    objState = stream.ReadInt();
    finishedSupply = stream.ReadInt();
    // The effect is not part of the record, so one left from before the load is dropped.
    effect.reset();
}

void TMapObject::LogicMove() {
    IsMouseAboveThisObject();
    LogicSpecialMove();
}

// Remembers only the screen point and tile. Harvest point and depth are derived values, which
// UpdateMovement works out again after a restore.
void TMapObject::SetPreviousPositions() {
    prevsx = sx;
    prevsy = sy;
    prevmx = mx;
    prevmy = my;
}

void TMapObject::RestorePreviousPosition() {
    sx = prevsx;
    sy = prevsy;
    mx = prevmx;
    my = prevmy;
}

void TMapObject::UpdateMovement() {
    // Starting from the screen point on each call keeps an override that shifts these values from
    // adding its offset twice.
    harvestX = sx;
    harvestY = sy;
    ppy = sy;
    UpdateHarvestPosition();
    for (const auto& queued : activeQueueItems) {
        const auto item = queued.lock();
        // The list holds weak references, so an item the queue has already released is skipped
        // here.
        if (!item) continue;
        // The cast drops the fraction, so 412.7 becomes 412 and queued clicks sit on whole pixels.
        item->sx = float(int(harvestX));
        item->sy = float(int(harvestY));
    }
}

int TMapObject::IsMouseAboveThisObject() {
    // Cleared before any early return, so the flag can only be set by this very call.
    mouseAboveFinishedSupply = 0;
    TFarmplay* farm = CurrentFarmplay();
    if (!farm) return 0;
    const TGameGUI* gui = GameGUI.get();
    if (gui && gui->takeTheScreenshot) return 0;
    const bool moving = farm->IsMovingObjects() != 0;
    if (moving && objType == objTypeCatObject) return 0;
    if (gui && gui->btnCrops && gui->btnCrops->MouseOver) return 0;
    if (gui && gui->showCropsMenu && MouseInRect(958, 411, 1024, 768)) return 0;

    const TMapObjectPtr& held = farm->movedObject ? farm->movedObject->objectReference : nullptr;
    // A copy, because highlightedObject is overwritten below and a peacock may have to hand the
    // highlight back.
    const TMapObjectPtr previous = farm->highlightedObject;
    // While something else is held, an object sharing its top-left tile with the current highlight
    // does not take over.
    if (held && held.get() != this && previous && previous->mx == mx && previous->my == my) return 0;
    if (!IsMouseAboveThisObjectMapPosition()) return 0;
    // Pointing at finished goods sets the flag and leaves the highlight as it was. A chicken coop
    // qualifies even with a finishedSupply of 0.
    if (!moving && IsMouseAboveFinishedSupply() && (finishedSupply > 0 || objType == objTypeChicken)) {
        mouseAboveFinishedSupply = 1;
        return 0;
    }
    // A peacock under the pointer keeps the highlight.
    if (previous && previous->objType == objTypePeacock && previous->IsMouseAboveThisObjectMapPosition())
        return 0;
    // shared_from_this requires that a shared_ptr already owns the object.
    farm->highlightedObject = shared_from_this();
    const bool deleting = farm->farmState == TFarmplay::farmStateDeleteItem;
    if (objType == objTypePeacock && !moving && !deleting) {
        const auto* bird = dynamic_cast<const TAnimal*>(this);
        // Outside move and delete modes a peacock keeps the highlight only when it needs water,
        // yet the method still returns 1.
        if (!bird || bird->animalState != TAnimal::animalStateNeedWater) farm->highlightedObject = previous;
    }
    return 1;
}

int TMapObject::IsMouseAboveThisObjectMapPosition() const {
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm) return 0;
    const float c = float(farm->mouseMapX), r = float(farm->mouseMapY);
    // Both ends are inclusive: with mx 4 and tileWidth 3, columns 4 to 6 match. A zero width or
    // height matches nothing.
    return mx <= c && c <= mx + float(tileWidth) - 1 && my <= r && r <= my + float(tileHeight) - 1 ? 1 : 0;
}

void TMapObject::LogicAnimations() {
    if (!plankAnimation) return;
    plankAnimation->Manage();
    if (!plankAnimation->Active) {
        // Round and round: the sign's cycle repeats.
        plankAnimation->Reset();
        plankAnimation->Active = 1;
    }
}

void TMapObject::StartPlankAnimation() {
    plankAnimation = TAnimation::Create(500);
    plankAnimation->AddPhase(500);
    plankAnimation->AddPhase(21000);
    plankAnimation->Start();
}

void TMapObject::CommonLogicCalls() {
    IsMouseAboveThisObject();
    LogicAnimations();
}

void TMapObject::CommonDrawCalls() {
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm || !farm->movedObject) return;
    const bool held = farm->movedObject->objectReference.get() == this;
    const bool highlighted = farm->highlightedObject.get() == this;
    // Tile to pixel: mx 10 and my 4 give x 295 and y 126.
    const float x = float(5 + TileW * int(mx)), y = float(18 + TileH * int(my));
    const float w = float(TileW * tileWidth), h = float(TileH * tileHeight);
    if (held || highlighted) {
        const bool digging = farm->player && farm->player->isShowingDigPointer;
        // A held cloud gets no frame, nor does soil while the dig pointer is showing.
        const bool skip = (held && objType == objTypeMagicCloud) || (objType == objTypeSoil && digging);
        if (!skip) {
            if (farm->crashesWithObject && held) {
                plat::SetColor(250, 30, 30);
                plat::SetAlpha(0.7f);
                RectWithShadow(x, y, w, h);
            } else {
                if (held)
                    plat::SetColor(0, 255, 255);
                else
                    plat::SetColor(255, 240, 3);
                // Three outlines, each a pixel further out and fainter, make a soft glow.
                plat::SetAlpha(1);
                OutlineRect(x, y, w, h);
                plat::SetAlpha(0.66f);
                OutlineRect(x - 1, y - 1, w + 2, h + 2);
                plat::SetAlpha(0.25f);
                OutlineRect(x - 2, y - 2, w + 4, h + 4);
            }
        }
    }
    if (DRAW_MASK) {
        plat::SetAlpha(1);
        OutlineRect(x, y, w, h);
    }
    if (farm->IsMovingObjects() && markAsCrashObject) {
        plat::SetColor(250, 30, 30);
        plat::SetAlpha(0.7f);
        plat::DrawRect(x, y, w, h);
        // The mark lasts for one drawing, so it must be set again for every frame that should show
        // it.
        markAsCrashObject = 0;
    }
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
}

void TMapObject::AddNewQueueReference(const std::shared_ptr<MVQueueItem>& item) {
    activeQueueItems.push_back(item);
}

void TMapObject::RemoveQueueReference(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    // Also sweeps out entries whose items are already gone.
    activeQueueItems.remove_if([&](const std::weak_ptr<MVQueueItem>& queued) {
        const auto held = queued.lock();
        return !held || held == item;
    });
}

void TMapObject::DrawAnchorPoints() {
    if (!DRAW_MASK) return;
    const TFarmplay* farm = CurrentFarmplay();
    const int nearest = GameMouse ? GetNearestAnchor(GameMouse->x, GameMouse->y) : -1;
    for (size_t i = 0; i < AnchorPoints.size(); ++i) {
        const float px = sx + float(AnchorPoints[i].x), py = sy + float(AnchorPoints[i].y);
        bool onPath = false;
        // walkPath holds anchor indices of walkPathObj, so they mean nothing for another object.
        if (farm && farm->player && farm->player->walkPathObj.get() == this)
            for (const int anchor : farm->player->walkPath)
                if (anchor == int(i)) onPath = true;
        if (farm && farm->map && farm->map->IsCrash(px, py))
            plat::SetColor(255, 255, 255);
        else if (onPath)
            plat::SetColor(0, 255, 0);
        else if (int(i) == nearest)
            plat::SetColor(0, 0, 255);
        else
            plat::SetColor(255, 0, 0);
        plat::DrawRect(px - 2, py - 2, 5, 5);
    }
    plat::SetColor(255, 255, 255);
}

int TMapObject::GetNearestAnchor(int x, int y) const {
    int best = -1, bestDistance = 0;
    for (size_t i = 0; i < AnchorPoints.size(); ++i) {
        const int dx = int(std::fabs(double(x) - (double(sx) + AnchorPoints[i].x)));
        const int dy = int(std::fabs(double(y) - (double(sy) + AnchorPoints[i].y)));
        // Distances are cut to whole pixels: offsets (3, 4) and (5, 1) both give 5, and the strict
        // comparison below keeps the earlier anchor. Squaring in 64 bits avoids overflow for far
        // points.
        const int d = int(std::sqrt(double(int64_t(dx) * dx + int64_t(dy) * dy)));
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

std::string TMapObject::GetObjectName() const {
    // Indexed by objType, so every slot must keep its place, including that of soil, which is
    // named from kPlants instead.
    static const char* const kNames[] = {"",
                                         "Name Barn",
                                         "Name Peacock",
                                         "Name Cow",
                                         "Name Sheep",
                                         "Name Chicken",
                                         "Name Sweater",
                                         "Name Ice Cream",
                                         "Name Pie",
                                         "Name Well",
                                         "Name Crates",
                                         "",
                                         "Name Broom",
                                         "",
                                         "Name Magic Cauldron",
                                         "Name Magic Cloud",
                                         "",
                                         "Name Magic Powder",
                                         "Name Feather"};
    static const char* const kPlants[] = {"Name Soil", "Name Flower",     "Name Orange",    "Name Wheat",
                                          "Name Corn", "Name Strawberry", "Name Watermelon"};
    std::string key;
    if (objType == objTypeSoil) {
        const auto* soil = dynamic_cast<const TSoil*>(this);
        const int plant = soil ? soil->plant : 0;
        // A plant number outside 0 to 6 leaves the key empty, and the result is then an empty
        // name.
        if (plant >= 0 && plant <= 6) key = kPlants[plant];
    } else if (objType >= 0 && objType < int(std::size(kNames))) {
        key = kNames[objType];
    }
    if (key.empty() || !GameText) return "";
    return GameText->FindString(key);
}

// The pointer is borrowed from GamePlay; callers test it for null and do not store it.
TFarmplay* CurrentFarmplay() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}
