// The first level won by playing it: synthetic clicks on the real game's
// starting farm fetch boxes from the crates, harvest the flower into them and
// send them to the barn, until the order is complete. Half-way the level is
// saved, loaded as a continued game loads it, and played on to the win.
#include "core/level_data.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/barn.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"
#include "platform/files.h"
#include "support/game_harness.h"
#include "support/saved_game_sections.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using saved_game::Section;

class LevelWin : public ::testing::Test {
protected:
    GameHarness h;
    int stampedSeen = 0;
    int particlesSeen = 0;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
    }
    void TearDown() override { h.Stop(0); }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TLevelProgress& Level() { return *CurrentLevelProgress(); }
    TContainer& Container() { return *Farm().container; }

    void NewRelaxedGame() {
        CurrentSaveData->gameType = GameModeRelaxed;
        GameTitleScreen->StartNewGame(1, 0);
    }

    // What continuing a saved game does: the profile's saved game read
    // (LoadGameFiles) and the campaign asked for its entry (ContinueOldGame).
    void ContinueSavedGame(const std::vector<uint8_t>& gameplay) {
        CurrentSaveData->gameType = GameModeRelaxed;
        Game->ChangeScreenTo(GameScreenBase);
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        const TGameProgress kept = Progress();
        GamePlay->farmplay = std::make_shared<TFarmplay>();
        CurrentSaveData->savegame = std::make_shared<TSaveGame>();
        CurrentSaveData->savegame->Clear();
        CurrentSaveData->hasUnsavedGameplay = 1;
        CurrentSaveData->savegame->GameProgress = kept;
        plat::ByteReader r(gameplay);
        CurrentSaveData->savegame->LoadGameplay(r);
        ASSERT_EQ(r.Remaining(), 0u);
        GamePlay->Init();
        CurrentSaveData->hasUnsavedGameplay = 1;
        GamePlay->HasBeenSetToNextScreen = 0;
        Tutorial->Init(0);
    }

    void TickUntilPlaying(const std::string& level) {
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == level;
        });
        ASSERT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
        ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
        h.Ticks(150);     // the fade-in, and the plank slides in
        h.SkipTutorial(); // a player who knows the game skips the lesson
    }

    // The middle of an object's footprint, where a click finds it.
    static void ClickPoint(const TMapObject& o, int& x, int& y) {
        x = 5 + 29 * int(o.mx) + 29 * o.tileWidth / 2;
        y = 18 + 27 * int(o.my) + 27 * o.tileHeight / 2;
    }
    void ClickOn(int type, int column, int row, int button = 1) {
        TMapObjectPtr o = Farm().map->GetObjectAtMapPosition(column, row, type);
        ASSERT_TRUE(o) << type;
        int x = 0, y = 0;
        ClickPoint(*o, x, y);
        h.Click(x, y, button);
    }
    void ClickButton(const TButtonPtr& b) {
        ASSERT_TRUE(b);
        h.Click(int(b->x + float(b->w) / 2), int(b->y + float(b->h) / 2));
    }
    // A seed of the crops menu, opened first unless buying left it open.
    void PickSeed(const char* seed) {
        if (!GameGUI->showCropsMenu) ClickButton(GameGUI->btnCrops);
        h.Ticks(80); // the menu slides up
        ClickButton(GameGUI->cropsMenu->FindButton(seed));
    }
    // The starting farm's three plots, on row 11.
    std::shared_ptr<TSoil> PlotAt(int column) {
        return std::dynamic_pointer_cast<TSoil>(Farm().map->GetObjectAtMapPosition(column, 11, objTypeSoil));
    }
    std::shared_ptr<TSoil> RipePlot() {
        for (int column : {7, 9, 11})
            if (auto plot = PlotAt(column); plot && plot->IsRipe()) return plot;
        return nullptr;
    }
    bool FarmerFree() {
        const TPlayer& p = *Farm().player;
        return p.playerState == TPlayer::playerStateIdle && p.queue->items.empty();
    }
    int Count(bool (*match)(const TItem&)) {
        int n = 0;
        for (const auto& item : Container().items)
            if (item && match(*item)) ++n;
        return n;
    }
    static bool Moving(const TItem& i) {
        return i.itemState == itemStateFlying || i.itemState == itemStateWaitForIncomingObject;
    }
    static bool EmptyBox(const TItem& i) {
        return i.contents == contentsBox && i.contents2 == 0 && i.itemState == itemStateInContainer;
    }
    static bool FilledBox(const TItem& i) {
        return i.contents == contentsBox && i.contents2 != 0 && i.itemState == itemStateInContainer;
    }
    void Watch() {
        bool stamped = false;
        for (const auto& c : Level().CustomerLeft)
            if (c->State == TCustomer::customerStateFinished) stamped = true;
        stampedSeen += stamped;
        if (GameGUI && !GameGUI->HarvestParticleList.empty()) ++particlesSeen;
        // A look at the level mid-way: the barn's doors open under its money
        // label, with a stamped card if one shows then, else the first one.
        auto barn = std::dynamic_pointer_cast<TBarn>(Farm().map->GetObjectAtMapPosition(19, 6, objTypeBarn));
        const bool doors = barn && barn->imgDoors && barn->imgDoors->admin.Active && barn->getPointsAnimation;
        if (!shot && doors && (stamped || !fallbackShot)) {
            const bool saved = h.SaveFrame(BuildDir() + "/level_midway.png");
            EXPECT_TRUE(saved);
            shot = stamped;
            fallbackShot = true;
        }
    }
    bool shot = false, fallbackShot = false;

    // Plays on: crates, harvest, crates, harvest, barn. stop() ends the play
    // early (true: stop now). Returns the ticks played.
    int Play(const std::function<bool()>& stop, int budget) {
        int ticks = 0;
        while (ticks < budget && !GamePlay->RoundEndWindow.Active) {
            if (stop && stop()) break;
            Watch();
            // A hint window holds the farm until its OK is clicked.
            if (Farm().farmState == TFarmplay::farmStateShowingMessage && LevelMessages->MessageWindow &&
                LevelMessages->MessageWindow->Active) {
                h.Ticks(30);
                ClickButton(LevelMessages->MessageWindow->Menu->FindButton("ok"));
                ticks += 32;
                continue;
            }
            if (!FarmerFree() || Count(Moving) > 0) {
                h.Ticks(1);
                ++ticks;
                continue;
            }
            const auto ripe = RipePlot();
            if (Count(FilledBox) >= 2 || (Count(FilledBox) >= 1 && Level().GoalLeft(1) <= Count(FilledBox))) {
                ClickOn(objTypeBarn, 19, 6);
            } else if (Count(EmptyBox) == 0 && Count(FilledBox) < 3) {
                ClickOn(objTypeCrates, 19, 16);
            } else if (ripe) {
                ClickOn(objTypeSoil, int(ripe->mx), int(ripe->my));
            } else {
                h.Ticks(1);
                ticks -= 1;
            }
            ticks += 2;
        }
        return ticks;
    }
};

TEST_F(LevelWin, TheFirstRelaxedLevelIsWonByHarvestingAndDeliveringFlowersAndOranges) {
    NewRelaxedGame();
    TickUntilPlaying("001");
    ASSERT_TRUE(PlotAt(7) && PlotAt(7)->plant == plantFlower);
    // The two empty plots are sown, with the sow pointer the crops menu
    // gives: flowers, and oranges from seeds bought in the shop.
    const int seeds = Progress().numCrops[plantFlower];
    const int oldOranges = Progress().numCrops[plantOrange];
    for (int t = 0; t < 1000 && !FarmerFree(); ++t)
        h.Ticks(1); // her entrance
    PickSeed("btnFlower");
    ASSERT_EQ(Farm().player->isShowingPlantPointer, plantFlower);
    ClickOn(objTypeSoil, 9, 11);
    for (int t = 0; t < 2000 && !FarmerFree(); ++t)
        h.Ticks(1);                 // the flower sown first
    ClickOn(objTypeSoil, 9, 11, 2); // a right click puts the seeds away
    ASSERT_EQ(Farm().player->isShowingPlantPointer, 0);
    const int moneyBeforeShop = Progress().Score;
    ClickButton(GameGUI->MainMenu->FindButton("shop"));
    h.Ticks(10);
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateShop);
    ClickButton(GamePlay->FarmShop.MenuCrops->FindButton("shoporange"));
    ASSERT_GT(Progress().numCrops[plantOrange], oldOranges) << "the seeds bought";
    EXPECT_LT(Progress().Score, moneyBeforeShop) << "and paid";
    const int bought = Progress().numCrops[plantOrange];
    ClickButton(GamePlay->FarmShop.Menu->FindButton("shopclose"));
    h.Ticks(10);
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    PickSeed("btnOrange");
    ASSERT_EQ(Farm().player->isShowingPlantPointer, plantOrange);
    ClickOn(objTypeSoil, 11, 11);
    ClickOn(objTypeSoil, 11, 11, 2);
    EXPECT_EQ(Progress().numCrops[plantFlower], seeds - 1);
    EXPECT_EQ(Progress().numCrops[plantOrange], bought - 1);
    EXPECT_TRUE(PlotAt(9)->sowAnim && PlotAt(11)->sowAnim);
    const int flowerPrice = Farm().GetScoreForItem(1, 0, 0);
    const int orangePrice = Farm().GetScoreForItem(2, 0, 0);
    const int payment = CurrentLevelData()->PaymentScore;
    int flowers = 0, oranges = 0;
    for (const auto& c : Level().CustomerLeft)
        for (const auto& l : c->ProductList) {
            flowers += l->ContentType == 1 ? l->Count : 0;
            oranges += l->ContentType == 2 ? l->Count : 0;
        }
    ASSERT_GT(flowers, 2);
    ASSERT_GT(oranges, 0);
    const int money = Progress().Score;

    // Until one box is filled and the next one flies in from the crates.
    Play([&] { return Count(FilledBox) == 1 && Count(Moving) == 1 && Count(EmptyBox) == 0; }, 20000);
    ASSERT_EQ(Count(FilledBox), 1);
    ASSERT_EQ(Count(Moving), 1);
    plat::ByteWriter saved;
    CurrentSaveData->savegame->SaveGameplay(saved);
    // The saved game part seeds the fuzz target of its reader.
    if (const char* update = std::getenv("ZF_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        const char* source = std::getenv("ZF_SOURCE_DIR");
        ASSERT_TRUE(source);
        plat::WriteFileAtomic(std::string(source) + "/tests/fuzz/corpus/gameplay_load_fuzz/midway",
                              saved.Bytes());
    }
    const int moneyAtSave = Progress().Score;
    std::vector<int> owedAtSave;
    for (const auto& c : Level().CustomerLeft)
        for (const auto& l : c->ProductList)
            owedAtSave.push_back(l->Count);
    const std::vector<std::string> keys = [&] {
        std::vector<std::string> k;
        for (const auto& [key, o] : Farm().map->mapObjects)
            k.push_back(key);
        return k;
    }();

    ContinueSavedGame(saved.Bytes());
    EXPECT_EQ(Progress().numCrops[plantFlower], seeds - 1) << "the saved seeds, not a new farm's";
    // Straight after loading, the sections save the same bytes.
    plat::ByteWriter again;
    CurrentSaveData->savegame->SaveGameplay(again);
    EXPECT_EQ(Section(again.Bytes(), 33333333, 44444444), Section(saved.Bytes(), 33333333, 44444444))
        << "map";
    EXPECT_EQ(Section(again.Bytes(), 44444444, 55555555), Section(saved.Bytes(), 44444444, 55555555))
        << "farm play";
    EXPECT_EQ(Section(again.Bytes(), 11111111, 22222222), Section(saved.Bytes(), 11111111, 22222222))
        << "level progress";
    EXPECT_FALSE(Section(saved.Bytes(), 33333333, 44444444).empty());

    TickUntilPlaying("001");
    // Map, container (the flying box back in its slot), customers and money
    // as saved.
    std::vector<std::string> loadedKeys;
    for (const auto& [key, o] : Farm().map->mapObjects)
        loadedKeys.push_back(key);
    EXPECT_EQ(loadedKeys, keys);
    EXPECT_EQ(Count(FilledBox), 1);
    EXPECT_EQ(Count(EmptyBox), 1);
    EXPECT_EQ(Count(Moving), 0);
    EXPECT_EQ(Progress().Score, moneyAtSave);
    std::vector<int> owed;
    for (const auto& c : Level().CustomerLeft)
        for (const auto& l : c->ProductList)
            owed.push_back(l->Count);
    EXPECT_EQ(owed, owedAtSave);

    const int played = Play(nullptr, 40000);
    ASSERT_TRUE(GamePlay->RoundEndWindow.Active) << "not won after " << played << " ticks";
    EXPECT_TRUE(Level().IsOrderCompleted());
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel);
    // Each good paid once, then the payment without a time bonus.
    EXPECT_EQ(Progress().Score, money + flowers * flowerPrice + oranges * orangePrice + payment);
    EXPECT_GT(particlesSeen, 0);
    EXPECT_GT(stampedSeen, 0);
    EXPECT_TRUE(fallbackShot);
}

} // namespace
