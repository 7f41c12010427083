// The trophy room run by the real game: reveals, the celebration, tooltips
// and the ways back.
#include "support/trophy_room_fixture.h"

#include <filesystem>

namespace {

using Room = TTrophyRoomScreen;

class TrophyRoomTest : public TrophyRoomFixture {};

TEST_F(TrophyRoomTest, WithoutNewTrophiesNothingIsCelebrated) {
    CurrentSaveData->TrophiesList[5] = 2;
    Enter({});
    RunMs(3000);
    EXPECT_EQ(Count("revealtrophy"), 0);
    EXPECT_EQ(Count("applause"), 0);
    EXPECT_FALSE(TrophyRoomScreen->TrophyParticles);
    EXPECT_EQ(TrophyRoomScreen->FindTrophy(5)->State, 2);
}

// Trophies 3, 9 and 12 are revealed in shelf order ("trophy04" stands at place
// 4), 1.8 s each, each written as 2 at its end; the applause follows once.
TEST_F(TrophyRoomTest, NewTrophiesAreRevealedOneByOneThenApplauded) {
    Enter({12, 3, 9});
    Room& room = *TrophyRoomScreen;
    // The first reveal starts as the fade-in ends.
    ASSERT_TRUE(room.FindTrophy(3)->FadeInAnimation);
    EXPECT_EQ(Count("revealtrophy"), 1);
    const int order[] = {3, 9, 12};
    for (int k = 0; k < 3; ++k) {
        const int t = order[k];
        auto* place = room.FindTrophy(t);
        ASSERT_TRUE(place->FadeInAnimation) << t;
        for (int later = k + 1; later < 3; ++later)
            EXPECT_FALSE(room.FindTrophy(order[later])->FadeInAnimation) << t;
        int ticks = 0;
        while (place->FadeInAnimation && ticks < 1000) {
            h.Ticks(1);
            ++ticks;
        }
        EXPECT_NEAR(ticks * 5, 1800, 10) << t;
        EXPECT_EQ(place->State, 2) << t;
        EXPECT_EQ(Flag(t), 2) << t;
        if (k < 2) {
            EXPECT_EQ(Count("applause"), 0) << t;
        }
    }
    EXPECT_EQ(Count("revealtrophy"), 3);
    h.Ticks(1);
    EXPECT_EQ(Count("applause"), 1);
    ASSERT_TRUE(room.TrophyParticles);
    RunMs(2990);
    EXPECT_EQ(room.ShowTrophyParticles, 1);
    RunMs(20);
    EXPECT_EQ(room.ShowTrophyParticles, 0);
    EXPECT_EQ(Count("applause"), 1);

    // A second visit finds nothing new.
    sounds.clear();
    Game->ChangeScreenTo(TrophyRoomScreen);
    ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    RunMs(3000);
    EXPECT_EQ(Count("revealtrophy"), 0);
    EXPECT_EQ(Count("applause"), 0);
}

TEST_F(TrophyRoomTest, TrophyOneIsAwardedOnEntryAndRevealedFirst) {
    for (int t = 2; t <= 16; ++t)
        CurrentSaveData->TrophiesList[size_t(t)] = 2;
    Enter({});
    EXPECT_EQ(TrophyRoomScreen->FindTrophy(1)->State, 1);
    EXPECT_TRUE(TrophyRoomScreen->FindTrophy(1)->FadeInAnimation);
    RunMs(1800);
    EXPECT_EQ(Flag(1), 2);
    // Revealed, it is never awarded again.
    CurrentSaveData->trophies->CheckObtainedAll();
    EXPECT_EQ(Flag(1), 2);
}

TEST_F(TrophyRoomTest, TheParticleAmountScalesEveryBurst) {
    const struct {
        int percent;
        size_t perBurst;
    } cases[] = {{0, 0}, {50, 15}, {100, 30}};
    for (const auto& c : cases) {
        Game->Particles = c.percent;
        CurrentSaveData->TrophiesList[7] = 1;
        sounds.clear();
        Game->ChangeScreenTo(TrophyRoomScreen);
        ASSERT_TRUE(WaitFor(TrophyRoomScreen));
        for (int i = 0; i < 1000 && Count("applause") == 0; ++i)
            h.Ticks(1); // the first burst comes with the applause
        EXPECT_EQ(Count("applause"), 1) << c.percent;
        ASSERT_TRUE(TrophyRoomScreen->TrophyParticles) << c.percent;
        EXPECT_EQ(TrophyRoomScreen->TrophyParticles->Count(), c.perBurst) << c.percent;
    }
    Game->Particles = 100;
}

TEST_F(TrophyRoomTest, LeavingMidRevealKeepsTheRestNew) {
    Enter({3, 9});
    RunMs(500);
    h.PressKey(27);
    RunMs(600);
    EXPECT_EQ(Flag(3), 1);
    EXPECT_EQ(Flag(9), 1);
}

// The tooltip delay: a new trophy's tip shows after 210 ms and is full at
// 300; coming back to the last one shows it at once.
TEST_F(TrophyRoomTest, TooltipsWaitForANewTrophyOnly) {
    Enter({});
    Room& room = *TrophyRoomScreen;
    h.MoveMouse(473, 410); // "trophy04", trophy 3
    EXPECT_EQ(room.MouseOverTrophy, 3);
    RunMs(200);
    EXPECT_LE(room.ToolTipAnimation->GetRatioInv(), 0.7f);
    RunMs(20);
    EXPECT_GT(room.ToolTipAnimation->GetRatioInv(), 0.7f);
    RunMs(100);
    EXPECT_FLOAT_EQ(room.ToolTipAnimation->GetRatioInv(), 1.0f);
    h.MoveMouse(600, 150); // nothing
    EXPECT_EQ(room.MouseOverTrophy, -1);
    h.MoveMouse(473, 410);
    EXPECT_FLOAT_EQ(room.ToolTipAnimation->GetRatioInv(), 1.0f);
    h.MoveMouse(414, 404); // "trophy03", trophy 4
    EXPECT_EQ(room.MouseOverTrophy, 4);
    EXPECT_LE(room.ToolTipAnimation->GetRatioInv(), 0.7f);
}

TEST_F(TrophyRoomTest, TheDiplomaAnswersAnywhereInItsAreaBoundsIncluded) {
    Enter({});
    const struct {
        int x, y;
        int over;
    } cases[] = {{753, 593, 100}, {928, 752, 100}, {840, 670, 100}, {752, 593, -1}, {928, 753, -1}};
    for (const auto& c : cases) {
        h.MoveMouse(c.x, c.y);
        EXPECT_EQ(TrophyRoomScreen->MouseOverTrophy, c.over) << c.x << "," << c.y;
    }
}

TEST_F(TrophyRoomTest, EveryWayBackActsOncePerVisit) {
    const struct {
        int returnScreen;
        TScreen* destination;
        int indexStep;
    } cases[] = {{0, GameTitleScreen, 0},
                 {1, GameTitleScreen, 0},
                 {3, nullptr, 1}}; // 3: the game screen passes on at once
    for (const auto& c : cases) {
        for (const char* how : {"backtiny", "enter", "escape"}) {
            Enter({}, c.returnScreen);
            const int index = Progress().ScreenListIndex;
            if (std::string(how) == "backtiny")
                ClickButton(*TrophyRoomScreen->Menu, "backtiny");
            else
                h.PressKey(std::string(how) == "enter" ? 13 : 27);
            // Any press cuts the fade short, so a second way back during it
            // is the room's own logic still running: called directly.
            TrophyRoomScreen->GoBack();
            TrophyRoomScreen->SetEscDestination();
            EXPECT_EQ(Progress().ScreenListIndex, index + c.indexStep) << c.returnScreen << " " << how;
            if (c.indexStep) {
                EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStateSetNextScreen);
            }
            // A press cuts the fade short, so the room may be gone already.
            for (int i = 0; i < 400 && Game->CurrentTScreen == TrophyRoomScreen; ++i)
                h.Ticks(1);
            if (c.destination) {
                EXPECT_EQ(Game->CurrentTScreen, c.destination) << c.returnScreen << " " << how;
            }
            RunMs(1000);
            Game->ChangeScreenTo(GameTitleScreen);
            ASSERT_TRUE(WaitFor(GameTitleScreen));
            GamePlay->gameState = TGamePlay::GameStatePlaying;
            Progress().ScreenListIndex = index;
        }
    }
}

// With a window open the room stands still and Escape closes only the window.
TEST_F(TrophyRoomTest, AnOpenWindowHoldsTheRoom) {
    Enter({3});
    Room& room = *TrophyRoomScreen;
    for (const char* button : {"highscore", "comicstrips"}) {
        ClickButton(*room.Menu, button);
        TOverlayWindow* w = std::string(button) == "highscore"
                                ? static_cast<TOverlayWindow*>(HighScoresWindow)
                                : static_cast<TOverlayWindow*>(ComicStripWindow);
        ASSERT_TRUE(w->Active()) << button;
        const float counter =
            room.FindTrophy(3)->FadeInAnimation ? room.FindTrophy(3)->FadeInAnimation->Counter : -1;
        RunMs(300);
        h.MoveMouse(473, 410);
        EXPECT_EQ(room.FindTrophy(3)->FadeInAnimation ? room.FindTrophy(3)->FadeInAnimation->Counter : -1,
                  counter)
            << button;
        h.PressKey(27);
        RunMs(300);
        EXPECT_FALSE(w->Active()) << button;
        EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(TrophyRoomScreen)) << button;
        EXPECT_FALSE(Game->DestinationTScreen) << button;
    }
}

} // namespace
