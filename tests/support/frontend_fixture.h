#pragma once
// The real game at its title screen, with helpers that hand the campaign to
// an entry of the screen list and wait for a screen to become current.
#include "core/save_data.h"
#include "core/screen_list.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "game/game_screen.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>

class FrontendFixture : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
        ASSERT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(GameTitleScreen));
    }
    void TearDown() override { h.Stop(); }

    TGameProgress& Progress() { return *CurrentGameProgress(); }
    const std::vector<std::shared_ptr<TCurrentScreen>>& Entries() { return *GamePlay->ScreenList.List; }
    // The index of the first entry of the type and value.
    int IndexOf(int type, const std::string& value) {
        for (size_t i = 0; i < Entries().size(); ++i)
            if (Entries()[i]->ScreenType == type && Entries()[i]->ScreenValue == value) return int(i);
        ADD_FAILURE() << "no entry " << type << "=" << value;
        return 0;
    }
    // The game screen goes on with the campaign entry at index, as a screen
    // that hands back does.
    void HandBack(int index) {
        Progress().ScreenListIndex = index;
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        GamePlay->HasBeenSetToNextScreen = 0;
        if (Game->CurrentTScreen != static_cast<TScreen*>(GameScreen)) Game->ChangeScreenTo(GameScreen);
        for (int i = 0; i < 1000 && !GamePlay->HasBeenSetToNextScreen; ++i)
            h.Ticks(1);
    }
    // Ticks until the screen is current with no fade running; false after max.
    bool WaitFor(TScreen* screen, int max = 2000) {
        for (int i = 0; i < max; ++i) {
            if (Game->CurrentTScreen == screen && !Game->GameFade.Active && !Game->DestinationTScreen)
                return true;
            h.Ticks(1);
        }
        return false;
    }
    // Runs ms of game time.
    void RunMs(int ms) { h.Ticks(ms / 5); }
    std::string ShotPath(const std::string& name) { return BuildDir() + "/screenshots/" + name + ".png"; }
};
