// Plays a recorded run back against the game and stops at a tick with a
// screenshot, so a failure of a scripted run can be seen and stepped through:
//   replay FILE [UNTIL_TICK] [SHOT.png]
#include "player/game_view.h"
#include "player/player_input.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: replay FILE [UNTIL_TICK] [SHOT.png]\n";
        return 2;
    }
    std::string error;
    const auto replay = Replay::Load(argv[1], &error);
    if (!replay) {
        std::cerr << error << '\n';
        return 2;
    }
    const int64_t until = argc > 2 ? std::strtoll(argv[2], nullptr, 10) : -1;
    const std::string shot = argc > 3 ? argv[3] : "replay.png";
    GameHarness h;
    if (!h.Start()) {
        for (const auto& m : h.Messages)
            std::cerr << m << '\n';
        return 1;
    }
    const int64_t ran = PlayBack(h, *replay, until);
    std::cout << "seed " << replay->seed << " mode " << replay->mode << ", " << ran
              << " ticks: " << Describe(LookAtGame()) << '\n';
    for (const auto& m : h.Messages)
        std::cout << "message: " << m << '\n';
    if (!h.SaveFrame(shot))
        std::cerr << "could not write " << shot << '\n';
    else
        std::cout << "frame: " << shot << '\n';
    h.Stop(0);
    return 0;
}
