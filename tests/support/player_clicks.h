#pragma once
// The harness clicking where a player aims: what the scripted walks through
// the game share.
#include "support/game_harness.h"
#include "support/screen_points.h"

#include <gtest/gtest.h>
#include <memory>

inline void ClickAt(GameHarness& h, ScreenPoint p, int button = 1) {
    h.Click(p.x, p.y, button);
}

inline void ClickObject(GameHarness& h, const TMapObject& o) {
    ClickAt(h, ObjectPoint(o));
}

inline void ClickTile(GameHarness& h, int column, int row) {
    ClickAt(h, TilePoint(column, row));
}

// A missing button fails the test and clicks nothing.
inline void ClickButton(GameHarness& h, const std::shared_ptr<TButton>& b) {
    ASSERT_TRUE(b) << "no such button";
    ClickAt(h, ButtonPoint(*b));
}
