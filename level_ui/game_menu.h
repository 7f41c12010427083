#pragma once
// The pause menu of a level. A small form until it is built: it never opens.
class TGameMenu {
public:
    void Load() {}
    void Show() {}
    void Hide() { Active = 0; }
    void Draw() {}
    int Active = 0;
};
