// A run written down is a run that can be shown again: the same inputs at the
// same ticks give the same game, to the pixel.
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "platform/input.h"
#include "player/farm_player.h"
#include "player/game_view.h"
#include "player/monkey.h"
#include "player/player_input.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void ClickCentre(PlayerInput& in, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    in.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

// Waits as a player does between levels: Escape skips a comic strip, Enter
// continues from a chapter map.
template <class Done>
void WaitFor(PlayerInput& in, Done done, int most) {
    for (int i = 0; i < most && !done(); ++i) {
        const bool settled = !Game->DestinationTScreen && !Game->GameFade.Active;
        if (settled && Game->CurrentTScreen == ComicStripScreen)
            in.Key(plat::vk::Escape);
        else if (settled && Game->CurrentTScreen == MapScreen)
            in.Key(plat::vk::Return);
        else
            in.Wait(1);
    }
    if (!done()) in.Harness().SaveFrame("/tmp/zf-waitfor.png");
    ASSERT_TRUE(done()) << CurrentScreenName();
}

// From the first start to the first level's farm, then the monkey loose on
// it: every input through the recorder.
void RecordARun(PlayerInput& in, uint64_t seed, int monkeyTicks) {
    in.Wait(2);
    in.Type("Replay");
    in.Key(plat::vk::Return);
    if (GameTitleScreen->showIntro) in.Key(plat::vk::Escape);
    in.Wait(400);
    ClickCentre(in, GameTitleScreen->Menu->FindButton("play"));
    in.Wait(200);
    ClickCentre(in, GameTitleScreen->btnNormal);
    ASSERT_NO_FATAL_FAILURE(WaitFor(
        in,
        [] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   (GamePlay->RoundStartWindow.Active || GamePlay->gameState == TGamePlay::GameStatePlaying);
        },
        6000));
    for (int i = 0; i < 400 && GamePlay->RoundStartWindow.Active; ++i) {
        in.Key(plat::vk::Return);
        in.Wait(10);
    }
    Monkey monkey(in, seed);
    const int64_t end = in.Tick() + monkeyTicks;
    while (in.Tick() < end && in.Harness().running)
        monkey.Act();
}

struct TempFile {
    fs::path path = fs::temp_directory_path() / ("zf-replay-" + std::to_string(::getpid()) + ".replay");
    ~TempFile() { fs::remove(path); }
};

// Every frame drawn, and, as the campaign runs, a frame every 25 passes of
// play: earned money reaches the purse a unit a drawn frame, so the frames
// drawn change what the player can buy, and a replay draws the frames its run
// drew.
class ReplayRun : public ::testing::TestWithParam<int> {};

TEST_P(ReplayRun, ARecordedRunPlaysBackToTheSameGameTwice) {
    const int drawEvery = GetParam();
    TempFile file;
    GameView recorded;
    int64_t lastTick = 0;
    {
        GameHarness h;
        h.msPerPass = 20;
        h.drawEvery = drawEvery;
        h.mayLeaveUndrawn = PlayingALevel;
        ASSERT_TRUE(h.Start());
        PlayerInput in(h);
        ASSERT_NO_FATAL_FAILURE(RecordARun(in, 7, 1500));
        ASSERT_TRUE(h.running);
        ASSERT_EQ(CurrentScreenName(), "game");
        lastTick = in.Tick() - 1;
        recorded = LookAtGame();
        ASSERT_TRUE((Replay{7, "normal", 20, drawEvery, in.Events()}.Save(file.path)));
        h.Stop(0);
    }
    for (int run = 0; run < 2; ++run) {
        std::string error;
        const auto replay = Replay::Load(file.path, &error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->drawEvery, drawEvery);
        EXPECT_EQ(replay->seed, 7u);
        EXPECT_EQ(replay->mode, "normal");
        GameHarness h;
        ASSERT_TRUE(h.Start());
        EXPECT_EQ(PlayBack(h, *replay, lastTick), lastTick + 1);
        EXPECT_EQ(LookAtGame(), recorded)
            << "run " << run << ": " << Describe(LookAtGame()) << "\nrecorded " << Describe(recorded);
        h.Stop(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ReplayRun, ::testing::Values(1, 25));

TEST(ReplayFile, AFileThatIsNotAReplayIsRefusedWithItsReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not a replay file"},
        {"zindle-replay 2\nseed 1\nmode normal\n", "not a replay file"},
        {"zindle-replay 1\nmode normal\n", "no seed line"},
        {"zindle-replay 1\nseed 1\n", "no mode line"},
        {"zindle-replay 1\nseed 1\nmode -\n", "no step line"},
        {"zindle-replay 1\nseed 1\nmode -\nstep 0\n", "no step line"},
        {"zindle-replay 1\nseed 1\nmode -\nstep 5\n5 k 13 0 0\n4 K 13 0 0\n",
         "line 6 is not an event in order"},
        {"zindle-replay 1\nseed 1\nmode -\nstep 5\n5 q 13 0 0\n", "line 5 is not an event in order"},
        {"zindle-replay 1\nseed 1\nmode -\nstep 5\n5 k 13\n", "line 5 is not an event in order"},
        {"zindle-replay 1\nseed 1\nmode -\nstep 5\ndraw 0\n", "a bad draw line"},
    };
    TempFile file;
    for (const auto& c : cases) {
        std::ofstream(file.path, std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(Replay::Load(file.path, &error)) << c.text;
        EXPECT_EQ(error, file.path.string() + ": " + c.reason) << c.text;
    }
    std::string error;
    EXPECT_FALSE(Replay::Load((file.path.string() + ".missing"), &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

} // namespace
