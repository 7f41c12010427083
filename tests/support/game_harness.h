#pragma once
// Runs the real game in-process and headless: start-up as the program does
// it, over a temporary user data folder and the built data set, a fake clock,
// synthetic input, and the frame read back as a picture.
#include "support/fake_clock.h"

#include <functional>
#include <string>
#include <vector>

class GameHarness {
public:
    GameHarness();
    ~GameHarness();

    // Set-up as the program does it; false (with Messages filled) when it
    // raised the fatal error.
    bool Start();
    // Runs n passes of the main loop, each msPerPass of the fake clock.
    void Ticks(int n);
    // Ticks until done() holds, at most maxTicks, passing the campaign's
    // screens between levels as a player would: Escape skips a comic strip,
    // Enter continues from a chapter map. True when done() held.
    bool TickPastCampaignScreens(const std::function<bool()>& done, int maxTicks = 6000);
    // Key and mouse input at virtual-screen coordinates, each taking a tick.
    void PressKey(int code);
    void HoldKey(int code, bool down);
    void Click(int x, int y, int button = 1);
    void MoveMouse(int x, int y);
    // Clicks the lesson's "skiptutorial" button, as a player who knows the
    // game does on the first two levels; nothing when it is not shown.
    void SkipTutorial();
    // The current frame (drawn first when the last pass drew none).
    bool SaveFrame(const std::string& path);
    // Leaves the game as quitting does (without ending the process).
    void Stop(int saveGame = 1);
    // The end the program takes on a terminating signal: the signal raised
    // with the program's handlers in place, the main loop run until it
    // stops, then the quit-time saves. The process's own handlers and the
    // quit flag are put back afterwards. False when the loop ran on.
    bool QuitOnSignal(int signal);

    const std::string& UserData() const { return userData_; }
    // The shared data folder below the user data folder.
    std::string SharedFolder() const;

    FakeClock clock;
    // Game time each pass of the main loop runs: 5 ms is one logic tick and a
    // frame; 20 is four ticks to a frame, as a 60-Hz display has it.
    int msPerPass = 5;
    // Long scripted runs look at few frames, and drawing is most of a pass's
    // time: while mayLeaveUndrawn() holds, a frame is drawn only every
    // drawEvery passes of those.
    int drawEvery = 1;
    std::function<bool()> mayLeaveUndrawn;
    std::vector<std::string> Messages;
    // The messages of them raised as errors.
    std::vector<std::string> Errors;
    std::vector<std::string> OpenedUrls;
    bool running = false;

private:
    int64_t passes_ = 0;
    bool drawn_ = true;
    std::string userData_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

// The build folder (holding data/), from the test environment.
std::string BuildDir();
std::string SourceDir();
