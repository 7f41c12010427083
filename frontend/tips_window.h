#pragma once
// The tips window of the pause menu: ten illustrated tips paged with
// "previous" and "next2", wrapping round. The tip shown is kept for the run.
#include "core/image_catalogue.h"
#include "frontend/overlay_window.h"

#include <utility>
#include <vector>

class TTipsWindow : public TOverlayWindow {
public:
    static constexpr int NumTips = 10;

    void Load();
    int Logic() override;
    void LogicWindow();
    void DrawTip();

    int CurrentTip = 1;
    std::vector<std::pair<int, int>> TipList; // picture position of each tip

private:
    void DrawWindow() override;
};

// The catalogue picture of a tip (1 to NumTips), nullptr outside.
MVImagePtr TImages::*TipPicture(int tip);

extern TTipsWindow* TipsWindow;
