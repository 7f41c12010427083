#pragma once
// The options and credits window over the title screen and the pause menu.
// Until it is built it never opens.
class TOptionsWindow {
public:
    void Load() {}
    void Show(int /*fromTitle*/) {}
    void Logic() {}
    void Draw() {}
    int Active() const { return 0; }
};

extern TOptionsWindow* OptionsWindow;
