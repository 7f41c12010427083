// Saving and loading a game left mid-level, through the game's own profile
// hooks with every file synced, each beside its floor: the same bytes written
// atomically (and synced) by the platform's writer, and read back whole.
#include "bench_data.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>

namespace {

// A normal game under way in level 001 for the player "Player".
bool StartMidLevel(GameHarness& h) {
    if (!h.Start()) return false;
    h.Ticks(2);
    PlayerSelect("Player");
    CurrentSaveData->gameType = GameModeNormal;
    GamePlay->forcePlayMusic = 1;
    Game->ChangeScreenTo(GameScreenBase);
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
    LoadingSaveGame = 0;
    GamePlay->farmplay = std::make_shared<TFarmplay>();
    CurrentSaveData->savegame = std::make_shared<TSaveGame>();
    CurrentSaveData->savegame->Clear();
    CurrentSaveData->hasUnsavedGameplay = 1;
    GamePlay->ScreenList.CurrentScreen = nullptr;
    GamePlay->farmplay->Init();
    GamePlay->JustStartedNewGame = 1;
    const bool playing = h.TickPastCampaignScreens([] {
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
               GamePlay->gameState == TGamePlay::GameStatePlaying;
    });
    h.Ticks(200);
    return playing && CurrentGameProgress()->ScreenListIndex != 0;
}

void BM_SaveMidLevelGame(benchmark::State& state) {
    BenchHeadless();
    GameHarness h;
    if (!StartMidLevel(h)) {
        state.SkipWithError("no level under way (is the data set built?)");
        return;
    }
    for (auto _ : state)
        SaveGameFiles();
    state.counters["sav_bytes"] = double(
        plat::ReadFileBytes(Game->ProfilePath + "Player_n.sav").value_or(std::vector<uint8_t>{}).size());
    h.Stop(0);
}
BENCHMARK(BM_SaveMidLevelGame)->Unit(benchmark::kMillisecond);

// The floor: the same three files (profile, backup, game) written atomically.
void BM_SaveFloorAtomicWrites(benchmark::State& state) {
    BenchHeadless();
    GameHarness h;
    if (!StartMidLevel(h)) {
        state.SkipWithError("no level under way (is the data set built?)");
        return;
    }
    SaveGameFiles();
    const std::string base = Game->ProfilePath + "Player";
    const auto dat = plat::ReadFileBytes(base + ".dat").value();
    const auto sav = plat::ReadFileBytes(base + "_n.sav").value();
    for (auto _ : state) {
        plat::WriteFileAtomic(base + ".dat", dat);
        plat::WriteFileAtomic(base + "_n.bak", sav);
        plat::WriteFileAtomic(base + "_n.sav", sav);
    }
    h.Stop(0);
}
BENCHMARK(BM_SaveFloorAtomicWrites)->Unit(benchmark::kMillisecond);

void BM_LoadMidLevelGame(benchmark::State& state) {
    BenchHeadless();
    GameHarness h;
    if (!StartMidLevel(h)) {
        state.SkipWithError("no level under way (is the data set built?)");
        return;
    }
    SaveGameFiles();
    for (auto _ : state) {
        CurrentSaveData->gameType = GameModeNormal;
        if (LoadGameFiles() != 1) state.SkipWithError("the saved game did not load");
    }
    h.Stop(0);
}
BENCHMARK(BM_LoadMidLevelGame)->Unit(benchmark::kMillisecond);

// The floor: the two files read back whole.
void BM_LoadFloorReads(benchmark::State& state) {
    BenchHeadless();
    GameHarness h;
    if (!StartMidLevel(h)) {
        state.SkipWithError("no level under way (is the data set built?)");
        return;
    }
    SaveGameFiles();
    const std::string base = Game->ProfilePath + "Player";
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::ReadFileBytes(base + ".dat"));
        benchmark::DoNotOptimize(plat::ReadFileBytes(base + "_n.sav"));
    }
    h.Stop(0);
}
BENCHMARK(BM_LoadFloorReads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
