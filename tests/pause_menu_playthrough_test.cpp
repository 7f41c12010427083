// A new normal game played from start-up as a player plays it: won with the
// cheat word to level 003, whose trophy leads through the trophy room and its
// windows; then level 004's pause menu with its options, tips, screenshot and
// trophy room; then level 005 left for the title screen.
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/farm_play.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/options_window.h"
#include "frontend/tips_window.h"
#include "level_ui/game_gui.h"
#include "level_ui/game_menu.h"
#include "level_ui/level_messages.h"
#include "level_ui/round_end_window.h"
#include "platform/byte_stream.h"
#include "platform/files.h"
#include "support/trophy_room_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the test's life.
class EnvVar {
public:
    // Copies the old value into a std::string at once, since the pointer from getenv may go stale
    // after a later setenv. A nullopt value unsets the variable, which differs from setting it to
    // an empty string.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Puts back what the constructor found. An empty old_ means the variable was not set before,
    // so it is unset again.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Held as a bare pointer, so the name must outlive the object; the fixture below passes string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Makes an empty home folder with a Pictures folder in it. The process id keeps test processes
// running side by side apart, and remove_all clears what an earlier run with the same id may have
// left.
std::string TempHome() {
    const std::string path =
        (fs::temp_directory_path() / ("zf-playthrough-" + std::to_string(::getpid()))).string();
    fs::remove_all(path);
    fs::create_directories(path + "/Pictures");
    return path;
}

class PauseMenuPlaythrough : public TrophyRoomFixture {
protected:
    // The members are built in this order, so the folder exists before HOME points to it. The two
    // XDG variables are unset so that the user's own settings cannot lead the game out of this
    // home. All of this is done in the constructor, before gtest calls SetUp.
    std::string home = TempHome();
    EnvVar homeVar{"HOME", home};
    EnvVar config{"XDG_CONFIG_HOME", std::nullopt};
    EnvVar pictures{"XDG_PICTURES_DIR", std::nullopt};

    // The base fixture is torn down while the home folder still exists; the variables are restored
    // later, when the members are destroyed.
    void TearDown() override {
        TrophyRoomFixture::TearDown();
        fs::remove_all(home);
    }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameMenu& Menu() { return *GameGUI->gameMenu; }
    int TimeLeft() { return CurrentLevelProgress()->TimeLeft; }
    TTrophies& Trophies() { return *CurrentSaveData->trophies; }

    // Waits for the named level to be on screen, with no change of screen pending and its play
    // state reached, and then for the fade to end. A failed ASSERT in this or another helper
    // leaves just the helper, not the test that called it.
    void TickUntilLevel(const std::string& name) {
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying &&
                   GamePlay->beforeLevel.levelFileName == name;
        });
        ASSERT_EQ(GamePlay->beforeLevel.levelFileName, name);
        ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
        while (Game->Fading())
            h.Ticks(1);
    }
    void StartLevel() {
        // Presses Escape while the start window is up and stops as soon as it closes, because a
        // further Escape would open the pause menu. The limit of 400 keeps a stuck window from
        // hanging the test; the assert on farmState then fails.
        for (int i = 0; i < 400 && GamePlay->RoundStartWindow.Active; ++i)
            h.PressKey(plat::vk::Escape);
        h.Ticks(100);
        CloseStartMessage();
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    }
    // Some levels open on a start message: closed with its OK, as a player does.
    void CloseStartMessage() {
        const auto& w = LevelMessages->MessageWindow;
        if (!w || !w->Active) return;
        Click(w->Menu->FindButton("ok"));
        h.Ticks(2);
        ASSERT_FALSE(w->Active);
    }
    // Types the cheat word, allows 20 ticks for the end window to open and up to 3000 for its
    // animation. The window is left open, so the caller chooses how to leave it.
    void Win() {
        plat::InjectText("grumbelow");
        for (int i = 0; i < 20 && !GamePlay->RoundEndWindow.Active; ++i)
            h.Ticks(1);
        ASSERT_TRUE(GamePlay->RoundEndWindow.Active);
        for (int i = 0; i < 3000 && GamePlay->RoundEndWindow.ShowAnimation; ++i)
            h.Ticks(1);
    }
    // Clicks the middle of the button. A null pointer from FindButton fails here, so callers can
    // pass its result straight in.
    void Click(const TButtonPtr& b) {
        ASSERT_TRUE(b);
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    void ClickMenuButton(const std::string& name) { Click(Menu().Menu->FindButton(name)); }
    // The menu is active from the key press on; the 250 ms let its 200 ms fade-in finish before a
    // button is clicked.
    void OpenPauseMenu() {
        h.PressKey(plat::vk::Escape);
        ASSERT_EQ(Menu().Active, 1);
        RunMs(250);
    }
    // The profile as it lies on disk.
    TSaveData SavedProfile() {
        // Reads the file in the order it was laid down: an int, a text line, then the save data.
        // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value; a
        // missing file gives default data.
        TSaveData data;
        const auto bytes = plat::ReadFileBytes(h.SharedFolder() + "profiles/" + CurrentPlayer->Name + ".dat");
        EXPECT_TRUE(bytes);
        if (!bytes) return data;
        plat::ByteReader in(*bytes);
        in.ReadInt(); // start marker
        // ReadByte takes the line break too, so ReadSaveData starts right behind it. Testing Eof
        // first ends the loop on a file without one.
        while (!in.Eof() && in.ReadByte() != '\n') {
        } // the version line
        ReadSaveData(in, data);
        return data;
    }
    // A directory iterator has no set order, so comparing the result with a list suits a folder
    // with one file.
    std::vector<std::string> Written(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(PauseMenuPlaythrough, ThroughTheFirstTrophyAndTheRoomIntoLevelFoursPauseMenu) {
    // A fixed clock makes the screenshot's name predictable: 9:05:07 on this day becomes
    // "2027-01-01 090507" further down.
    h.clock.localTime = plat::LocalDateTime{2027, 1, 1, 9, 5, 7};
    // A player named at the prompt, a new normal game from the title's menu.
    plat::InjectText("Player");
    h.Ticks(8);
    h.PressKey(plat::vk::Return);
    ASSERT_EQ(CurrentPlayer->Name, "Player");
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    RunMs(2000);
    Click(GameTitleScreen->Menu->FindButton("play"));
    RunMs(1000);
    Click(GameTitleScreen->btnNormal);
    for (const char* level : {"001", "002"}) {
        SCOPED_TRACE(level);
        TickUntilLevel(level);
        StartLevel();
        Win();
        // Leaves the end window, so that the next round can wait for the following level.
        h.PressKey(plat::vk::Escape);
    }

    // Level 003, chapter 1's third: its end window wins trophy 9.
    TickUntilLevel("003");
    StartLevel();
    Win();
    // 1 stands for won but not yet revealed; the profile read later must hold 2.
    EXPECT_EQ(CurrentSaveData->TrophiesList[9], 1);
    EXPECT_EQ(Trophies().numCompletedOrdersInARow, 3);
    for (int i = 0; i < 2000 && !GameGUI->gotTrophyCounter; ++i)
        h.Ticks(1);
    EXPECT_TRUE(GameGUI->gotTrophyBezier && GameGUI->gotTrophyCounter) << "the trophy notice flew in";
    // Forgets the sounds so far, so that the counts below cover just the trophy room.
    sounds.clear();
    Click(GamePlay->RoundEndWindow.Menu->FindButton("continuesmall"));
    ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    EXPECT_EQ(TrophyRoomScreen->ReturnScreen, TTrophyRoomScreen::TrophyRoomReturnNextScreen);
    // Kept to show later that leaving the room moves the campaign on by exactly one entry.
    const int index = Progress().ScreenListIndex;

    // "trophy09" fades in, swells and flashes; then the applause and sparks.
    TTrophyRoomScreenObject& trophy = *TrophyRoomScreen->FindTrophy(9);
    ASSERT_TRUE(trophy.FadeInAnimation);
    EXPECT_EQ(Count("revealtrophy"), 1);
    for (int i = 0; i < 1000 && trophy.FadeInAnimation; ++i)
        h.Ticks(1);
    EXPECT_EQ(trophy.State, 2);
    // State is 2 as soon as the fade-in ends; the applause and the sparks are checked one tick
    // later.
    h.Ticks(1);
    EXPECT_EQ(Count("applause"), 1);
    EXPECT_EQ(TrophyRoomScreen->ShowTrophyParticles, 1);
    // The readings at 2990 and 3010 ms enclose the 3 s for which the sparks last.
    RunMs(2990);
    EXPECT_EQ(TrophyRoomScreen->ShowTrophyParticles, 1);
    RunMs(20);
    EXPECT_EQ(TrophyRoomScreen->ShowTrophyParticles, 0) << "3 s of sparks";
    h.MoveMouse(int(trophy.Location.x), int(trophy.Location.y));
    EXPECT_EQ(TrophyRoomScreen->MouseOverTrophy, 9);
    // The readings at 200 and 215 ms enclose the 210 ms at which the ratio passes 0.7.
    RunMs(200);
    EXPECT_LE(TrophyRoomScreen->ToolTipAnimation->GetRatioInv(), 0.7f);
    RunMs(15);
    EXPECT_GT(TrophyRoomScreen->ToolTipAnimation->GetRatioInv(), 0.7f) << "its tooltip after 210 ms";

    // The normal table slides in; Escape closes it alone.
    ClickButton(*TrophyRoomScreen->Menu, "highscore");
    RunMs(250);
    ASSERT_EQ(HighScoresWindow->Active(), 1);
    EXPECT_EQ(HighScoresWindow->CurrentHighScoreList, HighScoresNormal);
    h.PressKey(plat::vk::Escape);
    RunMs(250);
    EXPECT_EQ(HighScoresWindow->Active(), 0);
    // Escape must close the table without also leaving the room, so both the current and the
    // pending screen are checked.
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(TrophyRoomScreen));
    EXPECT_EQ(Game->DestinationTScreen, nullptr);

    // Strips 1, 2 and 10 are open; strip 2 plays and, skipped, comes back.
    ClickButton(*TrophyRoomScreen->Menu, "comicstrips");
    RunMs(250);
    for (int strip = 1; strip <= TComicStripWindow::NumStrips; ++strip)
        EXPECT_EQ(TComicStripWindow::StripUnlocked(strip) != 0, strip <= 2 || strip == 10) << strip;
    h.Click(415, 200);
    EXPECT_EQ(ComicStripWindow->ChosenStrip, 2);
    ASSERT_TRUE(WaitFor(ComicStripScreen));
    // Cleared again, so that a second reveal on return would show up in the counts.
    sounds.clear();
    h.PressKey(plat::vk::Escape);
    ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    RunMs(2000);
    EXPECT_EQ(Count("revealtrophy"), 0) << "nothing is revealed again";
    EXPECT_EQ(Count("applause"), 0);

    // Back twice, on to level 004 once.
    ClickButton(*TrophyRoomScreen->Menu, "backtiny");
    // The second click falls while the room is already being left; the index check below shows
    // that it does not skip a level.
    ClickButton(*TrophyRoomScreen->Menu, "backtiny");
    TickUntilLevel("004");
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
    // Read from disk before the level starts, so it shows what was saved on the way out of the
    // trophy room.
    const TSaveData saved = SavedProfile();
    EXPECT_EQ(saved.TrophiesList[9], 2) << "won and revealed";
    EXPECT_EQ(saved.trophies->numCompletedOrdersInARow, 3);
    StartLevel();

    // Esc pauses the level; the options: music to 0, the credits and back, "ok".
    OpenPauseMenu();
    // Taken with the menu open and compared after the options and the tips. The float counter is
    // compared exactly, so even one tick of running time would show.
    const int timeLeft = TimeLeft();
    const float clock = CurrentLevelProgress()->ClockTimer->Counter;
    ClickMenuButton("smalloptions");
    RunMs(250);
    ASSERT_EQ(OptionsWindow->Active(), 1);
    const MVSlider& music = *OptionsWindow->MusicSlider;
    // The left end of the slider is volume 0.
    h.Click(int(music.x), int(music.y) + music.h / 2);
    EXPECT_EQ(Game->MusicVolume, 0);
    ClickButton(*OptionsWindow->Menu, "credits");
    h.Ticks(2);
    EXPECT_EQ(OptionsWindow->WindowType, TOptionsWindow::OptionsWindowCredits);
    // In the credits "ok" leads back to the options; a second "ok" is needed to close the window.
    ClickButton(*OptionsWindow->Menu, "ok");
    h.Ticks(2);
    EXPECT_EQ(OptionsWindow->WindowType, TOptionsWindow::OptionsWindowOptions);
    // With the old file gone, its existence afterwards proves that "ok" wrote the settings.
    fs::remove(Game->SettingsFile);
    ClickButton(*OptionsWindow->Menu, "ok");
    RunMs(250);
    EXPECT_EQ(OptionsWindow->Active(), 0);
    EXPECT_EQ(Menu().Active, 1) << "back to the pause menu";
    ASSERT_TRUE(plat::FileExists(Game->SettingsFile));
    const auto text = plat::ReadFileBytes(Game->SettingsFile);
    ASSERT_TRUE(text);
    std::string ini(text->begin(), text->end());
    // Upper case makes the search independent of how the key is written. The unsigned char matters
    // because toupper is undefined for negative values.
    std::transform(ini.begin(), ini.end(), ini.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_NE(ini.find("MUSICVOLUME=0"), std::string::npos) << ini;

    // The tips: next twice shows tip 3.
    ClickMenuButton("tips");
    RunMs(250);
    ASSERT_EQ(TipsWindow->Active(), 1);
    EXPECT_EQ(TipsWindow->CurrentTip, 1);
    ClickButton(*TipsWindow->Menu, "next2");
    // From tip 1, two steps forward give tip 3.
    ClickButton(*TipsWindow->Menu, "next2");
    EXPECT_EQ(TipsWindow->CurrentTip, 3);
    ClickButton(*TipsWindow->Menu, "ok");
    RunMs(250);
    EXPECT_EQ(TipsWindow->Active(), 0);
    EXPECT_EQ(Menu().Active, 1);
    EXPECT_EQ(TimeLeft(), timeLeft) << "the clock stood all along";
    EXPECT_EQ(CurrentLevelProgress()->ClockTimer->Counter, clock);

    // A screenshot into the Pictures folder; the OK dialog waits.
    ClickMenuButton("screenshot");
    // Enough for the 200 ms fade-out and the 100 ms wait after it, with 100 ms to spare.
    RunMs(400);
    EXPECT_EQ(Written(home + "/Pictures"),
              std::vector<std::string>{"Zindle Farm - 2027-01-01 090507 screenshot.jpg"});
    ASSERT_TRUE(GameGUI->OKInput);
    RunMs(1000);
    ASSERT_TRUE(GameGUI->OKInput);
    EXPECT_EQ(TimeLeft(), timeLeft);
    h.PressKey(plat::vk::Return);
    EXPECT_FALSE(GameGUI->OKInput);

    // The trophy room and back: the same time left.
    OpenPauseMenu();
    // Measured afresh, because the level ran on between the dialog's closing and this second
    // opening of the menu.
    const int before = TimeLeft();
    ClickMenuButton("trophyroom");
    ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    EXPECT_EQ(TrophyRoomScreen->ReturnScreen, TTrophyRoomScreen::TrophyRoomReturnGame);
    ClickButton(*TrophyRoomScreen->Menu, "backtiny");
    ASSERT_TRUE(WaitFor(GameScreen));
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, "004");
    EXPECT_EQ(TimeLeft(), before);
    EXPECT_EQ(Menu().Active, 0);
    // A visit from the pause menu returns to the same level, so the campaign position must not
    // move.
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);

    // Level 005 left through the pause menu for the title screen.
    Win();
    h.PressKey(plat::vk::Escape);
    TickUntilLevel("005");
    StartLevel();
    OpenPauseMenu();
    ClickMenuButton("backtomenu");
    // This choice closes the menu at once, without the fade-out that Escape gives.
    EXPECT_EQ(Menu().Active, 0);
    ASSERT_TRUE(WaitFor(GameTitleScreen));
}

} // namespace
