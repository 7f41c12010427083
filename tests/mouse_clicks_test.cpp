/*
 * Feeds the mouse state one update at a time and checks what it makes of it: how long a button is
 * held, double clicks and drags. A step moves a fake clock on, writes pointer and buttons into the
 * game object, and sends Ctrl through the platform's input. Only then is the click state updated,
 * since it works from all of these.
 */
#include "core/mouse_clicks.h"
#include "framework/game.h"
#include "platform/input.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace {

// One update of the click state with the pointer as given.
struct Step {
    int64_t advanceMs;
    int x, y;
    int left, right;
    bool ctrl;
};

class MouseClicks : public ::testing::Test {
protected:
    void SetUp() override { plat::FlushInput(); }
    // The key state belongs to the platform and outlives the fixture, so Ctrl is released and the
    // release polled before the next test.
    void TearDown() override {
        plat::InjectKey(plat::vk::LControl, false);
        plat::PollSystem();
    }
    void Apply(const Step& s) {
        clock.Advance(s.advanceMs);
        game.Mouse.x = s.x;
        game.Mouse.y = s.y;
        game.Mouse.b1 = s.left;
        game.Mouse.b2 = s.right;
        plat::InjectKey(plat::vk::LControl, s.ctrl);
        plat::PollSystem();
        mouse.UpdateMouseClicks();
    }
    FakeClock clock;
    TGame game;
    MVMouse mouse;
};

TEST_F(MouseClicks, HeldButtonsCountTicks) {
    struct Case {
        Step step;
        int left, right;
    } cases[] = {
        {{5, 10, 10, 1, 0, false}, 1, 0},
        {{5, 10, 10, 1, 0, false}, 2, 0},
        {{5, 10, 10, 1, 0, false}, 3, 0},
        {{5, 10, 10, 0, 0, false}, 0, 0},
        // Ctrl with the left button is the right button.
        {{5, 10, 10, 1, 0, true}, 0, 1},
        {{5, 10, 10, 1, 0, true}, 0, 2},
        {{5, 10, 10, 0, 1, false}, 0, 3},
        {{5, 10, 10, 0, 0, false}, 0, 0},
    };
    int i = 0;
    // The steps build on each other. When Ctrl is added the left count drops to 0 and the right
    // one starts, and it runs on to 3 when the real right button takes over.
    for (const Case& c : cases) {
        Apply(c.step);
        EXPECT_EQ(mouse.LeftClick(), c.left) << "step " << i;
        EXPECT_EQ(mouse.RightClick(), c.right) << "step " << i;
        ++i;
    }
}

TEST_F(MouseClicks, DoubleClicksNeedTimeAndPlace) {
    struct Case {
        const char* name;
        int64_t gapMs;
        int dx, dy;
        int expected;
    } cases[] = {
        {"close and quick", 400, 20, 29, 1},
        {"30 pixels away", 400, 30, 0, 0},
        {"500 ms apart", 500, 0, 0, 0},
        {"a long pause counts as nothing", 1500, 0, 0, 1},
    };
    for (const Case& c : cases) {
        MVMouse m;
        // A new state forgets the presses of the case before, while the clock runs on.
        mouse = m;
        Apply({5, 100, 100, 1, 0, false});
        Apply({5, 100, 100, 0, 0, false});
        // Together with the 5 ms of the next step this makes gapMs from the release to the second
        // press.
        Apply({c.gapMs - 5, 100 + c.dx, 100 + c.dy, 0, 0, false});
        Apply({5, 100 + c.dx, 100 + c.dy, 1, 0, false});
        EXPECT_EQ(mouse.DoubleClick(), c.expected) << c.name;
        Apply({5, 100 + c.dx, 100 + c.dy, 1, 0, false});
        EXPECT_EQ(mouse.DoubleClick(), 0) << c.name << ": only on the pressing tick";
    }
}

TEST_F(MouseClicks, AThirdQuickPressIsADoubleClickAgain) {
    int doubles = 0;
    for (int press = 0; press < 3; ++press) {
        Apply({100, 50, 50, 1, 0, false});
        doubles += mouse.DoubleClick();
        Apply({100, 50, 50, 0, 0, false});
    }
    // The presses are 200 ms apart. The second and the third each complete a pair with the one
    // before.
    EXPECT_EQ(doubles, 2);
}

TEST_F(MouseClicks, APressBecomesADragPastFourPixels) {
    Apply({5, 10, 10, 1, 0, false});
    EXPECT_EQ(mouse.Drag(), 0);
    Apply({5, 12, 12, 1, 0, false});
    EXPECT_EQ(mouse.Drag(), 0) << "4 pixels is not yet a drag";
    // The distances on both axes are added: 2 + 2 = 4 is not enough, 3 + 2 = 5 is.
    Apply({5, 13, 12, 1, 0, false});
    EXPECT_EQ(mouse.Drag(), 1);
    Apply({5, 13, 12, 0, 0, false});
    EXPECT_EQ(mouse.Drag(), 0);
}

} // namespace
