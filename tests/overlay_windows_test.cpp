// The options, high-score, tips and comic-strip windows run by the real game,
// each over a plain screen that hands it the ticks and the frames.
#include "core/game_config.h"
#include "core/game_globals.h"
#include "core/high_scores.h"
#include "core/ui_helpers.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/options_window.h"
#include "frontend/tips_window.h"
#include "platform/graphics.h"
#include "support/trophy_room_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class OverlayWindowsTest : public TrophyRoomFixture {
protected:
    // Shared start for the options tests. The 250 ms outlast the fade-in, which is about half done
    // after 100 ms, and the sound log is emptied last so that later counts hold just what the test
    // itself causes.
    void OpenOptions() {
        OptionsWindow->Load();
        Host(*OptionsWindow);
        OptionsWindow->Show(1);
        RunMs(250);
        sounds.clear();
    }
    // Keeps the left button down for the whole time, unlike a click, so the window sees a drag.
    // The extra tick after the release lets the window take in that the button is up before the
    // test looks at its state.
    void Hold(int x, int y, int ms) {
        plat::InjectMouseMove(x, y);
        plat::InjectMouseButton(1, true);
        RunMs(ms);
        plat::InjectMouseButton(1, false);
        h.Ticks(1);
    }
    // Opened in binary so that table files can be compared byte for byte. A file that cannot be
    // opened gives an empty string, not an error.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// --- options and credits ------------------------------------------------------------------

TEST_F(OverlayWindowsTest, AQuickCloseFadesOutFromTheLevelTheFadeInReached) {
    OptionsWindow->Load();
    Host(*OptionsWindow);
    OptionsWindow->Show(1);
    RunMs(100);
    // Halfway through the fade-in, so the window is about half visible when it is told to close.
    const float shown = OptionsWindow->FadeIn->GetRatioInv();
    EXPECT_NEAR(shown, 0.5f, 0.05f);
    OptionsWindow->Hide();
    // The fade-out has to begin at the level on screen. Were it to begin at 1, the window would
    // jump to full brightness and would still be active after the next 100 ms.
    EXPECT_NEAR(OptionsWindow->FadeOut->GetRatio(), shown, 0.03f);
    RunMs(100);
    EXPECT_EQ(OptionsWindow->Active(), 0);
}

TEST_F(OverlayWindowsTest, DraggingTheSoundSliderClicksAtMostFourTimesASecond) {
    OpenOptions();
    const auto& s = *OptionsWindow->SoundSlider;
    // The pointer rests on the middle of the slider for 5 ms less than a second. Clicks 250 ms
    // apart, from the first moment of the press, fall at 0, 250, 500 and 750, and a fifth is not
    // yet due.
    Hold(int(s.x) + s.w / 2, int(s.y) + s.h / 2, 995);
    EXPECT_EQ(Count("buttonclick"), 4);
    EXPECT_EQ(Game->SoundVolume, OptionsWindow->SoundSlider->Value);
}

TEST_F(OverlayWindowsTest, AVolumeAboveZeroTurnsItsChannelOnAndZeroLeavesItOff) {
    // Member pointers let one loop body check both channels. In each pair the slider goes first to
    // 30 and then to 0.
    const struct {
        MVSliderPtr TOptionsWindow::*slider;
        int TGame::*volume;
        int TGame::*on;
        bool toZero;
    } cases[] = {{&TOptionsWindow::MusicSlider, &TGame::MusicVolume, &TGame::Music, false},
                 {&TOptionsWindow::MusicSlider, &TGame::MusicVolume, &TGame::Music, true},
                 {&TOptionsWindow::SpeechSlider, &TGame::SpeechVolume, &TGame::Speech, false},
                 {&TOptionsWindow::SpeechSlider, &TGame::SpeechVolume, &TGame::Speech, true}};
    OpenOptions();
    for (const auto& c : cases) {
        // The channel is switched off before each hold, so a 1 found afterwards can come only from
        // the slider, and a 0 shows that volume zero did not switch it on.
        Game->*c.on = 0;
        const auto& s = *(OptionsWindow->*c.slider);
        // The scale begins 5 pixels inside the slider and is 10 pixels shorter than it. With a
        // width of 110, volume 30 lies at 5 + 100 * 30 / 100 = 35 pixels from the left edge. One
        // pixel from the edge is before the scale begins and has to give 0.
        Hold(c.toZero ? int(s.x) + 1 : int(s.x) + 5 + (s.w - 10) * 30 / 100, int(s.y) + s.h / 2, 20);
        EXPECT_EQ(Game->*c.volume, c.toZero ? 0 : 30) << s.w;
        EXPECT_EQ(Game->*c.on, c.toZero ? 0 : 1) << c.toZero;
    }
}

TEST_F(OverlayWindowsTest, TheCreditsPageComesAndGoesInOneTick) {
    OpenOptions();
    TOptionsWindow& w = *OptionsWindow;
    ClickButton(*w.Menu, "credits");
    EXPECT_EQ(w.WindowType, TOptionsWindow::OptionsWindowCredits);
    // The same "ok" serves both pages. On the credits page it stands alone, with its middle at
    // 512, half of a 1024-pixel-wide screen, while the "credits" button is inactive.
    auto ok = w.Menu->FindButton("ok");
    EXPECT_EQ(w.Menu->FindButton("credits")->active, 0);
    EXPECT_NEAR(ok->x + float(ok->w) / 2, 512, 1);
    // On the credits page Escape goes one page back. The window has to stay active, which tells
    // this apart from Escape on the options page, where it closes.
    h.PressKey(27);
    h.Ticks(1);
    EXPECT_EQ(w.Active(), 1);
    EXPECT_EQ(w.WindowType, TOptionsWindow::OptionsWindowOptions);
    EXPECT_EQ(w.Menu->FindButton("credits")->active, 1);
    ClickButton(*w.Menu, "credits");
    ClickButton(*w.Menu, "ok"); // the credits page's "ok" also goes back
    EXPECT_EQ(w.WindowType, TOptionsWindow::OptionsWindowOptions);
    EXPECT_EQ(w.Active(), 1);
}

TEST_F(OverlayWindowsTest, EscapeOnTheOptionsPageSavesOnceWithTheEscapeSound) {
    OpenOptions();
    const std::string settings = Game->SettingsFile;
    // With the file gone beforehand, its presence after Escape proves that closing wrote it.
    std::filesystem::remove(settings);
    Game->MusicVolume = 0;
    h.PressKey(27);
    // The name is lowered before it is counted in the sound log. The cast to unsigned char in the
    // loop matters because tolower is undefined for negative values.
    std::string escape = Game->EscapeSoundName;
    for (auto& ch : escape)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Count(escape), 1);
    ASSERT_TRUE(std::filesystem::exists(settings));
    // Removed a second time, so that another save during the fade-out would bring the file back
    // and be caught by the last check.
    std::filesystem::remove(settings);
    // Fading out, nothing reacts: neither a second Escape nor the buttons.
    h.PressKey(27);
    ClickButton(*OptionsWindow->Menu, "credits");
    EXPECT_EQ(host.lastLogic, 0);
    EXPECT_EQ(OptionsWindow->WindowType, TOptionsWindow::OptionsWindowOptions);
    RunMs(250);
    EXPECT_EQ(OptionsWindow->Active(), 0);
    EXPECT_FALSE(std::filesystem::exists(settings));
}

TEST_F(OverlayWindowsTest, TheCheckBoxFollowsTheRealFullScreenState) {
    OpenOptions();
    // The button is looked up once and its image read again after each click, so the test sees the
    // picture being swapped on the same button. It relies on the game starting in a window, as the
    // first click must give 1.
    auto box = OptionsWindow->OptionsMenu->FindButton("fullscreen");
    for (int on : {1, 0}) {
        ClickButton(*OptionsWindow->OptionsMenu, "fullscreen");
        EXPECT_EQ(Game->FullScreen, on);
        EXPECT_EQ(box->image->name.find("checkOn") != std::string::npos, on == 1) << box->image->name;
    }
}

TEST_F(OverlayWindowsTest, AHiddenPointerComesBackHidden) {
    OptionsWindow->Load();
    Host(*OptionsWindow);
    // Show has to remember this state: the pointer is turned on while the window is open and goes
    // back to hidden as soon as "ok" is clicked, without waiting for the fade-out.
    Game->Mouse.Off();
    OptionsWindow->Show(1);
    EXPECT_EQ(Game->Mouse.visible, 1);
    ClickButton(*OptionsWindow->Menu, "ok");
    EXPECT_EQ(Game->Mouse.visible, 0);
    // Leaves the pointer on, since the game object is reached through a global and not owned by
    // this test.
    Game->Mouse.On();
}

// --- high scores ------------------------------------------------------------------------

class HighScoresTest : public OverlayWindowsTest {
protected:
    // Opens the window by the room's own button instead of calling Show. A failed ASSERT here ends
    // just this helper, not the test that called it.
    void Open() {
        Enter({});
        ClickButton(*TrophyRoomScreen->Menu, "highscore");
        ASSERT_TRUE(HighScoresWindow->Active());
    }
};

TEST_F(HighScoresTest, RowsSlideInFromAlternatingSidesOnceTheWindowIsShown) {
    Open();
    THighScoresWindow& w = *HighScoresWindow;
    // Stops shortly before the fade-in is over, when there must be no rows yet. The loop below
    // then goes tick by tick, so the start of the slide is known to within one tick and the times
    // in the table can be counted from it.
    RunMs(190);
    EXPECT_FALSE(w.SlideLines);
    for (int i = 0; i < 10 && !w.SlideLines; ++i)
        h.Ticks(1);
    ASSERT_TRUE(w.SlideLines);
    // Copies the row pointers out of the list so that they can be reached by index.
    std::vector<TSlideLinePtr> rows(w.SlideLines->Lines.begin(), w.SlideLines->Lines.end());
    ASSERT_EQ(rows.size(), 10u);
    // Even rows slide from -360 and odd ones from 1024, both to 350 within 600 ms, and each row
    // starts 30 ms after the one above. Phase 0 is waiting, 1 sliding and 2 resting. Row 9 waits
    // 270 ms, so at 570, plus the 5 ms of the first tick, it has moved for 305 ms: 1024 - 674 *
    // 305 / 600 is about 681.
    const struct {
        int row;
        int msAfterStart;
        float x;
        int phase;
    } cases[] = {// the rows moved once in the tick they were made
                 {0, 5, -360 + 710.0f * 10 / 600, 1},
                 {1, 35, 1024 - 674.0f * 10 / 600, 1},
                 {3, 60, -360, 0},
                 {9, 270 + 300, 1024 - 674.0f * 305 / 600, 1},
                 {0, 600, 350, 2}};
    int at = 0;
    for (const auto& c : cases) {
        // Time is only run forward from one case to the next, so the cases must stay sorted by
        // time.
        ASSERT_GE(c.msAfterStart, at);
        RunMs(c.msAfterStart - at);
        at = c.msAfterStart;
        const TSlideLine& row = *rows[size_t(c.row)];
        EXPECT_EQ(row.CurrentPhase(), c.phase) << c.row << " at " << c.msAfterStart;
        EXPECT_NEAR(row.GetX(), c.x, 4) << c.row << " at " << c.msAfterStart;
        EXPECT_EQ(int(row.GetY()), 300 + 20 * c.row);
    }
    // Resting, the row darkens from red to black in 500 ms.
    EXPECT_NEAR(rows[0]->GetRatio(), 1.0f, 0.05f);
    // Row 0 came to rest about 5 ms before this point, so these 495 ms complete the 500 ms of
    // darkening.
    RunMs(495);
    EXPECT_LT(rows[0]->GetRatio(), 0.05f);
}

TEST_F(HighScoresTest, TabsReplayAndAreKeptForTheNextOpening) {
    Open();
    // Long enough for the fourth row to be on its way. Finding it in phase 0 after the tab click
    // therefore shows that the rows were built anew.
    RunMs(400);
    ClickButton(*HighScoresWindow->ScoreMenu, "scorenormal");
    // The fourth row waits 90 ms off screen again.
    EXPECT_EQ((*std::next(HighScoresWindow->SlideLines->Lines.begin(), 3))->CurrentPhase(), 0);
    ClickButton(*HighScoresWindow->ScoreMenu, "scoreexpert");
    EXPECT_EQ(HighScoresWindow->CurrentHighScoreList, HighScoresExpert);
    h.PressKey(27);
    RunMs(300);
    EXPECT_FALSE(HighScoresWindow->Active());
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(TrophyRoomScreen));
    // Opened a second time without picking a tab: the expert table must come from the choice made
    // before the window was closed.
    ClickButton(*TrophyRoomScreen->Menu, "highscore");
    EXPECT_EQ(HighScoresWindow->ChosenScore, "scoreexpert");
    EXPECT_EQ(HighScoresWindow->CurrentHighScoreList, HighScoresExpert);
}

// "clear" and yes rewrite only the table shown, with the ten defaults; Escape
// on the question is "no" and leaves the window open.
TEST_F(HighScoresTest, ClearingRewritesOnlyTheShownTable) {
    // The made-up entry makes all three tables differ from the defaults. Without it, a wrongly
    // cleared table could look the same as an untouched one.
    for (TZindleFarmHighScoreList* t : {HighScoresRelaxed, HighScoresNormal, HighScoresExpert}) {
        t->Insert("Marigold", 4242);
        t->Save();
    }
    // Taken after the saves and before the window opens, to be compared with the files at the end.
    const std::string relaxed = Read(HighScoresRelaxed->filepath), expert = Read(HighScoresExpert->filepath);
    Open();
    RunMs(300);
    ClickButton(*HighScoresWindow->Menu, "clear");
    ASSERT_TRUE(HighScoresWindow->ClearHighscore);
    h.PressKey(27);
    h.Ticks(1);
    EXPECT_FALSE(HighScoresWindow->ClearHighscore);
    EXPECT_TRUE(HighScoresWindow->Active());
    EXPECT_EQ(Game->IgnoreEscapeKey, 1);
    // The 4242 entry still leads the normal table, which is the one shown on opening, so answering
    // "no" changed nothing.
    EXPECT_EQ(HighScoresNormal->Entries.front().Name, "Marigold");

    ClickButton(*HighScoresWindow->Menu, "clear");
    ASSERT_TRUE(HighScoresWindow->ClearHighscore);
    // The first button of the question is "yes". It is clicked at its middle by position, through
    // the same path as a player's click.
    auto yes = HighScoresWindow->ClearHighscore->Menu->buttons.front();
    h.Click(int(yes->x) + yes->w / 2, int(yes->y) + yes->h / 2);
    h.Ticks(1);
    EXPECT_FALSE(HighScoresWindow->ClearHighscore);
    EXPECT_EQ(Game->IgnoreEscapeKey, 1);
    TZindleFarmHighScoreList defaults;
    defaults.Create("defaults", 10);
    // Emptied so that the expected table holds exactly the ten names added below, with score 0.
    defaults.Entries.clear();
    for (int i = 1; i <= 10; ++i)
        defaults.Add(GameText->FindString("Highscore Name " + std::to_string(i)), 0);
    // The file is compared with the encoded form of the expected entries. Encode is called twice,
    // once for the data and once for the size; both temporaries live until the end of the full
    // expression, so the pointer is still valid when the string is built.
    EXPECT_EQ(
        Read(HighScoresNormal->filepath),
        std::string(reinterpret_cast<const char*>(TZindleFarmHighScoreList::Encode(defaults.Entries).data()),
                    TZindleFarmHighScoreList::Encode(defaults.Entries).size()));
    EXPECT_EQ(Read(HighScoresRelaxed->filepath), relaxed);
    EXPECT_EQ(Read(HighScoresExpert->filepath), expert);
    EXPECT_EQ(HighScoresWindow->SlideLines->Lines.size(), 10u);
}

// --- tips ----------------------------------------------------------------------------------

TEST_F(OverlayWindowsTest, TipsWrapRoundAndTheTipIsKept) {
    TipsWindow->Load();
    Host(*TipsWindow);
    TipsWindow->CurrentTip = 1;
    // From tip 1, going back wraps to 10, and going forward from 10 wraps to 1 before counting on
    // to 2 and 3.
    const struct {
        const char* button;
        int tip;
    } steps[] = {{"previous", 10}, {"next2", 1}, {"next2", 2}, {"next2", 3}};
    TipsWindow->Show(1);
    RunMs(250);
    for (const auto& s : steps) {
        ClickButton(*TipsWindow->Menu, s.button);
        EXPECT_EQ(TipsWindow->CurrentTip, s.tip) << s.button;
    }
    ClickButton(*TipsWindow->Menu, "ok");
    RunMs(250);
    EXPECT_FALSE(TipsWindow->Active());
    TipsWindow->Show(1);
    EXPECT_EQ(TipsWindow->CurrentTip, 3);
    // The header text ends in "#", and the tip number is put straight after it.
    EXPECT_EQ(WindowText("Tips Header") + "3", "Tip #3");
}

TEST_F(OverlayWindowsTest, TipPicturesFollowTheTable) {
    // The picture number is not the tip number: tip 7 shows tips13, and tips 1 and 9 share one
    // picture. A number past the last tip gives null.
    EXPECT_EQ(TipPicture(7), &TImages::tips13);
    EXPECT_EQ(TipPicture(9), &TImages::tips1);
    EXPECT_EQ(TipPicture(1), &TImages::tips1);
    EXPECT_EQ(TipPicture(11), nullptr);
    for (int t = 1; t <= TTipsWindow::NumTips; ++t) {
        EXPECT_NE(TipsText->FindString("Tip #" + std::to_string(t)), "") << t;
        EXPECT_LE(TipsText->Find("Tip #" + std::to_string(t)).size(), 3u) << t;
    }
}

// --- the comic-strip chooser ------------------------------------------------------------------

class ChooserTest : public OverlayWindowsTest {
protected:
    // Strips are numbered from 1 and stored from index 0, so 0 must not be passed. The flags are
    // cleared first, which lets one test open the room several times with its own choice.
    void Open(const std::vector<int>& unlocked) {
        CurrentSaveData->UnlockedComicStrips.fill(0);
        for (int s : unlocked)
            CurrentSaveData->UnlockedComicStrips[size_t(s - 1)] = 1;
        Enter({});
        ClickButton(*TrophyRoomScreen->Menu, "comicstrips");
        RunMs(250);
    }
};

TEST_F(ChooserTest, OnlyUnlockedStripsTakeClicks) {
    // The points lie in a grid with columns 185 pixels apart and rows 150 apart. Strip 10 takes
    // clicks although the test unlocks just 1 and 2, while 3, 8 and 9 are refused.
    const struct {
        int strip, x, y;
        bool takes;
    } cases[] = {{1, 230, 200, true},  {2, 415, 200, true},  {10, 600, 500, true},
                 {3, 600, 200, false}, {9, 415, 500, false}, {8, 785, 350, false}};
    for (const auto& c : cases) {
        Open({1, 2});
        h.Click(c.x, c.y);
        EXPECT_EQ(ComicStripWindow->ChosenStrip, c.takes ? c.strip : 0) << c.strip;
        EXPECT_EQ(Game->DestinationTScreen == ComicStripScreen, c.takes) << c.strip;
        // Gives a screen change begun by the click time to run before the next case enters the
        // room again.
        RunMs(1000);
    }
}

TEST_F(ChooserTest, ADoubleClickOnTheLastStripEntersOneScore) {
    Open({9});
    const int score = 987654;
    Progress().Score = score;
    TZindleFarmHighScoreList* table = HighScoresNormal;
    CurrentSaveData->gameType = 1;
    h.Click(415, 500);
    // The second click arrives while the first is already being acted on and must not enter the
    // score again.
    h.Click(415, 500);
    int entered = 0;
    // The search covers all three tables, so a second entry would be found even if it went into a
    // different one.
    for (TZindleFarmHighScoreList* t : {HighScoresRelaxed, HighScoresNormal, HighScoresExpert})
        for (const auto& e : t->Entries)
            entered += e.Score == score;
    EXPECT_EQ(entered, 1);
    (void)table;
}

TEST_F(ChooserTest, AStripReplayedEndsInTheRoomThatRevealsNothingAgain) {
    Open({1, 2});
    h.Click(415, 200);
    ASSERT_TRUE(WaitFor(ComicStripScreen));
    EXPECT_EQ(ComicStripScreen->ComicStripNum, 2);
    EXPECT_EQ(ComicStripScreen->ReturnScreen, TComicStripScreen::ComicReturnTrophyRoom);
    sounds.clear();
    // Escape is pressed again and again because one press need not end the strip. The limit of 30
    // rounds keeps a strip that does not end from hanging the test.
    for (int i = 0; i < 30 && Game->CurrentTScreen == ComicStripScreen; ++i) {
        h.PressKey(27);
        RunMs(600);
    }
    ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    EXPECT_FALSE(ComicStripWindow->Active());
    // Two seconds in the room give a reveal the chance to start; its sound must be missing from
    // the log.
    RunMs(2000);
    EXPECT_EQ(Count("revealtrophy"), 0);
}

} // namespace

namespace {

// Every text, picture and sound the room and its windows ask for by name is
// in the data set.
TEST_F(OverlayWindowsTest, EveryNameTheWindowsUseResolves) {
    for (const char* key : {"Options Header", "Credits Header", "Options Music Field", "Options Sound Field",
                            "Options Speech Field", "Options Fullscreen Field", "High Scores Header", "Name",
                            "Score", "Clear Highscore", "Tips Header", "Comic Chapter Field",
                            "Comic End Field", "Comic Credits Field", "Comic Strips Header"})
        EXPECT_NE(GameText->FindString(key), "") << key;
    EXPECT_NE(TrophyText->FindString("Trophy Diploma"), "");
    for (int t = 1; t <= 16; ++t)
        EXPECT_NE(TrophyText->FindString("Trophy #" + std::to_string(t)), "") << t;
    for (const char* sound : {"revealtrophy", "applause", "buttonclick", "buttonMO"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    for (const char* picture : {"particle1", "particle2", "credits"})
        EXPECT_TRUE(ImageBank->Has(picture)) << picture;
    for (int n = 1; n <= 16; ++n) {
        // Numbers are padded to two digits, as in trophy01 and trophy10, and each trophy has a
        // second picture with "d" added to the name.
        const std::string name = (n < 10 ? "trophy0" : "trophy") + std::to_string(n);
        EXPECT_TRUE(FindImage(name)) << name;
        EXPECT_TRUE(FindImage(name + "d")) << name;
    }
    // The high-score and chooser menus are read right after entering the room, whereas the options
    // and tips windows are loaded by hand below.
    Enter({});
    for (TOverlayWindow* w :
         {static_cast<TOverlayWindow*>(HighScoresWindow), static_cast<TOverlayWindow*>(ComicStripWindow)})
        EXPECT_TRUE(w->Menu->FindButton("ok")->image);
    EXPECT_EQ(TrophyRoomScreen->Menu->buttons.size(), 4u);
    OptionsWindow->Load();
    TipsWindow->Load();
    EXPECT_EQ(TipsWindow->Menu->buttons.size(), 3u);
    EXPECT_TRUE(OptionsWindow->MusicSlider->DotImage);
}

} // namespace
