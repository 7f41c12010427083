// Pests played through the real game: a new relaxed game won with the cheat
// word up to the chapter's level where the cat lives at the barn, a rodent
// comes and the first customer wants a feather. Flowers are sown; the rodent
// sits in a plot until the cat chases it off the screen; a peacock bought in
// the shop eats, asks for water, sheds a feather, and the feather goes to
// the barn for that customer.
#include "core/game_globals.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "farm/cat.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/feather.h"
#include "farm/game_play.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "platform/input.h"
#include "support/screen_points.h"
#include "support/shop_steps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string Shot(const std::string& name) {
    const fs::path dir = fs::path(BuildDir()) / "farm-screens";
    fs::create_directories(dir);
    return (dir / name).string();
}

class PestsGame : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(2);
    }
    void TearDown() override { h.Stop(0); }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TFarmMap& Map() { return *Farm().map; }
    TLevelProgress& Level() { return *CurrentLevelProgress(); }
    TCat& Cat() { return *Farm().cat; }

    // Plays tick by tick until done() holds, closing hint windows with their
    // OK as a player does; each() looks at every tick played.
    bool PlayUntil(const std::function<bool()>& done, int maxTicks, const std::function<void()>& each = {}) {
        for (int t = 0; t < maxTicks; ++t) {
            if (done()) return true;
            const auto& message = LevelMessages ? LevelMessages->MessageWindow : nullptr;
            if (Farm().farmState == TFarmplay::farmStateShowingMessage && message && message->Active) {
                h.Ticks(30);
                if (TButtonPtr ok = message->Menu->FindButton("ok")) ClickButtonOf(h, *ok);
                continue;
            }
            h.Ticks(1);
            if (each) each();
        }
        return done();
    }
    // A few ticks for a hint a moment ago raised to open, then closed.
    void SettleHints() {
        h.Ticks(3);
        PlayUntil(
            [] {
                return !(LevelMessages && LevelMessages->MessageWindow &&
                         LevelMessages->MessageWindow->Active);
            },
            200);
    }
    bool FarmerFree() {
        const TPlayer& p = *Farm().player;
        return p.playerState == TPlayer::playerStateIdle && p.queue->items.empty();
    }
    // A left click in the middle of an object's tiles, the pointer resting
    // there first so the object under it is the one the click finds.
    void ClickOn(const TMapObject& o, int button = 1) {
        SettleHints();
        const ScreenPoint p = ObjectPoint(o);
        h.MoveMouse(p.x, p.y);
        h.Ticks(2);
        h.Click(p.x, p.y, button);
    }
    std::shared_ptr<TMapObject> First(int type) {
        const auto list = Map().GetObjectList(type);
        return list.empty() ? nullptr : list.begin()->second;
    }
};

TEST_F(PestsGame, TheCatChasesTheRodentOffAndAPeacockFeatherReachesTheFirstCustomer) {
    NewRelaxedGame(h, "Player");
    ASSERT_TRUE(PlayOnToLevel(h, "017", 150000));

    // The level: the cat at the barn, one rodent waiting, a feather first.
    const TLevelData& data = *CurrentLevelData();
    EXPECT_EQ(data.ChapterNumber, 4);
    EXPECT_EQ(data.LevelNumber, 2);
    ASSERT_TRUE(Farm().cat);
    EXPECT_EQ(Cat().catState, TCat::catStateIdle);
    ASSERT_EQ(Farm().rodents.size(), 1u);
    const std::shared_ptr<TRodent> rodent = Farm().rodents.front();
    EXPECT_EQ(rodent->rodentState, TRodent::rodentStateWaiting);
    EXPECT_EQ(rodent->rodentWaitTimeMin, 15000);
    EXPECT_EQ(rodent->rodentWaitTimeMax, 45000);
    ASSERT_TRUE(rodent->rodentTimer);
    ASSERT_FALSE(Level().CustomerLeft.empty());
    const std::shared_ptr<TCustomer> first = Level().CustomerLeft.front();
    ASSERT_EQ(first->ProductList.size(), 1u);
    EXPECT_EQ(first->ProductList[0]->ContentType, 7) << "a feather";
    const auto barn = First(objTypeBarn);
    ASSERT_TRUE(barn);

    // Flowers sown on the two empty plots while the rodent still waits, so
    // they grow when it comes.
    std::vector<std::shared_ptr<TSoil>> empty;
    for (const auto& [key, o] : Map().GetObjectList(objTypeSoil))
        if (auto plot = std::dynamic_pointer_cast<TSoil>(o); plot->plant == 0) empty.push_back(plot);
    ASSERT_EQ(empty.size(), 2u);
    ASSERT_TRUE(PlayUntil([&] { return rodent->rodentTimer->Counter * 5 <= 6000 && FarmerFree(); }, 12000));
    if (!GameGUI->showCropsMenu) ClickButtonOf(h, *GameGUI->btnCrops);
    h.Ticks(80);
    ClickButtonOf(h, *GameGUI->cropsMenu->FindButton("btnFlower"));
    ASSERT_EQ(Farm().player->isShowingPlantPointer, plantFlower);
    for (const auto& plot : empty)
        ClickOn(*plot);
    ClickOn(*empty[0], 2); // the seeds put away
    for (const auto& plot : empty)
        EXPECT_EQ(plot->plant, plantFlower);
    ASSERT_EQ(rodent->rodentState, TRodent::rodentStateWaiting);

    // In from the left at its plot's height.
    ASSERT_TRUE(PlayUntil([&] { return rodent->rodentState != TRodent::rodentStateWaiting; }, 3000));
    ASSERT_EQ(rodent->rodentState, TRodent::rodentStateRunning);
    const std::shared_ptr<TSoil> plot = rodent->targetSoil.lock();
    ASSERT_TRUE(plot);
    EXPECT_FLOAT_EQ(rodent->sx, -100);
    EXPECT_FLOAT_EQ(rodent->sy, plot->sy);
    EXPECT_FLOAT_EQ(rodent->tx, plot->sx);
    EXPECT_FLOAT_EQ(rodent->ty, plot->sy);
    float lastX = rodent->sx;
    ASSERT_TRUE(PlayUntil([&] { return rodent->rodentState != TRodent::rodentStateRunning; }, 1000,
                          [&] {
                              if (rodent->rodentState != TRodent::rodentStateRunning) return;
                              EXPECT_FLOAT_EQ(rodent->sy, plot->sy);
                              // Steps of 2.3 pixels (a closed hint window may leave a few to one look).
                              const float steps = (rodent->sx - lastX) / 2.3f;
                              EXPECT_GE(steps, 0.99f);
                              EXPECT_NEAR(steps, std::round(steps), 0.01f);
                              lastX = rodent->sx;
                          }));
    // It sits in the plot, which shows it and stops growing; the cat
    // notices it at once.
    ASSERT_EQ(rodent->rodentState, TRodent::rodentStateIdle);
    EXPECT_EQ(plot->rodent, rodent);
    EXPECT_FLOAT_EQ(rodent->sx, plot->sx);
    ASSERT_TRUE(plot->growth);
    const float stopped = plot->growth->Counter, stoppedRatio = plot->growth->GetRatio();
    ASSERT_LT(plot->growth->GetRatio(), 1.0f) << "still growing when the rodent came";
    ASSERT_TRUE(PlayUntil([&] { return Cat().catState == TCat::catStateNoticedRodent; }, 3));
    EXPECT_EQ(Cat().rodentTarget.lock(), rodent);
    int noticed = 0;
    ASSERT_TRUE(PlayUntil([&] { return Cat().catState != TCat::catStateNoticedRodent; }, 400,
                          [&] {
                              if (++noticed == 100) {
                                  EXPECT_TRUE(h.SaveFrame(Shot("game_cat_rodent_icon.png")));
                              }
                              EXPECT_FLOAT_EQ(plot->growth->Counter, stopped);
                          }));
    EXPECT_NEAR(noticed, 200, 2) << "the icon shows for 1000 ms";

    // Round the barn, its feet never in the mask, until within 50 pixels the
    // rodent flees away from it.
    ASSERT_EQ(Cat().catState, TCat::catStateRunning);
    // Cutting an anchor's corner may graze the mask's edge, never go deep.
    const auto deep = [&](float x, float y) {
        return Map().IsCrash(x - 8, y) && Map().IsCrash(x + 8, y) && Map().IsCrash(x, y - 8) &&
               Map().IsCrash(x, y + 8);
    };
    bool roundTheBarn = false;
    int running = 0;
    ASSERT_TRUE(PlayUntil([&] { return rodent->rodentState == TRodent::rodentStateRunOffScreen; }, 3000,
                          [&] {
                              if (rodent->rodentState == TRodent::rodentStateRunOffScreen) return;
                              roundTheBarn = roundTheBarn || Cat().walkPathObj == barn;
                              const float fx = Cat().sx, fy = Cat().sy + Cat().collisionModifyY;
                              EXPECT_FALSE(deep(fx, fy)) << "through the barn at " << fx << "," << fy;
                              EXPECT_FLOAT_EQ(plot->growth->Counter, stopped);
                              if (++running == 60) {
                                  EXPECT_TRUE(h.SaveFrame(Shot("game_cat_running.png")));
                              }
                          }));
    EXPECT_TRUE(roundTheBarn);
    EXPECT_LE(std::fabs(Cat().sx - rodent->sx), 52.0f);
    EXPECT_LE(std::fabs(Cat().sy - rodent->sy), 52.0f);
    EXPECT_FLOAT_EQ(rodent->tx, Cat().sx > rodent->sx ? -100.0f : 1124.0f) << "away from the cat";
    EXPECT_EQ(plot->rodent, nullptr);
    const float away = rodent->tx < rodent->sx ? -1.0f : 1.0f;

    // Off the screen, the cat after it; the flower grows on.
    float catX = Cat().sx;
    int fleeing = 0;
    ASSERT_TRUE(PlayUntil([&] { return Farm().rodents.empty(); }, 1000,
                          [&] {
                              if (Farm().rodents.empty()) return;
                              EXPECT_FLOAT_EQ(rodent->sy, plot->sy);
                              EXPECT_EQ(Cat().rodentTarget.lock(), rodent);
                              if (++fleeing == 40) {
                                  EXPECT_TRUE(h.SaveFrame(Shot("game_rodent_fleeing.png")));
                              }
                          }));
    EXPECT_FLOAT_EQ(rodent->sx, rodent->tx);
    EXPECT_GT((Cat().sx - catX) * away, 0.0f) << "the cat ran after it";
    EXPECT_GT(plot->growth->GetRatio(), stoppedRatio);
    EXPECT_EQ(plot->plant, plantFlower);
    ASSERT_TRUE(PlayUntil([&] { return Cat().catState == TCat::catStateIdle; }, 8000));
    float cornerX = 0, cornerY = 0;
    TCat::GetCornerPosition(cornerX, cornerY, *barn, Cat().currentBarnCorner);
    EXPECT_FLOAT_EQ(Cat().sx, cornerX);
    EXPECT_FLOAT_EQ(Cat().sy + Cat().collisionModifyY, cornerY);

    // A peacock from the shop, placed on the grass below the plots.
    const int money = CurrentGameProgress()->Score;
    ASSERT_TRUE(OpenShop(h));
    ASSERT_TRUE(ShopPage(h, "shopanimals"));
    ASSERT_TRUE(ShopBuy(h, "shoppeacock"));
    h.Ticks(2);
    ASSERT_TRUE(PlaceBought(h, 300, 560));
    EXPECT_EQ(CurrentGameProgress()->Score, money - 2000);
    const auto bird = std::dynamic_pointer_cast<TPeacock>(First(objTypePeacock));
    ASSERT_TRUE(bird);

    // To a flowering plot, where it eats for 5000 ms.
    ASSERT_TRUE(PlayUntil([&] { return bird->animalState == TPeacock::animalStateWalkToPlant; }, 2000));
    std::shared_ptr<TSoil> meal;
    for (const auto& [key, o] : Map().GetObjectList(objTypeSoil))
        if (o->sx + 15 == bird->goalx && o->sy + 25 == bird->goaly)
            meal = std::dynamic_pointer_cast<TSoil>(o);
    ASSERT_TRUE(meal);
    EXPECT_EQ(meal->plant, plantFlower);
    ASSERT_TRUE(PlayUntil([&] { return bird->animalState == TPeacock::animalStateEat; }, 20000));
    const int lives = meal->life;
    int eating = 0;
    ASSERT_TRUE(
        PlayUntil([&] { return bird->animalState != TPeacock::animalStateEat; }, 2000, [&] { ++eating; }));
    EXPECT_NEAR(eating, 1000, 2);
    EXPECT_EQ(meal->life, lives - 1) << "one harvest eaten";
    // To a free spot, where it asks for water.
    ASSERT_TRUE(PlayUntil([&] { return bird->animalState == TAnimal::animalStateNeedWater; }, 30000));
    EXPECT_FALSE(Map().GetObjectAtScreenPos(int(bird->sx - 10), int(bird->sy + 35), -1, objTypePeacock, -1))
        << "a free spot";
    SettleHints();
    EXPECT_EQ(bird->animalState, TAnimal::animalStateNeedWater);
    EXPECT_TRUE(h.SaveFrame(Shot("game_thirsty_peacock.png")));

    // A bucket from the well, a click on the peacock: it sheds a feather.
    ClickOn(*First(objTypeWell));
    const auto bucket = [&] {
        for (const auto& item : Farm().container->items)
            if (item->contents == contentsWater && item->itemState == itemStateInContainer) return true;
        return false;
    };
    ASSERT_TRUE(PlayUntil(bucket, 4000));
    ASSERT_TRUE(PlayUntil([&] { return FarmerFree(); }, 2000));
    ClickOn(*bird);
    ASSERT_TRUE(PlayUntil([&] { return bird->animalState == TPeacock::animalStateShedFeather; }, 2000));
    EXPECT_FALSE(bucket()) << "the bucket went to it";
    const float shedX = bird->sx, shedY = bird->sy;
    ASSERT_TRUE(PlayUntil([&] { return First(objTypeFeather) != nullptr; }, 600));
    const auto feather = std::dynamic_pointer_cast<TFeather>(First(objTypeFeather));
    ASSERT_TRUE(feather);
    EXPECT_EQ(int(feather->mx), TFarmplay::ScreenToMapX(int(shedX - 28)));
    EXPECT_EQ(int(feather->my), TFarmplay::ScreenToMapY(int(shedY + 35)));
    ASSERT_TRUE(PlayUntil(
        [&] {
            return feather->plankAnimation->CurrentPhase == 0 &&
                   feather->plankAnimation->GetRatioInv() > 0.9f;
        },
        3000));
    EXPECT_TRUE(h.SaveFrame(Shot("game_glowing_feather.png")));

    // Picked up, then delivered by the barn to the first customer.
    ClickOn(*feather);
    const auto carried = [&] {
        for (const auto& item : Farm().container->items)
            if (item->contents == contentsFinishedSupply && item->contents2 == 7 &&
                item->itemState == itemStateInContainer)
                return true;
        return false;
    };
    ASSERT_TRUE(PlayUntil(carried, 3000));
    EXPECT_EQ(First(objTypeFeather), nullptr);
    ClickOn(*barn);
    ASSERT_TRUE(PlayUntil([&] { return first->State == TCustomer::customerStateFinished; }, 4000));
    EXPECT_EQ(first->ProductList[0]->Count, 0);
}

} // namespace
