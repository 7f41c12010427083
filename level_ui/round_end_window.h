#pragma once
// The windows that close a level: the order filled, or the clock run out. A
// small form until they are built: Enter or Escape closes them and the
// campaign goes on (or plays the level again).
class TRoundEndWindow {
public:
    void Init() {}
    // flag 1 reopens the window of a resumed level.
    void Show(int flag);
    void Hide();
    void Logic();
    void Draw() {}
    int Active = 0;
    int reopened = 0;
};

class TRoundFailedWindow {
public:
    void Init() {}
    void Show();
    void Hide();
    void Logic();
    void Draw() {}
    int Active = 0;
};
