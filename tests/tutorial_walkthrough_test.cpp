// The lesson played through the real game from start-up, as a new player
// follows it: clicking where each bubble, arrow or glow points, with other
// clicks changing nothing; then level 002's messages, level 003's start
// message and hints, and a relaxed game that skips the lesson. Also the
// voice-overs under the pause menu, the music on the way back to the title
// screen, and a game saved mid-lesson against its golden bytes.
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
#include "golden_compare.h"
#include "level_ui/game_gui.h"
#include "level_ui/game_menu.h"
#include "level_ui/level_messages.h"
#include "level_ui/round_start_window.h"
#include "level_ui/shop.h"
#include "level_ui/tutorial.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"
#include "support/player_clicks.h"
#include "support/saved_game_sections.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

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

    void NewGame(int mode, int music = 90) {
        Game->MusicSetVolume(music, 0);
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
    // Buying seeds leaves the crops menu open; else its button opens it.
    void OpenCropsAndPick(const char* seed) {
        if (!GameGUI->showCropsMenu) ClickButton(GameGUI->btnCrops);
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
    // Boxes standing in the container, filled or not.
    int BoxesInContainer(bool filled) {
        int n = 0;
        for (const auto& item : Box().items)
            n += item && item->contents == contentsBox && item->itemState == itemStateInContainer &&
                 (item->contents2 != 0) == filled;
        return n;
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
    ClickButton(GamePlay->FarmShop.MenuCrops->FindButton("shoporange"));
    UntilStep(27);
    EXPECT_EQ(Progress().numCrops[2], 15) << "a bag of orange seeds bought";
    ClickButton(GamePlay->FarmShop.Menu->FindButton("shopclose"));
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

    // Level 003: the start message, then the wheat hint every 12 s of play
    // until wheat seeds are bought; a full container at the well.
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
    const std::string wheat = TipsText->Find("Ingame #11")[0];
    h.Ticks(12000 / 5 - 5);
    EXPECT_FALSE(w->Active) << "not before 12 s";
    h.Ticks(10);
    ASSERT_TRUE(w->Active) << "the wheat hint";
    EXPECT_EQ(w->MessageHeader, wheat);
    EXPECT_EQ(w->MessageType, 1);
    Shot("lesson_small_hint");
    ClickButton(w->Menu->FindButton("ok"));
    h.Ticks(12000 / 5 - 5);
    EXPECT_FALSE(w->Active);
    h.Ticks(10);
    ASSERT_TRUE(w->Active) << "again 12 s after closing";
    EXPECT_EQ(w->MessageHeader, wheat);
    h.PressKey(plat::vk::Escape);
    EXPECT_FALSE(w->Active) << "Escape closes the hint";
    EXPECT_FALSE(GameGUI->gameMenu && GameGUI->gameMenu->Active) << "and opens no pause menu";
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);

    ClickButton(Tool("shop"));
    ASSERT_TRUE(Until([&] { return Farm().farmState == TFarmplay::farmStateShop && !Game->Fading(); }, 400));
    h.Ticks(10);
    ClickButton(GamePlay->FarmShop.MenuCrops->FindButton("shopwheat"));
    EXPECT_GT(Progress().numCrops[3], 0) << "wheat seeds bought";
    ClickButton(GamePlay->FarmShop.Menu->FindButton("shopclose"));
    ASSERT_TRUE(Until([&] { return Farm().farmState == TFarmplay::farmStatePlaying; }, 400));
    // Other hints may come meanwhile; the wheat hint never does again.
    bool wheatAgain = false;
    for (int i = 0; i < 30000 / 5; ++i) {
        if (w->Active) {
            wheatAgain = wheatAgain || w->MessageHeader == wheat;
            ClickButton(w->Menu->FindButton("ok"));
        }
        h.Ticks(1);
    }
    EXPECT_FALSE(wheatAgain) << "never after the seeds are bought";

    // Three boxes filled from the plots that ripened meanwhile leave no room
    // for the well's bucket.
    TakeThreeBoxes();
    ASSERT_TRUE(Until([&] { return BoxesInContainer(false) == 3; }, 6000));
    for (int n = 1; n <= 3; ++n) {
        std::shared_ptr<TSoil> ripe;
        ASSERT_TRUE(Until([&] {
            if (w->Active) ClickButton(w->Menu->FindButton("ok"));
            for (const auto& [key, o] : Farm().map->GetObjectList(objTypeSoil))
                if (auto p = std::dynamic_pointer_cast<TSoil>(o); p && p->IsRipe()) ripe = p;
            return ripe != nullptr;
        }));
        ClickObject(int(ripe->mx), int(ripe->my));
        ASSERT_TRUE(Until([&] { return BoxesInContainer(true) == n; }, 4000)) << n;
    }
    const std::string full = TipsText->Find("Ingame #36")[0];
    EXPECT_FALSE(w->Active && w->MessageHeader == full) << "not before the well is asked";
    ClickObject(10, 5);
    ASSERT_TRUE(Until(
        [&] {
            if (w->Active && w->MessageHeader != full) ClickButton(w->Menu->FindButton("ok"));
            return w->Active && w->MessageHeader == full;
        },
        2000))
        << "the full container's hint";
    EXPECT_EQ(w->MessageImage, GameImages->tips40);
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

TEST_F(TutorialWalkthrough, EachVoicePlaysOncePausesUnderTheMenuAndTheTitleScreenGivesTheMusicBack) {
    NewGame(GameModeNormal, 100);
    TickUntilLevel("001");
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Game->MusicVolume, 33);
    // Every voice channel of each message, kept so that none is reused: a
    // voice played again would show as a second one.
    std::map<int, std::vector<plat::Channel>> voices;
    const auto listen = [&] {
        auto& heard = voices[Step()];
        if (Game->SpeechChannel && std::find(heard.begin(), heard.end(), Game->SpeechChannel) == heard.end())
            heard.push_back(Game->SpeechChannel);
    };
    // Message 1 gives way to 2 on its own: its voice stops with its fade-out.
    const auto first = T().CurrentMessage->Bubble;
    ASSERT_TRUE(Until([&] {
        listen();
        return first->HasFadedOut != 0;
    }));
    EXPECT_FALSE(Game->SpeechChannel) << "stopped at the fade-out";
    ASSERT_EQ(voices[1].size(), 1u);
    EXPECT_FALSE(plat::ChannelPlaying(voices[1][0]));
    ASSERT_TRUE(Until([&] {
        listen();
        return Step() == 3 && Game->SpeechChannel;
    }));
    EXPECT_EQ(voices[2].size(), 1u);

    // The pause menu holds the voice where it is, and the lesson with it.
    const plat::Channel voice = Game->SpeechChannel;
    h.PressKey(plat::vk::Escape);
    ASSERT_TRUE(GameGUI->gameMenu && GameGUI->gameMenu->Active);
    EXPECT_TRUE(plat::ChannelPaused(voice));
    h.Ticks(400);
    EXPECT_TRUE(plat::ChannelPaused(voice));
    EXPECT_EQ(Step(), 3);
    h.PressKey(plat::vk::Escape);
    EXPECT_FALSE(plat::ChannelPaused(voice)) << "on again as the menu closes";
    EXPECT_EQ(Game->SpeechChannel, voice);
    ASSERT_TRUE(Until([&] { return !GameGUI->gameMenu->Active; }, 400));
    ClickObject(19, 16); // the crates, as the bubble asks
    ASSERT_TRUE(Until([&] {
        listen();
        return Step() == 4;
    }));
    EXPECT_EQ(voices[3].size(), 1u);

    // Back to the title screen mid-lesson: the music is whole again at once.
    h.PressKey(plat::vk::Escape);
    h.Ticks(60);
    const TButtonPtr back = GameGUI->gameMenu->Menu->FindButton("backtomenu");
    ClickButton(back);
    EXPECT_EQ(Game->MusicVolume, 100);
    EXPECT_EQ(T().OldMusicVolume, -1);
    ASSERT_TRUE(Until([&] { return Game->CurrentTScreen == TitleScreenBase; }, 400));
    EXPECT_EQ(Game->MusicVolume, 100);
}

// The game part of a new normal game saved at message 12, after the crates,
// the flower, the barn and the first sowing: tests/golden/ holds its bytes
// (ZF_UPDATE_GOLDEN=1 writes them and the saved-game fuzz target's seed).
TEST_F(TutorialWalkthrough, AGameSavedAtMessageTwelveKeepsItsLessonAndHintsByteForByte) {
    using namespace saved_game;
    plat::SeedRnd(12345); // the same game whatever ran before in this process
    NewGame(GameModeNormal);
    TickUntilLevel("001");
    UntilStep(3);
    ClickObject(19, 16);
    UntilStep(5);
    ClickObject(7, 11);
    UntilStep(6);
    ClickObject(19, 6);
    UntilStep(9);
    ClickButton(GameGUI->btnCrops);
    UntilStep(10);
    h.Ticks(80);
    ClickButton(Seed("btnFlower"));
    UntilStep(11);
    ClickObject(9, 11);
    UntilStep(12);
    h.Ticks(150); // the bubble has faded in
    plat::ByteWriter w;
    CurrentSaveData->savegame->SaveGameplay(w);
    const std::vector<uint8_t> saved = w.Bytes();
    const std::string path = SourceDir() + "/tests/golden/saved_game_mid_lesson.bin";
    if (golden::Updating()) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, saved));
        ASSERT_TRUE(
            plat::WriteFileAtomic(SourceDir() + "/tests/fuzz/corpus/gameplay_load_fuzz/mid_lesson", saved));
    }
    const auto golden = plat::ReadFileBytes(path);
    ASSERT_TRUE(golden) << "no " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    const std::vector<uint8_t> message12 = {11, 0, 0, 0};
    EXPECT_EQ(Section(saved, kTutorialMarker, kMessagesMarker), message12) << "the index less one";
    const auto hints = Section(saved, kMessagesMarker, kEndMarker);
    EXPECT_EQ(hints.size(), 39u * 4);
    EXPECT_EQ(hints, Section(*golden, kMessagesMarker, kEndMarker));
    EXPECT_EQ(Find(saved, kEndMarker) + 4, saved.size()) << "the hints close the game part";
    EXPECT_EQ(saved, *golden) << "the whole game part";

    // Read back as a continued game reads it, then written again.
    const size_t tutorialAt = Find(*golden, kTutorialMarker) + 4;
    const size_t hintsAt = Find(*golden, kMessagesMarker) + 4;
    const auto load = [&](const std::vector<uint8_t>& bytes) {
        GamePlay->farmplay = std::make_shared<TFarmplay>();
        CurrentSaveData->savegame = std::make_shared<TSaveGame>();
        CurrentSaveData->savegame->Clear();
        T().Init(0);
        plat::ByteReader r(bytes);
        CurrentSaveData->savegame->LoadGameplay(r);
        EXPECT_EQ(r.Remaining(), 0u);
        plat::ByteWriter again;
        CurrentSaveData->savegame->SaveGameplay(again);
        return again.Bytes();
    };
    const auto with = [](std::vector<uint8_t> bytes, size_t at, int32_t v) {
        std::memcpy(bytes.data() + at, &v, 4);
        return bytes;
    };
    // Every section saves again as it was read, but the farmer's: unless she
    // was busy at the cauldron or a coop she comes back as a new level makes
    // her.
    const auto same = [&](const std::vector<uint8_t>& again, const std::vector<uint8_t>& want) {
        const size_t head = Find(want, kLevelProgressMarker);
        EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + long(std::min(head, again.size()))),
                  std::vector<uint8_t>(want.begin(), want.begin() + long(head)))
            << "the campaign progress";
        const std::pair<int32_t, int32_t> sections[] = {{kLevelProgressMarker, kFarmerMarker},
                                                        {kMapMarker, kFarmplayMarker},
                                                        {kFarmplayMarker, kTutorialMarker},
                                                        {kTutorialMarker, kMessagesMarker},
                                                        {kMessagesMarker, kEndMarker}};
        for (auto [from, to] : sections)
            EXPECT_EQ(Section(again, from, to), Section(want, from, to)) << "the section after " << from;
        EXPECT_EQ(again.size(), want.size());
    };
    same(load(*golden), *golden);
    EXPECT_EQ(Step(), 12);
    ASSERT_TRUE(T().CurrentMessage && T().CurrentMessage->Bubble);
    EXPECT_TRUE(T().CurrentMessage->Bubble->FadeAnimation) << "shown again from its start";
    EXPECT_EQ(T().CurrentMessage->Bubble->FadeType, 0);

    // Hints shown earlier come back in their places.
    const auto shown = with(with(*golden, hintsAt + 4 * 3, 1), hintsAt + 4 * 37, 1);
    same(load(shown), shown);
    for (int check = 0; check < TLevelMessages::CHECKS_COUNT; ++check)
        EXPECT_EQ(LevelMessages->HasShownIngameMessage[size_t(check)], check == 3 || check == 37) << check;

    // An index from a damaged file leaves the lesson off.
    for (int32_t index : {-5, 998}) {
        SCOPED_TRACE(index);
        load(with(*golden, tutorialAt, index));
        EXPECT_FALSE(T().CurrentMessage);
        EXPECT_FALSE(T().Active());
    }
}

} // namespace
