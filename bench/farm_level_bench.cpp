// One logic tick and one drawn frame of a busy level: 40 growing crop plots,
// the barn, four dispensers (well, crates, broom stand, powder bag) and eight
// waiting customers on the HUD's plank, each beside the same on an empty
// farm with no customers.
#include "bench_game.h"
#include "core/save_data.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/soil.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "support/game_harness.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Both benchmarks get the same harness, and a start that failed is not tried again: the null is
// kept and each of them skips.
GameHarness* Harness() {
    return SharedBenchHarness();
}

std::shared_ptr<TCustomer> Customer(int portrait) {
    auto c = std::make_shared<TCustomer>();
    c->CharacterImage = portrait;
    // Two product lines for each customer, three pieces of each.
    for (int code : {1, 2}) {
        auto l = std::make_shared<TCustomerProduct>();
        l->ContentType = code;
        l->Count = 3;
        c->ProductList.push_back(l);
    }
    return c;
}

// A level of the normal mode at chapter 2; busy, or with nothing on the farm.
void SetUpLevel(bool busy) {
    // Seeded before the level is built, so that random draws repeat from one set-up to the next.
    plat::SeedRnd(5);
    LogicDelta = 1;
    CurrentSaveData = TSaveData::Create();
    CurrentSaveData->gameType = GameModeNormal;
    TSaveGame& game = *CurrentSaveData->savegame;
    game.GameProgress.CurrentChapter = 2;
    game.GameProgress.CurrentLevel = 3;
    game.GameProgress.soilNeedWater = 1;
    game.LevelData->TimeLimit = 100000;
    std::vector<std::shared_ptr<TCustomer>> customers;
    // On the empty farm the condition fails at once and the list stays empty. With eight customers
    // the portraits run from 1 to 8, so the remainder by 13 never wraps.
    for (int i = 0; busy && i < 8; ++i)
        customers.push_back(Customer(i % 13 + 1));
    game.LevelProgress->SetFromLevel(100000, customers);
    GamePlay->farmplay = std::make_shared<TFarmplay>();
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    TFarmplay& farm = *GamePlay->farmplay;
    farm.Init();
    // Whatever Init placed is dropped, so both cases start from a bare map. The table and its
    // count are reset together.
    farm.map->mapObjects.clear();
    farm.map->mapCount = 0;
    if (busy) {
        TFarmMap& map = *farm.map;
        map.AddObject(objTypeBarn, 19, 6, 0);
        map.AddObject(objTypeWell, 10, 5, 0);
        map.AddObject(objTypeCrates, 19, 16, 0);
        map.AddObject(objTypeBroom, 2, 2, 0);
        map.AddObject(objTypeMagicPowder, 30, 2, 0);
        int plots = 0;
        // Columns 0 to 32 in steps of 2 give 17 plots a row: rows 19 and 21 take 34, and row 23
        // the last 6, up to column 10.
        for (int row = 19; row <= 23 && plots < 40; row += 2)
            for (int column = 0; column <= 32 && plots < 40; column += 2, ++plots) {
                auto plot = std::dynamic_pointer_cast<TSoil>(
                    map.AddObject(objTypeSoil, float(column), float(row), 0));
                // Plants 1 to 6 in turn; over 40 plots the first four kinds come seven times, the
                // other two six times.
                plot->SetPlant(plots % 6 + 1, 1);
                // Growing, away from the ends of their timers.
                plot->growth->Counter = plot->growth->Length[0] * 0.6f;
            }
        map.UpdateMapLayout(1);
    }
    GameGUI = std::make_unique<TGameGUI>();
    GameGUI->Load();
    GameGUI->UpdateHudDropPosition();
    // Run before any timing, so that the measured loop starts from a level already under way.
    for (int t = 0; t < 400; ++t) {
        farm.Logic();
        GameGUI->Logic();
    }
}

// The set-up stays outside the timed loop. Ticks add up: each iteration works on the level as the
// one before left it.
void BM_Tick(benchmark::State& state) {
    if (!Harness()) {
        // Has to return before SetUpLevel, which uses the GamePlay of a started game.
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    SetUpLevel(state.range(0) != 0);
    for (auto _ : state) {
        GameGUI->Logic();
        GamePlay->farmplay->Logic();
    }
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    if (!Harness()) {
        state.SkipWithError("the game did not start (is the data set built?)");
        return;
    }
    SetUpLevel(state.range(0) != 0);
    for (auto _ : state) {
        plat::Cls();
        plat::SetBlend(plat::Blend::Alpha);
        GamePlay->farmplay->Draw();
        GameGUI->Draw();
        // The flip belongs to the measured work, because SDL batches its copies and may carry them
        // out only when the frame is presented.
        plat::Flip(false);
    }
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
