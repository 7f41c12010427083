// Our scripted player plays the campaign from the first start: a new profile
// from the name prompt, a new game from the mode window, then every level in
// order through its windows, chapter maps and comic strips, as a player does.
// The player's files are copied aside at every level's start window; each
// copy is loaded afterwards by a game of its own and saved again at once: the
// bytes must not change.
#include "core/animation_record.h"
#include "core/customer.h"
#include "core/high_scores.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/before_level.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/player_manager.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/game_menu.h"
#include "platform/byte_stream.h"
#include "platform/clock.h"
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
#include <optional>
#include <random>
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

// A campaign played to its end is continued from its resume entry (level
// 003): the saved game points there but keeps the last level's number and
// chapter, which loading takes from the resume entry's level instead.
void TakeLevelAndChapterFrom(const std::vector<uint8_t>& again, std::vector<uint8_t>& before) {
    // The progress record follows the start marker and the version line.
    const auto line = std::search(before.begin() + 4, before.end(), std::begin("\r\n"), std::end("\r\n") - 1);
    const size_t at = size_t(line - before.begin()) + 2 + 4; // past the screen list index
    if (line == before.end() || at + 8 > before.size() || at + 8 > again.size()) return;
    std::copy_n(again.begin() + long(at), 8, before.begin() + long(at));
}

// Load drops a customer with no lines left (served whole, walking off), as
// designed: the bytes before, without such customers.
void DropServedCustomers(std::vector<uint8_t>& before) {
    const size_t at = saved_game::Find(before, saved_game::kLevelProgressMarker);
    if (at == before.size()) return;
    try {
        plat::ByteReader r(before);
        r.Seek(at + 4);
        r.ReadInt(); // time left
        ReadAnimationState(r);
        const size_t list = r.Pos();
        const int customers = r.ReadInt();
        std::vector<uint8_t> kept;
        int32_t count = 0;
        for (int i = 0; i < customers; ++i) {
            const size_t from = r.Pos();
            r.ReadInt(); // portrait
            const int lines = r.ReadInt();
            r.Skip(size_t(std::max(lines, 0)) * 8);
            if (lines <= 0) continue;
            kept.insert(kept.end(), before.begin() + long(from), before.begin() + long(r.Pos()));
            ++count;
        }
        if (count == customers) return;
        std::vector<uint8_t> out(before.begin(), before.begin() + long(list));
        const auto* c = reinterpret_cast<const uint8_t*>(&count);
        out.insert(out.end(), c, c + 4);
        out.insert(out.end(), kept.begin(), kept.end());
        out.insert(out.end(), before.begin() + long(r.Pos()), before.end());
        before = std::move(out);
    } catch (const std::exception&) {
        // Not a record this reads: compared as it is.
    }
}

// A copy of the player's folder, loaded by a game of its own that saves it
// again at once: the files whose bytes changed, and the load's errors.
std::vector<std::string> ReloadChanges(const fs::path& copy, const std::string& name, int mode,
                                       bool campaignEnded = false, const LevelView* shown = nullptr) {
    std::vector<std::string> problems;
    GameHarness h;
    fs::create_directories(h.SharedFolder());
    fs::copy(copy, h.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!h.Start()) return h.Errors;
    h.Ticks(2);
    PlayerSelect(name);
    CurrentSaveData->gameType = mode;
    if (LoadGameFiles() != 1) problems.push_back("the saved game did not load");
    if (shown)
        if (const LevelView loaded = LookAtLevel(); !(loaded == *shown))
            problems.push_back("the level came back as " + Describe(loaded) + "; it showed " +
                               Describe(*shown));
    CurrentPlayer->Save();
    for (const auto& entry : fs::directory_iterator(copy / "profiles")) {
        // The backup is, by design, the file the save replaced.
        if (entry.path().extension() == ".bak") continue;
        const fs::path again = fs::path(h.SharedFolder()) / "profiles" / entry.path().filename();
        std::vector<uint8_t> was = ReadBytes(entry.path());
        const std::vector<uint8_t> is = ReadBytes(again);
        if (entry.path().extension() == ".sav") DropServedCustomers(was);
        TakeFarmerStateFrom(is, was);
        if (campaignEnded && entry.path().extension() == ".sav") TakeLevelAndChapterFrom(is, was);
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

constexpr int kCampaignLevels = 38;

struct CampaignRun {
    int mode = GameModeNormal;
    uint64_t seed = 1; // where in each level the player leaves and continues
    fs::path from;     // Robin's files to start on; a new profile when empty
    bool resume = false; // continue the saved game in from instead of a new one
    int levels = 2;
    // Once a chapter, at its first start window, the game is stopped without
    // its quit-time save and the next run continues from the files.
    bool restartEachChapter = true;
    std::string shotsFolder; // a picture of the farm mid-level, a chapter
    fs::path copies;         // the player's folder at every start window
    // Results.
    std::vector<LevelRecord> report;
    struct Kept {
        std::string when;
        fs::path copy;
        std::optional<LevelView> shown; // what the level showed, for a save made during it
    };
    std::vector<Kept> kept;
    std::string stoppedAt; // why it ended early
    int restarts = 0;
    bool ended = false;     // the whole campaign played, to the title screen
    int highScorePlace = 0; // the player's place in the mode's table then, 1-10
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
    if (run.ended)
        s += "; the campaign ended" + (run.highScorePlace
                                           ? ", high score place " + std::to_string(run.highScorePlace)
                                           : std::string(", not in the high scores"));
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
        // The farm at play is looked at once a game second; screens and
        // windows every pass.
        h->drawEvery = EnvInt("ZF_CAMPAIGN_DRAW_EVERY", 25);
        h->mayLeaveUndrawn = PlayingALevel;
        if (!from.empty()) {
            fs::create_directories(h->SharedFolder());
            fs::copy(from, h->SharedFolder(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        if (!h->Start()) return false;
        // Other draws of the game's chances (rodents, eating and growing
        // times) for the same play.
        if (const int draw = EnvInt("ZF_CAMPAIGN_DRAW", 0)) plat::SeedRnd(draw);
        in = std::make_unique<PlayerInput>(*h);
        player = std::make_unique<FarmPlayer>(*in);
        in->Wait(2);
        return true;
    }
    // The player's folder as it lies now, copied to `to`.
    fs::path CopyFiles(const fs::path& to) const {
        fs::create_directories(to);
        fs::copy(h->SharedFolder(), to, fs::copy_options::recursive);
        return to;
    }
};

void ClickWhenThere(PlayerInput& in, const TButtonPtr& b) {
    if (b) in.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

// The title screen's continue; with saved games of several modes it asks
// which, and the player picks the one it plays.
void ContinueTheGame(PlayerInput& in, int mode) {
    ClickWhenThere(in, GameTitleScreen->btnContinue);
    in.Wait(30);
    if (GameTitleScreen->showAskGameType) {
        ClickWhenThere(in, ModeButton(mode));
        in.Wait(10);
    }
}

// A game started on the player's files: past the intro to the title screen,
// with Robin picked in the player manager when it asks (a crash after a
// settings change brings the factory settings back, and with them no last
// player).
void ToTheTitleAsRobin(PlayerInput& in) {
    in.Wait(2);
    if (GameTitleScreen->showIntro) in.Key(plat::vk::Escape);
    in.Wait(400);
    if (const auto& manager = GameTitleScreen->PlayerManager; manager && manager->ListBox) {
        const auto& names = manager->ListBox->Strings;
        const auto row = std::find(names.begin(), names.end(), "Robin") - names.begin();
        const TListBox& list = *manager->ListBox;
        in.Click(int(list.X) + 50, int(list.Y) + int(row) * list.LineHeight() + 2);
        in.Wait(5);
        if (TButtonPtr ok = manager->Menu ? manager->Menu->FindButton("OK") : nullptr)
            in.Click(int(ok->x + manager->X) + ok->w / 2, int(ok->y + manager->Y) + ok->h / 2);
        in.Wait(100);
    }
}

// Plays run.levels levels of the campaign from a new profile (or Robin's
// files in run.from); stops early at
// a level lost three times (its replay saved) or at a fault, said in
// run.stoppedAt.
void PlayCampaign(CampaignRun& run) {
    Session s;
    if (!s.Begin(run.from)) {
        run.stoppedAt = "the game did not start";
        return;
    }
    if (run.from.empty()) {
        s.in->Type("Robin");
        s.in->Key(plat::vk::Return);
        if (!CurrentPlayer) {
            run.stoppedAt = "no profile from the name prompt";
            return;
        }
        if (GameTitleScreen->showIntro) s.in->Key(plat::vk::Escape);
        s.in->Wait(100);
    } else {
        ToTheTitleAsRobin(*s.in);
    }
    if (run.resume) {
        ContinueTheGame(*s.in, run.mode);
    } else {
        ClickWhenThere(*s.in, GameTitleScreen->Menu->FindButton("play"));
        s.in->Wait(60);
        const TButtonPtr modeButton = ModeButton(run.mode);
        if (!modeButton || modeButton->Disabled) {
            run.stoppedAt = std::string(ModeName(run.mode)) + " mode is locked";
            return;
        }
        ClickWhenThere(*s.in, modeButton);
    }

    int shotChapter = 0, restartedChapter = 1;
    // One more start window than levels played, for its files.
    for (int n = 0; n <= run.levels; ++n) {
        bool copied = false;
        for (int i = 0; i < 20000 && s.h->running && !PlayingALevel() && !(copied && n == run.levels); ++i) {
            if (!copied && GamePlay && GamePlay->RoundStartWindow.Active && !Game->DestinationTScreen) {
                const fs::path copy = s.CopyFiles(run.copies / std::to_string(n));
                run.kept.push_back({"start window " + std::to_string(n), copy, std::nullopt});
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
                    ToTheTitleAsRobin(*s.in);
                    if (!GameTitleScreen->haveGameplaySaves || !GameTitleScreen->btnContinue) {
                        run.stoppedAt =
                            "no saved game to continue after a restart, on " + Describe(LookAtGame());
                        run.stoppedAt += CurrentPlayer ? " player " + CurrentPlayer->Name : " no player";
                        for (const auto& e : fs::recursive_directory_iterator(copy))
                            run.stoppedAt += " " + e.path().string();
                        return;
                    }
                    ContinueTheGame(*s.in, run.mode);
                }
            }
            s.player->OnToNextLevel(1);
        }
        if (n == run.levels) {
            // After the last level the campaign's end leads to the title screen.
            const bool ended = n == kCampaignLevels && Game && Game->CurrentTScreen == TitleScreenBase &&
                               !Game->DestinationTScreen;
            if (ended) {
                const fs::path copy = s.CopyFiles(run.copies / "end");
                run.kept.push_back({"the campaign's end", copy, std::nullopt});
                run.ended = true;
                const TZindleFarmHighScoreList* table = run.mode == GameModeRelaxed  ? HighScoresRelaxed
                                                        : run.mode == GameModeNormal ? HighScoresNormal
                                                        : run.mode == GameModeExpert ? HighScoresExpert
                                                                                     : nullptr;
                int place = 0;
                for (const auto& entry : table ? table->Entries : std::list<TZindleFarmHighScore>{}) {
                    ++place;
                    if (entry.Name == "Robin") {
                        run.highScorePlace = place;
                        break;
                    }
                }
            } else if (!copied) {
                run.stoppedAt = "no start window after the last level played";
            }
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
        // Once a level, at a seeded tick, the player leaves for the title screen
        // through the pause menu (which saves the level as it stands) and
        // continues: the files are copied there with what the level showed.
        std::mt19937 rng(uint32_t(run.seed * 1000003u + uint64_t(n)));
        const int64_t leaveAt = start + std::uniform_int_distribution<int>(200, 2500)(rng);
        bool left = false;
        const bool trace = std::getenv("ZF_PLAYER_TRACE") != nullptr;
        auto leaveAndContinue = [&] {
            left = true;
            if (trace) std::fprintf(stderr, "leaving: %s\n", s.player->Situation().c_str());
            // A level whose lesson ran when it started is, by design, not
            // saved midway: the game has nothing unsaved then.
            const bool lesson = !CurrentSaveData || !CurrentSaveData->hasUnsavedGameplay;
            s.in->Key(plat::vk::Escape);
            s.in->Wait(10);
            if (!GameGUI || !GameGUI->gameMenu || !GameGUI->gameMenu->Active || !GameGUI->gameMenu->Menu)
                return;
            ClickWhenThere(*s.in, GameGUI->gameMenu->Menu->FindButton("backtomenu"));
            for (int i = 0; i < 600 && !(Game->CurrentTScreen == TitleScreenBase &&
                                         !Game->DestinationTScreen && !Game->GameFade.Active);
                 ++i)
                s.in->Wait(1);
            // The level ran on under the fade-out: what it showed when the
            // title screen came and saved it.
            const LevelView shown = LookAtLevel();
            const fs::path copy = s.CopyFiles(run.copies / (std::to_string(n) + "-during"));
            run.kept.push_back({"level " + record.level + " at pass " + std::to_string(s.in->Tick() - start),
                                copy, lesson ? std::nullopt : std::optional<LevelView>(shown)});
            s.in->Wait(20);
            ContinueTheGame(*s.in, run.mode);
            for (int i = 0; i < 600 && !PlayingALevel(); ++i) {
                if (GamePlay && GamePlay->RoundStartWindow.Active && !Game->DestinationTScreen)
                    s.in->Key(plat::vk::Return);
                s.in->Wait(1);
            }
            if (trace) std::fprintf(stderr, "back: %s\n", s.player->Situation().c_str());
        };
        // A customer served whole is on her way out, and a saved game brings
        // her back gone, by design: the player leaves when none is walking
        // off and nothing flies to one (the level runs on under the fade).
        auto noneLeaving = [] {
            const TLevelProgress* l = CurrentLevelProgress();
            if (!l) return false;
            for (const auto& customer : l->CustomerLeft) {
                bool owed = false;
                for (const auto& line : customer->ProductList) {
                    if (line->DeleteCount > 0) return false;
                    owed = owed || line->Count > 0;
                }
                if (!owed) return false;
            }
            return true;
        };
        s.player->onPass = [&] {
            if (!left && s.in->Tick() >= leaveAt && PlayingALevel() && !s.player->FarmerBusy() &&
                noneLeaving())
                leaveAndContinue();
            const TLevelProgress* l = CurrentLevelProgress();
            // Not under a fade (leaving for the title screen, or back).
            if (run.shotsFolder.empty() || chapter <= shotChapter || !l || !PlayingALevel() ||
                Game->GameFade.Active)
                return;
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
            Replay{run.seed, ModeName(run.mode), s.h->msPerPass, s.h->drawEvery, s.in->Events()}.Save(path);
            s.h->SaveFrame(path.string() + ".png");
            run.stoppedAt = "level " + record.level + " not won in three tries; replay " + path.string() +
                            (run.restarts ? " (its inputs since the last restart)" : "") + ", seed " +
                            std::to_string(run.seed);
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

TEST_P(Campaign, TheScriptedPlayerWinsTheCampaignAndEverySaveReloads) {
    CampaignRun run;
    run.mode = GetParam();
    run.levels = EnvInt("ZF_CAMPAIGN_LEVELS", kCampaignLevels);
    run.copies = copies_;
    run.restartEachChapter = EnvInt("ZF_CAMPAIGN_RESTARTS", 1) != 0;
    PlayCampaign(run);
    std::cout << Summary(run) << std::endl;
    EXPECT_EQ(run.stoppedAt, "");
    EXPECT_EQ(int(run.report.size()), run.levels);
    if (run.levels == kCampaignLevels) {
        EXPECT_TRUE(run.ended) << "the campaign's end and the title screen";
    }
    for (const auto& k : run.kept)
        for (const auto& problem : ReloadChanges(k.copy, "Robin", run.mode, k.copy.filename() == "end",
                                                 k.shown ? &*k.shown : nullptr))
            ADD_FAILURE() << "the files at " << k.when << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(Modes, Campaign, ::testing::Values(GameModeRelaxed, GameModeNormal));

// The long run of the development notes: every mode as far as the player
// gets, with a picture of the farm every chapter. Only when asked for.
TEST(LongCampaign, EveryModeAsFarAsThePlayerGets) {
    const char* shots = std::getenv("ZF_CAMPAIGN_SHOTS");
    if (!shots) GTEST_SKIP() << "set ZF_CAMPAIGN_SHOTS to a folder for the pictures";
    std::vector<CampaignRun> runs;
    // Expert and extra open once the normal campaign is finished: they are
    // played on Robin's files from its end. ZF_CAMPAIGN_NORMAL_END keeps
    // those files (or starts on them when they are there already), and
    // ZF_CAMPAIGN_MODES picks modes ("normal,expert"). ZF_CAMPAIGN_COPIES
    // keeps the files of every start window, and ZF_CAMPAIGN_RESUME continues
    // from one of them (with ZF_CAMPAIGN_LEVELS, a few levels from there).
    const char* keep = std::getenv("ZF_CAMPAIGN_NORMAL_END");
    const fs::path normalEnd =
        keep ? fs::path(keep)
             : fs::temp_directory_path() / ("zf-long-normal-end-" + std::to_string(::getpid()));
    if (!keep) fs::remove_all(normalEnd);
    const std::string modes = std::getenv("ZF_CAMPAIGN_MODES") ? std::getenv("ZF_CAMPAIGN_MODES") : "";
    for (int mode : {GameModeRelaxed, GameModeNormal, GameModeExpert, GameModeExtra}) {
        if (!modes.empty() && modes.find(ModeName(mode)) == std::string::npos) continue;
        CampaignRun run;
        run.mode = mode;
        run.levels = EnvInt("ZF_CAMPAIGN_LEVELS", kCampaignLevels);
        run.shotsFolder = shots;
        const char* copies = std::getenv("ZF_CAMPAIGN_COPIES");
        run.copies = copies ? fs::path(copies) / ModeName(mode)
                            : fs::temp_directory_path() / ("zf-long-" + std::to_string(::getpid()));
        if ((mode == GameModeExpert || mode == GameModeExtra) && fs::exists(normalEnd)) run.from = normalEnd;
        if (const char* resume = std::getenv("ZF_CAMPAIGN_RESUME")) run.from = resume, run.resume = true;
        fs::remove_all(run.copies);
        PlayCampaign(run);
        if (mode == GameModeNormal && run.ended) {
            fs::remove_all(normalEnd);
            fs::copy(run.copies / "end", normalEnd, fs::copy_options::recursive);
        }
        if (!copies) fs::remove_all(run.copies);
        std::cout << Summary(run) << std::endl;
        runs.push_back(run);
    }
    std::cout << "--- report ---\n";
    for (const auto& run : runs)
        for (const auto& r : run.report)
            std::cout << ReportLine(run, r) << '\n';
    for (const auto& run : runs)
        std::cout << Summary(run) << '\n';
    if (!keep) fs::remove_all(normalEnd);
}

} // namespace
