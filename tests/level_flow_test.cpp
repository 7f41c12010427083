// Levels played through the real game: a new game reaches its first level,
// the cheat words win or lose it, and the round windows take the campaign on
// or play the level again.
#include "core/level_data.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "game/game_screen.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>

namespace {

class LevelFlow : public ::testing::Test {
protected:
    GameHarness h;

    // A failed start shows the game's first message. The single tick lets the game run once before
    // a test touches its screens.
    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
    }
    void TearDown() override { h.Stop(0); }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }

    // A new game of the chosen mode, as the title screen starts it.
    void NewGame(int mode) {
        // The mode must be in the save data before StartNewGame is called.
        CurrentSaveData->gameType = mode;
        GameTitleScreen->StartNewGame(1, 0);
    }

    // Ticks until the level has started on the game screen and its farm is
    // drawn.
    void TickUntilLevel(const std::string& name) {
        // The level counts as reached when the game screen is current, no change of screen is
        // pending, play has begun and the level's file name matches. The same facts are asserted
        // afterwards, so a wait that ended without them fails here and not later in the test.
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == name;
        });
        ASSERT_EQ(GamePlay->beforeLevel.levelFileName, name);
        ASSERT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
        ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
        h.Ticks(150); // the game screen's fade-in
    }

    // The text is queued, then given a tick for each letter and two more. "grumbelow" gets 11.
    void Type(const std::string& text) {
        plat::InjectText(text);
        h.Ticks(int(text.size()) + 2);
    }

    void WinWithTheCheat() {
        // Money and payment are read before the word is typed, since winning changes the score.
        const int money = Progress().Score;
        const int payment = CurrentLevelData()->PaymentScore;
        Type("grumbelow");
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel);
        EXPECT_TRUE(GamePlay->RoundEndWindow.Active);
        // The level's payment and the time bonus must both be in the score as soon as the level is
        // won.
        EXPECT_EQ(Progress().Score, money + payment + Farm().CalculateTimeBonus());
    }
};

TEST_F(LevelFlow, ARelaxedGameWinsItsFirstLevelAndGoesOn) {
    NewGame(GameModeRelaxed);
    TickUntilLevel("001");
    EXPECT_EQ(GamePlay->JustStartedNewGame, 0) << "the chapter map came first";
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying) << "no start window";
    EXPECT_FALSE(GamePlay->RoundStartWindow.Active);
    EXPECT_FALSE(CurrentLevelProgress()->ClockTimer) << "no clock";
    EXPECT_EQ(Game->MusicFileName, "music1.ogg");
    EXPECT_EQ(GamePlay->CurrentMusicSong, 2);
    const int money = Progress().Score;
    WinWithTheCheat();
    // WinWithTheCheat has already matched the score with the bonus included, so this second sum
    // shows that the bonus is zero in relaxed mode.
    EXPECT_EQ(Progress().Score, money + CurrentLevelData()->PaymentScore) << "no time bonus";

    // Read before Return, which leaves the round window and moves the campaign on by one entry.
    const int index = Progress().ScreenListIndex;
    h.PressKey(plat::vk::Return);
    TickUntilLevel("002");
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    // Unlike the first level, the second waits behind its start window.
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateBeforeLevel);
    EXPECT_TRUE(GamePlay->RoundStartWindow.Active);
    EXPECT_EQ(Game->MusicFileName, "music1.ogg") << "two levels in a row keep the song";
}

TEST_F(LevelFlow, ANormalGameStartsTheClockLosesAndPlaysTheLevelAgain) {
    NewGame(GameModeNormal);
    TickUntilLevel("001");
    h.SkipTutorial(); // the start window's keys are free of the lesson
    // The first level is won just to reach the second, which has the start window and the clock
    // this test is about.
    WinWithTheCheat();
    h.PressKey(plat::vk::Return);
    TickUntilLevel("002");
    ASSERT_EQ(Farm().farmState, TFarmplay::farmStateBeforeLevel);
    EXPECT_FALSE(CurrentLevelProgress()->ClockTimer);

    // Closing the start window is what sets the farm playing and creates the clock; until then
    // ClockTimer is empty.
    h.PressKey(plat::vk::Escape);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_FALSE(GamePlay->RoundStartWindow.Active);
    ASSERT_TRUE(CurrentLevelProgress()->ClockTimer);
    EXPECT_EQ(Progress().hasShownLevelStartWindow, 1);

    Type("pluk");
    int ticks = 0;
    // The loss may take some ticks to arrive. The limit of 200 turns a level that is never lost
    // into a failed check instead of an endless loop.
    while (Farm().farmState == TFarmplay::farmStatePlaying && ticks < 200) {
        h.Ticks(1);
        ++ticks;
    }
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateFailedLevel);
    EXPECT_EQ(Farm().failedLevel, 1);

    // Both are noted before the retry: the campaign entry must stay the same, and the queue must
    // be back to the level's full customer list.
    const int index = Progress().ScreenListIndex;
    const size_t customers = CurrentLevelData()->CustomerList.size();
    h.PressKey(plat::vk::Return);
    TickUntilLevel("002");
    EXPECT_EQ(Progress().ScreenListIndex, index);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateBeforeLevel) << "a fresh start window";
    EXPECT_EQ(Farm().failedLevel, 0);
    EXPECT_EQ(CurrentLevelProgress()->CustomerLeft.size(), customers);
    EXPECT_FALSE(CurrentLevelProgress()->ClockTimer);
}

TEST_F(LevelFlow, TheGameScreenClearsTheNewTrophyFlagBeforeTheLevelLogic) {
    NewGame(GameModeRelaxed);
    TickUntilLevel("001");
    // The flag is raised by hand, and a single tick of the game screen must clear it.
    CurrentSaveData->trophies->checkNewTrophies = 1;
    h.Ticks(1);
    EXPECT_EQ(CurrentSaveData->trophies->checkNewTrophies, 0);
}

} // namespace
