#pragma once
// The list of every customer still waiting in the level, opened from the
// HUD's waiting stack: it drops in from above and shows each customer's
// number, picture and order, eight to a column, over a line of totals per
// product. "ok", Enter or Escape closes it, also while it is still falling.
// The farm stands still while it is open; it never opens in free mode.
#include "framework/animation.h"
#include "framework/menu.h"
#include "level_ui/window_drop.h"

#include <memory>

class TCustomerListWindow {
public:
    static constexpr int ROW_COUNT = 8; // customers per column
    static constexpr int ROW_START_X = 279;
    static constexpr int ROW_START_Y = 218;
    static constexpr int TOTAL_START_Y = 544;
    static constexpr float StartY = -150;
    static constexpr int ColumnStep = 271;
    static constexpr int RowStep = 41;
    static constexpr int LineStep = 52;
    // The totals are centred as if each took TotalSlot pixels; each takes TotalStep.
    static constexpr int TotalSlot = 60;
    static constexpr int TotalStep = 65;

    void Init();
    void Draw();
    void DrawBackground();
    void DrawContents();
    void DrawCustomers();
    void DrawMenu();
    void Hide();
    void Logic();
    void LogicFalling();
    void LogicAnimation();
    void LogicMenu();
    void Show();

    int Active = 0;
    TMenuPtr Menu;                             // holds "ok"
    std::shared_ptr<TAnimation> ShowAnimation; // runs once landed, then dropped
    TWindowDrop drop;
    // Managed while dropping but never started: it has no effect.
    TAnimation fallTimer;
};
