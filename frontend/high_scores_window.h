#pragma once
// The high-score window over the trophy room: the ten best scores of one of
// the three tables, chosen by tabs. Rows slide in from alternating sides and
// arrive bright red; "clear" resets the shown table after a confirmation.
#include "core/high_scores.h"
#include "framework/dialog.h"
#include "framework/slide_line.h"
#include "frontend/overlay_window.h"

#include <string>

class THighScoresWindow : public TOverlayWindow {
public:
    void Load();
    // The rows of the shown table, sliding in anew.
    void SetSlideLines();
    void Kill() override;
    int Logic() override;
    void LogicWindow();

    TMenuPtr ScoreMenu;
    std::string ChosenScore = "scorenormal";
    TSlideLineListPtr SlideLines;
    int StartY = 300;
    int col1 = 350, col2 = 615, col3 = 710;
    int w = 0;
    TZindleFarmHighScoreList* CurrentHighScoreList = nullptr;
    TDialogYesNoPtr ClearHighscore;
    int ShowingInput = 0;

private:
    void DrawWindow() override;
    void SetMenusAlpha(float a) override;
};

extern THighScoresWindow* HighScoresWindow;
