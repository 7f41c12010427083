// The lesson played through the real game from start-up, as a new player
// follows it: clicking where each bubble, arrow or glow points, with other
// clicks changing nothing; then level 002's messages, level 003's start
// message and hints, and a relaxed game that skips the lesson.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/game_menu.h"
#include "level_ui/level_messages.h"
#include "level_ui/round_start_window.h"
#include "level_ui/shop.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"
#include "support/game_harness.h"
#include "support/player_clicks.h"

#include <gtest/gtest.h>

namespace {

class TutorialWalkthrough : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
    }
    void TearDown() override { h.Stop(0); }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TContainer& Box() { return *Farm().container; }
    TTutorial& T() { return *Tutorial; }
    int Step() { return T().CurrentMessage ? T().CurrentMessageIndex : 0; }

    void NewGame(int mode) {
        Game->MusicSetVolume(90, 0);
        CurrentSaveData->gameType = mode;
        GameTitleScreen->StartNewGame(1, 0);
    }
    void TickUntilLevel(const std::string& name) {
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == name;
        });
        ASSERT_EQ(GamePlay->beforeLevel.levelFileName, name);
        while (Game->Fading())
            h.Ticks(1);
    }
    // Ticks until the lesson shows message n (at most limit ticks).
    void UntilStep(int n, int limit = 40000) {
        for (int i = 0; i < limit && Step() != n; ++i)
            h.Ticks(1);
        ASSERT_EQ(Step(), n);
    }
    bool Until(const std::function<bool()>& done, int limit = 40000) {
        for (int i = 0; i < limit && !done(); ++i)
            h.Ticks(1);
        return done();
    }
    TMapObjectPtr At(int c, int r) { return Farm().map->GetObjectAtMapPosition(c, r, -1); }
    std::shared_ptr<TSoil> Plot(int c, int r) { return std::dynamic_pointer_cast<TSoil>(At(c, r)); }
    void ClickObject(int c, int r) {
        TMapObjectPtr o = At(c, r);
        ASSERT_TRUE(o) << c << "," << r;
        ::ClickObject(h, *o);
    }
    void ClickTile(int c, int r) { ::ClickTile(h, c, r); }
    void ClickButton(const TButtonPtr& b) { ::ClickButton(h, b); }
    TButtonPtr Tool(const char* name) { return GameGUI->MainMenu->FindButton(name); }
    TButtonPtr Seed(const char* name) { return GameGUI->cropsMenu->FindButton(name); }
    void OpenCropsAndPick(const char* seed) {
        ClickButton(GameGUI->btnCrops);
        h.Ticks(80); // the menu slides up
        ClickButton(Seed(seed));
    }
    int Slot(int i) { return Box().items[size_t(i)] ? Box().items[size_t(i)]->contents2 : -1; }
    // A click the step does not point at changes nothing.
    void StrayClick() {
        const int step = Step();
        const auto queued = Farm().player->queue->items.size();
        h.Click(700, 560);
        EXPECT_EQ(Farm().player->queue->items.size(), queued) << "step " << step;
        EXPECT_EQ(Step(), step);
    }
    // A look once the bubble has faded in and the glow pulses.
    void Shot(const std::string& name) {
        h.Ticks(150);
        EXPECT_TRUE(h.SaveFrame(BuildDir() + "/" + name + ".png"));
    }
    // Harvests a ripe plot among these into the next box, as a player who
    // waits for the crop does.
    void Harvest(std::initializer_list<std::pair<int, int>> plots, int slot, int crop) {
        ASSERT_TRUE(Until([&] {
            for (auto [c, r] : plots)
                if (auto p = Plot(c, r); p && p->IsRipe()) return true;
            return false;
        }));
        for (auto [c, r] : plots)
            if (auto p = Plot(c, r); p && p->IsRipe()) {
                ClickObject(c, r);
                break;
            }
        ASSERT_TRUE(Until([&] { return Slot(slot) == crop; }, 4000)) << "slot " << slot;
    }
    void TakeThreeBoxes() {
        for (int i = 0; i < 3; ++i)
            ClickObject(19, 16);
    }
};

TEST_F(TutorialWalkthrough, ANewNormalGameFollowsTheLessonThroughBothLevels) {
    NewGame(GameModeNormal);
    TickUntilLevel("001");
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Game->MusicVolume, 30) << "a third during the lesson";
    h.Ticks(120);
    ASSERT_TRUE(T().CurrentMessage->Bubble);
    EXPECT_EQ(T().CurrentMessage->Bubble->HasPlayedVo, 1);
    EXPECT_TRUE(T().CurrentMessage->Bubble->VoSound) << "the voice-over plays after the fade-in";

    UntilStep(3);
    StrayClick();
    ClickObject(19, 16); // the glowing crates
    UntilStep(5);
    Shot("lesson_ripe_flower");
    ClickObject(7, 11); // the ripe flower
    UntilStep(6);
    ClickObject(19, 6); // the barn
    UntilStep(9);
    StrayClick();
    Shot("lesson_crops_button");
    ClickButton(GameGUI->btnCrops);
    UntilStep(10);
    h.Ticks(80);
    ClickButton(Seed("btnFlower"));
    UntilStep(11);
    Shot("lesson_glowing_plot");
    ClickObject(9, 11);
    UntilStep(12);
    ClickObject(11, 11);
    UntilStep(13);
    ClickButton(GameGUI->btnCrops);
    UntilStep(14);
    h.Ticks(3000 / 5 + 2); // the slots are empty: the bubble fades
    TakeThreeBoxes();
    UntilStep(15);
    Harvest({{7, 11}, {9, 11}, {11, 11}}, 0, 1);
    UntilStep(16);
    Harvest({{7, 11}, {9, 11}, {11, 11}}, 1, 1);
    UntilStep(17);
    Harvest({{7, 11}, {9, 11}, {11, 11}}, 2, 1);
    UntilStep(18);
    ClickObject(19, 6);
    UntilStep(20);
    ClickButton(Tool("shovel"));
    UntilStep(21);
    ClickTile(1, 11);
    UntilStep(22);
    Shot("lesson_soil_marks");
    ClickTile(3, 11);
    UntilStep(23);
    ClickTile(5, 11);
    UntilStep(24);
    ClickButton(Tool("shovel"));
    UntilStep(25);
    ClickButton(Tool("shop"));
    UntilStep(26);
    // The shop's seed page is not built yet: the seeds come as it would sell
    // them, and it closes as its "shopclose" does.
    Progress().numCrops[2] = 15;
    UntilStep(27);
    Farm().TurnOffShop();
    UntilStep(28);
    OpenCropsAndPick("btnOrange");
    UntilStep(29);
    ClickObject(1, 11);
    UntilStep(30);
    ClickObject(3, 11);
    UntilStep(31);
    ClickObject(5, 11);
    UntilStep(32);
    ClickButton(GameGUI->btnCrops);
    UntilStep(33);
    h.Ticks(3000 / 5 + 2);
    TakeThreeBoxes();
    UntilStep(34);
    Harvest({{1, 11}, {3, 11}, {5, 11}}, 0, 2);
    UntilStep(35);
    Harvest({{1, 11}, {3, 11}, {5, 11}}, 1, 2);
    UntilStep(36);
    Harvest({{1, 11}, {3, 11}, {5, 11}}, 2, 2);
    UntilStep(37);
    ClickObject(19, 6);
    ASSERT_TRUE(Until([&] { return GamePlay->RoundEndWindow.Active != 0; }, 6000)) << "the order completes";
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel);

    for (int i = 0; i < 3000 && GamePlay->RoundEndWindow.ShowAnimation; ++i)
        h.Ticks(1);
    h.PressKey(plat::vk::Escape);
    TickUntilLevel("002");
    ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
    EXPECT_EQ(Step(), 38);
    h.PressKey(plat::vk::Escape);
    EXPECT_TRUE(GamePlay->RoundStartWindow.Active) << "only \"start\" is taken";
    for (int i = 0; i < 2000 && GamePlay->RoundStartWindow.drop.doMenuFalling; ++i)
        h.Ticks(1);
    ClickButton(GamePlay->RoundStartWindow.Menu->FindButton("start"));
    EXPECT_FALSE(GamePlay->RoundStartWindow.Active);
    // A hint that opens meanwhile is read and closed, as a player does.
    for (int n : {39, 40, 41, 42, 43}) {
        for (int i = 0; i < 20000 && Step() != n; ++i) {
            if (TMessageWindow* hint = LevelMessages->MessageWindow.get(); hint && hint->Active)
                ClickButton(hint->Menu->FindButton("ok"));
            // The Escape above opened the pause menu; "resume" shuts it once it stands.
            if (GameGUI->gameMenu && GameGUI->gameMenu->Active && i % 200 == 199)
                ClickButton(GameGUI->gameMenu->Menu->FindButton("resume"));
            h.Ticks(1);
        }
        ASSERT_EQ(Step(), n) << "farm state " << Farm().farmState << ", shop " << GamePlay->FarmShop.Active
                             << ", menu " << (GameGUI->gameMenu ? GameGUI->gameMenu->Active : -1)
                             << ", active " << T().Active() << ", wait "
                             << (T().WaitCheckAnimation ? T().WaitCheckAnimation->Active : -1)
                             << ", finished " << (T().FinishedActionAnimation ? 1 : 0) << ", screen "
                             << (Game->CurrentTScreen == GameScreenBase) << ", state " << GamePlay->gameState;
    }
    EXPECT_LT(Game->MusicVolume, 90);
    ASSERT_TRUE(Until([&] { return Step() == 0; }, 1000));
    EXPECT_EQ(Game->MusicVolume, 90) << "the music is back";

    // Level 003: the start message, then the wheat hint every 12 s of play.
    plat::InjectText("grumbelow");
    h.Ticks(12);
    for (int i = 0; i < 3000 && GamePlay->RoundEndWindow.ShowAnimation; ++i)
        h.Ticks(1);
    h.PressKey(plat::vk::Escape);
    TickUntilLevel("003");
    ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
    for (int i = 0; i < 2000 && GamePlay->RoundStartWindow.drop.doMenuFalling; ++i)
        h.Ticks(1);
    h.PressKey(plat::vk::Escape);
    TMessageWindow* w = LevelMessages->MessageWindow.get();
    ASSERT_TRUE(w && w->Active);
    EXPECT_EQ(w->MessageHeader, TipsText->Find("Startup #13")[0]);
    EXPECT_EQ(w->MessageImage, GameImages->tips11);
    Shot("lesson_start_message");
    ClickButton(w->Menu->FindButton("ok"));
    EXPECT_FALSE(w->Active);
    h.Ticks(12000 / 5 + 5);
    ASSERT_TRUE(w->Active) << "the wheat hint";
    EXPECT_EQ(w->MessageHeader, TipsText->Find("Ingame #11")[0]);
    Shot("lesson_small_hint");
    ClickButton(w->Menu->FindButton("ok"));
    h.Ticks(12000 / 5 + 5);
    ASSERT_TRUE(w->Active) << "again 12 s after closing";
    ClickButton(w->Menu->FindButton("ok"));
    Progress().numCrops[3] = 5; // wheat seeds bought
    h.Ticks(30000 / 5);
    EXPECT_FALSE(w->Active) << "never after the seeds are bought";
}

TEST_F(TutorialWalkthrough, ARelaxedPlayerSkipsAtMessageFive) {
    NewGame(GameModeRelaxed);
    TickUntilLevel("001");
    EXPECT_EQ(Game->MusicVolume, 30);
    UntilStep(3);
    ClickObject(19, 16); // a box from the crates, as the lesson asks
    UntilStep(5);
    h.SkipTutorial();
    EXPECT_EQ(Step(), 43);
    ASSERT_TRUE(Until([&] { return Step() == 0; }, 1000));
    EXPECT_EQ(Game->MusicVolume, 90);
    // Every click goes through now: the shovel digs where the lesson pointed
    // nowhere.
    ClickButton(Tool("shovel"));
    EXPECT_EQ(Farm().player->isShowingDigPointer, 1);
}

} // namespace
