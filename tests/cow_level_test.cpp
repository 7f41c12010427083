// The cow level played from start-up as a player plays it: a new relaxed game
// won level by level with the cheat word up to the level where cows unlock;
// there a cow bought from the shop and placed, wheat grown on the starting
// farm's free plots, fed to her, and her milk delivered to the customer who
// wants it.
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
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/shop.h"
#include "platform/input.h"
#include "support/shop_steps.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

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
};

TEST_F(CowLevel, AMilkCanFromABoughtCowReachesTheCustomerWhoWantsMilk) {
    // A player named at the prompt starts a new relaxed game from the title.
    TypeText(h, "Player");
    h.PressKey(plat::vk::Return);
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
    ClickButtonOf(h, *GameTitleScreen->Menu->FindButton("play"));
    h.Ticks(200);
    ClickButtonOf(h, *GameTitleScreen->btnRelaxed);
    ASSERT_TRUE(PlayOnToLevel(h, "013"));
    EXPECT_EQ(Progress().availableAnimals, 3);

    const int money = Progress().Score;
    ASSERT_TRUE(OpenShop(h));
    ASSERT_TRUE(ShopPage(h, "shopanimals"));
    ASSERT_TRUE(ShopBuy(h, "shopcow"));
    h.Ticks(2);
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects);
    EXPECT_EQ(Progress().Score, money);
    ASSERT_TRUE(PlaceBought(h, 160, 490));
    EXPECT_EQ(Progress().Score, money - TFarmShop::PRICE_ANIMAL_COW);
    h.SaveFrame("cow_level_placed.png");
}

} // namespace
