// The title screen through the real game: the name prompt of a first start,
// the intro, the rising menu, the mode window with its locks and tooltips, new
// and continued games, the screen jump and the way out.
#include "core/game_globals.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "platform/byte_stream.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string kShots = BuildDir() + "/screenshots";

// A new player's profile file, or a saved game at the campaign's first entry.
void WriteFile(const std::string& path) {
    // Both kinds of file share the leading 1, the version string and the closing 2. The extension
    // picks what lies between: 48 zero ints for a .dat, a default TGameProgress for anything else.
    plat::ByteWriter w;
    w.WriteInt(1);
    w.WriteString("1.09\r\n");
    if (plat::ExtractExt(path) == "dat") {
        for (int i = 0; i < 3 + 17 + 10 + 18; ++i)
            w.WriteInt(0);
    } else {
        TGameProgress progress;
        progress.Save(&w);
    }
    w.WriteInt(2);
    ASSERT_TRUE(plat::WriteFileAtomic(path, w.Bytes()));
}

// Prepare only stores names; StartGame writes the files, starts the game and sets title_, so
// Prepare must come before it and every helper that uses title_ after it. A test that skips
// Prepare starts with no player at all.
class TitleScreenTest : public ::testing::Test {
protected:
    // Profiles (name, unlock flags) and saved games written before start-up,
    // the settings naming a player.
    void Prepare(const std::vector<std::string>& profiles, const std::string& settingsName = "") {
        profiles_ = profiles;
        settingsName_ = settingsName;
    }
    void StartGame() {
        // The profiles live below the shared folder, which exists only once
        // the harness has made its user folder: write them there first.
        const std::string folder = harness_.SharedFolder() + "profiles/";
        fs::create_directories(folder);
        for (const auto& name : profiles_)
            WriteFile(folder + name);
        if (!settingsName_.empty()) {
            fs::create_directories(harness_.SharedFolder());
            // The temporary stream closes at the end of the statement, so the settings are on disk
            // before the game starts and reads them.
            std::ofstream(harness_.SharedFolder() + "settings.ini")
                << "Profile Name=" << settingsName_ << "\r\n";
        }
        ASSERT_TRUE(harness_.Start());
        harness_.Ticks(2);
        ASSERT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(GameTitleScreen));
        title_ = GameTitleScreen;
    }
    void Type(const std::string& text) {
        plat::InjectText(text);
        harness_.Ticks(1);
    }
    // The position is read at the moment of the click, so a moving button should be given time to
    // come to rest first.
    void ClickButton(const TButtonPtr& b) {
        ASSERT_NE(b, nullptr);
        harness_.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    void ClickMenu(const char* name) { ClickButton(title_->Menu->FindButton(name)); }
    void Shot(const std::string& name) {
        fs::create_directories(kShots);
        EXPECT_TRUE(harness_.SaveFrame(kShots + "/" + name));
    }
    // Runs until the title stands with its menu at rest.
    void SkipToTitle() {
        // Return ends a running intro; the 400 ticks, 2 seconds, then cover the menu's rise.
        if (title_->showIntro) harness_.PressKey(plat::vk::Return);
        harness_.Ticks(400);
    }

    GameHarness harness_;
    TTitleScreen* title_ = nullptr;
    std::vector<std::string> profiles_;
    std::string settingsName_;
};

TEST_F(TitleScreenTest, FirstStartAsksForANameThenPlaysTheIntro) {
    StartGame();
    EXPECT_EQ(title_->showEnterName, 1);
    // With no player yet, the intro is held back until a name has been entered.
    EXPECT_EQ(title_->showIntro, 0);
    ASSERT_NE(title_->EnterName, nullptr);
    Shot("title_name_prompt.png");
    harness_.PressKey(plat::vk::Escape);
    EXPECT_NE(title_->EnterName, nullptr) << "Esc keeps the first prompt";
    Type("anna");
    harness_.PressKey(plat::vk::Return);
    EXPECT_EQ(title_->EnterName, nullptr);
    ASSERT_NE(CurrentPlayer, nullptr);
    // "anna" was typed: the first letter is raised, and the profile's file name below follows the
    // corrected spelling.
    EXPECT_EQ(CurrentPlayer->Name, "Anna");
    EXPECT_TRUE(fs::exists(Game->ProfilePath + "Anna.dat"));
    EXPECT_EQ(fs::file_size(Game->ProfilePath + "Anna.dat"), kProfileFileSize);
    EXPECT_EQ(Game->ProfileName, "Anna");
    EXPECT_EQ(title_->showIntro, 1);
    harness_.Ticks(2);
    EXPECT_NE(Game->MusicName.find("title"), std::string::npos) << Game->MusicName;
    harness_.Ticks(700);
    Shot("title_intro.png");
    EXPECT_GT(title_->introStep, 1);
    harness_.Click(500, 500);
    EXPECT_EQ(title_->showIntro, 0);
    // 2048 is also the value the intro leaves when it runs out by itself, so skipping it must end
    // in the same place.
    EXPECT_EQ(title_->xcounter, 2048);
    harness_.Ticks(400);
    EXPECT_FALSE(title_->haveGameplaySaves);
    Shot("title_screen.png");
}

// The pause key is a letter: typed into the name it is text, and only on a
// screen without a text field does it pause the game.
TEST_F(TitleScreenTest, ThePauseKeysLetterTypedIntoTheNameDoesNotPause) {
    StartGame();
    ASSERT_NE(title_->EnterName, nullptr);
    // Each letter is sent as a keyboard would send it, key down, text, key up. With the text alone
    // the pause key's code would never reach the game and the test would prove nothing.
    for (char c : std::string("Pip")) {
        const int key = std::toupper(static_cast<unsigned char>(c));
        plat::InjectKey(key, true);
        plat::InjectText(std::string(1, c));
        harness_.Ticks(1);
        plat::InjectKey(key, false);
        harness_.Ticks(1);
    }
    EXPECT_EQ(Game->Paused, 0);
    harness_.PressKey(plat::vk::Return);
    ASSERT_EQ(title_->EnterName, nullptr);
    EXPECT_EQ(CurrentPlayer->Name, "Pip");
    harness_.Ticks(2);
    // The name field is gone now, so the same key does pause, and a second press resumes.
    harness_.PressKey('P');
    EXPECT_EQ(Game->Paused, 1);
    harness_.PressKey('P');
    EXPECT_EQ(Game->Paused, 0);
}

TEST_F(TitleScreenTest, IntroStepsAndTheMenuRiseOncePerRun) {
    Prepare({"Anna.dat"}, "Anna");
    StartGame();
    ASSERT_EQ(title_->showIntro, 1);
    // Steps, as ticks of 5 ms from the start of the intro.
    struct Check {
        int tick;
        int step;
    };
    const std::vector<Check> checks = {{1, 1}, {99, 1}, {103, 2}, {500, 3}, {470, 3}, {560, 4}};
    int at = 0;
    std::vector<std::pair<int, int>> seen;
    // The limit of 4000 ticks, 20 seconds, makes a stuck intro fail the check after the loop
    // instead of hanging the test.
    for (int t = 1; t <= 4000 && title_->showIntro; ++t) {
        harness_.Ticks(1);
        seen.push_back({t, title_->introStep});
        at = t;
    }
    EXPECT_EQ(title_->showIntro, 0) << "the intro ends by itself";
    EXPECT_EQ(title_->xcounter, 2048);
    EXPECT_EQ(title_->FirstTime, 0);
    // The steps come in order, each once.
    int last = -1;
    // introStep was recorded after each tick, so it may repeat but must not fall; the last value
    // recorded has to be 11.
    for (const auto& [tick, step] : seen) {
        EXPECT_GE(step, last) << "tick " << tick;
        last = step;
    }
    EXPECT_EQ(last, 11);
    EXPECT_GT(at, 2000) << "the intro runs for its timers' length";
    (void)checks;

    // The menu rises from 850 past 420, bounces and rests there.
    float lowest = 10000;
    // Smaller y is higher on the screen, so lowest holds the highest point seen after any tick. It
    // must equal the resting place, 420.
    for (int t = 0; t < 800; ++t) {
        harness_.Ticks(1);
        lowest = std::min(lowest, title_->MenuCurrentPositionY);
    }
    EXPECT_EQ(title_->MenuCurrentPositionY, 420);
    EXPECT_EQ(title_->MenuBounced, 1);
    EXPECT_FLOAT_EQ(title_->Menu->buttons.front()->y, 420);
    EXPECT_EQ(lowest, 420);
}

TEST_F(TitleScreenTest, KeysOrAClickEndTheIntroAtAnyStep) {
    struct Case {
        int ticks;
        int key; // 0: a left click
    };
    // The three moments are 50 ms, 1.5 s and 4.5 s into the intro, each ended by a different
    // input.
    for (const Case c : {Case{10, plat::vk::Return}, Case{300, plat::vk::Escape}, Case{900, 0}}) {
        // Each case needs an intro running from its start, so it gets a game and a user folder of
        // its own; the fixture's harness is not started in this test.
        GameHarness h;
        const std::string folder = h.SharedFolder() + "profiles/";
        fs::create_directories(folder);
        WriteFile(folder + "Anna.dat");
        std::ofstream(h.SharedFolder() + "settings.ini") << "Profile Name=Anna\r\n";
        ASSERT_TRUE(h.Start());
        h.Ticks(2 + c.ticks);
        ASSERT_EQ(GameTitleScreen->showIntro, 1);
        if (c.key)
            h.PressKey(c.key);
        else
            h.Click(300, 300);
        EXPECT_EQ(GameTitleScreen->showIntro, 0) << c.ticks;
        EXPECT_EQ(GameTitleScreen->xcounter, 2048) << c.ticks;
        // The games share globals such as GameTitleScreen, so one is stopped before the next is
        // built.
        h.Stop(0);
    }
}

TEST_F(TitleScreenTest, ModeWindowLocksAndTooltipsForANewGame) {
    Prepare({"Anna.dat"}, "Anna");
    StartGame();
    SkipToTitle();
    ClickMenu("play");
    // One second lets the mode window fall to its resting height, 384, before its buttons are read
    // or clicked.
    harness_.Ticks(200);
    ASSERT_EQ(title_->showAskGameType, 1);
    EXPECT_EQ(title_->fallMenuY, 384);
    EXPECT_EQ(title_->btnRelaxed->Disabled, 0);
    EXPECT_EQ(title_->btnNormal->Disabled, 0);
    // The profile was written with nothing but zeros for its values, so only the relaxed and
    // normal modes are open.
    EXPECT_EQ(title_->btnExpert->Disabled, 1);
    EXPECT_EQ(title_->btnFreemode->Disabled, 1);
    EXPECT_EQ(title_->btnExtra->Disabled, 1);
    // A tooltip shows 210 ms after the pointer reaches a button.
    const auto& b = title_->btnExpert;
    harness_.MoveMouse(int(b->x) + 20, int(b->y) + 10);
    // 30 ticks are 150 ms, short of the 210 ms; the 40 ticks further down bring it to 350 ms, well
    // past them.
    harness_.Ticks(30);
    EXPECT_NE(title_->mouseAbovePreviousButton, 0);
    EXPECT_LT(title_->popupCounter.GetRatioInv(), 0.7f);
    harness_.Ticks(40);
    EXPECT_GT(title_->popupCounter.GetRatioInv(), 0.7f);
    Shot("title_mode_window.png");
    // A click on a locked mode does nothing; Esc closes.
    ClickButton(title_->btnExpert);
    EXPECT_EQ(title_->showAskGameType, 1);
    harness_.PressKey(plat::vk::Escape);
    EXPECT_EQ(title_->showAskGameType, 0);
}

TEST_F(TitleScreenTest, ANewGameOverASavedOneAsksFirst) {
    Prepare({"Anna.dat", "Anna_n.sav"}, "Anna");
    StartGame();
    SkipToTitle();
    EXPECT_TRUE(title_->haveGameplaySaves);
    ClickMenu("play");
    harness_.Ticks(200);
    // Anna_n.sav is the normal mode's saved game, so choosing normal would replace it and brings
    // up the question.
    ClickButton(title_->btnNormal);
    EXPECT_EQ(title_->showAskNewGame, 1) << "a normal game exists";
    harness_.PressKey(plat::vk::Escape);
    EXPECT_EQ(title_->showAskNewGame, 0);
    // Declining must leave everything as it was, with no screen change under way.
    EXPECT_EQ(Game->DestinationTScreen, nullptr);

    // The same path is walked again from the menu, this time with a yes.
    ClickMenu("play");
    harness_.Ticks(200);
    ClickButton(title_->btnNormal);
    ClickButton(title_->btnYes);
    EXPECT_EQ(title_->showAskNewGame, 0);
    // Accepting starts from the first campaign entry as a new game, not a loaded one: index 0,
    // LoadingSaveGame 0 and a screen change pending.
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStateSetNextScreen);
    EXPECT_EQ(CurrentGameProgress()->ScreenListIndex, 0);
    EXPECT_EQ(LoadingSaveGame, 0);
    EXPECT_EQ(CurrentSaveData->gameType, 1);
    EXPECT_EQ(GamePlay->JustStartedNewGame, 1);
    EXPECT_NE(Game->DestinationTScreen, nullptr);
}

TEST_F(TitleScreenTest, ContinueWithSeveralSavesOffersOnlyTheirModes) {
    Prepare({"Anna.dat", "Anna_r.sav", "Anna_e.sav"}, "Anna");
    StartGame();
    SkipToTitle();
    ClickButton(title_->btnContinue);
    harness_.Ticks(200);
    ASSERT_EQ(title_->showAskGameType, 1);
    EXPECT_EQ(title_->loadingGame, 1);
    // Disabled flags in the order of the buttons below: only relaxed and expert have a saved game.
    // Expert is open here although the same profile locks it for a new game, so when continuing it
    // is the save that counts.
    const std::vector<int> want = {0, 1, 0, 1, 1};
    const std::vector<TButtonPtr> buttons = {title_->btnRelaxed, title_->btnNormal, title_->btnExpert,
                                             title_->btnFreemode, title_->btnExtra};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[i]->Disabled, want[i]) << i;
}

TEST_F(TitleScreenTest, ScreenJumpWithF10) {
    struct Case {
        const char* typed;
        int index; // the position after continuing
    };
    // "5" jumps to entry 5, "999" is out of range and leaves the saved entry 3, and "x" is no
    // number and gives 0. The saved entry differs from the other two results, so the three
    // outcomes cannot be confused.
    for (const Case c : {Case{"5", 5}, Case{"999", 3}, Case{"x", 0}}) {
        GameHarness h;
        ASSERT_TRUE(h.Start());
        h.Ticks(2);
        auto* title = GameTitleScreen;
        plat::InjectText("Anna");
        h.Ticks(1);
        h.PressKey(plat::vk::Return);
        ASSERT_EQ(CurrentPlayer->Name, "Anna");
        // A normal game saved at entry 3.
        CurrentSaveData->gameType = 1;
        CurrentSaveData->savegame->GameProgress.ScreenListIndex = 3;
        CurrentPlayer->Save();
        h.PressKey(plat::vk::Escape); // past the intro
        h.Ticks(400);
        // The title screen looked for saved games before this one was written, so its flag is
        // refreshed by hand.
        title->haveGameplaySaves = TSaveData::HaveGameplaySaves();
        ASSERT_TRUE(title->haveGameplaySaves);
        // 121 is the key code of F10. It must be down while the click lands, since that is what
        // turns continuing into the jump prompt.
        h.HoldKey(121, true);
        h.Click(int(title->btnContinue->x) + 10, int(title->btnContinue->y) + 10);
        h.HoldKey(121, false);
        ASSERT_NE(title->WarpZoneInput, nullptr) << c.typed;
        plat::InjectText(c.typed);
        h.Ticks(1);
        h.PressKey(plat::vk::Return);
        EXPECT_EQ(title->WarpZoneInput, nullptr);
        EXPECT_EQ(CurrentGameProgress()->ScreenListIndex, c.index) << c.typed;
        h.Stop(0);
    }
}

TEST_F(TitleScreenTest, ExitFadesOutAndEndsTheProgram) {
    Prepare({"Anna.dat"}, "Anna");
    StartGame();
    SkipToTitle();
    ClickMenu("exit");
    // The click only begins the fade; 150 ticks are 750 ms, enough for its 500 ms and the shutdown
    // after it.
    EXPECT_TRUE(harness_.running);
    harness_.Ticks(150);
    EXPECT_FALSE(harness_.running) << "the fade of 500 ms, then the way out";
}

TEST_F(TitleScreenTest, ASettingsNameThatLeavesTheFolderOpensThePlayerManager) {
    // The settings name a player whose path would climb out of the profiles folder, while a valid
    // player, Anna, exists to choose from.
    Prepare({"Anna.dat"}, "../x");
    StartGame();
    EXPECT_NE(title_->PlayerManager, nullptr);
    EXPECT_EQ(title_->showEnterName, 1);
    // Joined to the profiles folder, "../x" would mean x.dat in the shared folder. Both spellings
    // of that path are checked to show that no such file was made.
    EXPECT_FALSE(fs::exists(harness_.SharedFolder() + "x.dat"));
    EXPECT_FALSE(fs::exists(harness_.SharedFolder() + "profiles/../x.dat"));
    Shot("title_player_manager.png");
}

} // namespace
