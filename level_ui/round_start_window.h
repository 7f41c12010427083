#pragma once
// The window that opens a level. A small form until it is built: Enter or
// Escape starts the level and its clock.
class TRoundStartWindow {
public:
    void Init() {}
    void Show();
    void Hide();
    void Logic();
    void Draw() {}
    int Active = 0;
};
