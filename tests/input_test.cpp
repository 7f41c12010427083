/*
 * Feeds injected keys, buttons, text, focus changes and quit requests into the input tables and
 * checks what the query functions report. Two kinds of state run side by side: a key or button
 * stays down until it is released, while its hit count grows with each press and is cleared by
 * reading it. These tables are global, so the fixture resets them before and after a test. The
 * last test also raises real signals, which needs the handlers installed first.
 */
#include "platform/input.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace plat;

// No window: the tables work on injected input alone.
class InputTest : public ::testing::Test {
protected:
    // The flush leaves the mouse position alone, so a test that checks it has to set it first.
    // Focus is given back because a test may end without it.
    void SetUp() override {
        FlushInput();
        ClearAppTerminate();
        InjectFocus(true);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(InputTest, KeysAreHeldAndHitsAreConsumed) {
    EXPECT_FALSE(KeyDown(vk::KeyA + 15));
    // Letter codes equal the upper-case characters: 'A' is 65, and 65 + 15 = 80 is 'P'.
    InjectKey(vk::KeyA + 15, true); // P
    EXPECT_TRUE(KeyDown('P'));
    EXPECT_EQ(KeyHit('P'), 1);
    EXPECT_EQ(KeyHit('P'), 0); // consumed
    EXPECT_TRUE(KeyDown('P')); // still held
    InjectKey('P', false);
    InjectKey('P', true);
    InjectKey('P', false);
    EXPECT_FALSE(KeyDown('P'));
    EXPECT_EQ(KeyHit('P'), 1); // a press while nobody asked still counts
    // Codes outside the table must be ignored and not stored. 0 is also what
    // VirtualKeyFromScancode gives for an unknown scancode, so such a key changes nothing.
    for (int bad : {-1, 0, vk::Count, 1000}) {
        InjectKey(bad, true);
        EXPECT_FALSE(KeyDown(bad));
        EXPECT_EQ(KeyHit(bad), 0);
    }
}

TEST_F(InputTest, LeftAndRightModifiersAreDistinctAndRaiseTheGenericKey) {
    const struct {
        int left, right, generic;
    } pairs[] = {{vk::LControl, vk::RControl, vk::Control},
                 {vk::LShift, vk::RShift, vk::Shift},
                 {vk::LAlt, vk::RAlt, vk::Alt}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.generic);
        InjectKey(p.right, true);
        EXPECT_TRUE(KeyDown(p.right));
        EXPECT_FALSE(KeyDown(p.left));
        EXPECT_TRUE(KeyDown(p.generic));
        InjectKey(p.left, true);
        // The second press counts for the generic key although it was already down from the first.
        EXPECT_EQ(KeyHit(p.generic), 2);
        InjectKey(p.right, false);
        EXPECT_TRUE(KeyDown(p.generic)); // the left one is still down
        InjectKey(p.left, false);
        EXPECT_FALSE(KeyDown(p.generic));
        // Reading the generic count has not used up the counts of the two sides.
        EXPECT_EQ(KeyHit(p.left), 1);
        EXPECT_EQ(KeyHit(p.right), 1);
    }
}

TEST_F(InputTest, MouseButtonsWheelAndPosition) {
    InjectMouseMove(512, 384);
    EXPECT_EQ(MouseX(), 512);
    EXPECT_EQ(MouseY(), 384);
    InjectMouseButton(1, true);
    InjectMouseButton(2, true);
    InjectMouseButton(2, false);
    EXPECT_TRUE(MouseDown(1));
    EXPECT_FALSE(MouseDown(2));
    // The left button is also visible as a key, so the flush test below checks it through both
    // functions.
    EXPECT_TRUE(KeyDown(vk::LButton));
    EXPECT_EQ(MouseHit(1), 1);
    EXPECT_EQ(MouseHit(1), 0);
    EXPECT_EQ(MouseHit(2), 1);
    // Button 3 is valid but was not pressed; the numbers in the loop below are outside 1 to 3.
    EXPECT_EQ(MouseHit(3), 0);
    for (int bad : {0, 4, -2}) {
        InjectMouseButton(bad, true);
        EXPECT_FALSE(MouseDown(bad));
        EXPECT_EQ(MouseHit(bad), 0);
    }
    MoveMouse(10, 20); // no window: only the position changes
    EXPECT_EQ(MouseX(), 10);
    EXPECT_EQ(MouseY(), 20);
    EXPECT_EQ(MouseWheel(), 0);
}

TEST_F(InputTest, FlushForgetsEverythingButThePosition) {
    InjectKey(vk::Escape, true);
    InjectKey(vk::LControl, true);
    InjectMouseButton(1, true);
    InjectMouseMove(7, 8);
    InjectText("abc");
    FlushInput();
    EXPECT_FALSE(KeyDown(vk::Escape));
    EXPECT_EQ(KeyHit(vk::Escape), 0);
    // Only the left key was injected, but the generic key it raised has to be cleared with it.
    EXPECT_FALSE(KeyDown(vk::Control));
    EXPECT_EQ(KeyHit(vk::Control), 0);
    EXPECT_FALSE(MouseDown(1));
    EXPECT_EQ(MouseHit(1), 0);
    EXPECT_EQ(KeyHit(vk::LButton), 0);
    EXPECT_EQ(TakeTypedText(), "");
    EXPECT_EQ(MouseX(), 7);

    InjectKey(vk::Space, true);
    InjectMouseButton(1, true);
    FlushMouse(); // the keys stay
    EXPECT_TRUE(KeyDown(vk::Space));
    EXPECT_FALSE(MouseDown(1));
    FlushKeys();
    EXPECT_FALSE(KeyDown(vk::Space));
}

TEST_F(InputTest, TypedTextIsTakenOnce) {
    InjectText("Zin");
    InjectText("dle \xC3\xA9");
    // The pieces are joined in order, and the two bytes of the accented letter pass through
    // unchanged.
    EXPECT_EQ(TakeTypedText(), "Zindle \xC3\xA9");
    EXPECT_EQ(TakeTypedText(), "");
}

TEST_F(InputTest, ScancodesMapToVirtualKeys) {
    // Scancodes are USB HID keyboard usages.
    const struct {
        int scancode, key;
    } cases[] = {
        {4, 'A'},
        {19, 'P'},
        {29, 'Z'},
        {30, '1'},
        {38, '9'},
        {39, '0'},
        {58, vk::F1},
        {62, vk::F5},
        {69, vk::F1 + 11},
        {40, vk::Return},
        {41, vk::Escape},
        {42, vk::Back},
        {43, vk::Tab},
        {44, vk::Space},
        {79, vk::Right},
        {80, vk::Left},
        {81, vk::Down},
        {82, vk::Up},
        {224, vk::LControl},
        {228, vk::RControl},
        {225, vk::LShift},
        {229, vk::RShift},
        {226, vk::LAlt},
        {230, vk::RAlt},
        {88, vk::Return},
        {0, 0},
        {-5, 0},
        {100000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
}

TEST_F(InputTest, TerminateAndFocus) {
    EXPECT_FALSE(AppTerminate());
    InjectTerminate();
    EXPECT_TRUE(AppTerminate());
    ClearAppTerminate();
    EXPECT_FALSE(AppTerminate());

    // Must come before the raises, as the default action of these signals would end the test
    // process.
    InstallTerminateSignals();
    // Handled: the test goes on. A closed terminal quits like SIGTERM.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // raise returns only after the handler has run, so the flag can be checked at once.
        std::raise(signal);
        EXPECT_TRUE(AppTerminate()) << signal;
        // Polling must not clear the request; only ClearAppTerminate does.
        PollSystem(); // no events system: only the flag is looked at
        EXPECT_TRUE(AppTerminate()) << signal;
        ClearAppTerminate();
        EXPECT_FALSE(AppTerminate());
    }
    // A write to a closed pipe fails instead of ending the game.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // Cleared so that an old error value cannot pass for the expected one.
    errno = 0;
    // With the reading end closed, the default action of SIGPIPE would end the process here.
    // Getting -1 and EPIPE shows that this no longer happens.
    EXPECT_EQ(::write(fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(fds[1]);
    // A broken pipe must not count as a request to quit.
    EXPECT_FALSE(AppTerminate());

    EXPECT_FALSE(AppSuspended());
    InjectKey(vk::LAlt, true);
    InjectMouseButton(1, true);
    InjectFocus(false);
    EXPECT_TRUE(AppSuspended());
    EXPECT_FALSE(WindowHasFocus());
    // Releases happen in another window: nothing may stay held.
    EXPECT_FALSE(KeyDown(vk::LAlt));
    // The generic key has to be let go along with the left one that raised it.
    EXPECT_FALSE(KeyDown(vk::Alt));
    EXPECT_FALSE(MouseDown(1));
    InjectFocus(true);
    EXPECT_FALSE(AppSuspended());
}

} // namespace
