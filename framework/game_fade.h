#pragma once
// The screen fade: a black overlay that fades out (to black) or in (from
// black). Any key or mouse press cuts it short.
#include "platform/audio.h"

class TGameFade {
public:
    // Starts a fade of ms milliseconds; out 1 fades to black. allowAnim 0
    // holds the screen's logic still while it runs. Ignored while one runs.
    void Init(int ms, int out, plat::Channel channel = nullptr, int allowAnim = 0, int start = 0,
              void* gameChannel = nullptr);
    // One tick.
    void Manage();
    // Ends the fade at once, as if it had run out.
    void Finish();
    // Draws the overlay.
    void Draw() const;
    // Opacity of the overlay now, 0..1.
    float Opacity() const;

    int Active = 0;
    float Counter = 0; // ms run so far
    float Length = 0;  // ms
    int Out = 0;
    int AllowAnim = 0;
    // Set when a fade-out has run out; ScreenChange clears it.
    int FadeOutFinished = 0;
    // After a fade-out the screen stays black until something fades it in.
    int HoldBlack = 0;
    plat::Channel FadeChannel;

private:
    float startVolume_ = 1;
};
