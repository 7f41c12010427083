// Our scripted player plays the campaign from the first start: a new profile
// from the name prompt, a new game from the mode window, then every level in
// order through its windows, chapter maps and comic strips, as a player does.
// The player's files are copied aside at every level's start window; each
// copy is loaded afterwards by a game of its own and saved again at once: the
// bytes must not change.
#include "core/level_data.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/before_level.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/player_manager.h"
#include "frontend/title_screen.h"
#include "platform/input.h"
#include "player/farm_player.h"
#include "player/game_view.h"
#include "support/saved_game_sections.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A farmer saved doing nothing that keeps her place (her flag and her state
// alone) comes back entering the farm, as a new level makes her: her saved
// state alone may change.
void TakeFarmerStateFrom(const std::vector<uint8_t>& again, std::vector<uint8_t>& before) {
    using namespace saved_game;
    const size_t a = Find(before, kFarmerMarker);
    if (a != Find(again, kFarmerMarker) || a == before.size()) return;
    if (Section(before, kFarmerMarker, kMapMarker).size() != 8 ||
        Section(again, kFarmerMarker, kMapMarker).size() != 8)
        return;
    std::copy_n(again.begin() + long(a) + 8, 4, before.begin() + long(a) + 8);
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
        std::vector<uint8_t> was = ReadBytes(entry.path());
        const std::vector<uint8_t> is = ReadBytes(again);
        TakeFarmerStateFrom(is, was);
        if (was != is) {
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

const char* ModeName(int mode) {
    switch (mode) {
    case GameModeRelaxed:
        return "relaxed";
    case GameModeNormal:
        return "normal";
    case GameModeExpert:
        return "expert";
    default:
        return "extra";
    }
}

TButtonPtr ModeButton(int mode) {
    switch (mode) {
    case GameModeRelaxed:
        return GameTitleScreen->btnRelaxed;
    case GameModeNormal:
        return GameTitleScreen->btnNormal;
    case GameModeExpert:
        return GameTitleScreen->btnExpert;
    default:
        return GameTitleScreen->btnExtra;
    }
}

struct LevelRecord {
    std::string level;
    bool won = false;
    int tries = 0, timeLeft = -1, money = -1, score = 0;
    int64_t ticks = 0;
};

struct CampaignRun {
    int mode = GameModeNormal;
    int levels = 2;
    // Once a chapter, at its first start window, the game is stopped without
    // its quit-time save and the next run continues from the files.
    bool restartEachChapter = true;
    std::string shotsFolder; // a picture of the farm mid-level, a chapter
    fs::path copies;         // the player's folder at every start window
    // Results.
    std::vector<LevelRecord> report;
    std::vector<std::pair<std::string, fs::path>> kept; // (start window, copy)
    std::string stoppedAt;                              // why it ended early
    int restarts = 0;
};

std::string ReportLine(const CampaignRun& run, const LevelRecord& r) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%-8s level %s %-6s tries %d  time left %4d  money %7d  score %6d  ticks %lld",
                  ModeName(run.mode), r.level.c_str(), r.won ? "won" : "FAILED", r.tries, r.timeLeft, r.money,
                  r.score, static_cast<long long>(r.ticks));
    return line;
}

std::string Summary(const CampaignRun& run) {
    int won = 0, score = 0;
    for (const auto& r : run.report) {
        won += r.won ? 1 : 0;
        score += r.score;
    }
    std::string s = std::string(ModeName(run.mode)) + ": " + std::to_string(won) +
                    " of 38 levels won, score " + std::to_string(score) + ", money " +
                    std::to_string(run.report.empty() ? -1 : run.report.back().money) + ", restarts " +
                    std::to_string(run.restarts);
    if (!run.stoppedAt.empty()) s += "; stopped: " + run.stoppedAt;
    return s;
}

// One game in its own harness: the title screen, a new profile on the first
// run or the saved game continued on later ones.
struct Session {
    std::unique_ptr<GameHarness> h;
    std::unique_ptr<PlayerInput> in;
    std::unique_ptr<FarmPlayer> player;

    bool Begin(const fs::path& from) {
        h = std::make_unique<GameHarness>();
        h->msPerPass = EnvInt("ZF_CAMPAIGN_MS", 40);
        if (!from.empty()) {
            fs::create_directories(h->SharedFolder());
            fs::copy(from, h->SharedFolder(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        if (!h->Start()) return false;
        in = std::make_unique<PlayerInput>(*h);
        player = std::make_unique<FarmPlayer>(*in);
        in->Wait(2);
        return true;
    }
};

void ClickWhenThere(PlayerInput& in, const TButtonPtr& b) {
    if (b) in.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

// Plays run.levels levels of the campaign from a new profile; stops early at
// a level lost three times (its replay saved) or at a fault, said in
// run.stoppedAt.
void PlayCampaign(CampaignRun& run) {
    Session s;
    if (!s.Begin({})) {
        run.stoppedAt = "the game did not start";
        return;
    }
    s.in->Type("Robin");
    s.in->Key(plat::vk::Return);
    if (!CurrentPlayer) {
        run.stoppedAt = "no profile from the name prompt";
        return;
    }
    if (GameTitleScreen->showIntro) s.in->Key(plat::vk::Escape);
    s.in->Wait(100);
    ClickWhenThere(*s.in, GameTitleScreen->Menu->FindButton("play"));
    s.in->Wait(60);
    const TButtonPtr modeButton = ModeButton(run.mode);
    if (!modeButton || modeButton->Disabled) {
        run.stoppedAt = std::string(ModeName(run.mode)) + " mode is locked";
        return;
    }
    ClickWhenThere(*s.in, modeButton);

    int shotChapter = 0, restartedChapter = 1;
    // One more start window than levels played, for its files.
    for (int n = 0; n <= run.levels; ++n) {
        bool copied = false;
        for (int i = 0; i < 20000 && s.h->running && !PlayingALevel() && !(copied && n == run.levels); ++i) {
            if (!copied && GamePlay && GamePlay->RoundStartWindow.Active && !Game->DestinationTScreen) {
                const fs::path copy = run.copies / std::to_string(n);
                fs::create_directories(copy);
                fs::copy(s.h->SharedFolder(), copy, fs::copy_options::recursive);
                run.kept.emplace_back(std::to_string(n), copy);
                copied = true;
                const TGameProgress* p = CurrentGameProgress();
                if (run.restartEachChapter && p && p->CurrentLevel == 1 &&
                    p->CurrentChapter > restartedChapter && n < run.levels) {
                    // As a crash would: no quit-time save, the files as they are.
                    restartedChapter = p->CurrentChapter;
                    s.h->Stop(0);
                    s.player.reset();
                    s.in.reset();
                    s.h.reset();
                    if (!s.Begin(copy)) {
                        run.stoppedAt = "the restarted game did not start";
                        return;
                    }
                    ++run.restarts;
                    s.in->Wait(2);
                    if (GameTitleScreen->showIntro) s.in->Key(plat::vk::Escape);
                    s.in->Wait(400);
                    // A crash after a settings change brings the factory
                    // settings back, and with them no last player: the
                    // player manager asks, and the player picks their name.
                    if (const auto& manager = GameTitleScreen->PlayerManager; manager && manager->ListBox) {
                        const auto& names = manager->ListBox->Strings;
                        const auto row = std::find(names.begin(), names.end(), "Robin") - names.begin();
                        const TListBox& list = *manager->ListBox;
                        s.in->Click(int(list.X) + 50, int(list.Y) + int(row) * list.LineHeight() + 2);
                        s.in->Wait(5);
                        if (TButtonPtr ok = manager->Menu ? manager->Menu->FindButton("OK") : nullptr)
                            s.in->Click(int(ok->x + manager->X) + ok->w / 2,
                                        int(ok->y + manager->Y) + ok->h / 2);
                        s.in->Wait(100);
                    }
                    if (!GameTitleScreen->haveGameplaySaves || !GameTitleScreen->btnContinue) {
                        run.stoppedAt =
                            "no saved game to continue after a restart, on " + Describe(LookAtGame());
                        run.stoppedAt += CurrentPlayer ? " player " + CurrentPlayer->Name : " no player";
                        for (const auto& e : fs::recursive_directory_iterator(copy))
                            run.stoppedAt += " " + e.path().string();
                        return;
                    }
                    ClickWhenThere(*s.in, GameTitleScreen->btnContinue);
                    s.in->Wait(10);
                }
            }
            s.player->OnToNextLevel(1);
        }
        if (n == run.levels) {
            if (!copied) run.stoppedAt = "no start window after the last level played";
            break;
        }
        if (!PlayingALevel()) {
            run.stoppedAt = "no level after " + std::to_string(n) + " levels, on " + Describe(LookAtGame());
            break;
        }
        LevelRecord record;
        record.level = GamePlay->beforeLevel.levelFileName;
        const int64_t start = s.in->Tick();
        const TGameProgress* progress = CurrentGameProgress();
        const int chapter = progress ? progress->CurrentChapter : 0;
        const TLevelData* data = CurrentLevelData();
        const int halfTime = data ? data->TimeLimit / 2 : 0;
        s.player->onPass = [&] {
            const TLevelProgress* l = CurrentLevelProgress();
            if (run.shotsFolder.empty() || chapter <= shotChapter || !l) return;
            // Halfway through the clock, or a minute in where the clock stands still.
            if (l->TimeLeft > halfTime && (s.in->Tick() - start) * s.h->msPerPass < 60000) return;
            shotChapter = chapter;
            fs::create_directories(run.shotsFolder);
            s.h->SaveFrame(run.shotsFolder + "/" + ModeName(run.mode) + "-chapter" + std::to_string(chapter) +
                           "-" + record.level + ".png");
        };
        for (record.tries = 1; record.tries <= 3; ++record.tries) {
            record.won = s.player->PlayLevel(60000);
            if (record.won || !GamePlay->RoundFailedWindow.Active) break;
            if (!s.player->OnToNextLevel(5000)) break;
        }
        s.player->onPass = nullptr;
        record.tries = std::min(record.tries, 3);
        if (const TLevelProgress* l = CurrentLevelProgress()) record.timeLeft = l->TimeLeft;
        if (const TGameProgress* p = CurrentGameProgress()) record.money = p->Score;
        if (record.won)
            record.score = GamePlay->RoundEndWindow.TotalPayment + GamePlay->RoundEndWindow.TimeBonus;
        record.ticks = s.in->Tick() - start;
        run.report.push_back(record);
        std::cout << ReportLine(run, record) << std::endl;
        if (!record.won) {
            const fs::path path =
                fs::temp_directory_path() /
                ("zf-campaign-" + std::string(ModeName(run.mode)) + "-" + record.level + ".replay");
            Replay{0, ModeName(run.mode), s.h->msPerPass, s.in->Events()}.Save(path);
            s.h->SaveFrame(path.string() + ".png");
            run.stoppedAt = "level " + record.level + " not won in three tries; replay " + path.string() +
                            (run.restarts ? " (its inputs since the last restart)" : "") + ", seed 0";
            break;
        }
    }
    s.h->Stop(0);
}

class Campaign : public ::testing::TestWithParam<int> {
protected:
    fs::path copies_ = fs::temp_directory_path() /
                       ("zf-campaign-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    void SetUp() override { fs::remove_all(copies_); }
    void TearDown() override { fs::remove_all(copies_); }
};

TEST_P(Campaign, TheScriptedPlayerWinsTheOpeningLevelsAndEverySaveReloads) {
    CampaignRun run;
    run.mode = GetParam();
    run.levels = EnvInt("ZF_CAMPAIGN_LEVELS", 7);
    run.copies = copies_;
    run.restartEachChapter = EnvInt("ZF_CAMPAIGN_RESTARTS", 1) != 0;
    PlayCampaign(run);
    std::cout << Summary(run) << std::endl;
    EXPECT_EQ(run.stoppedAt, "");
    EXPECT_EQ(int(run.report.size()), run.levels);
    for (const auto& [when, copy] : run.kept)
        for (const auto& problem : ReloadChanges(copy, "Robin", run.mode))
            ADD_FAILURE() << "the files at start window " << when << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(Modes, Campaign, ::testing::Values(GameModeRelaxed, GameModeNormal));

// The long run of the development notes: every mode as far as the player
// gets, with a picture of the farm every chapter. Only when asked for.
TEST(LongCampaign, EveryModeAsFarAsThePlayerGets) {
    const char* shots = std::getenv("ZF_CAMPAIGN_SHOTS");
    if (!shots) GTEST_SKIP() << "set ZF_CAMPAIGN_SHOTS to a folder for the pictures";
    std::vector<CampaignRun> runs;
    for (int mode : {GameModeRelaxed, GameModeNormal, GameModeExpert, GameModeExtra}) {
        CampaignRun run;
        run.mode = mode;
        run.levels = EnvInt("ZF_CAMPAIGN_LEVELS", 38);
        run.shotsFolder = shots;
        run.copies = fs::temp_directory_path() / ("zf-long-" + std::to_string(::getpid()));
        fs::remove_all(run.copies);
        PlayCampaign(run);
        fs::remove_all(run.copies);
        std::cout << Summary(run) << std::endl;
        runs.push_back(run);
    }
    std::cout << "--- report ---\n";
    for (const auto& run : runs)
        for (const auto& r : run.report)
            std::cout << ReportLine(run, r) << '\n';
    for (const auto& run : runs)
        std::cout << Summary(run) << '\n';
}

} // namespace
