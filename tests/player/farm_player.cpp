#include "player/farm_player.h"

#include "core/save_data.h"
#include "core/screens.h"
#include "farm/animal.h"
#include "farm/caldron.h"
#include "farm/chicken.h"
#include "farm/container.h"
#include "farm/cow.h"
#include "farm/crop_growth.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/maker.h"
#include "farm/map_object.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "level_ui/spellbook.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"
#include "support/screen_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The seed buttons of the crops menu, by crop number.
constexpr std::array<const char*, 7> kSeedButtons = {"",        "btnFlower",     "btnOrange", "btnWheat",
                                                     "btnCorn", "btnStrawberry", "btnMelon"};

TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

TContainer* Carried() {
    TFarmplay* f = Farm();
    return f && f->container ? f->container.get() : nullptr;
}

template <class Match>
int Carrying(Match match) {
    int n = 0;
    if (TContainer* c = Carried())
        for (const auto& item : c->items)
            if (item && match(*item)) ++n;
    return n;
}

bool EmptyBox(const TItem& i) {
    return i.contents == contentsBox && i.contents2 == contents2Empty && i.itemState == itemStateInContainer;
}
bool FilledBox(const TItem& i) {
    return (i.contents == contentsBox || i.contents == contentsFinishedSupply) &&
           i.contents2 != contents2Empty && i.itemState == itemStateInContainer;
}
bool WaterBucket(const TItem& i) {
    return i.contents == contentsWater && i.itemState == itemStateInContainer;
}
bool Moving(const TItem& i) {
    return i.itemState == itemStateFlying || i.itemState == itemStateWaitForIncomingObject;
}

int CarriedProduct(int code) {
    int n = 0;
    if (TContainer* c = Carried())
        for (const auto& item : c->items)
            if (item && (item->contents == contentsBox || item->contents == contentsFinishedSupply) &&
                item->contents2 == code)
                ++n;
    return n;
}

// Units of a product the served customers still wait for, less what is on
// its way in the farmer's boxes.
int Needed(int code) {
    TLevelProgress* level = CurrentLevelProgress();
    return level ? level->GoalLeft(code) - CarriedProduct(code) : 0;
}

// The same over every customer still to come: the customer list shows the
// level's totals, and fields and animals are slow to start.
int NeededInAll(int code) {
    TLevelProgress* level = CurrentLevelProgress();
    if (!level) return 0;
    int n = 0;
    for (const auto& customer : level->CustomerLeft)
        for (const auto& line : customer->ProductList)
            if (line && line->ContentType == code) n += line->Count;
    return n - CarriedProduct(code);
}

int Wanted(int code, bool ahead) {
    return ahead ? NeededInAll(code) : Needed(code);
}

template <class T>
std::vector<std::shared_ptr<T>> ObjectsOf(int type);

// Big products of a good still wanted: two of the good each, brewed in the
// cauldron.
int BigNeeded(int code, bool ahead = false) {
    return code >= 1 && code < contents2Big ? Wanted(code + contents2Big, ahead) : 0;
}

// Units of a good worth making: what the orders want (two for each big one),
// the feed of an animal whose product they want, and what a machine lacks for
// a product they want. Ahead counts the customers still to come, for what
// is sown, bought and fed; else only the served ones, for what is taken into
// her hands.
int Demand(int code, int depth = 0, bool ahead = false);

// The feed the animals of a kind still want for the product wanted of them.
// For her hands, feed for the customers to come only as far as the troughs
// take it now.
template <class Animal>
int FeedWanted(int type, int Animal::*supply, int perProduct, int product, int depth, bool ahead) {
    auto animals = ObjectsOf<Animal>(type);
    if (animals.empty()) return 0;
    int stored = 0, room = 0;
    for (const auto& animal : animals) {
        stored += (*animal).*supply;
        room += std::max(0, perProduct - (*animal).*supply);
    }
    const int all = std::max(0, perProduct * std::max(0, Demand(product, depth + 1, true)) - stored);
    if (ahead) return all;
    const int now = std::max(0, perProduct * std::max(0, Demand(product, depth + 1)) - stored);
    return std::max(now, std::min(all, room));
}

int Demand(int code, int depth, bool ahead) {
    int n = Wanted(code, ahead) + TCaldron::caldronReq * std::max(0, BigNeeded(code, ahead));
    if (depth > 2) return n;
    // Three of the feed for each can or box of eggs still wanted, less what
    // the troughs hold.
    if (code == contents2Wheat)
        n += FeedWanted(objTypeCow, &TCow::supplyWheat, TAnimal::cowEatReq, contents2MilkCan, depth, ahead);
    if (code == contents2Corn)
        n += FeedWanted(objTypeChicken, &TChicken::supplyCorn, TChicken::cornPerEggs, contents2Eggs, depth,
                        ahead);
    for (int type : {objTypeSweaterMaker, objTypePieMaker, objTypeIceCreamMaker})
        for (const auto& maker : ObjectsOf<TMaker>(type)) {
            // Her hands bring the one missing now; the fields grow for every
            // product still to make.
            const int toMake = Demand(maker->Product(), depth + 1, ahead) - maker->finishedSupply;
            if (toMake <= 0 || (!ahead && maker->finishedSupply > 0)) continue;
            for (const auto& i : maker->Recipe())
                if (i.product == code) n += ahead ? std::max(0, toMake - *i.supply) : *i.supply <= 0 ? 1 : 0;
        }
    return n;
}

// What is sown, bought and fed for.
int DemandAhead(int code) {
    return Demand(code, 0, true);
}

// Units of a good ready to be taken: ripe plots, cans and eggs on planks,
// sheep with wool, feathers on the ground.
int ReadyToTake(int code);

// Units of a good worth taking into her hands now. Big products are made one
// at a time: singles of several goods waiting for their twins would fill her
// three hands, and the barn takes everything she holds. The one in hand is
// the one to finish; else one whose pair is there to take, before one still
// growing; else the first still owed.
int BigInHand() {
    for (int code = 1; code <= contents2IceCream; ++code)
        if (BigNeeded(code) > 0 && Needed(code) == -1) return code;
    for (int code = 1; code <= contents2IceCream; ++code)
        if (BigNeeded(code) > 0 && ReadyToTake(code) >= TCaldron::caldronReq) return code;
    for (int code = 1; code <= contents2IceCream; ++code)
        if (BigNeeded(code) > 0) return code;
    return 0;
}

int HandDemand(int code) {
    int n = Demand(code);
    if (code != BigInHand()) n -= TCaldron::caldronReq * std::max(0, BigNeeded(code));
    return n;
}

template <class T>
std::vector<std::shared_ptr<T>> ObjectsOf(int type) {
    std::vector<std::shared_ptr<T>> out;
    TFarmplay* f = Farm();
    if (!f || !f->map) return out;
    for (const auto& [key, o] : f->map->mapObjects)
        if (o && o->objType == type)
            if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(t);
    return out;
}

bool Thirsty(const TSoil& s) {
    return s.plant != 0 && s.waterLevel && s.waterLevel->GetRatio() < TSoil::CHECK_WATER_LEVEL_WARNING &&
           s.objState != TSoil::objStateBeingWatered;
}

int ProductOf(int crop) {
    return TCropGrowth::productOfCrop[size_t(crop)];
}

// Harvests the plots of a crop will still give before the clock runs out:
// the next when it ripens, then one every growing time and a half while its
// life lasts, less a few seconds for the walk to the barn. Null: a plot sown
// now.
int Yield(const TSoil* s, int crop) {
    const TLevelProgress* level = CurrentLevelProgress();
    if (!level || !TCropGrowth::IsCrop(crop)) return 0;
    const double growth = TCropGrowth::growthTime[size_t(crop)] / 1000.0;
    double left = level->TimeLeft - 10.0;
    int life = TCropGrowth::lifeCounter[size_t(crop)];
    if (s) {
        if (s->plant != crop || s->IsWithered()) return 0;
        life = s->life;
        if (!s->IsRipe()) left -= s->growth ? (1.0 - s->growth->GetRatio()) * growth : growth;
    } else {
        left -= growth;
    }
    if (left < 0) return 0;
    // She is seldom there the moment a plot ripens, and more plots ripen
    // more at once: none counts for more than two.
    return std::clamp(1 + int(left / (1.5 * growth)), 0, std::min(2, std::max(1, life)));
}

int Growing(int crop) {
    int n = 0;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        n += Yield(s.get(), crop);
    return n;
}

// How much more of the crop's product is wanted (by the served customers,
// or ahead by all) than its plots will give, when a plot sown now would
// ripen in time.
int ShortBy(int crop, bool ahead) {
    return Yield(nullptr, crop) > 0 ? Demand(ProductOf(crop), 0, ahead) - Growing(crop) : 0;
}

bool ShortOf(int crop, bool ahead = true) {
    return ShortBy(crop, ahead) > 0;
}

// Peacocks eat from plots with anything growing: with feathers wanted and
// fewer than two such plots, any crop is worth sowing.
bool PeacocksHungry() {
    if (ObjectsOf<TMapObject>(objTypePeacock).empty() || DemandAhead(contents2Feather) <= 0) return false;
    int growing = 0;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        growing += s->plant != 0 && !s->IsWithered() ? 1 : 0;
    return growing < 2;
}

} // namespace

bool PlayingALevel() {
    return Game && Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && GamePlay &&
           GamePlay->gameState == TGamePlay::GameStatePlaying && !GamePlay->RoundStartWindow.Active &&
           !LevelWindowUp();
}

bool LevelWindowUp() {
    return GamePlay && (GamePlay->RoundEndWindow.Active || GamePlay->RoundFailedWindow.Active);
}

bool FarmPlayer::FarmerBusy() const {
    TFarmplay* f = Farm();
    if (!f || !f->player) return true;
    const TPlayer& p = *f->player;
    return p.playerState != TPlayer::playerStateIdle || !p.queue->items.empty() || Carrying(Moving) > 0;
}

namespace {

// Of the points offered, the one nearest a target.
struct Nearest {
    ScreenPoint target, at = target;
    int best = -1;
    void Offer(int x, int y) {
        const int d = (x - target.x) * (x - target.x) + (y - target.y) * (y - target.y);
        if (best < 0 || d < best) best = d, at = {x, y};
    }
};

// A peacock other than o stands on some tile of the rectangle: birds keep
// no tiles, and a click on one goes to the bird.
bool BirdOn(const TMapObject* o, int column, int row, int width, int height) {
    for (const auto& bird : ObjectsOf<TMapObject>(objTypePeacock))
        if (bird.get() != o && int(bird->mx) + bird->tileWidth > column && int(bird->mx) < column + width &&
            int(bird->my) + bird->tileHeight > row && int(bird->my) < row + height)
            return true;
    return false;
}

bool BirdOnTile(const TMapObject& o, int column, int row) {
    return BirdOn(&o, column, row, 1, 1);
}

} // namespace

void FarmPlayer::ClickObject(const TMapObject& o) {
    // The middle of its footprint, where a click finds it, unless something
    // stands in front of it there: then the tile nearest the middle that
    // shows it.
    Nearest pick{ObjectPoint(o)};
    TFarmplay* f = Farm();
    auto shows = [&](ScreenPoint p) {
        return f->map->GetObjectAtScreenPos(p.x + 1, p.y + 1, -1, -1, -1).get() == &o &&
               !BirdOnTile(o, TFarmplay::ScreenToMapX(p.x), TFarmplay::ScreenToMapY(p.y));
    };
    if (f && f->map && !shows(pick.target))
        for (int r = 0; r < o.tileHeight; ++r)
            for (int c = 0; c < o.tileWidth; ++c)
                if (const ScreenPoint p = TileCentre(int(o.mx) + c, int(o.my) + r); shows(p))
                    pick.Offer(p.x, p.y);
    in_.Click(pick.at.x, pick.at.y);
}

void FarmPlayer::HoverAndClick(ScreenPoint p, int settle) {
    in_.Move(p.x, p.y);
    in_.Wait(settle);
    in_.Click(p.x, p.y);
}

void FarmPlayer::ClickButton(const TButtonPtr& b) {
    const ScreenPoint p = ButtonPoint(*b);
    in_.Click(p.x, p.y);
}

bool FarmPlayer::FollowTutorial() {
    if (!Tutorial || !Tutorial->Active()) return false;
    // The lesson offers its own way out; a player who knows the game takes it.
    if (Tutorial->SkipButton && Tutorial->SkipButton->active) {
        lastAction = "skip lesson";
        ClickButton(Tutorial->SkipButton);
        in_.Wait(10);
        return true;
    }
    return false;
}

bool FarmPlayer::CloseHint() {
    if (!LevelMessages || !LevelMessages->MessageWindow || !LevelMessages->MessageWindow->Active)
        return false;
    lastAction = "hint";
    // Enter, as a player does; a window that does not take it gets its OK
    // clicked, then Escape.
    const TMessageWindow& w = *LevelMessages->MessageWindow;
    const int attempt = hintTries_++ % 3;
    TButtonPtr ok = w.Menu ? w.Menu->FindButton("ok") : nullptr;
    if (attempt == 1 && ok) {
        ClickButton(ok);
    } else {
        in_.Key(attempt == 0 ? plat::vk::Return : plat::vk::Escape);
    }
    in_.Wait(10);
    return true;
}

namespace {

// The shop button of each crop's seeds, by crop number.
constexpr std::array<const char*, 7> kShopSeeds = {"",         "shopflowers",    "shoporange",    "shopwheat",
                                                   "shopcorn", "shopstrawberry", "shopwatermelon"};
constexpr const char* kShopPages[] = {"shopseeds", "shopanimals", "shopmakers"};

const TFarmShop::Item* ShopItem(const char* button) {
    for (const auto& item : TFarmShop::Items())
        if (std::string(item.button) == button) return &item;
    return nullptr;
}

// Unlocked, and paid for with this much to spare.
bool CanBuy(const char* button, int spare) {
    const TFarmShop::Item* item = ShopItem(button);
    TGameProgress* progress = CurrentGameProgress();
    return item && progress && TFarmShop::IsUnlocked(*item) && progress->Score >= item->price + spare;
}

bool Free(int column, int row, int width, int height, int margin) {
    TFarmplay* f = Farm();
    if (!f || !f->map) return false;
    if (column - margin < 0 || row - margin < 1 || column + width + margin > 35 || row + height + margin > 26)
        return false;
    for (int r = row - margin; r < row + height + margin; ++r)
        for (int c = column - margin; c < column + width + margin; ++c)
            if (f->map->GetObjectAtMapPosition(c, r, -1)) return false;
    // Nor on a peacock or beside one: a bird under a new object never walks
    // out.
    if (BirdOn(nullptr, column - 1, row - 1, width + 2, height + 2)) return false;
    // Not on the farmer either: she would be walled in.
    if (f->player) {
        const int fc = TFarmplay::ScreenToMapX(int(f->player->sx)),
                  fr = TFarmplay::ScreenToMapY(int(f->player->sy));
        if (fc >= column - 3 && fc <= column + width + 2 && fr >= row - 3 && fr <= row + height + 4)
            return false;
    }
    return true;
}

} // namespace

bool FarmPlayer::Shop(int page, const char* button) {
    if (!GameGUI || !GameGUI->MainMenu) return false;
    TButtonPtr shop = GameGUI->MainMenu->FindButton("shop");
    if (!shop) return false;
    lastAction = std::string("shop ") + button;
    ClickButton(shop);
    in_.Wait(20);
    TFarmShop& s = GamePlay->FarmShop;
    if (!s.Active) return false;
    if (s.MenuPages)
        if (TButtonPtr tab = s.MenuPages->FindButton(kShopPages[page])) {
            ClickButton(tab);
            in_.Wait(70); // the page's items pop in
        }
    TMenuPtr menu = page == 0 ? s.MenuCrops : page == 1 ? s.MenuAnimals : s.MenuMakers;
    bool bought = false;
    if (s.Active && menu)
        if (TButtonPtr item = menu->FindButton(button); item && !item->Disabled) {
            ClickButton(item);
            in_.Wait(10);
            bought = true;
        }
    if (s.Active && s.Menu)
        if (TButtonPtr close = s.Menu->FindButton("shopclose")) ClickButton(close);
    in_.Wait(10);
    return bought;
}

bool FarmPlayer::BuySeeds(int crop) {
    return Shop(0, kShopSeeds[size_t(crop)]);
}

bool FarmPlayer::PlaceBought() {
    TFarmplay* f = Farm();
    if (!f || f->farmState != TFarmplay::farmStateMovingObjects || !f->movedObject ||
        !f->movedObject->objectReference)
        return false;
    const TMapObject& o = *f->movedObject->objectReference;
    // Far from the barn first, in rows from the bottom right, with room to
    // walk round it (two tiles where there is space: she did not reach the
    // far one of two pens a tile apart).
    for (int margin : {2, 1, 0})
        for (int row = 26 - o.tileHeight - margin; row >= 1 + margin; --row)
            for (int column = 35 - o.tileWidth - margin; column >= margin; --column) {
                if (!Free(column, row, o.tileWidth, o.tileHeight, margin)) continue;
                const int extra = o.objType == objTypePeacock ? -1 : 0;
                const auto [x, y] =
                    TileCentre(column + extra + o.tileWidth / 2, row + extra + o.tileHeight / 2);
                in_.Move(x, y);
                in_.Wait(1);
                if (f->crashesWithObject) continue;
                lastAction = "place";
                in_.Click(x, y);
                in_.Wait(5);
                // A bought object ends move mode; a moved one leaves it on.
                if (f->farmState != TFarmplay::farmStateMovingObjects || !f->movedObject->objectReference)
                    return true;
            }
    // Nowhere to put it: give it back unpaid.
    in_.Click(512, 400, 2);
    in_.Wait(5);
    return false;
}

namespace {

// Sheep feed themselves and cost little: as many as grow the wool wanted in
// the time left, at a wool every three meals, and half as long again for
// the waits to be shorn.
int SheepFor(int wool) {
    const TLevelProgress* level = CurrentLevelProgress();
    if (!level) return 1;
    const double cycle = 1.5 * TAnimal::sheepEatReq * TAnimal::sheepEatTime / 1000.0;
    const double left = std::max(30.0, level->TimeLeft - 10.0);
    return std::clamp(int(std::ceil(wool * cycle / left)), 1, 4);
}

} // namespace

void FarmPlayer::WatchPeacocks() {
    TFarmplay* f = Farm();
    if (!f || !f->map) return;
    for (const auto& [key, o] : f->map->mapObjects) {
        const auto* bird = o && o->objType == objTypePeacock ? dynamic_cast<const TAnimal*>(o.get()) : nullptr;
        if (!bird) continue;
        const int state = bird->animalState;
        const bool walking = state == TPeacock::animalStateWalkToPlant ||
                             state == TPeacock::animalStateWalkToSheddingPlace ||
                             state == TPeacock::animalStateWalkToRestingPlace;
        BirdSeen& seen = birdsSeen_[key];
        if (!walking || seen.since == 0 || std::hypot(o->sx - seen.x, o->sy - seen.y) > 20)
            seen = {o->sx, o->sy, in_.Tick()};
    }
}

bool FarmPlayer::FreeStuckPeacock() {
    // Half a minute walking on the spot.
    constexpr int64_t kStuck = 750;
    TFarmplay* f = Farm();
    if (!f || !f->map || !GameGUI || !GameGUI->MainMenu) return false;
    for (const auto& [key, o] : f->map->mapObjects) {
        const auto seen = birdsSeen_.find(key);
        if (!o || o->objType != objTypePeacock || seen == birdsSeen_.end() ||
            in_.Tick() - seen->second.since < kStuck)
            continue;
        const TButtonPtr move = GameGUI->MainMenu->FindButton("move");
        if (!move || DemandAhead(contents2Feather) <= 0) return false;
        // The shop sells no third bird. Moved, she walks again; what the
        // pointer picks up there may be what covers her, which frees her too.
        // Step places it as it places what was bought.
        lastAction = "move stuck peacock";
        birdsSeen_.erase(seen);
        ClickButton(move);
        in_.Wait(3);
        HoverAndClick(ObjectPoint(*o), 3);
        in_.Wait(3);
        return true;
    }
    return false;
}

bool FarmPlayer::BuyWhatOrdersNeed(bool onlyMissing) {
    if (in_.Tick() < nextShopVisit_) return false;
    struct Source {
        int product, objType;
        const char* button;
        int page;
    };
    static constexpr Source kSources[] = {
        {contents2Wool, objTypeSheep, "shopsheep", 1},
        {contents2Feather, objTypePeacock, "shoppeacock", 1},
        {contents2MilkCan, objTypeCow, "shopcow", 1},
        {contents2Eggs, objTypeChicken, "shopchicken", 1},
        {contents2Sweater, objTypeSweaterMaker, "shopsweater", 2},
        {contents2Pie, objTypePieMaker, "shoppie", 2},
        {contents2IceCream, objTypeIceCreamMaker, "shopicecream", 2},
    };
    TFarmplay* f = Farm();
    // Water for plots that ask and birds that ask: a well, when there is none.
    bool thirst = false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        thirst = thirst || (Thirsty(*s) && DemandAhead(ProductOf(s->plant)) > 0);
    for (const auto& bird : ObjectsOf<TAnimal>(objTypePeacock))
        thirst = thirst || bird->animalState == TAnimal::animalStateNeedWater;
    if (!onlyMissing && thirst && f->map->GetObjectCount(objTypeWell) == 0 && CanBuy("shopwell", 0)) {
        nextShopVisit_ = in_.Tick() + 300;
        if (Shop(2, "shopwell")) PlaceBought();
        return true;
    }
    bool big = false;
    for (int code = 1; code <= contents2IceCream; ++code)
        big = big || BigNeeded(code, true) > 0;
    if (!onlyMissing && big && f->map->GetObjectCount(objTypeCaldron) == 0 && CanBuy("shopcaldron", 0)) {
        nextShopVisit_ = in_.Tick() + 300;
        if (Shop(2, "shopcaldron")) PlaceBought();
        return true;
    }
    for (const Source& src : kSources) {
        // Animals are slow: a second one for a long order.
        const int demand = DemandAhead(src.product);
        int wanted = demand <= 0 ? 0 : src.page == 1 && demand >= 3 ? 2 : 1;
        if (src.product == contents2Wool && demand > 0) wanted = std::max(wanted, SheepFor(demand));
        const int have = f->map->GetObjectCount(src.objType);
        if (have >= wanted || (onlyMissing && have > 0) || !CanBuy(src.button, 0)) continue;
        nextShopVisit_ = in_.Tick() + 300;
        if (!Shop(src.page, src.button)) return true;
        PlaceBought();
        return true;
    }
    return false;
}

void FarmPlayer::RemovePlot(const TSoil& plot, const char* why) {
    TButtonPtr remove = GameGUI->MainMenu->FindButton("remove");
    if (!remove) return;
    lastAction = why;
    ClickButton(remove);
    in_.Wait(3);
    ClickObject(plot);
    in_.Wait(10);
    if (Farm()->farmState == TFarmplay::farmStateAskDeleteItem && Farm()->btnYes)
        HoverAndClick(ButtonPoint(*Farm()->btnYes));
    in_.Wait(5);
    if (Farm()->player && Farm()->player->isShowingDeletePointer) in_.Click(512, 400, 2);
}

bool FarmPlayer::GrowField() {
    if (ObjectsOf<TSoil>(objTypeSoil).size() < 12) return Dig();
    // A field of twelve, dead plots and all: those make room first while a
    // served customer waits for a crop. Dug beside them, the field spread
    // over the farm and withered faster than she could water it.
    for (int crop = 1; crop <= 6; ++crop)
        if (ShortOf(crop, false)) return ClearWithered();
    return false;
}

bool FarmPlayer::ClearWithered() {
    if (!GameGUI || !GameGUI->MainMenu || !GameGUI->MainMenu->FindButton("remove")) return false;
    // A dead plot takes room a new one could have.
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->IsWithered()) {
            RemovePlot(*s, "remove withered");
            return true;
        }
    return false;
}

namespace {

// On a full field, the plot whose harvests are missed least: one whose crop
// the other plots grow enough of, a crop nobody wants first. The farm is
// kept from level to level, and its field fills with the crops of old orders.
// A served customer waiting for a crop the field lacks holds up the ones
// behind her: then only what she and the other served ones want counts.
std::shared_ptr<TSoil> PlotToGiveUp(bool ahead) {
    std::shared_ptr<TSoil> best;
    int bestSpare = -1;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil)) {
        if (s->plant == 0 || s->IsWithered() || s->IsBeingDug() || s->rodent) continue;
        const int wanted = std::max(0, Demand(ProductOf(s->plant), 0, ahead));
        const int spare = Growing(s->plant) - Yield(s.get(), s->plant) - wanted;
        if (spare < 0) continue;
        const int score = spare + (wanted == 0 ? 100 : 0);
        if (score > bestSpare) best = s, bestSpare = score;
    }
    return best;
}

} // namespace

bool FarmPlayer::Dig() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress || !GameGUI || !GameGUI->MainMenu) return false;
    auto plots = ObjectsOf<TSoil>(objTypeSoil);
    for (const auto& s : plots)
        if ((s->plant == 0 && !s->rodent && !s->IsWithered()) || s->IsBeingDug()) return false;
    bool wanted = false, wantedNow = false;
    for (int crop = 1; crop <= 6; ++crop) {
        if (progress->numCrops[size_t(crop)] <= 0 && !CanBuy(kShopSeeds[size_t(crop)], 0)) continue;
        wanted = wanted || ShortOf(crop);
        wantedNow = wantedNow || ShortOf(crop, false);
    }
    if (std::count_if(plots.begin(), plots.end(), [](const auto& s) { return !s->IsWithered(); }) >= 12) {
        // No room for another plot: one of the crop in good supply makes way.
        auto spare = wantedNow ? PlotToGiveUp(false) : nullptr;
        if (!spare && wanted) spare = PlotToGiveUp(true);
        if (!spare) return false;
        RemovePlot(*spare, "give up plot");
        return true;
    }
    if (!wanted && !PeacocksHungry()) return false;
    // Next to the plots there are, in the field's upper left first.
    int bestColumn = -1, bestRow = -1;
    long best = 0;
    for (int row = 2; row <= 23; ++row)
        for (int column = 1; column <= 32; ++column) {
            if (!Free(column, row, 2, 2, 0)) continue;
            long d = 1000000;
            for (const auto& s : plots) {
                const long dx = long(s->mx) - column, dy = long(s->my) - row;
                d = std::min(d, dx * dx + dy * dy);
            }
            if (plots.empty()) d = long(column) * column + long(row) * row;
            if (bestColumn < 0 || d < best) best = d, bestColumn = column, bestRow = row;
        }
    if (bestColumn < 0) return false;
    TButtonPtr shovel = GameGUI->MainMenu->FindButton("shovel");
    if (!shovel) return false;
    lastAction = "dig";
    ClickButton(shovel);
    in_.Wait(3);
    const ScreenPoint dig = TilePoint(bestColumn, bestRow);
    in_.Click(dig.x, dig.y);
    in_.Wait(3);
    if (Farm()->player && Farm()->player->isShowingDigPointer) in_.Click(512, 400, 2);
    in_.Wait(2);
    return true;
}

namespace {

bool Broom(const TItem& i) {
    return i.contents == contentsBroom;
}

// Her slots with nothing in them at all.
int FreeHands() {
    const TContainer* c = Carried();
    return Carrying([](const TItem& i) { return i.contents == contentsNone; }) +
           (c ? int(std::count(c->items.begin(), c->items.end(), nullptr)) : 0);
}

// The (last) plot whose wanted crop a rodent eats.
std::shared_ptr<TSoil> EatenPlot() {
    std::shared_ptr<TSoil> eaten;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->rodent && s->plant != 0 && DemandAhead(ProductOf(s->plant)) > 0) eaten = s;
    return eaten;
}

// A rodent eats a wanted crop and the farmer has no broom nor the two free
// hands one takes.
bool HandsWantedForBroom() {
    if (!EatenPlot() || Carrying(Broom) > 0 || ObjectsOf<TMapObject>(objTypeBroom).empty()) return false;
    return FreeHands() < 2;
}

} // namespace

bool FarmPlayer::Deliver() {
    const int filled = Carrying(FilledBox);
    if (filled == 0) return false;
    if (HandsWantedForBroom()) {
        lastAction = "barn";
        if (auto barns = ObjectsOf<TMapObject>(objTypeBarn); !barns.empty()) {
            ClickObject(*barns.front());
            return true;
        }
    }
    bool ripeNeeded = false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->IsRipe() && HandDemand(ProductOf(s->plant)) > 0) ripeNeeded = true;
    TContainer* c = Carried();
    const bool room = c && (c->GetEmptyBox() != -1 || c->GetFreeItem() != -1);
    // Full hands, or nothing more to pick up now.
    if (room && ripeNeeded) return false;
    // One good waiting for its twin for the cauldron stays in her hands.
    if (room && !ObjectsOf<TMapObject>(objTypeCaldron).empty())
        for (int code = 1; code <= contents2IceCream; ++code)
            if (BigNeeded(code) > 0 && Needed(code) == -1) return false;
    auto barns = ObjectsOf<TMapObject>(objTypeBarn);
    if (barns.empty()) return false;
    lastAction = "barn";
    ClickObject(*barns.front());
    return true;
}

namespace {

// The ripe plots worth a box, as many as the orders take of each product.
std::vector<std::shared_ptr<TSoil>> RipeWanted() {
    std::vector<std::shared_ptr<TSoil>> out;
    std::array<int, contents2Big> taken{};
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil)) {
        const int product = ProductOf(s->plant);
        if (!s->IsRipe() || s->rodent || product <= 0 || product >= contents2Big) continue;
        if (HandDemand(product) - taken[size_t(product)] <= 0) continue;
        ++taken[size_t(product)];
        out.push_back(s);
    }
    return out;
}

} // namespace

bool FarmPlayer::Harvest() {
    // One round for every empty box she holds: the clicks queue up.
    const int boxes = Carrying(EmptyBox);
    if (boxes == 0) return false;
    const auto ripe = RipeWanted();
    if (ripe.empty()) return false;
    lastAction = "harvest";
    for (size_t i = 0; i < ripe.size() && int(i) < boxes; ++i) {
        ClickObject(*ripe[i]);
        in_.Wait(2);
    }
    return true;
}

bool FarmPlayer::FetchBox() {
    TContainer* c = Carried();
    if (!c || Carrying(EmptyBox) > 0 || c->GetFreeItem() == -1) return false;
    bool worth = false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant != 0 && Demand(ProductOf(s->plant)) > 0) worth = true;
    if (!worth) return false;
    auto crates = ObjectsOf<TMapObject>(objTypeCrates);
    if (crates.empty()) return false;
    // A box for every ripe plot wanted, as far as her free hands go.
    const int boxes = std::clamp(int(RipeWanted().size()), 1, std::max(1, FreeHands()));
    lastAction = "crates";
    for (int i = 0; i < boxes; ++i) {
        ClickObject(*crates.front());
        in_.Wait(2);
    }
    return true;
}

namespace {

// She holds more of a good than the served customers still want: the rest
// may go into a trough or a machine. A customer served whole makes room for
// the next; feed only makes goods for later.
bool SpareInHand(int code) {
    return CarriedProduct(code) > 0 && Needed(code) < 0;
}

int ProductOfObject(const TMapObject& o) {
    switch (o.objType) {
    case objTypeSheep:
        return contents2Wool;
    case objTypeCow:
        return contents2MilkCan;
    case objTypeChicken:
        return contents2Eggs;
    case objTypePeacock:
    case objTypeFeather:
        return contents2Feather;
    default:
        if (const auto* maker = dynamic_cast<const TMaker*>(&o)) return maker->Product();
        return 0;
    }
}

int ReadyToTake(int code) {
    int n = 0;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->IsRipe() && !s->rodent && ProductOf(s->plant) == code) ++n;
    if (TFarmplay* f = Farm(); f && f->map)
        for (const auto& [key, o] : f->map->mapObjects) {
            if (!o || o->objType == objTypeSoil || ProductOfObject(*o) != code) continue;
            const auto* animal = dynamic_cast<const TAnimal*>(o.get());
            if (o->objType == objTypeFeather || (o->objType == objTypeSheep && animal &&
                                                 animal->animalState == TAnimal::animalStateReadyForShave))
                ++n;
            else if (o->objType == objTypeCow || o->objType == objTypeChicken)
                n += std::max(0, o->finishedSupply);
        }
    return n;
}

// Eggs are taken while the hen is away from her nest: once the taking starts
// she runs at the farmer and pecks her if she gets there first. Where she
// will be when the farmer gets there, walking her rounds without pauses.
bool EggsSafeToTake(const TChicken& hen) {
    TFarmplay* f = Farm();
    if (!f || !f->player || hen.animalState != TAnimal::animalStateIdle ||
        (hen.currentWalkGoal != TChicken::goalRestLeft && hen.currentWalkGoal != TChicken::goalRestRight))
        return false;
    const TPlayer& farmer = *f->player;
    const double walk = std::hypot(double(farmer.sx) - hen.harvestX,
                                   double(farmer.sy) + TPlayer::collisionModifyY - hen.harvestY) /
                        std::max(0.1f, farmer.GetPlayerMoveSpeed());
    // Her rounds run between the goals of the two rests, relative to the coop.
    constexpr double kLeft = -65, kRight = 55;
    double at = hen.cx, left = walk * double(TChicken::walkSpeed);
    int direction = hen.currentWalkGoal == TChicken::goalRestRight ? 1 : -1;
    while (left > 0) {
        const double goal = direction > 0 ? kRight : kLeft, d = std::fabs(goal - at);
        if (d >= left) {
            at += direction * left;
            break;
        }
        at = goal, left -= d, direction = -direction;
    }
    // The run back to the nest must outlast the taking.
    return at >= 25;
}

} // namespace

TMapObjectPtr FarmPlayer::ClickSupply(const TMapObject& o) {
    TFarmplay* f = Farm();
    if (dynamic_cast<const TChicken*>(&o) && f && f->map) {
        // Eggs are taken on the nest's side, left of the coop's middle: the
        // tile there that shows the coop, nearest the nest.
        Nearest pick{{int(o.sx) - 60, int(o.sy) + 10}};
        for (int r = 0; r < o.tileHeight; ++r)
            for (int c = 0; c < o.tileWidth; ++c) {
                const ScreenPoint p = TileCentre(int(o.mx) + c, int(o.my) + r);
                if (p.x < int(o.sx) && f->map->GetObjectAtScreenPos(p.x + 1, p.y + 1, -1, -1, -1).get() == &o)
                    pick.Offer(p.x, p.y);
            }
        HoverAndClick(pick.at);
        return nullptr;
    }
    // The product waits on a plank of its own, where the pointer must be.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (const auto* animal = dynamic_cast<const TAnimal*>(&o))
        x0 = animal->FSX, y0 = animal->FSY, x1 = animal->FSW, y1 = animal->FSH;
    else if (const auto* maker = dynamic_cast<const TMaker*>(&o))
        x0 = maker->FSX, y0 = maker->FSY, x1 = maker->FSW, y1 = maker->FSH;
    if (x1 <= x0) {
        ClickObject(o);
        return nullptr;
    }
    // The pointer must be on the plank and on one of the object's own tiles:
    // the point of the plank nearest its middle that is both.
    Nearest pick{{(x0 + x1) / 2, (y0 + y1) / 2}};
    for (int py = y0 + 2; py < y1 - 1; py += 3)
        for (int px = x0 + 2; px < x1 - 1; px += 3) {
            const int c = TFarmplay::ScreenToMapX(px), r = TFarmplay::ScreenToMapY(py);
            if (c < int(o.mx) || c >= int(o.mx) + o.tileWidth || r < int(o.my) ||
                r >= int(o.my) + o.tileHeight)
                continue;
            if (BirdOnTile(o, c, r)) continue;
            if (f && f->map)
                if (const auto under = f->map->GetObjectAtScreenPos(px + 1, py + 1, -1, -1, -1);
                    under && under.get() != &o)
                    continue;
            pick.Offer(px, py);
        }
    // Something stands on the whole plank (a bird waiting for water).
    if (pick.best < 0 && f && f->map)
        return f->map->GetObjectAtScreenPos(pick.target.x + 1, pick.target.y + 1, -1, -1, -1);
    HoverAndClick(pick.at);
    return nullptr;
}

bool FarmPlayer::WaterBird(const TAnimal& bird, bool freeSlot) {
    if (bird.animalState != TAnimal::animalStateNeedWater) return false;
    if (Carrying(WaterBucket) > 0) {
        lastAction = "water peacock";
        ClickObject(bird);
        return true;
    }
    auto wells = ObjectsOf<TMapObject>(objTypeWell);
    if (!freeSlot || wells.empty()) return false;
    lastAction = "well";
    ClickObject(*wells.front());
    return true;
}

bool FarmPlayer::TendAnimals() {
    TFarmplay* f = Farm();
    TContainer* c = Carried();
    if (!f || !f->map || !c) return false;
    const bool freeSlot = c->GetFreeItem() != -1;
    std::vector<TMapObjectPtr> objects;
    for (const auto& [key, o] : f->map->mapObjects)
        if (o) objects.push_back(o);
    // Peacocks first; of the cows and hens, the one furthest from its next
    // can or eggs first, or the first fed of two gets all the feed and the
    // other stands idle.
    auto rank = [](const TMapObjectPtr& o) {
        if (o->objType == objTypePeacock) return -10;
        const auto* animal = dynamic_cast<const TAnimal*>(o.get());
        int stored = -1;
        if (const auto* cow = dynamic_cast<const TCow*>(o.get())) stored = cow->supplyWheat;
        if (const auto* hen = dynamic_cast<const TChicken*>(o.get())) stored = hen->supplyCorn;
        if (!animal || stored < 0) return 0;
        return stored + animal->currentlyEaten + (animal->finishedSupply > 0 ? 3 : 0) - 3;
    };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const TMapObjectPtr& a, const TMapObjectPtr& b) { return rank(a) < rank(b); });
    for (const auto& o : objects) {
        const int product = ProductOfObject(*o);
        if (product == 0 || DemandAhead(product) <= 0) continue;
        if (auto maker = std::dynamic_pointer_cast<TMaker>(o); maker && maker->finishedSupply <= 0) {
            bool lacks = false;
            for (const auto& i : maker->Recipe())
                if (*i.supply <= 0 && SpareInHand(i.product)) lacks = true;
            if (lacks) {
                lastAction = "fill maker";
                ClickObject(*o);
                return true;
            }
        }
        const bool takeIt = HandDemand(product) > 0;
        if (o->objType == objTypeFeather && freeSlot && takeIt) {
            lastAction = "feather";
            ClickObject(*o);
            return true;
        }
        const auto hen = std::dynamic_pointer_cast<TChicken>(o);
        if (o->finishedSupply > 0 && freeSlot && takeIt && (!hen || EggsSafeToTake(*hen))) {
            lastAction = "collect";
            const TMapObjectPtr blocker = ClickSupply(*o);
            if (!blocker) return true;
            // A thirsty bird on the plank goes once it has had its water.
            if (auto bird = std::dynamic_pointer_cast<TAnimal>(blocker);
                bird && blocker->objType == objTypePeacock && WaterBird(*bird, freeSlot))
                return true;
            continue;
        }
        if (auto sheep = std::dynamic_pointer_cast<TAnimal>(o);
            sheep && takeIt && o->objType == objTypeSheep &&
            sheep->animalState == TAnimal::animalStateReadyForShave) {
            lastAction = "shear";
            ClickObject(*o);
            return true;
        }
        if (auto cow = std::dynamic_pointer_cast<TCow>(o);
            cow && cow->supplyWheat < TAnimal::cowEatReq && SpareInHand(contents2Wheat)) {
            lastAction = "feed cow";
            ClickObject(*o);
            return true;
        }
        if (hen && hen->supplyCorn < TChicken::cornPerEggs && SpareInHand(contents2Corn)) {
            lastAction = "feed hens";
            ClickObject(*o);
            return true;
        }
        // Water only while more feathers are owed than lie about: 020 and
        // 026 spent a quarter of the level at the well for birds whose
        // feathers lay on the grass.
        if (auto bird = std::dynamic_pointer_cast<TAnimal>(o);
            bird && o->objType == objTypePeacock && DemandAhead(contents2Feather) > ReadyToTake(contents2Feather) &&
            WaterBird(*bird, freeSlot))
            return true;
    }
    return false;
}

bool FarmPlayer::ToolErrand(const Tool& tool, const TMapObject& target) {
    const int contents = tool.contents;
    // One at a time: one on its way to her hands is waited for.
    if (Carrying([&](const TItem& i) {
            return i.contents == contents && i.itemState != itemStateInContainer;
        }) > 0)
        return false;
    if (Carrying([&](const TItem& i) {
            return i.contents == contents && i.itemState == itemStateInContainer;
        }) > 0) {
        lastAction = tool.use;
        ClickObject(target);
        return true;
    }
    TContainer* c = Carried();
    if (auto stands = ObjectsOf<TMapObject>(tool.standType); !stands.empty()) {
        // A tool that stays in her hands until used wants room to spare.
        if (!c || (tool.keepAHandFree ? FreeHands() < 2 : c->GetFreeItem() == -1)) return false;
        lastAction = tool.fetch;
        ClickObject(*stands.front());
        return true;
    }
    if (in_.Tick() < nextShopVisit_ || !CanBuy(tool.shopButton, 0)) return false;
    nextShopVisit_ = in_.Tick() + 300;
    if (Shop(2, tool.shopButton)) PlaceBought();
    return true;
}

bool FarmPlayer::Powder() {
    std::shared_ptr<TMaker> stopped;
    for (int type : {objTypeSweaterMaker, objTypePieMaker, objTypeIceCreamMaker})
        for (const auto& maker : ObjectsOf<TMaker>(type))
            if (maker->PowderEmpty() && maker->makerState != TMaker::makerStateWaitingForMagicPowder &&
                DemandAhead(maker->Product()) > 0)
                stopped = maker;
    static constexpr Tool kPowder = {contentsMagicPowder, objTypeMagicPowder, "shoppowder", false,
                                     "powder maker",      "powder bag"};
    return stopped && ToolErrand(kPowder, *stopped);
}

bool FarmPlayer::Brew() {
    TContainer* c = Carried();
    if (!c) return false;
    const int pair = c->GetDoubleContent();
    if (pair == 0) return false;
    const int slot = pair == 2 ? 1 : 0;
    const int code = c->items[size_t(slot)]->contents2;
    // Only what no plain order line takes first.
    if (BigNeeded(code) <= 0 || Needed(code) > -TCaldron::caldronReq) return false;
    for (const auto& cauldron : ObjectsOf<TCaldron>(objTypeCaldron)) {
        if (cauldron->makerState != TCaldron::makerStateIdle) continue;
        lastAction = "cauldron";
        ClickObject(*cauldron);
        return true;
    }
    return false;
}

namespace {

// The plots growing a wanted crop that is not ripe yet.
int PlotsToRipen() {
    int n = 0;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant != 0 && !s->IsRipe() && !s->IsWithered() && !s->IsBeingDug() &&
            DemandAhead(ProductOf(s->plant)) > 0)
            ++n;
    return n;
}

} // namespace

bool FarmPlayer::CastSpell() {
    TFarmplay* f = Farm();
    TGameProgress* progress = CurrentGameProgress();
    if (!f || !f->magic || !f->map || !progress || !GameGUI || !GameGUI->MainMenu) return false;
    const TMagicAdmin& magic = *f->magic;
    if (!magic.readyForNewSpell || magic.magicState != TMagicAdmin::magicStateIdle) return false;
    const int learnt = progress->availableMagic;
    // The spell book's rows: cloud from magic level 3, plants 4, food 5,
    // stock 6. What each is worth casting on, best first.
    const char* spell = nullptr;
    TMapObjectPtr target;
    if (learnt >= 4 && magic.HasEnoughSpellPoints(TMagicAdmin::spellPlants) && PlotsToRipen() >= 3) {
        spell = "spellBtnPlant";
    } else if (learnt >= 3 && magic.HasEnoughSpellPoints(TMagicAdmin::spellCloud) &&
               f->map->GetObjectCount(objTypeMagicCloud) == 0) {
        // A cloud stays and waters its plots again and again.
        for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
            if (Thirsty(*s) && DemandAhead(ProductOf(s->plant)) > 0) target = s;
        if (target) spell = "spellBtnCloud";
    }
    if (!spell && learnt >= 5 && magic.HasEnoughSpellPoints(TMagicAdmin::spellFood)) {
        // A fed cow or hen saves a round of three feeds.
        for (int type : {objTypeCow, objTypeChicken})
            for (const auto& animal : ObjectsOf<TAnimal>(type)) {
                const int stored = type == objTypeCow
                                       ? std::static_pointer_cast<TCow>(animal)->supplyWheat
                                       : std::static_pointer_cast<TChicken>(animal)->supplyCorn;
                if (!target && stored == 0 && animal->finishedSupply == 0 &&
                    animal->animalState == TAnimal::animalStateIdle && Demand(ProductOfObject(*animal)) > 0)
                    target = animal;
            }
        if (target) spell = "spellBtnFood";
    }
    if (!spell && learnt >= 6 && magic.HasEnoughSpellPoints(TMagicAdmin::spellStock)) {
        for (int type : {objTypeSweaterMaker, objTypePieMaker, objTypeIceCreamMaker})
            for (const auto& maker : ObjectsOf<TMaker>(type)) {
                int missing = 0;
                for (const auto& i : maker->Recipe())
                    missing += *i.supply <= 0 ? 1 : 0;
                if (!target && missing >= 2 && maker->finishedSupply == 0 &&
                    maker->makerState == TMaker::makerStateIdle && Demand(maker->Product()) > 0)
                    target = maker;
            }
        if (target) spell = "spellBtnStock";
    }
    if (!spell) return false;
    TButtonPtr book = GameGUI->MainMenu->FindButton("spellbook");
    if (!book) return false;
    lastAction = std::string("spell ") + spell;
    ClickButton(book);
    in_.Wait(20);
    // The book's first opening brings a hint over it: its OK first.
    for (int i = 0; i < 4 && LevelMessages && LevelMessages->MessageWindow &&
                    LevelMessages->MessageWindow->Active && LevelMessages->MessageWindow->Menu;
         ++i)
        if (TButtonPtr ok = LevelMessages->MessageWindow->Menu->FindButton("ok")) {
            HoverAndClick(ButtonPoint(*ok), 3);
            in_.Wait(10);
        }
    TSpellbook& spells = GamePlay->spellbook;
    TButtonPtr button = spells.Active && spells.Menu ? spells.Menu->FindButton(spell) : nullptr;
    if (!button) {
        in_.Click(512, 400, 2); // shut the book
        in_.Wait(5);
        return false;
    }
    HoverAndClick(ButtonPoint(*button));
    in_.Wait(5);
    if (target) {
        const ScreenPoint at = ObjectPoint(*target);
        in_.Move(at.x, at.y);
        in_.Wait(2);
        ClickObject(*target);
        in_.Wait(5);
    }
    // A pointer still armed, or the book still open: out with a right click.
    if ((f->player && f->player->isShowingSpellPointer) || spells.Active) {
        in_.Click(512, 400, 2);
        in_.Wait(5);
    }
    return true;
}

bool FarmPlayer::ChaseRodents() {
    const std::shared_ptr<TSoil> eaten = EatenPlot();
    static constexpr Tool kBroom = {contentsBroom, objTypeBroom, "shopbroom", true, "broom", "broom stand"};
    return eaten && ToolErrand(kBroom, *eaten);
}

bool FarmPlayer::Water() {
    std::shared_ptr<TSoil> thirsty;
    // Every thirsty plot, or it withers; the wanted ones first.
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (Thirsty(*s) && (!thirsty || DemandAhead(ProductOf(s->plant)) > 0)) thirsty = s;
    if (!thirsty) return false;
    if (Carrying(WaterBucket) > 0) {
        lastAction = "water";
        ClickObject(*thirsty);
        return true;
    }
    TContainer* c = Carried();
    auto wells = ObjectsOf<TMapObject>(objTypeWell);
    if (!c || c->GetFreeItem() == -1 || wells.empty()) return false;
    lastAction = "well";
    ClickObject(*wells.front());
    return true;
}

bool FarmPlayer::Sow() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress || !GameGUI || !GameGUI->cropsMenu) return false;
    // A wanted crop with no seeds left: to the shop, once in a while.
    for (int crop = 1; crop <= 6; ++crop) {
        if (progress->numCrops[size_t(crop)] > 0 || in_.Tick() < nextSeedVisit_) continue;
        if (ShortOf(crop) && CanBuy(kShopSeeds[size_t(crop)], 0)) {
            nextSeedVisit_ = in_.Tick() + 300;
            return BuySeeds(crop);
        }
    }
    std::shared_ptr<TSoil> empty;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant == 0 && !s->IsBeingDug() && !s->rodent && !s->IsWithered()) {
            empty = s;
            break;
        }
    if (!empty) return false;
    // The crop whose product is wanted most beyond what grows already, for
    // each plot it has: by the served customers first, then by all. A crop
    // wanted by the dozen for feed would take every plot from one wanted by
    // two.
    const auto plots = ObjectsOf<TSoil>(objTypeSoil);
    int best = 0;
    for (bool ahead : {false, true}) {
        double bestShort = 0;
        for (int crop = 1; crop <= 6; ++crop) {
            if (progress->numCrops[size_t(crop)] <= 0) continue;
            const auto sown = std::count_if(plots.begin(), plots.end(), [&](const auto& p) {
                return p->plant == crop && !p->IsWithered();
            });
            if (const double n = ShortBy(crop, ahead) / (1.0 + double(sown)); n > bestShort)
                best = crop, bestShort = n;
        }
        if (best) break;
    }
    for (int crop = 1; best == 0 && crop <= 6 && PeacocksHungry(); ++crop)
        if (progress->numCrops[size_t(crop)] > 0) best = crop;
    if (best == 0) return false;
    TButtonPtr seed = GameGUI->cropsMenu->FindButton(kSeedButtons[size_t(best)]);
    if (!seed) return false;
    lastAction = "sow";
    if (!GameGUI->showCropsMenu && GameGUI->btnCrops) {
        ClickButton(GameGUI->btnCrops);
        in_.Wait(25); // the menu slides out
    }
    ClickButton(seed);
    in_.Wait(2);
    ClickObject(*empty);
    in_.Wait(2);
    // A right click ends sowing and shuts the menu.
    in_.Click(512, 400, 2);
    return true;
}

void FarmPlayer::Step() {
    if (!GamePlay) {
        in_.Wait(5);
        return;
    }
    if (GamePlay->RoundStartWindow.Active) {
        lastAction = "start window";
        in_.Key(plat::vk::Return);
        in_.Wait(10);
        return;
    }
    if (CloseHint()) return;
    // Something bought waits to be placed (the broom stand comes after its hint).
    if (TFarmplay* f = Farm(); f && PlayingALevel() && f->farmState == TFarmplay::farmStateMovingObjects) {
        if (!f->movedObject || !f->movedObject->objectReference || !PlaceBought()) {
            in_.Click(512, 400, 2);
            in_.Wait(5);
        }
        return;
    }
    if (!PlayingALevel()) {
        in_.Wait(2);
        return;
    }
    WatchPeacocks(); // all along: a bird stands still a while at times
    if (FarmerBusy()) {
        in_.Wait(2);
        return;
    }
    // The same errand over and over gets nowhere (a bird that walks off, a
    // rodent gone): the animals wait a while and the fields come first.
    const std::string before = lastAction;
    if (FollowTutorial()) return;
    if (CastSpell()) return;
    // The field, and an animal or maker the orders need and the farm lacks,
    // come before the animals: their errands never run out, and a plot
    // left bare behind them is a harvest lost each minute (extra 013: one
    // stood empty all level while the cows were fed).
    if (FreeStuckPeacock() || Sow() || GrowField() || BuyWhatOrdersNeed(true)) {
        in_.Wait(2);
        return;
    }
    if (in_.Tick() >= restAnimalsUntil_ && (ChaseRodents() || Powder() || TendAnimals())) {
        repeats_ = lastAction == before ? repeats_ + 1 : 0;
        if (repeats_ >= 8) {
            restAnimalsUntil_ = in_.Tick() + 750;
            repeats_ = 0;
        }
        in_.Wait(2);
        return;
    }
    if (Brew() || Harvest() || Deliver() || FetchBox() || Water() || BuyWhatOrdersNeed() || Dig() ||
        ClearWithered()) {
        in_.Wait(2);
        return;
    }
    lastAction = "wait";
    in_.Wait(5);
}

std::string FarmPlayer::Situation() const {
    std::string s = "needs";
    for (int code = 1; code <= contents2Big + contents2IceCream; ++code)
        if (int n = Needed(code); n > 0) s += " " + std::to_string(code) + "x" + std::to_string(n);
    s += "; plots";
    for (const auto& p : ObjectsOf<TSoil>(objTypeSoil))
        s += " " + std::to_string(p->plant) + (p->IsRipe() ? "r" : "") + (Thirsty(*p) ? "t" : "") +
             (p->IsWithered() ? "w" : "") + "/" + std::to_string(p->life);
    s += "; animals";
    for (int type : {objTypeSheep, objTypePeacock, objTypeCow, objTypeChicken})
        for (const auto& a : ObjectsOf<TAnimal>(type))
            s += " " + std::to_string(type) + ":" + std::to_string(a->animalState) + "/" +
                 std::to_string(a->finishedSupply) + "@" + std::to_string(int(a->mx)) + "," +
                 std::to_string(int(a->my));
    s += " feathers " + std::to_string(ObjectsOf<TMapObject>(objTypeFeather).size());
    if (GamePlay)
        s += "; state " + std::to_string(GamePlay->gameState) + " book " +
             std::to_string(GamePlay->spellbook.Active) + " screen " +
             std::to_string(Game && Game->CurrentTScreen == GameScreenBase);
    if (TFarmplay* f = Farm(); f && f->magic && f->map)
        s += "; magic " + std::to_string(int(f->magic->spellPoints * 100)) + "% clouds " +
             std::to_string(f->map->GetObjectCount(objTypeMagicCloud)) + " pointer " +
             std::to_string(f->player ? f->player->isShowingSpellPointer : -1);
    s += "; makers";
    for (int type : {objTypeSweaterMaker, objTypePieMaker, objTypeIceCreamMaker})
        for (const auto& m : ObjectsOf<TMaker>(type)) {
            s += " " + std::to_string(type) + ":" + std::to_string(m->makerState) + "/" +
                 std::to_string(m->finishedSupply) + "[";
            for (const auto& i : m->Recipe())
                s += std::to_string(i.product) + "=" + std::to_string(*i.supply) + " ";
            s += "]";
        }
    s += "; carried";
    if (TContainer* c = Carried())
        for (const auto& i : c->items)
            s += i ? " " + std::to_string(i->contents) + ":" + std::to_string(i->contents2) + ":" +
                         std::to_string(i->itemState)
                   : " -";
    if (TGameProgress* p = CurrentGameProgress()) {
        s += "; seeds";
        for (int c = 1; c <= 6; ++c)
            s += " " + std::to_string(p->numCrops[size_t(c)]);
    }
    if (TFarmplay* f = Farm(); f && f->player)
        s += "; farmer " + std::to_string(f->player->playerState) + " queue " +
             std::to_string(f->player->queue->items.size()) + " farm " + std::to_string(f->farmState) +
             " at " + std::to_string(int(f->player->sx)) + "," + std::to_string(int(f->player->sy)) +
             " path " + std::to_string(f->player->walkPath.size()) + "/" +
             std::to_string(f->player->walkPathNext) +
             (f->player->walkPathObj ? " round " + std::to_string(f->player->walkPathObj->objType) : "") +
             (f->player->queue->GetFirstItem()
                  ? " to " + std::to_string(f->player->queue->GetFirstItem()->sx) + "," +
                        std::to_string(f->player->queue->GetFirstItem()->sy)
                  : "");
    if (LevelMessages && LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active)
        s += "; hint " + std::to_string(LevelMessages->MessageWindow->MessageIndex) + " queued " +
             std::to_string(LevelMessages->MessageQueue.size());
    return s + "; last " + lastAction;
}

bool FarmPlayer::PlayLevel(int maxPasses) {
    const int64_t end = in_.Tick() + maxPasses;
    // ZF_PLAYER_TRACE=1 prints the situation every 250 passes, a bigger
    // number every that many.
    const char* traceEvery = std::getenv("ZF_PLAYER_TRACE");
    const bool trace = traceEvery != nullptr;
    const int every = trace && std::atoi(traceEvery) > 1 ? std::atoi(traceEvery) : 250;
    int64_t nextTrace = in_.Tick();
    while (in_.Tick() < end && in_.Harness().running && !LevelWindowUp()) {
        if (trace && in_.Tick() >= nextTrace) {
            std::fprintf(stderr, "%lld %s\n", static_cast<long long>(in_.Tick()), Situation().c_str());
            nextTrace += every;
        }
        Step();
        if (onPass) onPass();
    }
    return GamePlay && GamePlay->RoundEndWindow.Active;
}

void FarmPlayer::PlayBonusRound() {
    TBonusGame& round = *BonusGameScreen->BonusGame;
    if (round.ShowStartMessage || (round.TimeOver && round.FieldCounter >= 4)) {
        lastAction = "bonus round";
        in_.Key(plat::vk::Return);
        in_.Wait(10);
        return;
    }
    // Each visitor whose sign is up buys what the stock holds.
    for (const auto& p : round.ListPeople)
        if (p->HasSign() && p->SignAnimation->CurrentPhase == 1) {
            in_.Click(int(p->X), int(p->Y));
            return;
        }
    in_.Wait(2);
}

bool FarmPlayer::OnToNextLevel(int maxPasses) {
    const int64_t end = in_.Tick() + maxPasses;
    while (in_.Tick() < end && in_.Harness().running) {
        if (PlayingALevel()) return true;
        const bool settled = Game && !Game->DestinationTScreen && !Game->GameFade.Active;
        if (!settled) {
            in_.Wait(1);
        } else if (Game->CurrentTScreen == ComicStripScreen) {
            in_.Key(plat::vk::Escape);
        } else if (Game->CurrentTScreen == MapScreen) {
            in_.Key(plat::vk::Return);
        } else if (Game->CurrentTScreen == TrophyRoomScreen && TrophyRoomScreen->Menu) {
            in_.Wait(30);
            if (TButtonPtr back = TrophyRoomScreen->Menu->FindButton("backtiny")) ClickButton(back);
            in_.Wait(5);
        } else if (Game->CurrentTScreen == BonusGameScreen && BonusGameScreen->BonusGame) {
            PlayBonusRound();
        } else if (Game->CurrentTScreen == GameScreenBase && GamePlay &&
                   (LevelWindowUp() || GamePlay->RoundStartWindow.Active)) {
            // The windows take their keys once they have dropped in.
            in_.Key(plat::vk::Return);
            in_.Wait(10);
        } else if (Game->CurrentTScreen == TitleScreenBase) {
            return false;
        } else {
            in_.Wait(1);
        }
    }
    return false;
}
