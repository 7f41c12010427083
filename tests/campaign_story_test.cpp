// The story between the levels through the real game: the first strip, the
// chapter map's zoom into the first level, the strip after level 002 skipped
// with Escape, and the last strip entering the high score on its way to the
// title screen.
#include "core/high_scores.h"
#include "core/image_catalogue.h"
#include "core/profile.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "platform/files.h"
#include "support/frontend_fixture.h"

namespace {

class CampaignStory : public FrontendFixture {
protected:
    // Aims at the button's centre, so the click goes through the same hit test as a player's. A
    // missing button ends only this helper, not the test that called it.
    void ClickButton(const TMenuPtr& menu, const std::string& name) {
        auto b = menu->FindButton(name);
        ASSERT_TRUE(b) << name;
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    // What the round-end window's close does.
    void WinLevel() {
        ASSERT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(GameScreen));
        // The index still points at the level being played, so adding one names the entry that
        // follows it.
        HandBack(Progress().ScreenListIndex + 1);
    }
};

TEST_F(CampaignStory, FromTheFirstStripOverTheMapIntoTheLevels) {
    CurrentSaveData->gameType = 1;
    HandBack(0); // a new game
    ASSERT_TRUE(WaitFor(ComicStripScreen));
    EXPECT_EQ(ComicStripScreen->ComicStripNum, 1);
    EXPECT_EQ(Game->MusicFileName, "comic.ogg");
    TComicStrip& strip = *ComicStripScreen->ComicStrip;
    // Copied by value, because the strip moves on to another scene before the comparison.
    const std::string first = strip.CurrentStripScene->Name;
    ClickButton(ComicStripScreen->Menu, "next");
    // Gives the strip time to bring in the next scene before its name is read.
    RunMs(1000);
    ASSERT_TRUE(strip.CurrentStripScene);
    EXPECT_NE(strip.CurrentStripScene->Name, first) << "next skips a scene";
    ClickButton(ComicStripScreen->Menu, "next");
    EXPECT_TRUE(strip.Ended()) << "next on the last scene ends the strip";

    ASSERT_TRUE(WaitFor(MapScreen));
    EXPECT_EQ(MapScreen->CurrentChapter, 1);
    EXPECT_EQ(Game->MusicFileName, "screens.ogg");
    RunMs(100);
    // The chapter table holds pointers to members of the image catalogue, hence the "->*".
    const MVImagePtr glowing = GameImages->*MapChapter(1).reached;
    EXPECT_TRUE(glowing->Loaded()) << "chapter 1 drawn as reached";
    h.Click(516, 182);
    ASSERT_TRUE(MapScreen->ZoomAnimation);
    // The zoom does not aim at the click itself: x stays 516, but y is 97, not 182.
    EXPECT_EQ(std::make_pair(MapScreen->ZoomToX, MapScreen->ZoomToY), std::make_pair(516.0f, 97.0f));
    ASSERT_TRUE(SoundBank->Find("zoom"));
    ASSERT_TRUE(WaitFor(GameScreen));
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, "001");

    WinLevel();
    // One level follows another on the game screen, so there is no screen change to wait for.
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, "002");
    RunMs(600);
    WinLevel();
    ASSERT_TRUE(WaitFor(ComicStripScreen));
    EXPECT_EQ(ComicStripScreen->ComicStripNum, 2);
    EXPECT_EQ(Game->MusicFadeOutLength, 500.0f) << "the level music faded";
    RunMs(200);
    // 27 is Escape. It ends the whole strip at once, where "next" moves on by one scene.
    h.PressKey(27);
    EXPECT_TRUE(ComicStripScreen->ComicStrip->Ended());
    ASSERT_TRUE(WaitFor(GameScreen));
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, "003");
}

TEST_F(CampaignStory, TheLastStripPlaysUnattendedEntersTheMoneyAndEndsAtTheTitle) {
    CurrentSaveData->gameType = 1;
    CurrentPlayer->Name = "Wren";
    // Has to be set before the strip starts, as the high score is already on file once the strip
    // is showing.
    Progress().Score = 123456;
    HandBack(IndexOf(TCurrentScreen::SCREENTYPE_COMIC, "9"));
    ASSERT_TRUE(WaitFor(ComicStripScreen));
    // Decodes the file on disk, not the table in memory, which proves the entry was saved.
    const auto table =
        TZindleFarmHighScoreList::Decode(plat::ReadFileBytes(HighScoresNormal->filepath).value());
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().Name, "Wren");
    EXPECT_EQ(table.front().Score, 123456);
    // Its logic alone, tick by tick: drawing 60 s of frames adds nothing here.
    for (int tick = 0; tick < 60 * 200 && !ComicStripScreen->ComicStrip->Ended(); ++tick)
        ComicStripScreen->Logic();
    // The loop gives up after 60 * 200 = 12000 ticks, 60 s at 200 ticks a second, so a strip that
    // never ends fails here and does not hang the test.
    EXPECT_TRUE(ComicStripScreen->ComicStrip->Ended()) << "within 60 s, untouched";
    EXPECT_TRUE(WaitFor(GameTitleScreen)) << "the END entry leads to the title screen";
    EXPECT_EQ(CurrentSaveData->unlockedExtraMode, 1);
    EXPECT_EQ(CurrentSaveData->UnlockedComicStrips[8] + CurrentSaveData->UnlockedComicStrips[9], 2);
}

} // namespace
