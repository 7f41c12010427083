// Free mode's side quests through the real game from its title screen: the
// envelope brought in, a quest taken, a flower grown and brought to the barn
// as a player does it, the quest finished, quests until the farm climbs the
// ranking, the competition screen and back, and a quest under way cut off by
// SIGTERM and continued in the next run.
// Pictures of the envelope, the details, the plank, the completed and the
// new-rank window are left in the build folder for a look.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/trophies.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/competition_screen.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "level_ui/side_quest.h"
#include "platform/input.h"
#include "support/game_harness.h"
#include "support/player_clicks.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string OutDir() {
    const fs::path dir = fs::path(BuildDir()) / "side-quests";
    fs::create_directories(dir);
    return dir.string();
}

void Type(GameHarness& h, const std::string& text) {
    plat::InjectText(text);
    h.Ticks(int(text.size()) + 2);
}

TSideQuest& Side() {
    return *GamePlay->farmplay->sideQuest;
}

bool TickUntil(GameHarness& h, const std::function<bool()>& done, int maxTicks = 3000) {
    for (int i = 0; i < maxTicks; ++i) {
        if (done()) return true;
        h.Ticks(1);
    }
    return done();
}

bool OnFarm() {
    return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && GamePlay &&
           GamePlay->gameState == TGamePlay::GameStatePlaying && GamePlay->farmplay->sideQuest;
}

// A new free-mode game under way, its start message read and closed with
// "ok".
void ReachFarm(GameHarness& h) {
    ASSERT_TRUE(TickUntil(h, OnFarm, 4000));
    ASSERT_TRUE(TickUntil(h, [] {
        return LevelMessages && LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active;
    }));
    TMessageWindow& start = *LevelMessages->MessageWindow;
    EXPECT_EQ(start.MessageHeader, TipsText->Find("Startup Freemode")[0]);
    h.Ticks(200); // it drops in
    ClickButton(h, start.Menu->FindButton("ok"));
    ASSERT_EQ(GamePlay->farmplay->farmState, TFarmplay::farmStatePlaying);
    h.Ticks(300); // the plank slides in
}

std::vector<TGuiDrawEntry> OneFrame(GameHarness& h) {
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    h.Ticks(1);
    GuiDrawLog = nullptr;
    return log;
}

bool Has(const std::vector<TGuiDrawEntry>& log, const std::string& what) {
    return std::any_of(log.begin(), log.end(), [&](const TGuiDrawEntry& e) { return e.what == what; });
}

TFarmplay& Farm() {
    return *GamePlay->farmplay;
}

template <class T = TMapObject>
std::shared_ptr<T> FirstOf(int type) {
    for (const auto& [key, o] : Farm().map->mapObjects)
        if (o && o->objType == type)
            if (auto t = std::dynamic_pointer_cast<T>(o)) return t;
    return nullptr;
}

// Whether the farmer has done all she was sent to do.
bool FarmerIdle() {
    const TPlayer& p = *Farm().player;
    return p.playerState == TPlayer::playerStateIdle && p.queue->items.empty();
}

int CarriedFlowers() {
    int n = 0;
    for (const auto& item : Farm().container->items)
        if (item && item->contents == contentsBox && item->contents2 == 1) ++n;
    return n;
}

// Into the shop with the tool bar's button, and onto one of its pages.
void OpenShopAt(GameHarness& h, const char* page) {
    ClickButton(h, GameGUI->MainMenu->FindButton("shop"));
    ASSERT_TRUE(GamePlay->FarmShop.Active);
    h.Ticks(60);
    ClickButton(h, GamePlay->FarmShop.MenuPages->FindButton(page));
    h.Ticks(120); // the page's goods pop in
}

// A maker bought and set down with its middle at a point of the field.
void BuyAndPlace(GameHarness& h, const char* button, int type, ScreenPoint at) {
    const int before = Farm().map->GetObjectCount(type);
    ASSERT_NO_FATAL_FAILURE(OpenShopAt(h, "shopmakers"));
    ClickButton(h, GamePlay->FarmShop.MenuMakers->FindButton(button));
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects) << button;
    h.MoveMouse(at.x, at.y);
    h.Ticks(2);
    ASSERT_EQ(Farm().crashesWithObject, 0) << button << " has room at " << at.x << "," << at.y;
    ClickAt(h, at);
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying) << button;
    ASSERT_EQ(Farm().map->GetObjectCount(type), before + 1) << button;
}

// What a player does for a flower on a farm that is a lone barn: crates and a
// well bought and set down, a plot dug with the shovel, seeds bought and one
// sown, the flower watered whenever it asks and, once ripe, harvested into a
// box from the crates. The flower is carried when this returns.
void GrowAFlower(GameHarness& h) {
    TGameProgress& progress = *CurrentGameProgress();
    const int money = progress.Score;
    ASSERT_NO_FATAL_FAILURE(BuyAndPlace(h, "shopcrates", objTypeCrates, {760, 480}));
    ASSERT_NO_FATAL_FAILURE(BuyAndPlace(h, "shopwell", objTypeWell, {150, 480}));
    const int makers = TFarmShop::PRICE_MACHINE_CRATES + TFarmShop::PRICE_MACHINE_WELL;
    EXPECT_EQ(progress.Score, money - makers);

    ClickButton(h, GameGUI->MainMenu->FindButton("shovel"));
    ClickTile(h, 10, 17);
    ClickButton(h, GameGUI->MainMenu->FindButton("shovel"));
    auto plot = FirstOf<TSoil>(objTypeSoil);
    ASSERT_TRUE(plot) << "the shovel dug no plot";
    ASSERT_TRUE(TickUntil(h, [&] { return !plot->IsBeingDug() && FarmerIdle(); }));

    const int seeds = progress.numCrops[1];
    ASSERT_NO_FATAL_FAILURE(OpenShopAt(h, "shopseeds"));
    ClickButton(h, GamePlay->FarmShop.MenuCrops->FindButton("shopflowers"));
    EXPECT_GT(progress.numCrops[1], seeds);
    EXPECT_EQ(progress.Score, money - makers - TFarmShop::PRICE_CROP_FLOWER);
    ClickButton(h, GamePlay->FarmShop.Menu->FindButton("shopclose"));
    ASSERT_FALSE(GamePlay->FarmShop.Active);

    // Buying seeds slides the crops menu out.
    h.Ticks(80);
    ClickButton(h, GameGUI->cropsMenu->FindButton("btnFlower"));
    ClickObject(h, *plot);
    h.Click(512, 400, 2); // a right click ends sowing
    ASSERT_TRUE(TickUntil(h, [&] { return plot->plant == 1 && FarmerIdle(); })) << "the flower is sown";
    EXPECT_EQ(progress.numCrops[1], 14);

    // The plot asks for water with its sign below the warning level.
    const auto ripe = [&] { return plot->IsRipe(); };
    int waterings = 0;
    for (int i = 0; i < 40 && !ripe(); ++i) {
        const bool asks = plot->waterLevel && plot->waterLevel->GetRatio() < TSoil::CHECK_WATER_LEVEL_WARNING;
        if (asks && FarmerIdle()) {
            ClickObject(h, *FirstOf(objTypeWell));
            ClickObject(h, *plot);
            ++waterings;
        }
        TickUntil(h, ripe, 500);
    }
    ASSERT_TRUE(plot->IsRipe()) << "watered " << waterings << " times";

    ClickObject(h, *FirstOf(objTypeCrates));
    ASSERT_TRUE(TickUntil(h, FarmerIdle));
    ClickObject(h, *plot);
    ASSERT_TRUE(TickUntil(h, [] { return CarriedFlowers() == 1 && FarmerIdle(); }))
        << "harvested into the box";
}

// The envelope in, clicked and the quest taken.
void TakeAQuest(GameHarness& h, bool pictures = false) {
    Type(h, "quop");
    ASSERT_TRUE(TickUntil(h, [] {
        return Side().questState == TSideQuest::questStateWaitForPlayerToAnswerQuest &&
               !Side().shouldEnvelopeFall;
    }));
    if (pictures) {
        h.MoveMouse(600, 400);
        h.Ticks(1);
        ASSERT_TRUE(h.SaveFrame(OutDir() + "/envelope.png"));
        h.MoveMouse(21, 702);
        const auto log = OneFrame(h);
        EXPECT_TRUE(Has(log, "questEnvMO"));
        ASSERT_TRUE(h.SaveFrame(OutDir() + "/envelope_hover.png"));
    }
    h.Click(21, 702);
    ASSERT_EQ(Side().questState, TSideQuest::questStateShowQuestDetails);
    if (pictures) {
        h.Ticks(100);
        ASSERT_TRUE(h.SaveFrame(OutDir() + "/quest_details.png"));
    }
    ClickButton(h, Side().btnYes);
    ASSERT_EQ(Side().questState, TSideQuest::questStatePlayingQuest);
    // The plank slides in again with the goods and comes to rest.
    ASSERT_TRUE(TickUntil(h, [] { return GameGUI->HudBounced && GameGUI->HudCurrentPositionX == 0; }));
}

void FinishTheQuest(GameHarness& h) {
    Type(h, "grumbelow");
    ASSERT_TRUE(TickUntil(h, [] { return Side().questState != TSideQuest::questStatePlayingQuest; }));
}

TEST(FreeModeQuests, AQuestTakenDeliveredFinishedRankedAndContinuedAfterSigterm) {
    auto first = std::make_unique<GameHarness>();
    GameHarness& h = *first;
    ASSERT_TRUE(h.Start());
    h.Ticks(2);
    Type(h, "Player");
    h.PressKey(plat::vk::Return);
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
    CurrentSaveData->unlockedFreeMode = 1;
    ClickButton(h, GameTitleScreen->Menu->FindButton("play"));
    h.Ticks(200);
    ClickButton(h, GameTitleScreen->btnFreemode);
    ASSERT_NO_FATAL_FAILURE(ReachFarm(h));
    ASSERT_EQ(CurrentSaveData->gameType, GameModeFree);

    // The plank shows the calendar until a quest is taken.
    auto log = OneFrame(h);
    EXPECT_TRUE(Has(log, "clockFreemode"));
    EXPECT_FALSE(Has(log, "fieldPlankFree"));

    ASSERT_NO_FATAL_FAILURE(TakeAQuest(h, true));
    const TQuest& quest = *Side().quest;
    for (int i = 6; i < TQuest::NumGoods; ++i)
        EXPECT_EQ(quest.numGoods[size_t(i)].count, 0) << i << ": the free farm is a lone barn, crops only";
    ASSERT_GT(quest.numGoods[0].count, 0) << "the quest wants flowers";
    EXPECT_GT(quest.time, 0);
    EXPECT_GT(quest.payment, 0);
    log = OneFrame(h);
    EXPECT_TRUE(Has(log, "fieldClock"));
    EXPECT_TRUE(Has(log, "fieldPlankFree"));
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/plank_with_quest.png"));

    // The flower grown as a player does, taken to the barn: its line drops
    // and the money stays.
    ASSERT_NO_FATAL_FAILURE(GrowAFlower(h));
    ASSERT_EQ(Side().questState, TSideQuest::questStatePlayingQuest) << "the clock still runs";
    const int money = CurrentGameProgress()->Score;
    const int before = quest.numGoods[0].count;
    ClickObject(h, *FirstOf(objTypeBarn));
    ASSERT_TRUE(TickUntil(h, [&] { return quest.numGoods[0].count != before; }));
    EXPECT_EQ(quest.numGoods[0].count, before - 1);
    EXPECT_EQ(CarriedFlowers(), 0);
    h.Ticks(100);
    EXPECT_EQ(CurrentGameProgress()->Score, money);

    // Finished: the payment and the bonus, "rounddone", the trophy check
    // run once for the payment alone (the points it adds and the completed
    // order it counts show it), the completed window, then back to the
    // calendar.
    const TTrophies& trophies = *CurrentSaveData->trophies;
    const int points = trophies.totalPointsEarned, orders = trophies.numCompletedOrdersInARow;
    std::vector<std::string> sounds;
    Game->Channels.OnPlay = [&](const TGameSound& played) {
        std::string key = played.key;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        sounds.push_back(key);
    };
    FinishTheQuest(h);
    Game->Channels.OnPlay = nullptr;
    ASSERT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "rounddone"), 1);
    EXPECT_EQ(trophies.totalPointsEarned, points + quest.payment) << "checked with (payment, 0)";
    EXPECT_EQ(trophies.numCompletedOrdersInARow, orders + 1) << "checked once";
    const int bonus = Side().quest->GetTimeBonus();
    EXPECT_GT(bonus, 0);
    h.Ticks(100);
    GameGUI->FlushScore();
    EXPECT_EQ(CurrentGameProgress()->Score, money + quest.payment + bonus);
    log = OneFrame(h);
    for (int sum : {quest.payment, bonus, quest.payment + bonus})
        EXPECT_TRUE(Has(log, "text:" + FormatMoney(sum))) << sum;
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/quest_completed.png"));
    ClickButton(h, Side().btnOK);
    EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForNewQuest);
    log = OneFrame(h);
    EXPECT_TRUE(Has(log, "clockFreemode"));

    // More quests until her worth passes the fourth farm's.
    for (int n = 0; n < 60 && Side().questState != TSideQuest::questStateReachedNewRank; ++n) {
        TakeAQuest(h);
        FinishTheQuest(h);
        if (Side().questState == TSideQuest::questStateQuestOverMessage) ClickButton(h, Side().btnOK);
    }
    ASSERT_EQ(Side().questState, TSideQuest::questStateReachedNewRank);
    EXPECT_GT(Side().farmWorth, 50000);
    EXPECT_EQ(Side().questRank, 4);
    h.Ticks(100);
    log = OneFrame(h);
    EXPECT_TRUE(Has(log, "trophy10"));
    EXPECT_TRUE(
        Has(log, "text:" + GameText->FindString("Rank 4") + " " + GameText->FindString("New Rank Text 2")));
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/new_rank.png"));

    // "yes" to the competition screen, which lists the five and hands back.
    ClickButton(h, Side().btnYes);
    ASSERT_TRUE(
        TickUntil(h, [] { return Game->CurrentTScreen == CompetitionScreen && !Game->GameFade.Active; }));
    h.Ticks(50);
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/competition.png"));
    EXPECT_EQ(Side().rankings[3]->isPemmy, 1);
    h.PressKey(plat::vk::Escape);
    ASSERT_TRUE(TickUntil(h, OnFarm));
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage) << "the state left";
    ClickButton(h, Side().btnOK);
    EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForNewQuest);

    // A quest under way, cut off by SIGTERM.
    TakeAQuest(h);
    h.Ticks(1000);
    std::vector<int> goods;
    for (const auto& line : Side().quest->numGoods)
        goods.push_back(line.count);
    const float clock = Side().quest->currTime->Counter;
    const int worth = Side().farmWorth;
    std::vector<std::pair<std::string, int>> ranking;
    for (const auto& rank : Side().rankings)
        ranking.emplace_back(rank->name, rank->score);
    ASSERT_TRUE(h.QuitOnSignal(SIGTERM));
    const fs::path kept = fs::temp_directory_path() / ("zf-quest-kept-" + std::to_string(::getpid()));
    fs::remove_all(kept);
    fs::copy(h.SharedFolder(), kept, fs::copy_options::recursive);
    first.reset();

    GameHarness second;
    fs::create_directories(second.SharedFolder());
    fs::copy(kept, second.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(kept);
    ASSERT_TRUE(second.Start());
    second.Ticks(2);
    if (GameTitleScreen->showIntro) second.PressKey(plat::vk::Escape);
    second.Ticks(400);
    ASSERT_TRUE(GameTitleScreen->haveGameplaySaves);
    ClickButton(second, GameTitleScreen->btnContinue);
    ASSERT_TRUE(TickUntil(second, OnFarm, 4000));
    EXPECT_EQ(Side().questState, TSideQuest::questStatePlayingQuest);
    ASSERT_TRUE(Side().quest);
    for (size_t i = 0; i < goods.size(); ++i)
        EXPECT_EQ(Side().quest->numGoods[i].count, goods[i]) << i;
    EXPECT_LE(Side().quest->currTime->Counter, clock);
    EXPECT_GE(Side().quest->currTime->Counter, clock - 200) << "the clock where it stood";
    EXPECT_EQ(Side().farmWorth, worth);
    for (size_t i = 0; i < ranking.size(); ++i) {
        EXPECT_EQ(Side().rankings[i]->name, ranking[i].first) << i;
        EXPECT_EQ(Side().rankings[i]->score, ranking[i].second) << i;
    }
    second.Stop(0);
}

} // namespace
