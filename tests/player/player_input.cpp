/*
 * Turns scripted clicks and keys into injected platform events, records them, and writes, reads
 * and plays back such records. Within PlayerInput, Send stamps an event with the current pass
 * count, stores it and injects it, and Wait alone advances that count along with the harness.
 * PlayBack injects each event just before the pass with its number, which restores the same
 * interleaving. Passes run on the harness directly, around Wait, would leave the stamps behind the
 * game.
 */
#include "player/player_input.h"

#include "platform/input.h"
#include "player/farm_player.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kMagic = "zindle-replay 1";

void Inject(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::KeyDown:
        plat::InjectKey(e.code, true);
        break;
    case InputEvent::KeyUp:
        plat::InjectKey(e.code, false);
        break;
    case InputEvent::Text:
        plat::InjectText(std::string(1, char(e.code)));
        break;
    case InputEvent::Move:
        plat::InjectMouseMove(e.x, e.y);
        break;
    case InputEvent::ButtonDown:
        plat::InjectMouseButton(e.code, true);
        break;
    case InputEvent::ButtonUp:
        plat::InjectMouseButton(e.code, false);
        break;
    }
}

// Guards the cast from a character in a file to a Kind. A new kind has to be added here as well as
// in Inject, or Load refuses files that contain it.
bool KnownKind(char c) {
    return c == InputEvent::KeyDown || c == InputEvent::KeyUp || c == InputEvent::Text ||
           c == InputEvent::Move || c == InputEvent::ButtonDown || c == InputEvent::ButtonUp;
}

} // namespace

bool Replay::Save(const std::string& path) const {
    // Written under a temporary name and renamed once complete, so a failed write leaves an
    // earlier replay at this path as it was. The inner block closes the stream before the rename.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::trunc);
        // An empty mode is written as "-" because Load reads a word there and would find none.
        out << kMagic << "\nseed " << seed << "\nmode " << (mode.empty() ? "-" : mode) << "\nstep "
            << msPerPass << "\ndraw " << drawEvery << "\n";
        for (const InputEvent& e : events)
            out << e.tick << ' ' << char(e.kind) << ' ' << e.code << ' ' << e.x << ' ' << e.y << '\n';
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be opened");
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return fail("not a replay file");
    Replay r;
    std::string word;
    if (!std::getline(in, line) || !(std::istringstream(line) >> word >> r.seed) || word != "seed")
        return fail("no seed line");
    if (!std::getline(in, line) || !(std::istringstream(line) >> word >> r.mode) || word != "mode")
        return fail("no mode line");
    if (!std::getline(in, line) || !(std::istringstream(line) >> word >> r.msPerPass) || word != "step" ||
        r.msPerPass < 1 || r.msPerPass > 50)
        return fail("no step line");
    int64_t last = 0;
    for (int n = 5; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        if (n == 5 && line.rfind("draw ", 0) == 0) {
            if (!(std::istringstream(line.substr(5)) >> r.drawEvery) || r.drawEvery < 1)
                return fail("a bad draw line");
            continue;
        }
        std::istringstream fields(line);
        InputEvent e;
        char kind = 0;
        // Equal ticks are accepted, since a click sends its move and press before the same pass.
        // Going back is refused, as is a negative first tick, because last starts at 0.
        if (!(fields >> e.tick >> kind >> e.code >> e.x >> e.y) || !KnownKind(kind) || e.tick < last)
            return fail("line " + std::to_string(n) + " is not an event in order");
        e.kind = InputEvent::Kind(kind);
        last = e.tick;
        r.events.push_back(e);
    }
    return r;
}

void PlayerInput::Send(InputEvent::Kind kind, int code, int x, int y) {
    InputEvent e{tick_, kind, code, x, y};
    events_.push_back(e);
    Inject(e);
}

void PlayerInput::Wait(int ticks) {
    h_.Ticks(ticks);
    tick_ += ticks;
}

// Press and release are a pass apart, so the game runs once with the key down. The second wait
// does the same for the release, making two passes a key.
void PlayerInput::Key(int code) {
    Send(InputEvent::KeyDown, code);
    Wait(1);
    Send(InputEvent::KeyUp, code);
    Wait(1);
}

void PlayerInput::Letter(char c) {
    // The key code is the capital letter while the text keeps its case: 'a' sends key 65 and text
    // 97. The casts matter because isalpha and toupper are undefined for negative char values.
    const int code = std::isalpha(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c))
                                                                 : static_cast<unsigned char>(c);
    Send(InputEvent::KeyDown, code);
    Send(InputEvent::Text, static_cast<unsigned char>(c));
    Wait(1);
    Send(InputEvent::KeyUp, code);
    Wait(1);
}

void PlayerInput::Type(const std::string& text) {
    for (char c : text)
        Letter(c);
}

void PlayerInput::Move(int x, int y) {
    Send(InputEvent::Move, 0, x, y);
    Wait(1);
}

void PlayerInput::Click(int x, int y, int button) {
    Send(InputEvent::Move, 0, x, y);
    Send(InputEvent::ButtonDown, button);
    Wait(1);
    Send(InputEvent::ButtonUp, button);
    Wait(1);
}

void PlayerInput::Drag(int x0, int y0, int x1, int y1, int steps, int button) {
    Send(InputEvent::Move, 0, x0, y0);
    Send(InputEvent::ButtonDown, button);
    Wait(1);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end point: 0 to 10
        // in 3 steps goes 3, 6, 10. With steps at 0 the button is released where it was pressed.
        Send(InputEvent::Move, 0, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        Wait(1);
    }
    Send(InputEvent::ButtonUp, button);
    Wait(1);
}

int64_t PlayBack(GameHarness& h, const Replay& replay, int64_t until) {
    const std::vector<InputEvent>& events = replay.events;
    h.msPerPass = replay.msPerPass;
    // Earned money reaches the purse a unit a drawn frame: the frames the run
    // drew, drawn again.
    h.drawEvery = replay.drawEvery;
    h.mayLeaveUndrawn = PlayingALevel;
    // A negative until means the last event's pass; a replay without events then runs a single
    // pass.
    if (until < 0) until = events.empty() ? 0 : events.back().tick;
    size_t next = 0;
    int64_t tick = 0;
    // The pass numbered until is itself run, so until 9 gives ten passes, 0 to 9, and a return
    // value of 10. A game that stops running ends the loop sooner.
    for (; tick <= until && h.running; ++tick) {
        // Relies on events being in tick order, as Load enforces: one stamped earlier than the
        // current pass would never match and would hold up all those after it.
        while (next < events.size() && events[next].tick == tick)
            Inject(events[next++]);
        h.Ticks(1);
    }
    return tick;
}
