// Pictures of the chapter map, the competition screen and the comic strips,
// written to the build folder's screenshots/ to be looked at.
#include "frontend/comic_strip_screen.h"
#include "frontend/competition_screen.h"
#include "frontend/map_screen.h"
#include "support/frontend_fixture.h"

#include <filesystem>

namespace {

class FrontendScreenshots : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        std::filesystem::create_directories(BuildDir() + "/screenshots");
    }
    void Shot(const std::string& name) { EXPECT_TRUE(h.SaveFrame(ShotPath(name))) << name; }
    void OpenStrip(int n) {
        HandBack(IndexOf(TCurrentScreen::SCREENTYPE_COMIC, std::to_string(n)));
        ASSERT_TRUE(WaitFor(ComicStripScreen));
    }
};

TEST_F(FrontendScreenshots, ChapterMapAtRestAndMidZoom) {
    HandBack(IndexOf(TCurrentScreen::SCREENTYPE_MAP, "3"));
    ASSERT_TRUE(WaitFor(MapScreen));
    RunMs(300);
    Shot("map_chapter3_rest");
    h.PressKey(13); // continue
    ASSERT_TRUE(MapScreen->ZoomAnimation);
    RunMs(750 - 10); // 60 % of the zoom
    Shot("map_chapter3_zoom60");
}

TEST_F(FrontendScreenshots, CompetitionScreen) {
    Game->ChangeScreenTo(CompetitionScreen);
    ASSERT_TRUE(WaitFor(CompetitionScreen));
    RunMs(100);
    Shot("competition");
}

TEST_F(FrontendScreenshots, ComicStrips) {
    OpenStrip(1);
    RunMs(4000);
    Shot("strip1_scroll");
    ComicStripScreen->ComicStrip->NextScreen();
    RunMs(1000 + 2500);
    Shot("strip1_birds_over_bar");
    OpenStrip(4);
    ComicStripScreen->ComicStrip->NextScreen();
    RunMs(1000 + 5200); // the fade, then the second bubble typing under the first
    Shot("strip4_two_bubbles");
    OpenStrip(9);
    ComicStripScreen->ComicStrip->NextScreen();
    RunMs(1100);
    ComicStripScreen->ComicStrip->NextScreen();
    RunMs(1100 + 11000);
    Shot("strip9_last_scene");
}

} // namespace
