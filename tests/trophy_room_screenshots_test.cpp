// Pictures of the trophy room and its windows, written to the build folder's
// screenshots/ to be looked at.
#include "frontend/options_window.h"
#include "frontend/tips_window.h"
#include "support/trophy_room_fixture.h"

#include <filesystem>

namespace {

class TrophyRoomScreenshots : public TrophyRoomFixture {
protected:
    void SetUp() override {
        TrophyRoomFixture::SetUp();
        std::filesystem::create_directories(BuildDir() + "/screenshots");
    }
    void Shot(const std::string& name) { EXPECT_TRUE(h.SaveFrame(ShotPath(name))) << name; }
};

TEST_F(TrophyRoomScreenshots, RevealSparksAndTooltips) {
    CurrentSaveData->TrophiesList[5] = 2;
    CurrentSaveData->trophies->totalPointsEarned = 123456;
    Enter({3, 9});
    h.MoveMouse(473, 410);
    RunMs(1800 + 1500 + 75); // trophy 3 shown, trophy 9 at its largest
    Shot("trophy_room_reveal");
    RunMs(400);
    h.MoveMouse(228, 592); // trophy 5 with the money earned
    RunMs(800);
    Shot("trophy_room_sparks_tooltip");
}

TEST_F(TrophyRoomScreenshots, Windows) {
    CurrentSaveData->UnlockedComicStrips[0] = CurrentSaveData->UnlockedComicStrips[1] = 1;
    Enter({});
    ClickButton(*TrophyRoomScreen->Menu, "highscore");
    RunMs(200 + 300);
    Shot("high_scores_mid_slide");
    h.PressKey(27);
    RunMs(300);
    ClickButton(*TrophyRoomScreen->Menu, "comicstrips");
    h.MoveMouse(415, 200);
    RunMs(300);
    Shot("comic_strip_chooser");
    h.PressKey(27);
    RunMs(300);

    // The options and tips windows over the title's background.
    OptionsWindow->Load();
    Host(*OptionsWindow);
    OptionsWindow->Show(1);
    RunMs(300);
    Shot("options_page");
    ClickButton(*OptionsWindow->Menu, "credits");
    RunMs(20);
    Shot("credits_page");
    TipsWindow->Load();
    TipsWindow->CurrentTip = 7;
    Host(*TipsWindow);
    TipsWindow->Show(1);
    RunMs(300);
    Shot("tip7");
}

} // namespace
