// The chapter map and the competition screen, run by the real game.
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "farm/game_play.h"
#include "frontend/competition_screen.h"
#include "frontend/map_screen.h"
#include "frontend/screen_links.h"
#include "level_ui/game_gui.h"
#include "level_ui/side_quest.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "support/frontend_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class MapScreenTest : public FrontendFixture {
protected:
    // Finds the list entry of the map type whose value is the chapter number as text and goes
    // there. The index stays in mapIndex.
    void OpenMap(int chapter) {
        mapIndex = IndexOf(TCurrentScreen::SCREENTYPE_MAP, std::to_string(chapter));
        HandBack(mapIndex);
        ASSERT_TRUE(WaitFor(MapScreen));
        h.Ticks(1); // one frame drawn, so the pictures drawn have loaded
    }
    void ExpectPicturesDrawn(int current);
    // Clicks the middle of the button: its x and y are the top left corner, so half the width and
    // height are added. The name must belong to the menu of the map screen.
    void ClickButton(const std::string& name) {
        auto b = MapScreen->Menu->FindButton(name);
        ASSERT_TRUE(b);
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    int mapIndex = 0;
};

// Pictures load on their first draw: after one frame the drawn ones are loaded.
void MapScreenTest::ExpectPicturesDrawn(int current) {
    OpenMap(current);
    EXPECT_EQ(MapScreen->CurrentChapter, current);
    // Each chapter has two pictures, one for reached and one for ahead, and just one of them may
    // be loaded. With current 4, chapters 1 to 4 must have loaded the first and chapters 5 to 8
    // the second.
    for (int n = 1; n <= 8; ++n) {
        const TMapChapter& c = MapChapter(n);
        EXPECT_EQ((GameImages->*c.reached)->Loaded(), n <= current) << current << ": chapter " << n;
        EXPECT_EQ((GameImages->*c.ahead)->Loaded(), n > current) << current << ": chapter " << n;
    }
}

TEST_F(MapScreenTest, OnChapterOneOnlyItIsReached) {
    ExpectPicturesDrawn(1);
}
TEST_F(MapScreenTest, OnChapterFourTheFirstFourAreReached) {
    ExpectPicturesDrawn(4);
}
TEST_F(MapScreenTest, OnChapterEightAllAreReached) {
    ExpectPicturesDrawn(8);
}

TEST_F(MapScreenTest, TheGlowingChapterZoomsAtOnceTheContinueButtonATickLater) {
    // One way to press on the map. ticksToZoom counts the ticks from the press until the zoom
    // exists, and toX and toY are the point it must head for.
    struct Case {
        const char* what;
        int chapter;
        int ticksToZoom; // -1: no zoom
        float toX, toY;
    };
    const Case cases[] = {
        {"the glowing chapter", 1, 1, 516, 97},
        {"continue", 4, 2, 768, 408},
        {"Enter", 4, 2, 768, 408},
        {"another chapter", 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        OpenMap(c.chapter);
        // Read after the map is open, because opening it moves the list index. The checks below
        // compare against this value.
        const int index = Progress().ScreenListIndex;
        const std::string what = c.what;
        const TMapChapter& own = MapChapter(c.chapter);
        // The highest chapter in the table is 4, so the one after it is still one of the eight.
        const TMapChapter& other = MapChapter(c.chapter + 1);
        if (what == "continue") {
            auto b = MapScreen->Menu->FindButton("continuesmall");
            plat::InjectMouseMove(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
        } else if (what != "Enter") {
            const TMapChapter& at = what == "another chapter" ? other : own;
            plat::InjectMouseMove(at.x, at.y);
        }
        // The pointer move gets a tick of its own, so the press comes one tick after the pointer
        // has arrived.
        h.Ticks(1);
        if (what == "Enter")
            plat::InjectKey(13, true);
        else
            plat::InjectMouseButton(1, true);
        h.Ticks(1);
        // Looked at between the two ticks to tell the cases apart: a zoom due after 1 tick must
        // exist here, one due after 2 must be missing here and present after the next tick.
        const bool zoomAfterOne = MapScreen->ZoomAnimation != nullptr;
        h.Ticks(1);
        // Both are released whichever one was pressed, so that nothing is still held when the next
        // case opens its map.
        plat::InjectKey(13, false);
        plat::InjectMouseButton(1, false);
        if (c.ticksToZoom == -1) {
            EXPECT_FALSE(MapScreen->ZoomAnimation) << c.what;
            EXPECT_EQ(Progress().ScreenListIndex, index) << c.what;
        } else {
            EXPECT_EQ(zoomAfterOne, c.ticksToZoom == 1) << c.what;
            ASSERT_TRUE(MapScreen->ZoomAnimation) << c.what;
            EXPECT_EQ(std::make_pair(MapScreen->ZoomToX, MapScreen->ZoomToY), std::make_pair(c.toX, c.toY))
                << c.what;
            EXPECT_EQ(Progress().ScreenListIndex, index + 1) << c.what;
        }
        // Longer than the whole zoom, which is still running at 1245 ms in the test below, so the
        // hand-over is done before the next case starts.
        RunMs(1400);
    }
}

TEST_F(MapScreenTest, TheZoomScalesHidesTheHeadingDarkensAndHandsOverOnce) {
    OpenMap(2);
    const int index = Progress().ScreenListIndex;
    // Kept only to compare addresses at the end: a game screen loaded again would have made
    // another object.
    TGameGUI* gui = GameGUI.get();
    const TMapChapter& c = MapChapter(2);
    // The click starts the zoom. Enter and Escape then arrive while it runs and must neither
    // advance the list a second time nor lead to another screen.
    h.Click(c.x, c.y);
    h.PressKey(13);
    h.PressKey(27);
    EXPECT_EQ(Game->DestinationTScreen, nullptr) << "Escape after continue leads nowhere";
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    ASSERT_TRUE(MapScreen->ZoomAnimation);
    // Six ticks of the zoom have run; follow it from there.
    struct Check {
        int ms;
        float scale, heading, black;
    };
    const Check checks[] = {{30, 1.0f, 0.9f, 0},
                            {312, 1.29f, 0.0f, 0},
                            {625, 2.0f, 0, 0},
                            {825, 2.48f, 0, 0},
                            {1245, 3.0f, 0, 1.0f}};
    int now = 30;
    for (const Check& k : checks) {
        // RunMs takes a length and not a point in time, so the time already run is taken off: the
        // second check runs 312 - 30 = 282 ms, the first one 0.
        RunMs(k.ms - now);
        now = k.ms;
        ASSERT_TRUE(MapScreen->ZoomAnimation) << k.ms;
        EXPECT_NEAR(MapScreen->CameraZoom.ZoomTargetScale, k.scale, 0.06f) << k.ms;
        EXPECT_NEAR(MapScreen->HeadingAlpha(), k.heading, 0.11f) << k.ms;
        EXPECT_NEAR(MapScreen->BlackAlpha(), k.black, 0.05f) << k.ms;
    }
    // Leaves the zoom up to ten more ticks, 50 ms at 5 ms each, to finish. Stopping at the tick of
    // the change lets the checks below see the fade-in while it is still active.
    for (int i = 0; i < 10 && Game->CurrentTScreen != static_cast<TScreen*>(GameScreen); ++i)
        h.Ticks(1);
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(GameScreen));
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStateSetNextScreen);
    EXPECT_EQ(GamePlay->HasBeenSetToNextScreen, 0);
    EXPECT_EQ(GameGUI.get(), gui) << "the game screen is not loaded again";
    EXPECT_TRUE(Game->GameFade.Active && !Game->GameFade.Out) << "a fade-in";
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
}

TEST_F(MapScreenTest, MainMenuFadesToTheTitleOnce) {
    OpenMap(3);
    const int index = Progress().ScreenListIndex;
    ClickButton("mainmenu");
    // The destination is set by the click itself, while the title becomes the current screen only
    // later, which the last line waits for.
    EXPECT_EQ(Game->DestinationTScreen, static_cast<TScreen*>(GameTitleScreen));
    EXPECT_EQ(Game->MusicFadeOutLength, 500.0f);
    for (auto& ch : Game->Channels.channels)
        EXPECT_FALSE(ch.Playing());
    // Enter would normally continue to the next entry. Here the way to the title is already
    // chosen, so the list index must stay where it is.
    h.PressKey(13);
    EXPECT_FALSE(MapScreen->ZoomAnimation) << "continue after the main menu does nothing";
    EXPECT_EQ(Progress().ScreenListIndex, index);
    EXPECT_TRUE(WaitFor(GameTitleScreen));
}

TEST_F(MapScreenTest, AMapEntryWithoutAChapterHandsOverAtOnce) {
    OpenMap(1);
    // 9 lies past the eight chapters, so there is no picture to zoom to.
    MapScreen->Init(9, 0);
    const int index = Progress().ScreenListIndex;
    MapScreen->GoContinue();
    // No tick runs after GoContinue, so the change of screen must be complete when the call
    // returns.
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(GameScreen));
    EXPECT_FALSE(MapScreen->ZoomAnimation);
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
}

class CompetitionTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // The side quest is put in place before the change of screen, so the competition screen
        // already finds it when it opens.
        GamePlay->farmplay->sideQuest = std::make_shared<TSideQuest>();
        GamePlay->farmplay->sideQuest->Clear();
        Game->ChangeScreenTo(CompetitionScreen);
        ASSERT_TRUE(WaitFor(CompetitionScreen));
    }
    void ClickButton(const std::string& name) {
        auto b = CompetitionScreen->Menu->FindButton(name);
        ASSERT_TRUE(b);
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
};

TEST_F(CompetitionTest, FiveRowsWithALineBetweenEachTwo) {
    h.Ticks(1);
    const plat::Pixmap frame = plat::GrabScreen();
    // A pixel is dark when its three channels average below 140, that is when their sum is below
    // 420.
    auto dark = [&](int x, int y) {
        const uint8_t* c = frame.At(x, y);
        return c[0] + c[1] + c[2] < 3 * 140;
    };
    for (int i = 0; i < 5; ++i) {
        // Rows are 110 pixels apart, so the lines lie at y 249, 359, 469 and 579. At 689, under
        // the fifth row, there must be none.
        EXPECT_EQ(dark(512, 249 + 110 * i), i < 4) << "line under row " << i;
        EXPECT_FALSE(dark(512, 230 + 110 * i)) << "parchment between rows " << i;
    }
    const TSideQuest& quest = *GamePlay->farmplay->sideQuest;
    EXPECT_EQ(quest.rankings[4]->isPemmy, 1);
    EXPECT_EQ(quest.rankings[0]->score, 500000);
}

TEST_F(CompetitionTest, TheButtonsAreDeadDuringTheScreenshotWaitAndItsMessage) {
    ::setenv("XDG_PICTURES_DIR", h.UserData().c_str(), 1);
    // The pictures directory is set before this click, so that the file lands in the folder
    // searched below.
    ClickButton("screenshot");
    EXPECT_EQ(CompetitionScreen->takeTheScreenshot, 1);
    EXPECT_FALSE(Game->Mouse.visible) << "no pointer in the picture";
    ClickButton("backtiny");
    h.PressKey(27);
    EXPECT_EQ(Game->DestinationTScreen, nullptr) << "during the wait";
    EXPECT_TRUE(h.Messages.empty());
    // Long enough for the wait to end, the picture to be taken and its message to appear.
    RunMs(500);
    EXPECT_EQ(CompetitionScreen->takeTheScreenshot, 0);
    EXPECT_EQ(h.Messages.size(), 1u) << "the picture is announced once";
    bool written = false;
    for (const auto& e : std::filesystem::directory_iterator(h.UserData()))
        written = written || e.path().extension() == ".jpg";
    EXPECT_TRUE(written);
    // While the message is open it takes the input: the back button does nothing until Enter has
    // closed it.
    if (CompetitionScreen->OKInput) {
        ClickButton("backtiny");
        EXPECT_EQ(Game->DestinationTScreen, nullptr) << "under the message";
        h.PressKey(13);
        EXPECT_FALSE(CompetitionScreen->OKInput) << "dismissed";
    }
    EXPECT_TRUE(Game->Mouse.visible);
    // The same click that was ignored twice must now work, which shows that the buttons come back
    // to life.
    ClickButton("backtiny");
    EXPECT_EQ(Game->DestinationTScreen, GameScreenBase);
    ::unsetenv("XDG_PICTURES_DIR");
}

} // namespace
