// Free mode's side quests through the real game from its title screen: the
// envelope brought in, a quest taken, goods delivered at the barn, the quest
// finished, quests until the farm climbs the ranking, the competition screen
// and back, and a quest under way left and continued in the next run.
// Pictures of the envelope, the details, the plank, the completed and the
// new-rank window are left in the build folder for a look.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/competition_screen.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/side_quest.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <algorithm>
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

void ClickButton(GameHarness& h, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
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

// A free-mode game under way, any start message closed.
void ReachFarm(GameHarness& h) {
    ASSERT_TRUE(TickUntil(h, OnFarm, 4000));
    for (int i = 0; i < 50 && GamePlay->farmplay->farmState != TFarmplay::farmStatePlaying; ++i) {
        h.PressKey(plat::vk::Return);
        h.Ticks(20);
    }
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
    if (pictures) h.Ticks(300); // the plank slides in with the goods
}

void FinishTheQuest(GameHarness& h) {
    Type(h, "grumbelow");
    ASSERT_TRUE(TickUntil(h, [] { return Side().questState != TSideQuest::questStatePlayingQuest; }));
}

TEST(FreeModeQuests, AQuestTakenFinishedRankedAndContinuedInTheNextRun) {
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
    ReachFarm(h);
    ASSERT_EQ(CurrentSaveData->gameType, GameModeFree);

    // The plank shows the calendar until a quest is taken.
    auto log = OneFrame(h);
    EXPECT_TRUE(Has(log, "clockFreemode"));
    EXPECT_FALSE(Has(log, "fieldPlankFree"));

    TakeAQuest(h, true);
    const TQuest& quest = *Side().quest;
    int wanted = -1;
    for (int i = 0; i < TQuest::NumGoods; ++i)
        if (quest.numGoods[size_t(i)].count > 0) {
            EXPECT_LE(i, 5) << "the free farm is a lone barn: crops only";
            if (wanted < 0) wanted = i;
        }
    ASSERT_GE(wanted, 0);
    EXPECT_GT(quest.time, 0);
    EXPECT_GT(quest.payment, 0);
    log = OneFrame(h);
    EXPECT_TRUE(Has(log, "fieldClock"));
    EXPECT_TRUE(Has(log, "fieldPlankFree"));
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/plank_with_quest.png"));

    // A good it wants, landing in the barn, lowers its line and earns nothing.
    TMapObjectPtr barn;
    for (const auto& o : GamePlay->farmplay->map->mapDrawOrder)
        if (o->objType == objTypeBarn) barn = o;
    ASSERT_TRUE(barn);
    const int money = CurrentGameProgress()->Score;
    const int before = quest.numGoods[size_t(wanted)].count;
    barn->ReceivedObject(TQuest::Goods[size_t(wanted)].code);
    EXPECT_EQ(quest.numGoods[size_t(wanted)].count, before - 1);
    EXPECT_EQ(CurrentGameProgress()->Score, money);

    // Finished: the payment and the bonus, the completed window, then back
    // to the calendar.
    FinishTheQuest(h);
    ASSERT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);
    const int bonus = Side().quest->GetTimeBonus();
    h.Ticks(100);
    GameGUI->FlushScore();
    EXPECT_EQ(CurrentGameProgress()->Score, money + quest.payment + bonus);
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

    // A quest under way, left as quitting does.
    TakeAQuest(h);
    h.Ticks(1000);
    std::vector<int> goods;
    for (const auto& line : Side().quest->numGoods)
        goods.push_back(line.count);
    const float clock = Side().quest->currTime->Counter;
    const int worth = Side().farmWorth;
    const std::string fourth = Side().rankings[3]->name;
    h.Stop(1);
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
    EXPECT_EQ(Side().rankings[3]->name, fourth);
    second.Stop(0);
}

} // namespace
