// One logic tick and one drawn frame of the level interface at its fullest:
// clock, three cards and the stack of six customers, the crops menu open and
// 5000 particles in flight on the GUI's manager, through the software
// renderer at 1024 x 768; beside the same interface with an empty plank, the
// menu shut and no particles, and beside the full one without particles.
#include "bench_game.h"
#include "core/save_data.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

GameHarness* Harness() {
    return SharedBenchHarness();
}

std::shared_ptr<TCustomer> Customer(int portrait) {
    auto c = std::make_shared<TCustomer>();
    c->CharacterImage = portrait;
    for (int code : {1, 5, 8}) {
        auto l = std::make_shared<TCustomerProduct>();
        l->ContentType = code;
        l->Count = 3;
        c->ProductList.push_back(l);
    }
    return c;
}

// Flights from the barn to the plank until the pool is full.
void FillParticles() {
    TGameGUI& gui = *GameGUI;
    for (int i = 0; i < 400 && gui.ParticleManager->ParticleCount() < gui.ParticleManager->Capacity() - 50;
         ++i) {
        if (gui.HarvestParticleList.size() < 60)
            gui.CreateHarvestedParticle(600, 300, float(200 + (i % 7) * 60), 20, nullptr, nullptr);
        gui.LogicParticles();
    }
}

// 0: an empty plank, the menu shut; 1: the full HUD and menu with 5000
// particles; 2: the same without particles.
void SetUpLevel(int setup) {
    const bool full = setup != 0;
    plat::SeedRnd(5);
    LogicDelta = 1;
    CurrentSaveData = std::make_shared<TSaveData>();
    CurrentSaveData->gameType = GameModeNormal;
    TSaveGame& game = *CurrentSaveData->savegame;
    game.Clear();
    game.GameProgress.CurrentChapter = 2;
    game.GameProgress.CurrentLevel = 3;
    game.GameProgress.numCrops = {0, 15, 10, 5, 3, 1, 0};
    game.LevelData->TimeLimit = 100000;
    std::vector<std::shared_ptr<TCustomer>> customers;
    for (int i = 0; full && i < 6; ++i)
        customers.push_back(Customer(i % 13 + 1));
    game.LevelProgress->SetFromLevel(100000, customers);
    GamePlay->farmplay = std::make_shared<TFarmplay>();
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    GamePlay->farmplay->Init();
    GameGUI = std::make_unique<TGameGUI>();
    GameGUI->Load();
    GameGUI->Start();
    GameGUI->UpdateHudDropPosition();
    if (full) GameGUI->OpenCropsMenu(0, 0);
    for (int t = 0; t < 400; ++t)
        GameGUI->Logic();
    if (setup == 1) FillParticles();
}

void BM_InterfaceTick(benchmark::State& state) {
    if (!Harness()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    const bool full = state.range(0) == 1;
    SetUpLevel(int(state.range(0)));
    for (auto _ : state) {
        GameGUI->Logic();
        state.PauseTiming();
        if (full && GameGUI->ParticleManager->ParticleCount() < 4500) FillParticles();
        state.ResumeTiming();
    }
    state.counters["particles"] = double(GameGUI->ParticleManager->ParticleCount());
}
BENCHMARK(BM_InterfaceTick)->Arg(0)->Arg(1)->Arg(2)->ArgName("setup")->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrame(benchmark::State& state) {
    if (!Harness()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    const bool full = state.range(0) == 1;
    SetUpLevel(int(state.range(0)));
    double drawn = 0;
    for (auto _ : state) {
        // Drawing moves the flights on: the pool is kept full between frames.
        state.PauseTiming();
        if (full && GameGUI->ParticleManager->ParticleCount() < 4500) FillParticles();
        drawn += double(GameGUI->ParticleManager->ParticleCount());
        state.ResumeTiming();
        plat::Cls();
        plat::SetBlend(plat::Blend::Alpha);
        GameGUI->Draw();
        plat::Flip(false);
    }
    state.counters["particles"] = drawn / double(state.iterations());
}
BENCHMARK(BM_InterfaceFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("setup")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
