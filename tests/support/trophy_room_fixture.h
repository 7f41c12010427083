#pragma once
// The real game in its trophy room over a player whose trophy flags the test
// sets, with every sound played recorded by name.
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/profile.h"
#include "frontend/comic_strip_window.h"
#include "frontend/high_scores_window.h"
#include "frontend/trophy_room_screen.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/frontend_fixture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// A screen that runs one overlay window over the title's background.
class WindowHost : public TScreen {
public:
    void Logic() override {
        if (window) lastLogic = window->Logic();
        // An open window owns Escape, as the screens that open them do.
        Game->IgnoreEscapeKey = window && window->Active() ? 1 : 0;
    }
    void Draw() override {
        plat::SetClsColor(90, 160, 90);
        plat::Cls();
        if (GameImages && GameImages->background) GameImages->background->Draw(512, 384);
        if (window) window->Draw();
    }
    TOverlayWindow* window = nullptr;
    int lastLogic = -1;
};

class TrophyRoomFixture : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        Game->Channels.OnPlay = [this](const TGameSound& s) {
            std::string k = s.key;
            std::transform(k.begin(), k.end(), k.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            sounds.push_back(k);
        };
    }
    void Host(TOverlayWindow& w) {
        host.window = &w;
        Game->ChangeScreenTo(&host);
        ASSERT_TRUE(WaitFor(&host));
    }
    void TearDown() override {
        if (Game && Game->CurrentTScreen == &host) {
            host.window = nullptr;
            Game->ChangeScreenTo(GameTitleScreen);
            WaitFor(GameTitleScreen);
        }
        Game->Channels.OnPlay = nullptr;
        FrontendFixture::TearDown();
    }
    // Sets the flags (index 1-16), then enters the room and waits for its fade-in.
    void Enter(const std::vector<int>& wonAtOne, int returnScreen = 1) {
        for (int t : wonAtOne)
            CurrentSaveData->TrophiesList[size_t(t)] = 1;
        TrophyRoomScreen->ReturnScreen = returnScreen;
        Game->ChangeScreenTo(TrophyRoomScreen);
        ASSERT_TRUE(WaitFor(TrophyRoomScreen));
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
    void ClickButton(TMenu& menu, const std::string& name) {
        auto b = menu.FindButton(name);
        ASSERT_TRUE(b) << name;
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    int Flag(int t) const { return CurrentSaveData->TrophiesList[size_t(t)]; }

    std::vector<std::string> sounds;
    WindowHost host;
};
