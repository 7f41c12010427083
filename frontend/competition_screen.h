#pragma once
// The competition screen of free mode: over the chapter map, the five
// entries of the farm ranking, a screenshot and the way back to the game.
#include "framework/animation.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/screen.h"

#include <memory>

class TCompetitionScreen : public TScreen {
public:
    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
    int SetEscDestination() override;

    void DrawBackground();
    void DrawMenu();
    void LogicMenu();
    void GoBack();
    void DrawChapters();
    void DrawChapter(int chapter);

    TMenuPtr Menu;
    std::shared_ptr<TDialog> OKInput; // the screenshot message while it is open
    int takeTheScreenshot = 0;        // 1 while a screenshot is pending
    std::shared_ptr<TAnimation> ScreenshotAnimation;
    int HasLeft = 0;
};

extern TCompetitionScreen* CompetitionScreen;
