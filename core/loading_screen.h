#pragma once
// The loading bar over the loading pictures, drawn at each step of the
// start-up load.
#include "framework/loading_bar.h"
#include "framework/screen.h"

#include <functional>
#include <string>

class MVLoadingScreen : public TScreen {
public:
    void SpecialLoad(const std::string& background, const std::string& bar, const std::string& text);
    void SetSteps(int n) { LoadingBar.SetSteps(n); }
    // One step of the bar; once finished, input is flushed.
    void Progress();
    void Draw() override;
    void DrawLoading(int frame);
    // Progress, Draw and show the frame at once (outside the main loop).
    void MoveBar();

    TLoadingBar LoadingBar;
    int Finished = 0;
    plat::ImagePtr LoadingTextImage;
    int LoadingX = 0, LoadingY = 0;
    std::function<void()> CustomDrawFunction;
};

// Sky, hills and cloud with the bar on top: each step of the start-up load.
void DrawLoadingBackground();

extern MVLoadingScreen* GameLoadingScreen;
