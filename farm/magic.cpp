/*
 * Casts the farm's spells and charges for them. StartNewSpell branches on activeSpell: plants and
 * cloud take effect and are paid at once, while food and stock only begin an animation through
 * StartCasting. Logic then has to run each tick, moving spellStage from 1 (Spiral) to 2 and back
 * to 0, and only at that last step is the target served and the cost taken. The shared fields obj,
 * counter and effectImages carry the cast between ticks, and readyForNewSpell blocks another cast
 * until it has landed.
 */
#include "farm/magic.h"

#include "core/game_progress.h"
#include "core/save_data.h"
#include "farm/animal.h"
#include "farm/cat_object.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/maker.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "platform/graphics.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// One row of a spell's target table. The offsets are added to the target's sx and sy to give the
// centre of the spiral, which differs per kind of object.
struct TSpellTarget {
    int objType;
    float offsetX, offsetY;
    std::array<const char*, 4> pictures; // the images in order; null past the last
};

// The food spell: what circles each kind of target, and where.
constexpr TSpellTarget kFoodTargets[] = {
    {objTypeCow, -40, 40, {"objFlower3", "objFlower3", "objFlower3", nullptr}},
    {objTypeSheep, -30, 45, {"objWheat3", "objWheat3", "objWheat3", nullptr}},
    {objTypeChicken, 75, 15, {"objCorn3", "objCorn3", "objCorn3", nullptr}},
    {objTypeCatObject, 0, 0, {"containerMilkCan", "containerMilkCan", "containerMilkCan", nullptr}},
};

// The stock spell.
constexpr TSpellTarget kStockTargets[] = {
    {objTypeIceCreamMaker,
     -29,
     -23,
     {"containerMilkCan", "objStrawberry3", "containerMilkCan", "objStrawberry3"}},
    {objTypePieMaker, -27, 16, {"objWheat3", "objStrawberry3", "containerMilkCan", "containerEggs"}},
    {objTypeSweaterMaker, -9, -13, {"objFlower3", "containerWool", "objFlower3", "containerWool"}},
};

// Returns a pointer into the constant table, so it stays valid; null means the spell has no effect
// on that type.
template <size_t N>
const TSpellTarget* FindTarget(const TSpellTarget (&table)[N], int type) {
    for (const TSpellTarget& t : table)
        if (t.objType == type) return &t;
    return nullptr;
}

void CountSpellUse() {
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->UsedMagicSpell();
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

void TMagicAdmin::Init() {
    // A second call does nothing, and a missing first picture leaves animPlantSpell null, so a
    // later call can try again.
    if (animPlantSpell) return;
    MVImagePtr first = FindImage("animPlantSpell1.png");
    if (!first) return;
    animPlantSpell = first->AddAnimation({}, 40, 1.25f, 2);
    animPlantSpell->AddAnimationImage(FindImage("animPlantSpell2.png"));
    animPlantSpell->admin.Cycle = 0;
    animPlantSpell->admin.LeaveActive = 0;
}

// StartNewSpell does not ask this itself, so a caller has to ask before casting. Unknown spell
// numbers get 0, and the plants spell costs more in free mode: 0.7 instead of 0.5.
int TMagicAdmin::HasEnoughSpellPoints(int spell) const {
    switch (spell) {
    case spellFood:
        return spellPoints >= spellPointsReqFood ? 1 : 0;
    case spellStock:
        return spellPoints >= spellPointsReqStock ? 1 : 0;
    case spellCloud:
        return spellPoints >= spellPointsReqCloud ? 1 : 0;
    case spellPlants:
        return spellPoints >= (CurrentGameMode() == GameModeFree ? spellPointsReqPlantsFreeMode
                                                                 : spellPointsReqPlants)
                   ? 1
                   : 0;
    default:
        return 0;
    }
}

void TMagicAdmin::Pay(float cost) {
    spellPoints -= cost;
    if (spellPoints < 0) {
        std::fprintf(stderr, "Spell points are less than zero, shouldn't happen\n");
        spellPoints = 0;
    }
}

int TMagicAdmin::StartNewSpell() {
    if (!readyForNewSpell) return 0;
    TFarmplay* farm = CurrentFarmplay();
    // Plants need no target, so they are handled before the highlighted object is looked up.
    if (activeSpell == spellPlants) {
        StartNewPlantsSpell();
        CountSpellUse();
        return 1;
    }
    // Holding the target in obj keeps it alive through the animation, even if the map drops it
    // meanwhile.
    obj = farm ? farm->highlightedObject : nullptr;
    if (!obj) return 1;
    switch (activeSpell) {
    case spellFood:
        StartNewFoodSpell();
        break;
    case spellStock:
        StartNewStockSpell();
        break;
    case spellCloud:
        // A refused cloud returns 0 before the pointer is turned off and the use counted, so the
        // player can pick another tile.
        if (!StartNewCloudSpell()) return 0;
        break;
    default:
        break;
    }
    if (TPlayer* player = FarmPlayer()) player->TurnOffSpellPointer();
    CountSpellUse();
    return 1;
}

// Needs obj to be set, since each picture starts at the target's position. Nothing is paid here;
// the cost is taken when the spell lands.
void TMagicAdmin::StartCasting(int images, float offsetX, float offsetY,
                               std::initializer_list<const char*> pictures) {
    numImages = images;
    counter = TAnimation::Create(float(castMs));
    counter->Start();
    spellStage = 1;
    magicState = magicStateCasting;
    effectX = offsetX;
    effectY = offsetY;
    size_t i = 0;
    for (const char* name : pictures) {
        // Stops at the array's end or at the announced number of images, whichever comes first.
        if (i >= effectImages.size() || int(i) >= images) break;
        effectImages[i].sx = obj->sx;
        effectImages[i].sy = obj->sy;
        effectImages[i].img = name ? FindImage(name) : nullptr;
        ++i;
    }
    readyForNewSpell = 0;
    PlayFarmSound("spellmagic");
}

void TMagicAdmin::StartNewFoodSpell() {
    const TSpellTarget* t = obj ? FindTarget(kFoodTargets, obj->objType) : nullptr;
    if (!t) return;
    StartCasting(3, t->offsetX, t->offsetY, {t->pictures[0], t->pictures[1], t->pictures[2]});
}

void TMagicAdmin::StartNewStockSpell() {
    const TSpellTarget* t = obj ? FindTarget(kStockTargets, obj->objType) : nullptr;
    if (!t) return;
    StartCasting(4, t->offsetX, t->offsetY, {t->pictures[0], t->pictures[1], t->pictures[2], t->pictures[3]});
}

void TMagicAdmin::StartNewPlantsSpell() {
    if (TFarmMap* map = FarmMap())
        for (const auto& [key, o] : std::map(map->mapObjects))
            if (auto plot = std::dynamic_pointer_cast<TSoil>(o); plot && o->objType == objTypeSoil)
                plot->GrowPlantFullyUp();
    PlayFarmSound("spellmagic");
    Pay(CurrentGameMode() == GameModeFree ? spellPointsReqPlantsFreeMode : spellPointsReqPlants);
}

int TMagicAdmin::StartNewCloudSpell() {
    TFarmplay* farm = CurrentFarmplay();
    TFarmMap* map = FarmMap();
    if (!farm || !map) return 0;
    const TMapObjectPtr plot = map->GetObjectAtMapPosition(farm->mouseMapX, farm->mouseMapY, -1);
    // Only a soil tile without a cloud is accepted, and the test comes before AddObject and Pay,
    // so a refusal costs nothing.
    if (!plot || plot->objType != objTypeSoil || map->TileContainsMagicCloud(plot->mx, plot->my)) return 0;
    map->AddObject(objTypeMagicCloud, plot->mx, plot->my, 0);
    map->UpdateMapLayout(0);
    PlayFarmSound("spellmagic");
    Pay(spellPointsReqCloud);
    if (TPlayer* player = FarmPlayer()) player->SpellModeTurnOff();
    return 1;
}

void TMagicAdmin::Logic() {
    if (counter) counter->Manage();
    if (activeSpell == spellFood)
        LogicFood();
    else if (activeSpell == spellStock)
        LogicStock();
}

// Draws the pictures inward while they turn one and a half times round the target. Halfway, at p =
// 0.5, the radius is 80 - 40 = 40 and the first picture stands at 270 degrees.
void TMagicAdmin::Spiral() {
    if (!counter || !obj) return;
    const float p = counter->GetRatioInv();
    const float radius = 80.0f - 80.0f * p;
    const float cx = obj->sx + effectX, cy = obj->sy + effectY;
    for (int i = 0; i < numImages && i < kMaxImages; ++i) {
        // The second term spaces the pictures evenly: with three of them they stay 120 degrees
        // apart.
        const double angle = 360.0 * (1.5 * double(p) + double(i) / double(numImages)) * kPi / 180.0;
        effectImages[size_t(i)].sx = float(cx + std::cos(angle) * radius);
        effectImages[size_t(i)].sy = float(cy + std::sin(angle) * radius);
    }
    // Swaps in the landing counter. It times only the drawing, because the spell takes effect on
    // the next tick, as soon as stage 2 is seen.
    if (counter->GetRatio() <= 0.0f) {
        counter = TAnimation::Create(float(landingMs));
        counter->Start();
        spellStage = 2;
    }
}

// Compares the object as well as the key, so a different object now stored under the same key does
// not count as the target.
bool TMagicAdmin::TargetOnMap() const {
    const TFarmMap* map = FarmMap();
    if (!map || !obj) return false;
    const auto it = map->mapObjects.find(obj->key);
    return it != map->mapObjects.end() && it->second == obj;
}

void TMagicAdmin::LogicFood() {
    if (spellStage == 1) {
        Spiral();
    } else if (spellStage == 2) {
        // The stage is cleared first so that this block runs once per cast, whatever becomes of
        // the target.
        spellStage = 0;
        magicState = magicStateIdle;
        if (TPlayer* player = FarmPlayer()) player->SpellModeTurnOff();
        // A target gone meanwhile (fed by a milk can, deleted) is neither fed nor paid for.
        if (TargetOnMap()) {
            Pay(spellPointsReqFood);
            if (auto animal = std::dynamic_pointer_cast<TAnimal>(obj))
                animal->FillUpFood(6);
            else if (auto cat = std::dynamic_pointer_cast<TCatObject>(obj))
                cat->ReceivedFood();
            else
                std::fprintf(stderr, "ERROR, animal is null\n");
        }
        // Releases the target; from here Spiral and TargetOnMap see no object.
        obj.reset();
    }
    // The landing tick reaches this line with stage 0, so the next cast is possible from that same
    // tick.
    if (spellStage == 0) readyForNewSpell = 1;
}

void TMagicAdmin::LogicStock() {
    if (spellStage == 1) {
        Spiral();
    } else if (spellStage == 2) {
        spellStage = 0;
        magicState = magicStateIdle;
        if (TPlayer* player = FarmPlayer()) player->SpellModeTurnOff();
        // A maker removed during the animation gets no stock, and the points are kept.
        if (TargetOnMap()) {
            if (auto maker = std::dynamic_pointer_cast<TMaker>(obj)) maker->FillUpStock(1);
            Pay(spellPointsReqStock);
        }
        obj.reset();
    }
    if (spellStage == 0) readyForNewSpell = 1;
}

// Scales the pictures by the counter's ratio, so they shrink to nothing while spiralling in and
// again from full size during landing. A ratio of exactly 1 draws nothing, and the scale is reset
// because it applies to later drawing too.
void TMagicAdmin::Draw() {
    if (!counter) return;
    const float r = counter->GetRatio();
    if (r == 1.0f) return;
    plat::SetScale(r, r);
    for (int i = 0; i < numImages && i < kMaxImages; ++i)
        if (const MVImagePtr& img = effectImages[size_t(i)].img)
            img->Draw(effectImages[size_t(i)].sx, effectImages[size_t(i)].sy);
    plat::SetScale(1, 1);
}
