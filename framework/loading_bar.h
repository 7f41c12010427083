#pragma once
// A loading bar: a full picture shown up to the share of steps done, over an
// optional empty picture, and an optional final picture once finished.
#include "platform/graphics.h"

class TLoadingBar {
public:
    void Init(plat::ImagePtr full, plat::ImagePtr empty = nullptr, plat::ImagePtr final = nullptr);
    // Centres the bar horizontally with its top at y.
    void Centre(int y);
    void SetSteps(int n);
    // One step; finished once the step count is reached.
    void Progress();
    void Draw();
    // Share of the bar shown, 0..1.
    float Fraction() const;

    plat::ImagePtr FullImage, EmptyImage, FinalImage;
    int x = 0, y = 0;
    int Steps = 1;
    int Step = 0;
    int Finished = 0;
    int Mode = 0;       // 1: fills from left to right (the only mode the game uses)
    int Progressed = 0; // calls of Progress, kept for checks
};
