// The windows that open and close a level, driven through the real game: the
// drop they share, the start window's texts, buttons and keys, the end
// window's logo, count-up and way on (trophy room or next screen), and the
// failed window that plays the level again.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/round_end_window.h"
#include "level_ui/round_start_window.h"
#include "level_ui/tutorial.h"
#include "level_ui/window_drop.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// --- The drop ------------------------------------------------------------------------------

TEST(WindowDrop, FallsBouncesOnceRestsATickAndEnds) {
    // After the landing both rows run alike: the peak comes 35 ticks later, the rest 72 and the
    // end 73. Only the fall depends on the start height, with 109 ticks from -150 and 114 from
    // -180. The end window's timeline test relies on the numbers of the -180 row.
    struct Case {
        float startY;
        int landing, highestAfterBounce, still, end; // ticks from the first
    };
    const Case cases[] = {{-150, 109, 144, 181, 182}, {-180, 114, 149, 186, 187}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        int landings = 0;
        FarmSoundListener = [&](const std::string& name) { landings += name == "windowland"; };
        TWindowDrop drop;
        drop.Restart();
        int landed = 0, highest = 0, still = 0, end = 0;
        // Starts lower on the screen than the resting place, since y grows downwards, so the
        // landing itself sets it first. The comparison below is strict, so highest keeps the first
        // tick at the peak.
        float top = 1000;
        for (int tick = 1; tick <= 400 && !end; ++tick) {
            const bool ended = drop.Logic(c.startY);
            if (tick == 1) {
                EXPECT_EQ(drop.fallMenuY, c.startY);
            }
            // An exact match on a float is enough here, because landing puts the window on RestY
            // itself and not just near it.
            if (!landed && drop.fallMenuY == TWindowDrop::RestY) landed = tick;
            if (landed && drop.fallMenuY < top) {
                top = drop.fallMenuY;
                highest = tick;
            }
            if (!still && drop.fallStep == 2) still = tick;
            if (ended) end = tick;
        }
        // The listener holds landings by reference, so it has to go before that variable does.
        FarmSoundListener = nullptr;
        EXPECT_EQ(landed, c.landing);
        EXPECT_EQ(highest, c.highestAfterBounce);
        EXPECT_NEAR(top, 367.1f, 0.1f) << "the bounce rises 0.95 a tick and slows";
        EXPECT_EQ(still, c.still);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(drop.doMenuFalling, 0);
        EXPECT_EQ(drop.fallMenuY, TWindowDrop::RestY);
        EXPECT_EQ(landings, 1);
    }
}

// --- Through the game ----------------------------------------------------------------------

class RoundWindows : public ::testing::Test {
protected:
    GameHarness h;
    // Filled by the listener from SetUp. A sound heard while the harness is ticked directly gets
    // the last counted tick.
    std::vector<std::pair<std::string, int>> sounds; // name, tick heard
    // Counts the ticks run through Ticks and the one CloseEndWindow adds for its key. Ticks made
    // through h alone don't move it, and tests set it back to 0 to measure from a chosen moment.
    int tick = 0;
    int profileSaves = 0;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        FarmSoundListener = [this](const std::string& name) { sounds.emplace_back(name, tick); };
        auto save = CurrentPlayer->SaveFunction;
        // The old function is kept and still called, so saving works as before while it is
        // counted. If there was none, the result is 0.
        CurrentPlayer->SaveFunction = [this, save] {
            ++profileSaves;
            return save ? save() : 0;
        };
        h.Ticks(1);
    }
    void TearDown() override {
        // The listener points at this fixture, which is destroyed after the test, so it must not
        // stay set.
        FarmSoundListener = nullptr;
        h.Stop(0);
    }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TRoundStartWindow& Start() { return GamePlay->RoundStartWindow; }
    TRoundEndWindow& End() { return GamePlay->RoundEndWindow; }
    TRoundFailedWindow& Failed() { return GamePlay->RoundFailedWindow; }
    TTrophies& Trophies() { return *CurrentSaveData->trophies; }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            ++tick;
            h.Ticks(1);
        }
    }
    int Heard(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s.first == name;
        return n;
    }
    // Gives the first time a sound was heard, or -1 if it was not. A test that needs a later one
    // has to clear sounds first or walk through the list itself.
    int HeardAt(const std::string& name) const {
        for (const auto& s : sounds)
            if (s.first == name) return s.second;
        return -1;
    }

    // A new game of the chosen mode, as the title screen starts it.
    void NewGame(int mode) {
        // Mode and trophies are set before the start so that the new game begins with them.
        // Clearing the trophies also lets a test play several games in a loop with each count
        // starting at 0.
        CurrentSaveData->gameType = mode;
        CurrentSaveData->trophies->Clear();
        GameTitleScreen->StartNewGame(1, 0);
    }
    // Ticks until the level has started on the game screen, the fade-in over.
    void TickUntilLevel(const std::string& name) {
        // The level name alone would not do: the game screen must also be the current one, with no
        // change of screen pending and the play state reached.
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == name;
        });
        // A failing ASSERT in GoogleTest leaves just this helper; the test that called it goes on
        // with its next line.
        ASSERT_EQ(GamePlay->beforeLevel.levelFileName, name);
        ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
        while (Game->Fading())
            Ticks(1);
        // A player who knows the game skips the lesson of the first level.
        if (name == "001" && skipLesson) h.SkipTutorial();
    }
    bool skipLesson = true;
    void Type(const std::string& text) {
        plat::InjectText(text);
        // This allows one tick for each character and two more for the typed word to take effect.
        Ticks(int(text.size()) + 2);
    }
    // The level is won at once; sounds are counted from the window's Show.
    void Win() {
        sounds.clear();
        // Set to 0 before the typing, which goes through h.Ticks and so leaves it alone. A sound
        // made as the window opens is therefore noted at tick 0, and the first counted tick after
        // it is 1.
        tick = 0;
        plat::InjectText("grumbelow");
        for (int i = 0; i < 20 && !End().Active; ++i)
            h.Ticks(1);
        ASSERT_TRUE(End().Active);
        tick = 0;
    }
    void Lose() {
        Type("pluk");
        // Unlike Win, this counts its ticks. The failed window does not have to open at once, so
        // up to 400 ticks, two seconds, are allowed for it.
        for (int i = 0; i < 400 && !Failed().Active; ++i)
            Ticks(1);
        ASSERT_TRUE(Failed().Active);
    }
    // A new normal game on its second level, the start window just opened.
    // With the lesson skipped on level 001, as a player who knows the game
    // does, unless the lesson is asked for.
    void AtNormalLevelTwo(bool withLesson = false) {
        // Set on every call, because the flag outlives it and would otherwise carry over to the
        // next game in the same test.
        skipLesson = !withLesson;
        NewGame(GameModeNormal);
        TickUntilLevel("001");
        Win();
        CloseEndWindow();
        TickUntilLevel("002");
        ASSERT_TRUE(Start().Active);
    }
    void CloseEndWindow() {
        // The animation ends together with the trophy check, so that check has run before the
        // window is closed. The drop and the count-up may still be going on; Escape closes the
        // window all the same.
        for (int i = 0; i < 2000 && End().ShowAnimation; ++i)
            Ticks(1);
        h.PressKey(plat::vk::Escape);
        // PressKey goes through the harness and not through Ticks, so its tick is added by hand.
        ++tick;
    }
    void ClickButton(const TMenuPtr& menu, bool release = true) {
        ASSERT_TRUE(menu && !menu->buttons.empty());
        const TButton& b = *menu->buttons[0];
        plat::InjectMouseMove(int(b.x + float(b.w) / 2), int(b.y + float(b.h) / 2));
        plat::InjectMouseButton(1, true);
        Ticks(1);
        // Without the release the button stays down and no further tick runs, so the caller sees
        // exactly what the press did. It then has to let go of the button itself.
        if (!release) return;
        plat::InjectMouseButton(1, false);
        Ticks(1);
    }
    // A key down for one tick and let go: what that tick did is still there.
    void Press(int key) {
        plat::InjectKey(key, true);
        Ticks(1);
        // No tick follows here, so the release is noticed by whichever tick runs next.
        plat::InjectKey(key, false);
    }
    void Shot(const std::string& name) { EXPECT_TRUE(h.SaveFrame(BuildDir() + "/" + name + ".png")); }
};

TEST_F(RoundWindows, StockStartMessagesBeginAtRandomAndGoOnInTurn) {
    TRoundStartWindow w;
    const std::string first = w.GetRandomLevelStartText();
    const int r = w.LastStartMessage;
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    EXPECT_EQ(first, GameText->FindString("Round Start Message Contents " + std::to_string(r)));
    for (int i = 1; i <= 5; ++i) {
        // The numbers go from 1 to 4 and start over. With r = 3 the five rounds give 4, 1, 2, 3,
        // 4; five are enough to pass the wrap from any start.
        const int n = (r - 1 + i) % 4 + 1;
        EXPECT_EQ(w.GetRandomLevelStartText(),
                  GameText->FindString("Round Start Message Contents " + std::to_string(n)));
        EXPECT_EQ(w.LastStartMessage, n);
    }
}

TEST_F(RoundWindows, TheTitleNamesTheLevelOrTheLastLevel) {
    // The title is worked out from the current screen's ScreenValue, so a screen made by hand is
    // enough and no level has to be loaded. The value is a file name with leading zeros, which the
    // title drops: "002" becomes 2.
    GamePlay->ScreenList.CurrentScreen = std::make_shared<TCurrentScreen>();
    GamePlay->ScreenList.CurrentScreen->ScreenType = TCurrentScreen::SCREENTYPE_LEVEL;
    const std::pair<const char*, std::string> cases[] = {
        {"038", GameText->FindString("Round Start Last Level")},
        {"002", GameText->FindString("Round Start Level Field") + "2"},
        {"037", GameText->FindString("Round Start Level Field") + "37"},
    };
    for (const auto& [level, title] : cases) {
        GamePlay->ScreenList.CurrentScreen->ScreenValue = level;
        EXPECT_EQ(Start().TitleText(), title) << level;
    }
    EXPECT_EQ(GameText->FindString("Round Start Level Field"), "Level ") << "the number follows a space";
}

TEST_F(RoundWindows, TheFirstLevelOpensAndClosesAtOnceWithoutAClock) {
    for (int mode : {GameModeRelaxed, GameModeNormal}) {
        SCOPED_TRACE(mode);
        profileSaves = 0;
        NewGame(mode);
        TickUntilLevel("001");
        EXPECT_FALSE(Start().Active);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        EXPECT_FALSE(CurrentLevelProgress()->ClockTimer);
        // Opening still does its bookkeeping: the flag is set and the profile saved once, although
        // the window is closed again without being seen or heard.
        EXPECT_EQ(Progress().hasShownLevelStartWindow, 1);
        EXPECT_EQ(profileSaves, 1) << "opening saved the profile";
        EXPECT_EQ(Heard("opendialog"), 0);
    }
}

TEST_F(RoundWindows, TheStartWindowDropsInSavesAndOpensWithItsSound) {
    AtNormalLevelTwo();
    // The count began at 0 in SetUp, and levels 001 and 002 have been opened since.
    EXPECT_EQ(profileSaves, 2) << "once per level start";
    EXPECT_EQ(CurrentSaveData->hasUnsavedGameplay, 1);
    EXPECT_EQ(Start().DescriptionText, CurrentLevelData()->DescriptionText);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateBeforeLevel);
    EXPECT_EQ(SharedState->disableButtons, 1);
    sounds.clear();
    tick = 0;
    int landed = -1;
    for (int i = 0; i < 400 && Start().drop.doMenuFalling; ++i) {
        Ticks(1);
        if (landed < 0 && Start().drop.fallMenuY == TWindowDrop::RestY) landed = tick;
    }
    EXPECT_FALSE(Start().drop.doMenuFalling);
    const int ended = tick;
    // Another two seconds give the opening sound and the flash time to finish, and a sound played
    // twice would show up in the counts below.
    Ticks(400);
    EXPECT_EQ(Heard("windowland"), 1);
    EXPECT_EQ(HeardAt("windowland"), landed);
    EXPECT_EQ(Heard("opendialog"), 1);
    EXPECT_EQ(HeardAt("opendialog"), ended + 1) << "after the drop";
    EXPECT_FALSE(Start().ShowAnimation) << "the opening's flash is over";
    EXPECT_TRUE(Start().Active);
    EXPECT_FALSE(CurrentLevelProgress()->ClockTimer) << "no clock before the start";
    Shot("round_start_window");
}

TEST_F(RoundWindows, StartEnterOrEscapeDuringTheDropStartTheLevel) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        AtNormalLevelTwo();
        // 40 ticks are well inside the drop, whose fall alone takes more than 100.
        Ticks(40);
        ASSERT_TRUE(Start().drop.doMenuFalling);
        if (way == 0) {
            // The button is kept down so that hasJustMadeSelection can be read right after the
            // press. The release further down is shared by all three ways.
            ClickButton(Start().Menu, false);
        } else {
            Press(way == 1 ? plat::vk::Return : plat::vk::Escape);
        }
        EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
        plat::InjectMouseButton(1, false);
        Ticks(1);
        EXPECT_FALSE(Start().Active);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        EXPECT_EQ(SharedState->disableButtons, 0);
        EXPECT_EQ(Progress().hasShownLevelStartWindow, 1);
        EXPECT_FALSE(LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active)
            << "level 2 has no start message";
        ASSERT_TRUE(CurrentLevelProgress()->ClockTimer) << "the clock runs";
        EXPECT_TRUE(CurrentLevelProgress()->ClockTimer->Active);
    }
}

TEST_F(RoundWindows, ARefusingTutorialHoldsTheStartWindowOpen) {
    AtNormalLevelTwo(true);
    ASSERT_EQ(Tutorial->CurrentMessageIndex, 38) << "the lesson's second level";
    h.PressKey(plat::vk::Escape);
    h.PressKey(plat::vk::Return);
    // 300 ticks outlast the drop, so it is the tutorial that keeps the window open and not the
    // fall.
    Ticks(300);
    EXPECT_TRUE(Start().Active) << "only a click on \"start\" gets through";
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateBeforeLevel);
    ClickButton(Start().Menu);
    EXPECT_FALSE(Start().Active);
    EXPECT_EQ(CurrentSaveData->hasUnsavedGameplay, 0) << "closed under the tutorial";
}

TEST_F(RoundWindows, RelaxedModeShowsTheInfinitySignForTheTime) {
    // Blue value text on the time line, right of its label.
    auto bluePixels = [] {
        const plat::Pixmap frame = plat::GrabScreen();
        int n = 0;
        // The area is 80 by 18 pixels. A pixel counts when its third byte, the blue one, is above
        // 150 and the first two are below 90, so white and grey ones are left out.
        for (int y = 410; y < 428; ++y)
            for (int x = 540; x < 620; ++x) {
                const uint8_t* p = frame.At(x, y);
                n += p[2] > 150 && p[0] < 90 && p[1] < 90;
            }
        return n;
    };
    int blue[2] = {};
    for (int mode : {GameModeNormal, GameModeRelaxed}) {
        SCOPED_TRACE(mode);
        NewGame(mode);
        TickUntilLevel("001");
        Win();
        CloseEndWindow();
        TickUntilLevel("002");
        // The area is fixed on the screen, so the window has to be at rest and its flash over
        // before the pixels mean anything.
        while (Start().drop.doMenuFalling || Start().ShowAnimation)
            Ticks(1);
        Ticks(2);
        blue[mode == GameModeRelaxed] = bluePixels();
        if (mode == GameModeRelaxed) Shot("round_start_window_relaxed");
    }
    EXPECT_GT(blue[0], 30) << "the time limit";
    // The limit is relative, so it does not depend on the exact size of the text: 40 blue pixels
    // in normal mode would allow at most 9 in relaxed mode. It needs the normal mode's count, in
    // blue[0], to be taken as well.
    EXPECT_LT(blue[1], blue[0] / 4) << "no time in relaxed mode";
}

TEST_F(RoundWindows, FreeModeShowsNoWindows) {
    NewGame(GameModeFree);
    Farm().farmState = TFarmplay::farmStatePlaying;
    // Reset after the new game has started, so that only saves made by the three Show calls are
    // counted.
    profileSaves = 0;
    Start().Show();
    End().Show(0);
    Failed().Show();
    EXPECT_FALSE(Start().Active || End().Active || Failed().Active);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(profileSaves, 0);
}

TEST_F(RoundWindows, EveryNameTheWindowsUseIsInTheDataSet) {
    for (const char* sound : {"windowland", "opendialog", "rounddone", "roundfailed", "stamp", "statsscreen",
                              "points1", "points2", "buttonMO", "buttonclick"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    // A looping sound does not end by itself, so the end window has to stop it. The closing test
    // checks that through PrintSoundChannel.
    EXPECT_EQ(SoundBank->Find("statsscreen")->loop, 1);
    EXPECT_TRUE(EffectEnd && !EffectEnd->Empty());
    EXPECT_TRUE(EffectStar && !EffectStar->Empty());
    // The list holds pointers to members, which lets one loop look at each picture through the
    // field of GameImages that carries it.
    for (MVImagePtr TImages::*image :
         {&TImages::backgroundPopup, &TImages::bonusArea, &TImages::bonusline2, &TImages::bonusLine,
          &TImages::roundEnd, &TImages::character1h, &TImages::infinite})
        EXPECT_TRUE(GameImages->*image);
    std::vector<std::string> keys = {
        "Round Start Last Level",       "Round Start Level Field",         "Number Customers",
        "Round Start Time Field",       "Round Start Payment Field",       "Round Finished Message",
        "Round Finished Payment Field", "Round Finished Time Bonus Field", "Round Finished Total Field",
        "Round Failed Message",         "Round Failed Message Contents"};
    // Four texts, to match the numbers 1 to 4 that GetRandomLevelStartText goes through; a missing
    // one would show only when its turn came.
    for (int n = 1; n <= 4; ++n)
        keys.push_back("Round Start Message Contents " + std::to_string(n));
    for (int n = 1; n <= 5; ++n)
        keys.push_back("Round Finished Message Contents " + std::to_string(n));
    for (const std::string& key : keys)
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
    // The buttons' pictures load from the menu folder.
    EXPECT_EQ(Start().Menu->FindButton("start")->OKButton, 1);
    EXPECT_EQ(End().Menu->FindButton("continuesmall")->OKButton, 1);
    EXPECT_EQ(Failed().Menu->FindButton("continuesmall")->OKButton, 1);
}

TEST_F(RoundWindows, AWonLevelALostLevelAndTheLevelAgainByClicks) {
    NewGame(GameModeNormal);
    TickUntilLevel("001");
    Win();
    // FieldCounter is 0 while the payment is counted, 1 for the time bonus and 2 for the total,
    // and it reaches 3 when all three are done.
    while (End().FieldCounter < 3)
        Ticks(1);
    EXPECT_EQ(End().MoneyScore, CurrentLevelData()->PaymentScore);
    Ticks(100);
    ClickButton(End().Menu);
    EXPECT_FALSE(End().Active);
    TickUntilLevel("002");
    ASSERT_TRUE(Start().Active);
    while (Start().drop.doMenuFalling)
        Ticks(1);
    EXPECT_EQ(Start().drop.fallMenuY, TWindowDrop::RestY);
    const TLevelData& level = *CurrentLevelData();
    // These figures fix the data of level 002. The checks at the end of this test compare the
    // restarted level with the same 3 customers and 160.
    EXPECT_EQ(level.CustomerList.size(), 3u);
    EXPECT_EQ(level.TimeLimit, 160);
    EXPECT_EQ(level.PaymentScore, 550);
    ClickButton(Start().Menu);
    EXPECT_FALSE(Start().Active);
    ASSERT_TRUE(CurrentLevelProgress()->ClockTimer);
    // 200 ticks of 5 ms are one second, enough for TimeLeft to fall below its full value.
    Ticks(200);
    EXPECT_LT(CurrentLevelProgress()->TimeLeft, 160) << "the clock runs";
    Lose();
    while (Failed().drop.doMenuFalling || Failed().ShowAnimation)
        Ticks(1);
    ClickButton(Failed().Menu);
    TickUntilLevel("002");
    EXPECT_TRUE(Start().Active);
    EXPECT_EQ(CurrentLevelProgress()->TimeLeft, 160) << "full time again";
    EXPECT_EQ(CurrentLevelProgress()->CustomerLeft.size(), 3u);
}

// --- The end window ---------------------------------------------------------------------------

TEST_F(RoundWindows, TheEndWindowsTimelineFromLogoToCountUp) {
    AtNormalLevelTwo();
    h.PressKey(plat::vk::Escape);
    Ticks(100);
    // Read before the win, because the check at the end of the logo adds the order just completed.
    const int orders = Trophies().numCompletedOrdersInARow;
    Win();
    const int payment = CurrentLevelData()->PaymentScore;
    const int bonus = End().TimeBonus;
    // The bonus must not be zero, or the time field would add neither its sound nor its star and
    // the lists below would be shorter.
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(End().TotalPayment, payment + bonus);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel);
    EXPECT_EQ(sounds, (std::vector<std::pair<std::string, int>>{{"rounddone", 0}}));
    EXPECT_EQ(End().ParticleManager->EffectCount(), 1) << "the end burst";
    Ticks(50);
    Shot("round_end_logo");
    // 500 ms in, 2750 held, 500 out, then 30 ms into the last 150 the drop.
    int dropStart = -1, trophyCheck = -1, countStart = -1;
    std::vector<std::shared_ptr<tlEffect>> stars;
    while (tick < 6000 && End().FieldCounter < 3) {
        Ticks(1);
        if (dropStart < 0 && End().drop.fallStep > 0) dropStart = tick;
        if (trophyCheck < 0 && Trophies().numCompletedOrdersInARow != orders) trophyCheck = tick;
        if (countStart < 0 && End().doScoreCounter) countStart = tick;
        // The list keeps the earlier effects alive, so their addresses stay taken and a new star
        // can't compare equal to one already gone.
        if (End().StarParticleEffect && (stars.empty() || stars.back() != End().StarParticleEffect))
            stars.push_back(End().StarParticleEffect);
    }
    EXPECT_EQ(HeardAt("stamp"), 100);
    // 500 + 2750 + 500 + 30 ms are 3780 ms or 756 ticks, and the drop shows on the tick after
    // that.
    EXPECT_EQ(dropStart, 757);
    // 3900 ms, the sum of all four phases, are 780 ticks. The check therefore runs while the
    // window is still falling.
    EXPECT_EQ(trophyCheck, 780);
    EXPECT_EQ(Trophies().numCompletedOrdersInARow, orders + 1);
    // This is a drop from -180 whose first tick is 757. Landing on its tick 114 gives 757 + 113,
    // and ending on its tick 187 gives 757 + 186, when the count-up starts.
    EXPECT_EQ(HeardAt("windowland"), 757 + 113);
    EXPECT_EQ(countStart, 757 + 186);
    EXPECT_EQ(HeardAt("statsscreen"), countStart + 1);
    std::vector<std::string> after;
    // Leaves out the stamp and the landing, which come before the count-up and have been checked
    // by their ticks.
    for (const auto& [name, t] : sounds)
        if (t > countStart) after.push_back(name);
    EXPECT_EQ(after, (std::vector<std::string>{"statsscreen", "points1", "points1", "rounddone", "points2"}));
    EXPECT_EQ(stars.size(), 3u);
    EXPECT_EQ(End().MoneyScore, payment);
    EXPECT_EQ(End().TimeScore, bonus);
    EXPECT_EQ(End().TotalScore, payment + bonus);
    EXPECT_FALSE(End().PrintSoundChannel);
    // 60 ticks are 300 ms, more than the 225 ms the swell takes.
    Ticks(60);
    Shot("round_end_window");
    EXPECT_FALSE(End().TotalAnimation) << "the swell is over in 3 x 75 ms";
}

TEST_F(RoundWindows, TheCountUpStepsByAThreeHundredFiftiethOfEachField) {
    struct Case {
        int payment, bonus;
        int paymentTicks, bonusTicks;
        std::vector<std::string> sounds;
    };
    // The step is the amount divided by 350 without the remainder, but at least 1. So 699 still
    // goes up by 1 and takes 699 ticks, while 35000 goes up by 100 and takes 350. A zero amount
    // keeps its field for one tick; for the payment the sound and star still come, for the time
    // bonus they don't.
    const Case cases[] = {
        {349, 0, 349, 1, {"statsscreen", "points1", "rounddone", "points2"}},
        {699, 35000, 699, 350, {"statsscreen", "points1", "points1", "rounddone", "points2"}},
        {0, 5, 1, 5, {"statsscreen", "points1", "points1", "rounddone", "points2"}},
    };
    NewGame(GameModeNormal);
    TickUntilLevel("001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payment);
        TRoundEndWindow w;
        w.TimeBonus = c.bonus;
        // This window is not the game's own and gets its state by hand: -1 stands before the first
        // field, and doScoreCounter is set as it is once the drop has ended.
        w.FieldCounter = -1;
        w.MoneyScoreAdd = w.MoneyScoreSum = c.payment;
        w.TimeScoreAdd = w.TimeScoreSum = c.bonus;
        w.TotalScoreAdd = w.TotalScoreSum = c.payment + c.bonus;
        w.doScoreCounter = 1;
        sounds.clear();
        int ticksIn[4] = {};
        int starsAdded = 0;
        for (int t = 0; t < 5000 && w.FieldCounter < 3; ++t) {
            auto star = w.StarParticleEffect;
            w.LogicScore();
            // A changed pointer means a new star. The copy taken before the call keeps the old
            // effect alive, so the two can be told apart.
            starsAdded += w.StarParticleEffect != star;
            if (w.FieldCounter >= 0 && w.FieldCounter < 3) ++ticksIn[w.FieldCounter];
        }
        EXPECT_EQ(ticksIn[0], c.paymentTicks);
        EXPECT_EQ(ticksIn[1], c.bonusTicks);
        EXPECT_EQ(w.MoneyScore, c.payment);
        EXPECT_EQ(w.TimeScore, c.bonus);
        EXPECT_EQ(w.TotalScore, c.payment + c.bonus);
        std::vector<std::string> names;
        for (const auto& s : sounds)
            names.push_back(s.first);
        EXPECT_EQ(names, c.sounds);
        EXPECT_EQ(starsAdded, c.bonus == 0 ? 2 : 3) << "no star for a zero time bonus";
    }
}

TEST_F(RoundWindows, ClosingDuringTheCountUpShowsTheSumsAndGoesOn) {
    AtNormalLevelTwo();
    h.PressKey(plat::vk::Escape);
    Ticks(100);
    Win();
    // Level 002 pays 550, and 550 / 350 gives a step of 1, so a score just above 10 is early in
    // the first field, with the looping sound still playing.
    while (tick < 3000 && !(End().FieldCounter == 0 && End().MoneyScore > 10))
        Ticks(1);
    ASSERT_TRUE(End().PrintSoundChannel);
    const int index = Progress().ScreenListIndex;
    Press(plat::vk::Escape);
    EXPECT_FALSE(End().Active);
    // Only a few points had been counted, so closing must have put the full sums in place itself.
    EXPECT_EQ(End().MoneyScore, End().MoneyScoreSum);
    EXPECT_EQ(End().TotalScore, End().TotalScoreSum);
    EXPECT_FALSE(End().PrintSoundChannel) << "statsscreen stopped";
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStateSetNextScreen);
    EXPECT_EQ(Progress().hasShownLevelStartWindow, 0);
    EXPECT_EQ(Game->DestinationTScreen, GameScreenBase);
    TickUntilLevel("003");
    EXPECT_TRUE(Start().Active);
}

TEST_F(RoundWindows, ANewTrophyLeadsThroughTheTrophyRoomAndTheCheckRunsOnce) {
    // Closed at once in the last phase, before the logo's end ran the check.
    AtNormalLevelTwo();
    h.PressKey(plat::vk::Escape);
    Ticks(100);
    // One short of the goal, so the order completed by this win is the one that earns the trophy.
    Trophies().numCompletedOrdersInARow = TTrophies::NUM_COMPLETED_ORDERS_IN_A_ROW - 1;
    const int points = Trophies().totalPointsEarned;
    Win();
    while (End().ShowAnimation && End().ShowAnimation->CurrentPhase < 3)
        Ticks(1);
    const int index = Progress().ScreenListIndex;
    Press(plat::vk::Escape);
    EXPECT_FALSE(End().Active);
    EXPECT_EQ(Trophies().numCompletedOrdersInARow, TTrophies::NUM_COMPLETED_ORDERS_IN_A_ROW);
    EXPECT_EQ(Trophies().totalPointsEarned, points + End().TotalPayment);
    EXPECT_EQ(Trophies().GetTrophy(13), 1);
    EXPECT_EQ(Game->DestinationTScreen, TrophyRoomScreen);
    EXPECT_EQ(TrophyRoomScreen->ReturnScreen, 3);
    EXPECT_EQ(Progress().ScreenListIndex, index) << "the trophy room moves the campaign on";
    // The animation would have ended 30 ticks after its last phase began. 200 ticks go well past
    // that point, where a second check would have added to the row again.
    Ticks(200);
    EXPECT_EQ(Trophies().numCompletedOrdersInARow, TTrophies::NUM_COMPLETED_ORDERS_IN_A_ROW) << "once";
    // Left as a player leaves it, the trophy room moves the campaign on.
    for (int i = 0; i < 500 && Game->CurrentTScreen != TrophyRoomScreen; ++i)
        Ticks(1);
    EXPECT_EQ(Game->CurrentTScreen, TrophyRoomScreen);
    for (int i = 0; i < 3000 && Game->CurrentTScreen != GameScreenBase; ++i) {
        // Escape is pressed only when the trophy room is the current screen with no change of
        // screen and no fade under way. At other times the loop just lets time pass.
        if (Game->CurrentTScreen == TrophyRoomScreen && !Game->DestinationTScreen && !Game->GameFade.Active)
            h.PressKey(plat::vk::Escape);
        else
            Ticks(1);
    }
    TickUntilLevel("003");
    // A win without a trophy moves the index on by one at closing; here the strip takes up one
    // more place before level 003.
    EXPECT_EQ(Progress().ScreenListIndex, index + 2) << "on past the comic strip";
}

TEST_F(RoundWindows, AResumedGameReopensItsWindow) {
    struct Case {
        int farmState;
        bool endWindow;
    };
    for (const Case c :
         {Case{TFarmplay::farmStateAfterLevel, true}, Case{TFarmplay::farmStateFailedLevel, false}}) {
        SCOPED_TRACE(c.farmState);
        AtNormalLevelTwo();
        h.PressKey(plat::vk::Escape);
        Ticks(10);
        // Closes the start window by hand, so that an active one further down could only have been
        // opened by Init.
        Start().Active = 0;
        // As a restored game sets it: the level's window shown, the state saved.
        Farm().farmState = c.farmState;
        const int points = Trophies().totalPointsEarned;
        // Init looks at the farm state it finds: past the end of a level it opens the window that
        // belongs to that state instead of the start window, and leaves the state as it is.
        GamePlay->beforeLevel.Init("002");
        EXPECT_EQ(End().Active, c.endWindow ? 1 : 0);
        EXPECT_EQ(Failed().Active, c.endWindow ? 0 : 1);
        EXPECT_FALSE(Start().Active);
        EXPECT_EQ(Farm().farmState, c.farmState);
        if (c.endWindow) {
            EXPECT_EQ(End().LoadedIntoEndWindow, 1);
            while (End().ShowAnimation)
                Ticks(1);
            EXPECT_EQ(Trophies().totalPointsEarned, points) << "a restored level's points count once";
        }
        Ticks(200);
        Press(plat::vk::Escape);
        EXPECT_FALSE(End().Active || Failed().Active);
    }
}

// --- The failed window --------------------------------------------------------------------------

TEST_F(RoundWindows, TheFailedWindowCountsTheFailureOnceAndPlaysTheLevelAgain) {
    // The early run closes the window during its fall, before the failure has been counted, so
    // closing has to count it. The other run waits until it has been counted, so closing must not
    // do so again. Both have to end at 1.
    for (bool early : {true, false}) {
        SCOPED_TRACE(early);
        NewGame(GameModeExpert);
        TickUntilLevel("001");
        h.PressKey(plat::vk::Escape);
        Ticks(10);
        ASSERT_TRUE(CurrentLevelProgress()->ClockTimer);
        sounds.clear();
        Lose();
        EXPECT_EQ(Heard("roundfailed"), 1);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateFailedLevel);
        if (early) {
            Ticks(20);
            EXPECT_TRUE(Failed().drop.doMenuFalling);
        } else {
            while (Failed().ShowAnimation)
                Ticks(1);
            EXPECT_EQ(Trophies().numFailedOrdersInThisGame, 1) << "450 ms after landing";
            Shot("round_failed_window");
        }
        const int index = Progress().ScreenListIndex;
        // The button stays down so that the count and the game state are read right after the
        // press, before the next screen is set up.
        ClickButton(Failed().Menu, false);
        EXPECT_FALSE(Failed().Active);
        EXPECT_EQ(Trophies().numFailedOrdersInThisGame, 1);
        EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStateSetNextScreen);
        plat::InjectMouseButton(1, false);
        TickUntilLevel("001");
        // A win moves this index on; after a failure it stays, so the same level is loaded again
        // and its customers and time are filled up from the level data.
        EXPECT_EQ(Progress().ScreenListIndex, index);
        EXPECT_EQ(Trophies().numFailedOrdersInThisGame, 1);
        EXPECT_TRUE(Start().Active) << "the level starts again with its start window";
        EXPECT_EQ(CurrentLevelProgress()->CustomerLeft.size(), CurrentLevelData()->CustomerList.size());
        EXPECT_EQ(CurrentLevelProgress()->TimeLeft, CurrentLevelData()->TimeLimit);
    }
}

} // namespace
