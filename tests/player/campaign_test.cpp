// Our scripted player plays the campaign from the first start: a new profile
// from the name prompt, a new game from the mode window, then every level in
// order through its windows, chapter maps and comic strips, as a player does.
// The player's files are copied aside at every level's start window; each
// copy is loaded afterwards by a game of its own and saved again at once: the
// bytes must not change.
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/before_level.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "platform/input.h"
#include "player/farm_player.h"
#include "player/game_view.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ClickCentre(PlayerInput& in, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    in.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

// A copy of the player's folder, loaded by a game of its own that saves it
// again at once: the files whose bytes changed, and the load's errors.
std::vector<std::string> ReloadChanges(const fs::path& copy, const std::string& name, int mode) {
    std::vector<std::string> problems;
    GameHarness h;
    fs::create_directories(h.SharedFolder());
    fs::copy(copy, h.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!h.Start()) return h.Errors;
    h.Ticks(2);
    PlayerSelect(name);
    CurrentSaveData->gameType = mode;
    if (LoadGameFiles() != 1) problems.push_back("the saved game did not load");
    CurrentPlayer->Save();
    for (const auto& entry : fs::directory_iterator(copy / "profiles")) {
        // The backup is, by design, the file the save replaced.
        if (entry.path().extension() == ".bak") continue;
        const fs::path again = fs::path(h.SharedFolder()) / "profiles" / entry.path().filename();
        if (ReadBytes(entry.path()) != ReadBytes(again)) {
            problems.push_back(entry.path().filename().string() + " changed on load and save");
            if (const char* keep = std::getenv("ZF_CAMPAIGN_KEEP")) {
                fs::copy_file(entry.path(), std::string(keep) + ".before",
                              fs::copy_options::overwrite_existing);
                fs::copy_file(again, std::string(keep) + ".after", fs::copy_options::overwrite_existing);
            }
        }
    }
    h.Stop(0);
    problems.insert(problems.end(), h.Errors.begin(), h.Errors.end());
    return problems;
}

class Campaign : public ::testing::TestWithParam<int> {
protected:
    fs::path copies_ = fs::temp_directory_path() /
                       ("zf-campaign-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    void SetUp() override { fs::remove_all(copies_); }
    void TearDown() override { fs::remove_all(copies_); }
};

TEST_P(Campaign, TheScriptedPlayerWinsTheOpeningLevelsAndEverySaveReloads) {
    const int mode = GetParam();
    const int levelsToPlay = EnvInt("ZF_CAMPAIGN_LEVELS", 2);
    std::vector<std::pair<std::string, fs::path>> kept; // (after which level, copy)
    {
        GameHarness h;
        h.msPerPass = 20;
        ASSERT_TRUE(h.Start());
        PlayerInput in(h);
        in.Wait(2);
        in.Type("Robin");
        in.Key(plat::vk::Return);
        ASSERT_NE(CurrentPlayer, nullptr);
        if (GameTitleScreen->showIntro) in.Key(plat::vk::Escape);
        in.Wait(100);
        ClickCentre(in, GameTitleScreen->Menu->FindButton("play"));
        in.Wait(60);
        ClickCentre(in, mode == GameModeRelaxed ? GameTitleScreen->btnRelaxed : GameTitleScreen->btnNormal);

        FarmPlayer player(in);
        // One more start window than levels played, for its files.
        for (int n = 0; n <= levelsToPlay; ++n) {
            // On to the level; at its start window the game has been stored.
            bool copied = false;
            for (int i = 0; i < 20000 && h.running && !PlayingALevel() && !(copied && n == levelsToPlay);
                 ++i) {
                if (!copied && GamePlay && GamePlay->RoundStartWindow.Active && !Game->DestinationTScreen) {
                    const fs::path copy = copies_ / std::to_string(n);
                    fs::create_directories(copy);
                    fs::copy(h.SharedFolder(), copy, fs::copy_options::recursive);
                    kept.emplace_back(std::to_string(n), copy);
                    copied = true;
                }
                player.OnToNextLevel(1);
            }
            if (n == levelsToPlay) {
                EXPECT_TRUE(copied) << "no start window after the last level played";
                break;
            }
            ASSERT_TRUE(PlayingALevel())
                << "no level after " << n << " levels, on " << Describe(LookAtGame());
            const std::string level = GamePlay->beforeLevel.levelFileName;
            const int64_t start = in.Tick();
            bool won = false;
            int tries = 1;
            for (; tries <= 3; ++tries) {
                won = player.PlayLevel(60000);
                if (won || !GamePlay->RoundFailedWindow.Active) break;
                ASSERT_TRUE(player.OnToNextLevel(5000));
            }
            const TLevelProgress* l = CurrentLevelProgress();
            std::cout << "level " << level << (won ? " won" : " FAILED") << ", tries " << tries
                      << ", time left " << (l ? l->TimeLeft : -1) << ", money "
                      << CurrentGameProgress()->Score << ", passes " << in.Tick() - start << ", last action "
                      << player.lastAction << '\n';
            if (!won) {
                const fs::path path = fs::temp_directory_path() / ("zf-campaign-" + level + ".replay");
                Replay{0, mode == GameModeRelaxed ? "relaxed" : "normal", h.msPerPass, in.Events()}.Save(
                    path);
                h.SaveFrame(path.string() + ".png");
                FAIL() << "level " << level << " not won in three tries; replay " << path;
            }
        }
        h.Stop(0);
    }
    for (const auto& [when, copy] : kept)
        for (const auto& problem : ReloadChanges(copy, "Robin", mode))
            ADD_FAILURE() << "the files at start window " << when << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(Modes, Campaign, ::testing::Values(GameModeRelaxed, GameModeNormal));

} // namespace
