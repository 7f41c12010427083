#pragma once
// Input polled per tick. Keys are named by Windows virtual-key codes (the
// codes the game's code was written for); left and right Ctrl and Shift are
// distinct keys (162/163, 160/161) and also raise the generic 17 and 16.
#include <string>

namespace plat {

namespace vk {
constexpr int LButton = 1, RButton = 2, MButton = 4;
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Alt = 18, Pause = 19, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46;
constexpr int Key0 = 48; // '0'..'9' are 48..57
constexpr int KeyA = 65; // 'A'..'Z' are 65..90
constexpr int F1 = 112;  // F1..F12 are 112..123
constexpr int F5 = 116;
constexpr int LShift = 160, RShift = 161, LControl = 162, RControl = 163, LAlt = 164, RAlt = 165;
constexpr int Count = 256;
} // namespace vk

// Drains the system's events into the input tables (keys, mouse, text typed,
// window close, focus). Called once per logic tick.
void PollSystem();

bool KeyDown(int code);
// Hits since the last query of that key; the query consumes them.
int KeyHit(int code);
void FlushKeys();

// True when a key or mouse button went down in the last PollSystem (a press
// that cuts a fade short). Not consumed.
bool AnyPressSincePoll();

// True when a text field took typed text in the tick before the last
// PollSystem: its letters are being typed, not pressed as commands.
bool TextEntryOpen();

// Text typed since the last call (UTF-8), consumed by the call. Each press of
// Backspace, key repeats included, adds "\b" so that text fields can erase.
std::string TakeTypedText();

// The virtual-key code of a physical key (a USB HID keyboard usage, as SDL
// numbers its scancodes); 0 for keys the game has no code for.
int VirtualKeyFromScancode(int scancode);

// Mouse position in virtual-screen coordinates; buttons 1 left, 2 right, 3 middle.
int MouseX();
int MouseY();
bool MouseDown(int button);
int MouseHit(int button);
int MouseWheel(); // accumulated wheel steps, consumed
void MoveMouse(int x, int y);
void FlushMouse();
// FlushKeys and FlushMouse.
void FlushInput();

// True once the window was closed or SIGTERM, SIGINT or SIGHUP arrived.
bool AppTerminate();
void ClearAppTerminate();
// True while the window has lost the input focus or is minimised. Losing the
// focus releases every held key and button (their releases go elsewhere).
bool AppSuspended();
bool WindowHasFocus();

// --- Synthetic input for tests ------------------------------------------------
void InjectKey(int code, bool down);
void InjectText(const std::string& utf8);
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down);
void InjectTerminate();
void InjectFocus(bool focused);

// Installs handlers so that SIGTERM, SIGINT and SIGHUP close the game like the window's
// close button; SIGPIPE is ignored.
void InstallTerminateSignals();

} // namespace plat
