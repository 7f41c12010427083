// Magic, a chicken and the cauldron through the real game: a new relaxed game
// at level 001, the spell book opened from the tool bar, a cloud cast on the
// middle plot and watched through two cycles, the plants spell and its
// sparkles; a chicken and a cauldron bought in the shop, the food spell on the
// coop, eggs taken while the hen runs at her, and a big flower brewed.
// Frames of the book and of the farm are saved as pictures.
#include "core/game_progress.h"
#include "core/image_db.h"
#include "core/level_data.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/caldron.h"
#include "farm/chicken.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/magic_cloud.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "level_ui/spellbook.h"
#include "platform/input.h"
#include "support/game_harness.h"
#include "support/shop_steps.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class MagicGame : public ::testing::Test {
protected:
    GameHarness h;
    std::vector<std::string> sounds;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
    }
    void TearDown() override {
        FarmSoundListener = nullptr;
        h.Stop(0);
    }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TMagicAdmin& Spells() { return *Farm().magic; }
    TPlayer& Player() { return *Farm().player; }
    TSpellbook& Book() { return GamePlay->spellbook; }
    bool Heard(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name) > 0; }

    void StartLevel001() {
        CurrentSaveData->gameType = GameModeRelaxed;
        GameTitleScreen->StartNewGame(1, 0);
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == "001";
        });
        ASSERT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
        h.Ticks(150);
        h.SkipTutorial(); // the farm's clicks are free of the lesson
        // A player who has read every hint: no hint window holds the book or the farm.
        LevelMessages->HasShownAllIngameMessages = 1;
        for (int t = 0; t < 1000 && Player().playerState != TPlayer::playerStateIdle; ++t)
            h.Ticks(1);
    }
    void ClickTile(int column, int row, int type) {
        TMapObjectPtr o = Farm().map->GetObjectAtMapPosition(column, row, type);
        ASSERT_TRUE(o) << type;
        h.Click(5 + 29 * int(o->mx) + 29 * o->tileWidth / 2, 18 + 27 * int(o->my) + 27 * o->tileHeight / 2);
    }
    void ClickToolButton(const char* name) {
        TButtonPtr b = GameGUI->MainMenu->FindButton(name);
        ASSERT_TRUE(b) << name;
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    void ClickBookButton(const char* name) {
        TButtonPtr b = Book().Menu->FindButton(name);
        ASSERT_TRUE(b) << name;
        h.MoveMouse(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
        h.Ticks(2);
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    std::shared_ptr<TSoil> PlotAt(int column) {
        return std::dynamic_pointer_cast<TSoil>(Farm().map->GetObjectAtMapPosition(column, 11, objTypeSoil));
    }
    void Cheat(const char* word) {
        Farm().CheatString = word;
        h.Ticks(1);
    }
    void Snapshot(const std::string& name) {
        const char* dir = std::getenv("ZF_SCREENSHOT_DIR");
        EXPECT_TRUE(h.SaveFrame(std::string(dir ? dir : ".") + "/" + name + ".png"));
    }
    // Bought in the shop and placed with its top left tile at (column, row);
    // none unless it was placed and paid for.
    template <class T>
    std::shared_ptr<T> Buy(const char* page, const char* item, int price, int column, int row) {
        const int money = Progress().Score;
        if (!OpenShop(h) || !ShopPage(h, page) || !ShopBuy(h, item)) return nullptr;
        TicksUntil([&] { return Farm().movedObject->objectReference != nullptr; }, 50);
        const TMapObjectPtr held = Farm().movedObject->objectReference;
        if (!held) return nullptr;
        const int x = 5 + 29 * (column + held->tileWidth / 2) + 14;
        const int y = 18 + 27 * (row + held->tileHeight / 2) + 13;
        if (!PlaceBought(h, x, y) || Progress().Score != money - price) return nullptr;
        if (int(held->mx) != column || int(held->my) != row) return nullptr;
        return std::dynamic_pointer_cast<T>(held);
    }
    template <class Done>
    int TicksUntil(Done done, int limit) {
        int n = 0;
        while (!done() && n < limit)
            h.Ticks(1), ++n;
        return n;
    }
};

TEST_F(MagicGame, TheSpellBookCastsACloudThatWatersThePlotsAndThePlantsSpellRipensThem) {
    StartLevel001();
    Player().ToggleSowing(plantFlower);
    for (int column : {9, 11})
        for (int tries = 0; tries < 3 && PlotAt(column)->plant == 0; ++tries) {
            ClickTile(column, 11, objTypeSoil);
            h.Ticks(5);
        }
    Player().TurnOffSowMode();
    ASSERT_EQ(PlotAt(9)->plant, plantFlower);
    ASSERT_EQ(PlotAt(11)->plant, plantFlower);
    h.Ticks(500);
    Cheat("zephra");
    EXPECT_EQ(Progress().availableMagic, 6);
    EXPECT_FLOAT_EQ(Spells().spellPoints, 1.0f);

    ClickToolButton("spellbook");
    ASSERT_EQ(Book().Active, 1);
    for (int i = 0; i < TSpellbook::kSpellButtons; ++i)
        EXPECT_EQ(Book().Menu->FindButton(TSpellbook::kButtons[i].name)->Disabled, 0);

    // The book at magic level 4, half full, the pointer on the locked food spell.
    Farm().SpellbookTurnOff();
    Progress().availableMagic = 4;
    Spells().spellPoints = 0.5f;
    ClickToolButton("spellbook");
    TButtonPtr food = Book().Menu->FindButton("spellBtnFood");
    h.MoveMouse(int(food->x) + 20, int(food->y) + 20);
    h.Ticks(2);
    Snapshot("spellbook_locked");
    // Its warning: the cloud refused at 0.2.
    Spells().spellPoints = 0.2f;
    ClickBookButton("spellBtnCloud");
    EXPECT_EQ(Book().showSpellPointsMessage, 1);
    h.Ticks(60);
    Snapshot("spellbook_warning");
    Farm().SpellbookTurnOff();
    Progress().availableMagic = 6;
    Spells().spellPoints = 1;
    h.Ticks(2);

    ClickToolButton("spellbook");
    ClickBookButton("spellBtnCloud");
    EXPECT_EQ(Book().Active, 0);
    EXPECT_EQ(CurrentPointerName(), "pointerMagic");
    EXPECT_TRUE(Game->Mouse.ParticleFunc) << "the pointer sparkles";
    sounds.clear();
    const float before = Spells().spellPoints;
    ClickTile(9, 11, objTypeSoil);
    auto cloud =
        std::dynamic_pointer_cast<TMagicCloud>(Farm().map->GetObjectAtMapPosition(9, 11, objTypeMagicCloud));
    ASSERT_TRUE(cloud);
    EXPECT_NEAR(Spells().spellPoints, before - 0.3f, 0.013f) << "0.3 paid, a regeneration step aside";
    h.Ticks(2);
    EXPECT_NE(cloud->objState, TMagicCloud::cloudStateNormal) << "it flies out at once";
    EXPECT_TRUE(Heard("cloud"));
    TicksUntil([&] { return cloud->objState == TMagicCloud::cloudStateWatering; }, 2000);
    std::map<int, int> wateredAt;
    int t = 0;
    while (cloud->objState == TMagicCloud::cloudStateWatering && t < 2000) {
        h.Ticks(1);
        ++t;
        for (int column : {7, 9, 11})
            if (PlotAt(column)->objState == TSoil::objStateBeingWatered && !wateredAt.count(column))
                wateredAt[column] = t;
        if (t == 140) Snapshot("farm_cloud_mid_circle");
    }
    EXPECT_EQ(wateredAt.size(), 3u) << "it passed over all three plots";
    EXPECT_FALSE(Heard("splash"));
    TicksUntil([&] { return cloud->objState == TMagicCloud::cloudStateNormal; }, 2000);
    const int rest = TicksUntil([&] { return cloud->objState != TMagicCloud::cloudStateNormal; }, 10000);
    EXPECT_NEAR(rest, 8000, 5) << "40 s later it goes again";

    // The plants spell ripens the three flowers at once.
    Spells().spellPoints = 1;
    ClickToolButton("spellbook");
    ClickBookButton("spellBtnPlant");
    EXPECT_EQ(Book().Active, 0);
    for (int column : {7, 9, 11})
        EXPECT_TRUE(PlotAt(column)->IsRipe()) << column;
    // Each ripened plot sparkles while the spell's animation plays out.
    const auto sparkles = [&] {
        std::vector<std::pair<float, float>> at;
        for (const TEffectPtr& e : GamePlay->effectHandler->effects)
            if (e->effecttype == TEffectHandler::effectTypePlantGrow) at.emplace_back(e->sx, e->sy);
        return at;
    };
    h.Ticks(100);
    const auto shown = sparkles();
    EXPECT_EQ(shown.size(), 3u);
    for (int column : {7, 9, 11})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::pair(PlotAt(column)->sx, PlotAt(column)->sy)),
                  1)
            << column;
    Snapshot("farm_plants_spell_sparkle");
    EXPECT_LT(TicksUntil([&] { return sparkles().empty(); }, 1000), 160) << "gone after its 1250 ms";
}

TEST_F(MagicGame, AFedHenLaysEggsThatSheTakesAndTheCauldronBrewsABigFlower) {
    StartLevel001();
    TypeText(h, "zephra");
    // The cheat's money pays for a chicken and a cauldron from the shop.
    const int price = TFarmShop::PRICE_ANIMAL_CHICKEN + TFarmShop::PRICE_MACHINE_CAULDRON;
    for (int i = 0; i < 10 && Progress().Score < price; ++i)
        TypeText(h, "wemb");
    ASSERT_GE(Progress().Score, price);
    auto hen = Buy<TChicken>("shopanimals", "shopchicken", TFarmShop::PRICE_ANIMAL_CHICKEN, 22, 20);
    auto pot = Buy<TCaldron>("shopmakers", "shopcaldron", TFarmShop::PRICE_MACHINE_CAULDRON, 17, 20);
    ASSERT_TRUE(hen && pot);
    TypeText(h, "drim");
    ASSERT_FLOAT_EQ(Spells().spellPoints, 1.0f);

    // The food spell on the coop spirals three corn in.
    ClickToolButton("spellbook");
    ClickBookButton("spellBtnFood");
    ASSERT_EQ(Player().isShowingSpellPointer, 1);
    h.Click(int(hen->sx) + 40, int(hen->sy) + 10);
    ASSERT_EQ(Spells().magicState, TMagicAdmin::magicStateCasting);
    EXPECT_EQ(Spells().obj, hen);
    EXPECT_EQ(Spells().numImages, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Spells().effectImages[size_t(i)].img, FindImage("objCorn3")) << i;

    // Two flowers in boxes for the cauldron.
    auto& items = Farm().container->items;
    for (int slot : {0, 1}) {
        items[size_t(slot)]->Clear(0);
        items[size_t(slot)]->contents = contentsBox;
        items[size_t(slot)]->contents2 = contents2Flower;
        items[size_t(slot)]->itemState = itemStateInContainer;
    }
    h.Ticks(250);
    Snapshot("farm_food_spell_spiral");
    // The book opened during the spiral is held: Escape does not close it,
    // then or once the corn is down; after that it does.
    ClickToolButton("spellbook");
    ASSERT_EQ(Book().Active, 1);
    h.PressKey(plat::vk::Escape);
    EXPECT_EQ(Book().Active, 1);

    TicksUntil([&] { return Spells().readyForNewSpell == 1; }, 1000);
    EXPECT_EQ(hen->supplyCorn, 6) << "the bowl filled";
    h.Ticks(5);
    EXPECT_EQ(Book().Active, 1) << "the held Escape does not act later";
    h.PressKey(plat::vk::Escape);
    EXPECT_EQ(Book().Active, 0);
    EXPECT_FALSE(GameGUI->gameMenu && GameGUI->gameMenu->Active) << "the book took the Escape";

    // A click on the bought cauldron: she stirs 5000 ms and a big flower lands.
    ClickTile(17, 20, objTypeCaldron);
    TicksUntil([&] { return Player().playerState == TPlayer::playerStateStirringCaldron; }, 4000);
    ASSERT_EQ(pot->makerState, TCaldron::makerStateCooking);
    h.Ticks(300);
    Snapshot("farm_stirring");
    const int brew = TicksUntil([&] { return pot->makerState == TCaldron::makerStateIdle; }, 3000);
    EXPECT_NEAR(brew, 1000 - 300, 5) << "5000 ms of stirring";
    h.Ticks(200);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const TItemPtr& i) {
        return i->contents2 == contents2Flower + contents2Big;
    })) << "a big flower in a slot";

    // The hen eats three at its bowl and lays at the nest.
    TicksUntil([&] { return hen->animalState == TChicken::animalStateEating; }, 20000);
    ASSERT_EQ(hen->animalState, TChicken::animalStateEating);
    EXPECT_EQ(hen->currentWalkGoal, TChicken::goalBowl);
    Snapshot("farm_hen_at_bowl");
    TicksUntil([&] { return hen->animalState == TChicken::animalStateLayingEggs; }, 20000);
    ASSERT_EQ(hen->animalState, TChicken::animalStateLayingEggs);
    EXPECT_EQ(hen->currentWalkGoal, TChicken::goalNest);
    EXPECT_EQ(hen->supplyCorn, 3) << "it ate three";
    TicksUntil([&] { return hen->finishedSupply == 1; }, 20000);
    ASSERT_EQ(hen->finishedSupply, 1);

    // A nest-side click with the hen at the coop's far end, just turned back
    // from it: she takes the eggs while it runs at her, before it reaches her.
    for (auto& item : items)
        if (item->contents2 != contents2Flower + contents2Big) item->Clear(0);
    TicksUntil([&] { return hen->currentWalkGoal == TChicken::goalRestLeft; }, 4000);
    h.Click(int(hen->sx) - 60, int(hen->sy) + 10);
    TicksUntil([&] { return Player().playerState == TPlayer::playerStateStealingEggs; }, 4000);
    ASSERT_EQ(Player().playerState, TPlayer::playerStateStealingEggs);
    h.Ticks(20);
    EXPECT_EQ(hen->currentWalkGoal, TChicken::goalFarmer) << "it runs at her";
    TicksUntil([&] { return Player().playerState != TPlayer::playerStateStealingEggs; }, 1000);
    EXPECT_NE(Player().playerState, TPlayer::playerStatePeckeByChicken);
    h.Ticks(200);
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const TItemPtr& i) { return i->contents2 == contents2Eggs; }),
              1)
        << "the eggs are in a slot";
}

} // namespace
