#pragma once
// The window that opens a level of the campaign: it drops in, names the
// level, quotes its description (or one of four stock start messages) and
// states the customers, the time limit and the payment. "start", Enter or
// Escape closes it and starts the level clock. It never opens in free mode.
#include "framework/animation.h"
#include "framework/menu.h"
#include "level_ui/window_drop.h"

#include <memory>
#include <string>

class TRoundStartWindow {
public:
    static constexpr int START_MESSAGES_COUNT = 4;
    static constexpr float StartY = -150;

    void Init();
    void Draw();
    void DrawBackground();
    void DrawContents();
    void DrawContentsNormal();
    // The next stock start message: the first one at random, then in turn.
    std::string GetRandomLevelStartText();
    // The title: the level's number, or the last level's own text.
    std::string TitleText() const;
    void DrawMenu();
    void Hide();
    void Logic();
    void LogicFalling();
    void LogicAnimation();
    void LogicSound();
    void LogicMenu();
    void Show();

    int Active = 0;
    TMenuPtr Menu;
    std::shared_ptr<TAnimation> ShowAnimation; // the opening and its flash
    int HasPlayedSound = 0;                    // "opendialog" has played for this opening
    TWindowDrop drop;
    std::string DescriptionText;
    int LastStartMessage = -1; // 1-4 of the last stock message used
};
