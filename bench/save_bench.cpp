// Saving and loading a game left mid-level, through the game's own profile
// hooks with every file synced, each beside its floor: the same bytes written
// atomically (and synced) by the platform's writer, and read back whole.
#include "bench_data.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>

namespace {

// A normal game under way in level 001 for the player "Player", started as
// the title screen starts one; false when no level is under way.
bool StartMidLevel(GameHarness& h) {
    BenchHeadless();
    if (!h.Start()) return false;
    h.Ticks(2);
    PlayerSelect("Player");
    CurrentSaveData->gameType = GameModeNormal;
    GameTitleScreen->StartNewGame(1, 0);
    const bool playing = h.TickPastCampaignScreens([] {
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
               GamePlay->gameState == TGamePlay::GameStatePlaying;
    });
    h.Ticks(200);
    if (playing && CurrentGameProgress()->ScreenListIndex != 0) {
        SaveGameFiles();
        return true;
    }
    return false;
}

// Runs body over a game under way, or reports why there is none.
template <class Body>
void OverMidLevelGame(benchmark::State& state, Body&& body) {
    GameHarness h;
    if (!StartMidLevel(h)) {
        state.SkipWithError("no level under way (is the data set built?)");
        return;
    }
    body(Game->ProfilePath + "Player");
    h.Stop(0);
}

void BM_SaveMidLevelGame(benchmark::State& state) {
    OverMidLevelGame(state, [&](const std::string& base) {
        for (auto _ : state)
            SaveGameFiles();
        state.counters["sav_bytes"] = double(plat::ReadFileBytes(base + "_n.sav").value().size());
    });
}
BENCHMARK(BM_SaveMidLevelGame)->Unit(benchmark::kMillisecond);

// The floor: the same three files (profile, backup, game) written atomically.
void BM_SaveFloorAtomicWrites(benchmark::State& state) {
    OverMidLevelGame(state, [&](const std::string& base) {
        const auto dat = plat::ReadFileBytes(base + ".dat").value();
        const auto sav = plat::ReadFileBytes(base + "_n.sav").value();
        for (auto _ : state) {
            plat::WriteFileAtomic(base + ".dat", dat);
            plat::WriteFileAtomic(base + "_n.bak", sav);
            plat::WriteFileAtomic(base + "_n.sav", sav);
        }
    });
}
BENCHMARK(BM_SaveFloorAtomicWrites)->Unit(benchmark::kMillisecond);

void BM_LoadMidLevelGame(benchmark::State& state) {
    OverMidLevelGame(state, [&](const std::string&) {
        for (auto _ : state) {
            CurrentSaveData->gameType = GameModeNormal;
            if (LoadGameFiles() != 1) state.SkipWithError("the saved game did not load");
        }
    });
}
BENCHMARK(BM_LoadMidLevelGame)->Unit(benchmark::kMillisecond);

// The floor: the two files read back whole.
void BM_LoadFloorReads(benchmark::State& state) {
    OverMidLevelGame(state, [&](const std::string& base) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(plat::ReadFileBytes(base + ".dat"));
            benchmark::DoNotOptimize(plat::ReadFileBytes(base + "_n.sav"));
        }
    });
}
BENCHMARK(BM_LoadFloorReads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
