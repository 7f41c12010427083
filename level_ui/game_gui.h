#pragma once
// The in-level interface, built afresh by every game-screen Load.
#include <memory>

class TGameGUI {
public:
    void Load() {}
    void Start() {}
    void Logic() {}
    void Draw() {}
};

extern std::unique_ptr<TGameGUI> GameGUI;
