// The cow level played from start-up as a player plays it: a new relaxed game
// won level by level with the cheat word up to the level where cows unlock;
// there a cow bought from the shop and placed, wheat grown on the starting
// farm's free plots, fed to her, and her milk delivered to the customer who
// wants it.
#include "core/customer.h"
#include "core/game_globals.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "farm/container.h"
#include "farm/cow.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "platform/input.h"
#include "support/shop_steps.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

template <class T>
std::vector<std::shared_ptr<T>> ObjectsOf(int type) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& [key, o] : GamePlay->farmplay->map->mapObjects)
        if (o && o->objType == type)
            if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(t);
    return out;
}

// The farmer's slots holding an item that matches.
template <class F>
int Carried(F match) {
    int n = 0;
    for (const auto& item : GamePlay->farmplay->container->items)
        if (item && item->itemState == itemStateInContainer && match(*item)) ++n;
    return n;
}

int CarriedBoxes(int contents2) {
    return Carried([&](const TItem& i) { return i.contents == contentsBox && i.contents2 == contents2; });
}

bool Thirsty(const TSoil& s) {
    return s.plant != 0 && s.waterLevel && s.waterLevel->GetRatio() < TSoil::CHECK_WATER_LEVEL_WARNING &&
           s.objState != TSoil::objStateBeingWatered;
}

// The line of a customer in the HUD's three places still owed the product.
std::shared_ptr<TCustomerProduct> ServedLine(int code) {
    for (const auto& c : CurrentLevelProgress()->CustomerLeft)
        if (c && c->Position >= 1 && c->Position <= 3)
            for (const auto& line : c->ProductList)
                if (line && line->ContentType == code && line->Count > 0) return line;
    return nullptr;
}

class CowLevel : public ::testing::Test {
protected:
    GameHarness h;
    std::vector<std::string> sounds;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        h.Ticks(2);
    }
    void TearDown() override {
        FarmSoundListener = nullptr;
        h.Stop(0);
    }
    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    int Heard(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }
    bool FarmerBusy() {
        const TPlayer& p = *Farm().player;
        return p.playerState != TPlayer::playerStateIdle || !p.queue->items.empty() ||
               std::any_of(Farm().container->items.begin(), Farm().container->items.end(), [](const auto& i) {
                   return i &&
                          (i->itemState == itemStateFlying || i->itemState == itemStateWaitForIncomingObject);
               });
    }
    // Waits for the farmer to finish her queue; hint windows are closed with their OK.
    void TickUntilIdle(int maxTicks = 4000) {
        for (int i = 0; i < maxTicks && (FarmerBusy() || CloseHint()); ++i)
            h.Ticks(1);
    }
    // Clicks the middle of a screen rectangle.
    void ClickArea(int x0, int y0, int x1, int y1) { h.Click((x0 + x1) / 2, (y0 + y1) / 2); }
    bool CloseHint() {
        const auto& w = LevelMessages->MessageWindow;
        if (!w || !w->Active) return false;
        ClickButtonOf(h, *w->Menu->FindButton("ok"));
        h.Ticks(2);
        return true;
    }
    // One action of a player growing wheat for the cow; false when there is nothing to do now.
    bool TendWheat() {
        const auto soils = ObjectsOf<TSoil>(objTypeSoil);
        const TContainer& c = *Farm().container;
        for (const auto& s : soils)
            if (s->plant == plantWheat && Thirsty(*s)) {
                if (Carried([](const TItem& i) { return i.contents == contentsWater; })) {
                    ClickMapObject(h, *s);
                    return true;
                }
                if (c.GetFreeItem() != -1) {
                    ClickMapObject(h, *ObjectsOf<TMapObject>(objTypeWell).front());
                    return true;
                }
            }
        for (const auto& s : soils)
            if (s->plant == plantWheat && s->IsRipe() && !s->rodent && CarriedBoxes(contents2Empty) > 0) {
                ClickMapObject(h, *s);
                return true;
            }
        if (CarriedBoxes(contents2Empty) == 0 && c.GetFreeItem() != -1) {
            ClickMapObject(h, *ObjectsOf<TMapObject>(objTypeCrates).front());
            return true;
        }
        return false;
    }
};

TEST_F(CowLevel, AMilkCanFromABoughtCowReachesTheCustomerWhoWantsMilk) {
    NewRelaxedGame(h, "Player");
    ASSERT_TRUE(PlayOnToLevel(h, "013"));
    EXPECT_EQ(Progress().availableAnimals, 3);
    const std::shared_ptr<TCustomerProduct> milkLine = ServedLine(contents2MilkCan);
    ASSERT_TRUE(milkLine) << "a served customer wants milk";
    const int milkOwed = milkLine->Count;
    const int milkGoal = CurrentLevelProgress()->GoalLeft(contents2MilkCan);

    ASSERT_TRUE(ObjectsOf<TCow>(objTypeCow).empty()) << "the starting farm has no cow";

    // The cow, bought on the animals page, follows the pointer and is paid when placed.
    const int money = Progress().Score;
    ASSERT_TRUE(OpenShop(h));
    ASSERT_TRUE(ShopPage(h, "shopanimals"));
    ASSERT_TRUE(ShopBuy(h, "shopcow")) << "the cow is enabled";
    h.Ticks(2);
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects);
    const TMapObjectPtr held = Farm().movedObject->objectReference;
    ASSERT_TRUE(held);
    h.MoveMouse(600, 560);
    h.Ticks(2);
    const float heldX = held->mx;
    h.MoveMouse(400, 560);
    h.Ticks(2);
    EXPECT_LT(held->mx, heldX) << "she follows the pointer";
    EXPECT_EQ(Progress().Score, money) << "nothing paid while held";
    ASSERT_TRUE(PlaceBought(h, 160, 490));
    EXPECT_EQ(Progress().Score, money - TFarmShop::PRICE_ANIMAL_COW);
    const auto cows = ObjectsOf<TCow>(objTypeCow);
    ASSERT_EQ(cows.size(), 1u);
    TCow& cow = *cows.front();
    EXPECT_EQ(std::make_pair(int(cow.mx), int(cow.my)), std::make_pair(2, 15));

    // Wheat seeds, sown on the starting farm's two empty plots.
    ASSERT_TRUE(OpenShop(h));
    ASSERT_TRUE(ShopPage(h, "shopseeds"));
    ASSERT_TRUE(ShopBuy(h, "shopwheat"));
    h.Ticks(2);
    EXPECT_EQ(Progress().numCrops[plantWheat], 15);
    ASSERT_TRUE(CloseShop(h));
    std::vector<std::shared_ptr<TSoil>> empty;
    for (const auto& s : ObjectsOf<TSoil>(objTypeSoil))
        if (s->plant == 0) empty.push_back(s);
    ASSERT_EQ(empty.size(), 2u);
    h.Ticks(200); // the crops menu slides out
    ASSERT_TRUE(GameGUI->showCropsMenu);
    ClickButtonOf(h, *GameGUI->cropsMenu->FindButton("btnWheat"));
    for (const auto& s : empty)
        ClickMapObject(h, *s);
    h.Click(512, 400, 2); // a right click ends sowing
    TickUntilIdle();
    for (const auto& s : empty)
        ASSERT_EQ(s->plant, plantWheat);

    // Harvested as it ripens, watered when it asks, until three boxes hold wheat.
    for (int i = 0; i < 20000 && CarriedBoxes(contents2Wheat) < 3; ++i) {
        TickUntilIdle();
        if (!TendWheat()) h.Ticks(20);
    }
    ASSERT_EQ(CarriedBoxes(contents2Wheat), 3);

    // A click on the cow sends all three; they land with one sound and a heart,
    // and she eats them one by one, her sign showing what she still wants.
    sounds.clear();
    ClickMapObject(h, cow);
    struct Trough {
        int stored, eaten, sign;
        bool operator==(const Trough&) const = default;
    };
    std::vector<Trough> seen = {
        {cow.supplyWheat, cow.currentlyEaten, 3 - cow.currentlyEaten - cow.supplyWheat}};
    std::vector<int> eatenAtTick;
    bool heart = false;
    int mooed = 0;
    for (int tick = 0; tick < 8000 && cow.finishedSupply < 1; ++tick) {
        h.Ticks(1);
        heart = heart || cow.heartAnimation;
        const Trough now = {cow.supplyWheat, cow.currentlyEaten, 3 - cow.currentlyEaten - cow.supplyWheat};
        if (now == seen.back()) continue;
        // A hungry cow moos ("objCowFood" too) until the first unit lands.
        if (seen.size() == 1) mooed = Heard("objCowFood");
        seen.push_back(now);
        if (now.eaten > 0 || cow.finishedSupply > 0) eatenAtTick.push_back(tick);
        if (now.eaten == 1) {
            ASSERT_TRUE(h.SaveFrame("cow_level_eating.png"));
        }
    }
    EXPECT_EQ(CarriedBoxes(contents2Wheat), 0);
    EXPECT_EQ(Heard("landonmaker"), 1);
    EXPECT_TRUE(heart);
    ASSERT_GE(seen.size(), 4u);
    // Landing fills the trough (in one tick or a few), then each unit eaten.
    for (size_t i = 1; i + 3 < seen.size(); ++i)
        EXPECT_EQ(seen[i].eaten, 0) << "wheat landing, stored " << seen[i].stored;
    const std::vector<Trough> eating(seen.end() - 4, seen.end());
    const std::vector<Trough> expected = {{3, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 0, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(eating[i].stored, expected[i].stored) << i;
        EXPECT_EQ(eating[i].eaten, expected[i].eaten) << i;
        EXPECT_EQ(eating[i].sign, expected[i].sign) << i;
    }
    // One eat time drawn for her, kept for every unit.
    ASSERT_EQ(eatenAtTick.size(), 3u);
    const int eatMs = (eatenAtTick[2] - eatenAtTick[1]) * h.msPerPass;
    EXPECT_EQ(eatenAtTick[1] - eatenAtTick[0], eatenAtTick[2] - eatenAtTick[1]);
    EXPECT_GE(eatMs, 6399);
    EXPECT_LE(eatMs, 9600);
    // The milk can waits on her plank, with its sound.
    EXPECT_EQ(cow.finishedSupply, 1);
    EXPECT_EQ(Heard("objCowFood") - mooed, 1);

    // A click on the plank brings the can into a slot.
    ClickArea(cow.FSX, cow.FSY, cow.FSW, cow.FSH);
    TickUntilIdle();
    EXPECT_EQ(cow.finishedSupply, 0);
    ASSERT_EQ(Carried([](const TItem& i) { return i.contents2 == contents2MilkCan; }), 1);

    // The barn delivers it to the customer who wants milk.
    ClickMapObject(h, *ObjectsOf<TMapObject>(objTypeBarn).front());
    TickUntilIdle();
    for (int i = 0; i < 2000 && milkLine->Count == milkOwed; ++i)
        h.Ticks(1);
    EXPECT_EQ(milkLine->Count, milkOwed - 1);
    EXPECT_EQ(CurrentLevelProgress()->GoalLeft(contents2MilkCan), milkGoal - 1);
    EXPECT_EQ(Carried([](const TItem& i) { return i.contents2 == contents2MilkCan; }), 0);
}

} // namespace
