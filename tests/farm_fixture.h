#pragma once
// One real game, started once per test program, with a fresh level for each
// test: a new farm play, a new player save in the given mode, chapter and
// level, and a level file of the given time limit and payment. Tests drive
// the farm play's operations directly.
#include "core/level_data.h"
#include "core/mouse_clicks.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/ui_state.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/player.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <memory>

class FarmGame : public ::testing::Environment {
public:
    void SetUp() override {
        harness = std::make_unique<GameHarness>();
        ASSERT_TRUE(harness->Start()) << (harness->Messages.empty() ? "" : harness->Messages[0]);
        harness->Ticks(1); // the loading screen, then the title screen
    }
    void TearDown() override {
        harness->Stop(0);
        harness.reset();
    }
    static inline std::unique_ptr<GameHarness> harness;
};

// A level of a test starts with no hint handled and no hint window open.
// Every check the level messages were told of since the level started.
inline std::vector<int>& RaisedChecks() {
    static std::vector<int> checks;
    return checks;
}

inline void ForgetLevelMessages() {
    if (!LevelMessages) return;
    RaisedChecks().clear();
    LevelMessages->EventLog = &RaisedChecks();
    LevelMessages->HasShownIngameMessage.fill(0);
    LevelMessages->HasShownAllIngameMessages = 0;
    LevelMessages->MessageQueue.clear();
    LevelMessages->WaitBuyAnimation = nullptr;
    LevelMessages->RestartWaitBuyAnimation = LevelMessages->HasRestartedWaitBuyAnimation = 0;
    if (LevelMessages->MessageWindow) LevelMessages->MessageWindow->Active = 0;
}

struct LevelSetup {
    int mode = GameModeNormal;
    int chapter = 2, level = 3;
    int timeLimit = 60, payment = 1000;
};

// The real farm map, recording the calls the farm play makes on it; its
// starting layout is left out (the tests place what they need), and sowing
// answers what the test asks.
class SpyFarmMap : public TFarmMap {
public:
    int Init() override {
        calls.push_back("Init");
        return 0;
    }
    int SowPlant(int x, int y, int crop) override {
        calls.push_back("SowPlant " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(crop));
        return sowResult;
    }
    int AddShovel(int x, int y) override {
        calls.push_back("AddShovel " + std::to_string(x) + "," + std::to_string(y));
        return 0;
    }
    void UpdateMapLayout(int withMask) override {
        calls.push_back("UpdateMapLayout " + std::to_string(withMask));
        TFarmMap::UpdateMapLayout(withMask);
    }

    std::vector<std::string> calls;
    int sowResult = 0;
};

class FarmTest : public ::testing::Test {
protected:
    void StartLevel(const LevelSetup& s) {
        SetCurrentSaveData(TSaveData::Create());
        CurrentSaveData->gameType = s.mode;
        TSaveGame& game = *CurrentSaveData->savegame;
        game.GameProgress.CurrentChapter = s.chapter;
        game.GameProgress.CurrentLevel = s.level;
        game.LevelData->ChapterNumber = s.chapter;
        game.LevelData->LevelNumber = s.level;
        game.LevelData->TimeLimit = s.timeLimit;
        game.LevelData->PaymentScore = s.payment;
        game.LevelProgress->SetFromLevel(s.timeLimit, {Customer()});
        LoadingSaveGame = 0;
        GamePlay->farmplay = std::make_shared<TFarmplay>();
        GamePlay->farmplay->map = std::make_shared<SpyFarmMap>();
        GamePlay->gameState = TGamePlay::GameStatePlaying;
        Farm().Init();
        Map().calls.clear();
        SharedState->ClearAll();
        Tutorial->Init(0);
        ForgetLevelMessages();
        *GameMouse = MVMouse{};
        plat::TakeTypedText();
    }
    void SetUp() override { StartLevel({}); }

    static std::shared_ptr<TCustomer> Customer() {
        auto c = std::make_shared<TCustomer>();
        auto line = std::make_shared<TCustomerProduct>();
        line->ContentType = 5;
        line->Count = 2;
        c->ProductList.push_back(line);
        return c;
    }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TLevelProgress& Level() { return *CurrentLevelProgress(); }
    TPlayer& Player() { return *Farm().player; }
    SpyFarmMap& Map() { return static_cast<SpyFarmMap&>(*Farm().map); }
    GameHarness& Harness() { return *FarmGame::harness; }

    // The game's click state of one tick: the button went down now.
    void Press(int x, int y, int button) {
        *GameMouse = MVMouse{};
        GameMouse->x = x;
        GameMouse->y = y;
        (button == 1 ? GameMouse->MBL : GameMouse->MBR) = 1;
    }
};

inline int RegisterFarmGame() {
    ::testing::AddGlobalTestEnvironment(new FarmGame);
    return 0;
}
