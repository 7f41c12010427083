#pragma once
// The pause menu of a level. A small form until it is built: it opens and
// closes, and draws nothing.
class TGameMenu {
public:
    void Load() {}
    void Show() { Active = 1; }
    void Hide() { Active = 0; }
    void Draw() {}
    int Active = 0;
};
