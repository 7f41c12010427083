#include "player/farm_player.h"

#include "core/save_data.h"
#include "core/screens.h"
#include "farm/container.h"
#include "farm/crop_growth.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/map_object.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"
#include "support/screen_points.h"

#include <array>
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

int Carrying(bool (*match)(const TItem&)) {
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
    return i.contents == contentsBox && i.contents2 != contents2Empty && i.itemState == itemStateInContainer;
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
            if (item && item->contents == contentsBox && item->contents2 == code) ++n;
    return n;
}

// Units of a product the served customers still wait for, less what is on
// its way in the farmer's boxes.
int Needed(int code) {
    TLevelProgress* level = CurrentLevelProgress();
    return level ? level->GoalLeft(code) - CarriedProduct(code) : 0;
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

void FarmPlayer::ClickObject(const TMapObject& o) {
    const ScreenPoint p = ObjectPoint(o);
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
    in_.Key(plat::vk::Return);
    in_.Wait(10);
    return true;
}

bool FarmPlayer::BuySeeds(int crop) {
    static constexpr std::array<const char*, 7> kShopSeeds = {
        "", "shopflowers", "shoporange", "shopwheat", "shopcorn", "shopstrawberry", "shopwatermelon"};
    if (!GameGUI || !GameGUI->MainMenu) return false;
    TButtonPtr shop = GameGUI->MainMenu->FindButton("shop");
    if (!shop) return false;
    lastAction = "buy seeds";
    ClickButton(shop);
    in_.Wait(20);
    TFarmShop& s = GamePlay->FarmShop;
    if (!s.Active) return true;
    if (s.MenuCrops)
        if (TButtonPtr seeds = s.MenuCrops->FindButton(kShopSeeds[size_t(crop)]); seeds && !seeds->Disabled) {
            ClickButton(seeds);
            in_.Wait(10);
        }
    if (s.Active && s.Menu)
        if (TButtonPtr close = s.Menu->FindButton("shopclose")) ClickButton(close);
    in_.Wait(10);
    return true;
}

bool FarmPlayer::Deliver() {
    const int filled = Carrying(FilledBox);
    if (filled == 0) return false;
    bool ripeNeeded = false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->IsRipe() && Needed(ProductOf(s->plant)) > 0) ripeNeeded = true;
    TContainer* c = Carried();
    const bool room = c && (c->GetEmptyBox() != -1 || c->GetFreeItem() != -1);
    // Full hands, or nothing more to pick up now.
    if (room && ripeNeeded) return false;
    auto barns = ObjectsOf<TMapObject>(objTypeBarn);
    if (barns.empty()) return false;
    lastAction = "barn";
    ClickObject(*barns.front());
    return true;
}

bool FarmPlayer::Harvest() {
    if (Carrying(EmptyBox) == 0) return false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil)) {
        if (!s->IsRipe() || s->rodent || Needed(ProductOf(s->plant)) <= 0) continue;
        lastAction = "harvest";
        ClickObject(*s);
        return true;
    }
    return false;
}

bool FarmPlayer::FetchBox() {
    TContainer* c = Carried();
    if (!c || Carrying(EmptyBox) > 0 || c->GetFreeItem() == -1) return false;
    bool worth = false;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant != 0 && Needed(ProductOf(s->plant)) > 0) worth = true;
    if (!worth) return false;
    auto crates = ObjectsOf<TMapObject>(objTypeCrates);
    if (crates.empty()) return false;
    lastAction = "crates";
    ClickObject(*crates.front());
    return true;
}

bool FarmPlayer::Water() {
    std::shared_ptr<TSoil> thirsty;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (Thirsty(*s) && Needed(ProductOf(s->plant)) > 0) thirsty = s;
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
    std::shared_ptr<TSoil> empty;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant == 0 && !s->IsBeingDug() && !s->rodent) {
            empty = s;
            break;
        }
    if (!empty) return false;
    // The crop whose product is wanted most beyond what grows already.
    int best = 0, bestShort = 0;
    for (int crop = 1; crop <= 6; ++crop) {
        if (progress->numCrops[size_t(crop)] <= 0) continue;
        int growing = 0;
        for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
            if (s->plant == crop) growing += 3; // a plot gives several harvests
        const int shortBy = Needed(ProductOf(crop)) - growing;
        if (shortBy > bestShort) best = crop, bestShort = shortBy;
    }
    if (best == 0) {
        // A wanted crop with no seeds left: to the shop, once in a while.
        for (int crop = 1; crop <= 6; ++crop)
            if (progress->numCrops[size_t(crop)] <= 0 && Needed(ProductOf(crop)) > 0 &&
                progress->Score >= 500 && in_.Tick() >= nextShopVisit_) {
                nextShopVisit_ = in_.Tick() + 500;
                return BuySeeds(crop);
            }
        return false;
    }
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
    if (!PlayingALevel() || FarmerBusy()) {
        in_.Wait(2);
        return;
    }
    if (FollowTutorial() || Harvest() || Deliver() || FetchBox() || Water() || Sow()) {
        in_.Wait(2);
        return;
    }
    lastAction = "wait";
    in_.Wait(5);
}

std::string FarmPlayer::Situation() const {
    std::string s = "needs";
    for (int code = 1; code <= 13; ++code)
        if (int n = Needed(code); n > 0) s += " " + std::to_string(code) + "x" + std::to_string(n);
    s += "; plots";
    for (const auto& p : ObjectsOf<TSoil>(objTypeSoil))
        s += " " + std::to_string(p->plant) + (p->IsRipe() ? "r" : "") + (Thirsty(*p) ? "t" : "") +
             (p->IsWithered() ? "w" : "") + "/" + std::to_string(p->life);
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
    return s + "; last " + lastAction;
}

bool FarmPlayer::PlayLevel(int maxPasses) {
    const int64_t end = in_.Tick() + maxPasses;
    const bool trace = std::getenv("ZF_PLAYER_TRACE") != nullptr;
    int64_t nextTrace = in_.Tick();
    while (in_.Tick() < end && in_.Harness().running && !LevelWindowUp()) {
        if (trace && in_.Tick() >= nextTrace) {
            std::fprintf(stderr, "%lld %s\n", static_cast<long long>(in_.Tick()), Situation().c_str());
            nextTrace += 250;
        }
        Step();
    }
    return GamePlay && GamePlay->RoundEndWindow.Active;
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
