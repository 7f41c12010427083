#pragma once
// The only way our scripted players touch the game: synthetic keys, text and
// mouse, each event stamped with the tick it went in before, so a run can be
// written down and played back exactly.
#include "support/game_harness.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct InputEvent {
    enum Kind : char {
        KeyDown = 'k',
        KeyUp = 'K',
        Text = 't', // one character typed; code is its byte
        Move = 'm',
        ButtonDown = 'b',
        ButtonUp = 'B',
    };
    int64_t tick = 0;
    Kind kind = Move;
    int code = 0;
    int x = 0, y = 0;
    bool operator==(const InputEvent&) const = default;
};

// What a run was: how it was seeded and every input it sent.
struct Replay {
    uint64_t seed = 0;
    std::string mode;  // "relaxed", "normal", "expert", "free", or a monkey's "-"
    int msPerPass = 5; // the harness's game time per pass of the main loop
    int drawEvery = 1; // a frame every so many passes while a level is played
    std::vector<InputEvent> events;

    bool Save(const std::string& path) const;
    // Nothing, with the reason in error, for a file that is not a replay.
    static std::optional<Replay> Load(const std::string& path, std::string* error = nullptr);
};

class PlayerInput {
public:
    explicit PlayerInput(GameHarness& h) : h_(h) {}

    // Passes of the main loop run through this object so far.
    int64_t Tick() const { return tick_; }
    void Wait(int ticks);
    void Key(int code);
    // A printable character as a keyboard sends it: its key and its text.
    void Letter(char c);
    void Type(const std::string& text);
    void Move(int x, int y);
    void Click(int x, int y, int button = 1);
    void Drag(int x0, int y0, int x1, int y1, int steps, int button = 1);

    const std::vector<InputEvent>& Events() const { return events_; }
    GameHarness& Harness() { return h_; }

private:
    void Send(InputEvent::Kind kind, int code, int x = 0, int y = 0);

    GameHarness& h_;
    int64_t tick_ = 0;
    std::vector<InputEvent> events_;
};

// Sends the events of a replay at their passes and stops after pass `until`
// (or the last event), at the replay's game time per pass. Returns the
// passes run.
int64_t PlayBack(GameHarness& h, const Replay& replay, int64_t until);
