/*
 * Drives the game's start-up, main loop and shutdown from a test, on a clock that moves only as
 * passes are run. The constructor redirects the user data folder and the message hooks, Start()
 * sets the game up, and Ticks() advances the clock and runs passes. Clicks and key presses are
 * injected and then given passes to be seen in. The running flag gates passes and shutdown. The
 * hooks, data prefix and environment variable belong to the process, so harnesses must follow one
 * another, not overlap.
 */
#include "support/game_harness.h"

#include "framework/fatal_error.h"
#include "framework/game.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "game/game_main.h"
#include "level_ui/tutorial.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string BuildDir() {
    const char* d = std::getenv("ZF_BUILD_DIR");
    return d ? d : ".";
}

std::string SourceDir() {
    const char* d = std::getenv("ZF_SOURCE_DIR");
    // ctest passes only the first variable of a test's environment list.
    return d ? d : ZF_SOURCE_DIR_DEFAULT;
}

GameHarness::GameHarness() {
    static int counter = 0;
    // The process id keeps parallel test programs apart and the counter keeps harnesses of one
    // program apart: process 4242 gets zf-harness-4242-0, then zf-harness-4242-1.
    userData_ = (fs::temp_directory_path() /
                 ("zf-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
    fs::remove_all(userData_);
    fs::create_directories(userData_);
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        hadXdg_ = true;
        oldXdg_ = old;
    }
    ::setenv("XDG_DATA_HOME", userData_.c_str(), 1);
    TGame::DataPrefixOverride = BuildDir() + "/";
    // The hooks capture this object, so the destructor has to clear them. Serious messages land in
    // both lists.
    plat::SetNotifyHook([this](const std::string& text, bool serious) {
        Messages.push_back(text);
        if (serious) Errors.push_back(text);
    });
    plat::SetOpenUrlHook([this](const std::string& url) { OpenedUrls.push_back(url); });
}

GameHarness::~GameHarness() {
    // Stops while XDG_DATA_HOME still names the temporary folder, before the singletons and the
    // old environment are dealt with.
    if (running) Stop();
    DestroySingletons();
    plat::AudioShutdown();
    plat::EndGraphics();
    plat::SetNotifyHook(nullptr);
    plat::SetOpenUrlHook(nullptr);
    TGame::DataPrefixOverride.clear();
    if (hadXdg_)
        ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::remove_all(userData_, ec);
}

std::string GameHarness::SharedFolder() const {
    return userData_ + "/Morvane Games/Zindle Farm/MorvaneGames/";
}

bool GameHarness::Start() {
    CreateSingletons();
    try {
        SetupGame();
        Game->FixedRateLogic.Init();
        running = true;
    } catch (const std::exception& e) {
        HandleFatalException(e);
        ShutDownGame(0);
        running = false;
    }
    return running;
}

void GameHarness::Ticks(int n) {
    for (int i = 0; i < n && running; ++i) {
        clock.Advance(msPerPass);
        try {
            // The pass counter moves only when a frame may be skipped, as the tests before it
            // short-circuit. With drawEvery at 4, three such passes go undrawn and the fourth is
            // drawn.
            drawn_ = drawEvery <= 1 || !mayLeaveUndrawn || !mayLeaveUndrawn() || ++passes_ % drawEvery == 0;
            running = RunMainLoopPass(drawn_);
        } catch (const std::exception& e) {
            // As the program does: report, then leave on the fatal road.
            HandleFatalException(e);
            ShutDownGame(0);
            running = false;
        }
    }
}

// maxTicks bounds rounds, not passes: a round that presses a key runs two. The last check of
// done() catches a condition met in the final round.
bool GameHarness::TickPastCampaignScreens(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks && running; ++i) {
        if (done()) return true;
        TScreen* screen = Game ? Game->CurrentTScreen : nullptr;
        const bool settled = Game && !Game->DestinationTScreen && !Game->GameFade.Active;
        if (settled && screen == ComicStripScreen) {
            PressKey(plat::vk::Escape);
            continue;
        }
        if (settled && screen == MapScreen) {
            PressKey(plat::vk::Return);
            continue;
        }
        Ticks(1);
    }
    return done();
}

void GameHarness::PressKey(int code) {
    plat::InjectKey(code, true);
    Ticks(1);
    plat::InjectKey(code, false);
    Ticks(1);
}

// Runs no pass, so the change is seen from the next one, and the key stays down until released by
// another call.
void GameHarness::HoldKey(int code, bool down) {
    plat::InjectKey(code, down);
}

void GameHarness::MoveMouse(int x, int y) {
    plat::InjectMouseMove(x, y);
    Ticks(1);
}

void GameHarness::Click(int x, int y, int button) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(button, true);
    Ticks(1);
    plat::InjectMouseButton(button, false);
    Ticks(1);
}

void GameHarness::SkipTutorial() {
    if (!Tutorial || !Tutorial->SkipButton || !Tutorial->CurrentMessage) return;
    const TButton& b = *Tutorial->SkipButton;
    Click(int(b.x + float(b.w) / 2), int(b.y + float(b.h) / 2));
}

bool GameHarness::SaveFrame(const std::string& path) {
    // After an undrawn pass the screen holds an older frame, so this draws the present state
    // without advancing the clock.
    if (!drawn_ && running && Game) {
        Game->ScreenDraw();
        drawn_ = true;
    }
    return plat::SavePng(plat::GrabScreen(), path);
}

void GameHarness::Stop(int saveGame) {
    if (!running) return;
    ShutDownGame(saveGame);
    running = false;
}

bool GameHarness::QuitOnSignal(int signal) {
    if (!running) return false;
    constexpr std::array<int, 4> kHandled = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
    std::array<struct sigaction, kHandled.size()> before{};
    // A null new action only reads the handlers, which must happen before the program's own
    // replace them.
    for (size_t i = 0; i < kHandled.size(); ++i)
        ::sigaction(kHandled[i], nullptr, &before[i]);
    plat::InstallTerminateSignals();
    ::raise(signal);
    bool stopped = false;
    try {
        for (int i = 0; i < 100 && !stopped; ++i) {
            clock.Advance(msPerPass);
            stopped = !RunMainLoopPass();
        }
        // As the program goes on once its loop has stopped.
        ShutDownGame(1);
    } catch (const std::exception& e) {
        HandleFatalException(e);
        ShutDownGame(0);
        stopped = false;
    }
    running = false;
    // The quit request outlives this harness unless cleared, and would reach the next one's loop.
    plat::ClearAppTerminate();
    for (size_t i = 0; i < kHandled.size(); ++i)
        ::sigaction(kHandled[i], &before[i], nullptr);
    return stopped;
}
