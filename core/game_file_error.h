#pragma once
// A data file the game cannot run without is missing from the archive. The
// start-up error road shows the message and ends the program.
#include <stdexcept>
#include <string>

class TMissingGameFile : public std::runtime_error {
public:
    // path as the player should read it, e.g. "data/levels/main.ini".
    explicit TMissingGameFile(const std::string& path)
        : std::runtime_error("Could not read file '" + path + "'") {}
};
