#pragma once
// The one error every saved-game reader raises for data it cannot trust: the
// loader catches it, shows "Corrupt Save Game" and keeps the game it had.
#include <stdexcept>
#include <string>

class TCorruptSaveGame : public std::runtime_error {
public:
    TCorruptSaveGame() : std::runtime_error("Corrupt Save Game") {}
    // detail is for the debug console only; what() stays the game's message.
    explicit TCorruptSaveGame(std::string detail)
        : std::runtime_error("Corrupt Save Game"), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};
