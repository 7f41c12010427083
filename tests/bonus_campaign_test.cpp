// The bonus round reached through the real game over two runs sharing one
// player folder: goods nobody ordered in the first level reach the stock,
// the next level's start window saves them, and the continued game warps to
// the chapter's bonus round, sells out and goes on to the next chapter.
#include "core/morvane_game.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/barn.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "level_ui/round_end_window.h"
#include "level_ui/round_start_window.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kKeyF10 = 121;

void ClickButton(GameHarness& h, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    // Aims at the middle of the button, worked out from its top left corner and its size.
    h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

void Type(GameHarness& h, const std::string& text) {
    plat::InjectText(text);
    // One tick for each character and two to spare, so the game has taken in the text before the
    // next key or click.
    h.Ticks(int(text.size()) + 2);
}

void TickUntilPlaying(GameHarness& h, const std::string& level) {
    const bool reached = h.TickPastCampaignScreens(
        [&] {
            // All four conditions are needed: the game screen may be current while a change to
            // another is pending, and the level may be loaded but not yet in play, or still be the
            // previous one.
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == level;
        },
        12000);
    ASSERT_TRUE(reached) << level;
    h.Ticks(150);
}

// Tests the condition before each tick, so one that already holds costs no time, and once more
// after the last. The condition may act as well as look, as the one that presses Return does.
bool TickUntil(GameHarness& h, const std::function<bool()>& done, int max) {
    for (int i = 0; i < max; ++i) {
        if (done()) return true;
        h.Ticks(1);
    }
    return done();
}

// About n ticks, ten to a drawn frame, where nothing needs each frame.
void RunFast(GameHarness& h, int n) {
    // A count below 10 gives plain ticks only: 1 is a single tick, while 250 gives 25 frames with
    // the clock moved on before each.
    for (int i = 0; i < n / 10; ++i) {
        h.clock.Advance(45);
        h.Ticks(1);
    }
    h.Ticks(n % 10);
}

void ToTitle(GameHarness& h) {
    // Escape is sent only while the intro shows, as it would otherwise reach the title screen
    // itself.
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
}

TEST(BonusCampaign, SurplusGoodsAreSoldInTheChapterBonusRoundOfAContinuedGame) {
    const fs::path kept = fs::temp_directory_path() / ("zf-bonus-kept-" + std::to_string(::getpid()));
    // The copy further down does not overwrite, so a folder left behind would make it fail.
    fs::remove_all(kept);
    int money = 0;
    {
        // The inner block ends the first game before the second begins, since both work through
        // the same globals. The money and the kept folder are declared outside it because the
        // second run needs them.
        GameHarness first;
        ASSERT_TRUE(first.Start());
        first.Ticks(2);
        Type(first, "Player");
        first.PressKey(plat::vk::Return);
        ToTitle(first);
        ClickButton(first, GameTitleScreen->Menu->FindButton("play"));
        first.Ticks(200);
        ClickButton(first, GameTitleScreen->btnNormal);
        TickUntilPlaying(first, "001");
        // Three strawberries land in the barn: no customer of this level wants
        // one, so they go to the stock as crops.
        auto barn = std::dynamic_pointer_cast<TBarn>(
            GamePlay->farmplay->map->GetObjectAtMapPosition(19, 6, objTypeBarn));
        ASSERT_TRUE(barn);
        for (int i = 0; i < 3; ++i)
            barn->ReceivedObject(3);
        EXPECT_EQ(CurrentGameProgress()->BonusGameStock[7], 3);
        Type(first, "grumbelow"); // the order complete
        ASSERT_TRUE(GamePlay->RoundEndWindow.Active);
        // Each check presses Return and lets ten ticks pass, until the window closes.
        ASSERT_TRUE(TickUntil(
            first,
            [&] {
                if (!GamePlay->RoundEndWindow.Active) return true;
                first.PressKey(plat::vk::Return);
                first.Ticks(10);
                return false;
            },
            400));
        TickUntilPlaying(first, "002");
        ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
        money = CurrentGameProgress()->Score;
        first.Stop(0); // what the start window saved is all the next run gets
        // Copied inside the block, while the first harness and its folder still exist.
        fs::copy(first.SharedFolder(), kept, fs::copy_options::recursive);
    }

    GameHarness second;
    fs::create_directories(second.SharedFolder());
    // The save has to be in place before Start so that the title screen finds it and offers to
    // continue.
    fs::copy(kept, second.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(kept);
    ASSERT_TRUE(second.Start());
    second.Ticks(2);
    ToTitle(second);
    ASSERT_TRUE(GameTitleScreen->haveGameplaySaves);
    // F10 is held across the click so that it is down when the button acts; the number typed
    // afterwards then leads to the bonus round.
    second.HoldKey(kKeyF10, true);
    ClickButton(second, GameTitleScreen->btnContinue);
    second.HoldKey(kKeyF10, false);
    Type(second, "9");
    second.PressKey(plat::vk::Return);
    ASSERT_TRUE(TickUntil(
        second,
        [] {
            return Game->CurrentTScreen == static_cast<TScreen*>(BonusGameScreen) && !Game->GameFade.Active &&
                   !Game->DestinationTScreen;
        },
        3000));
    second.Ticks(2);
    TBonusGame& round = *BonusGameScreen->BonusGame;
    EXPECT_EQ(round.CrowdLevel, 1);
    EXPECT_EQ(round.ShowStartMessage, 1);
    EXPECT_EQ(round.ListPeople.size(), 6u);
    EXPECT_EQ(round.CountOf(TBonusGame::BONUS_GAME_CONTAINER_WOOL), 9);
    EXPECT_EQ(round.CountOf(TBonusGame::BONUS_GAME_CONTAINER_FEATHER), 8);
    // The sum of the two goods above, 9 + 8 = 17, and the number of sale sounds expected once all
    // are sold.
    EXPECT_EQ(round.ItemsLeft(), 17);
    EXPECT_EQ(round.DrawStartX, 464);
    EXPECT_EQ(round.ClockLength, 23799);
    EXPECT_EQ(round.TotalScore, money);

    std::vector<std::string> played;
    // The callback refers to the local list, which is destroyed before the harness, so it has to
    // be cleared before the test ends.
    Game->Channels.OnPlay = [&](const TGameSound& s) { played.push_back(s.key); };
    second.PressKey(plat::vk::Return);
    EXPECT_EQ(MorvaneGame->MusicFileName, "bonus.ogg");
    RunFast(second, 250);
    ASSERT_TRUE(round.TimeAnimation && round.TimeAnimation->Active);
    // A player clicks each visitor whose sign is up.
    for (int i = 0; i < 20000 && !round.TimeOver; ++i) {
        TBonusPerson* up = nullptr;
        for (auto& p : round.ListPeople)
            if (p->HasSign() && p->SignAnimation->CurrentPhase == 1) up = p.get();
        // While any sign is on its way the loop goes one tick at a time, so as not to miss the
        // moment it is up; with none in sight it moves ten at once.
        bool anySign = false;
        for (auto& p : round.ListPeople)
            anySign = anySign || p->HasSign();
        if (up)
            second.Click(int(up->X), int(up->Y));
        else
            RunFast(second, anySign ? 1 : 10);
    }
    ASSERT_EQ(round.ItemsLeft(), 0);
    EXPECT_GT(round.TimeScoreAdd, 0) << "sold out with seconds to spare";
    EXPECT_EQ(std::count(played.begin(), played.end(), "BONUSSALE"), 17);
    // The score fields fill one after another, so the totals are compared only when the counter
    // has reached 4.
    for (int i = 0; i < 600 && round.FieldCounter < 4; ++i)
        RunFast(second, 10);
    ASSERT_GE(round.FieldCounter, 4);
    EXPECT_EQ(round.MoneyScore, round.MoneyScoreAdd);
    EXPECT_EQ(round.TimeScore, round.TimeScoreAdd);
    EXPECT_EQ(round.RoundScore, round.MoneyScoreAdd + round.TimeScoreAdd);
    EXPECT_EQ(round.TotalScore, money + round.RoundScore);
    // Kept as a plain number, because the next key leaves the round and the saved score is checked
    // against it later.
    const int newMoney = round.TotalScore;
    second.PressKey(plat::vk::Return);
    Game->Channels.OnPlay = nullptr;
    ASSERT_TRUE(TickUntil(
        second,
        [] {
            return Game->CurrentTScreen == static_cast<TScreen*>(MapScreen) && !Game->GameFade.Active &&
                   !Game->DestinationTScreen;
        },
        3000));
    EXPECT_EQ(MapScreen->CurrentChapter, 2);
    TickUntilPlaying(second, "006");
    ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
    // What level 006's start window saved, read back from the player's file.
    ASSERT_NE(CurrentPlayer->Load(), 0);
    EXPECT_EQ(CurrentGameProgress()->Score, newMoney);
    // An empty array literal is eight zeros: the goods sold in the round must not turn up again in
    // the next one.
    EXPECT_EQ(CurrentGameProgress()->BonusGameStock, (std::array<int, 8>{}));
    second.Stop(0);
}

} // namespace
