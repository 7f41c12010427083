/*
 * Turns SDL events into key, mouse, typed-text and window state that the game asks for by polling.
 * PollSystem drains the event queue through HandleEvent, which updates file-level state. Presses
 * go through SetKey and SetButton, and the Inject functions feed the same state without SDL. Held
 * state lasts until a release, a flush or a loss of focus, while hit counts, wheel steps and typed
 * text pile up until a reader takes them and so empties them. Nothing here locks, so polling and
 * reading belong on one thread; only the signal flag is written from outside that flow.
 */
#include "platform/input.h"

#include "platform/graphics.h"
#include "platform/sdl_video.h"

#include <array>
#include <csignal>

namespace plat {
namespace {

std::array<bool, vk::Count> g_keyDown{};
// Presses since KeyHit last asked, so a key pressed and released within one poll still counts.
std::array<int, vk::Count> g_keyHits{};
std::string g_typed;
// A text field asked for typed text since the last poll / before it.
bool g_textWanted = false;
bool g_textEntryOpen = false;

constexpr int kButtons = 4; // 1 left, 2 right, 3 middle; 0 unused
std::array<bool, kButtons> g_buttonDown{};
std::array<int, kButtons> g_buttonHits{};
int g_mouseX = 0, g_mouseY = 0;
int g_wheel = 0;

bool g_terminate = false;
// The one variable the signal handler writes, hence the type that the language allows there.
volatile std::sig_atomic_t g_signalled = 0;
bool g_focused = true;
bool g_minimised = false;

// Code 0 is refused because the key table gives it for scancodes without a mapping.
bool ValidKey(int code) {
    return code > 0 && code < vk::Count;
}

// The generic key that a left or right variant also raises, or 0.
int GenericOf(int code) {
    switch (code) {
    case vk::LShift:
    case vk::RShift:
        return vk::Shift;
    case vk::LControl:
    case vk::RControl:
        return vk::Control;
    case vk::LAlt:
    case vk::RAlt:
        return vk::Alt;
    default:
        return 0;
    }
}

// A press since the last poll began, and one that comes before the next.
bool g_pressPending = false;
bool g_pressThisPoll = false;

// Sets one key and, for a left or right modifier, its generic key as well. With both shifts
// pressed in turn, Shift counts two hits; releasing the left one leaves Shift down because the
// right one still is.
void SetKey(int code, bool down) {
    if (!ValidKey(code)) return;
    if (down) g_pressPending = true;
    if (down) ++g_keyHits[size_t(code)];
    g_keyDown[size_t(code)] = down;
    const int generic = GenericOf(code);
    if (!generic) return;
    if (down) {
        ++g_keyHits[size_t(generic)];
        g_keyDown[size_t(generic)] = true;
    } else {
        // Held while either side still is.
        const int left = generic == vk::Shift ? vk::LShift : generic == vk::Control ? vk::LControl : vk::LAlt;
        // Relies on each right-hand code being the left-hand code plus one. The side's own state
        // was stored above, so this already sees the release.
        g_keyDown[size_t(generic)] = g_keyDown[size_t(left)] || g_keyDown[size_t(left + 1)];
    }
}

// Mouse buttons also show as the key codes Windows gives them.
constexpr int kButtonKey[kButtons] = {0, vk::LButton, vk::RButton, vk::MButton};

// A click counts twice over, as a button hit and as a key hit, and each count is read and emptied
// separately. Button 0, which stands for an unmapped button, is dropped here.
void SetButton(int button, bool down) {
    if (button < 1 || button >= kButtons) return;
    if (down) ++g_buttonHits[size_t(button)];
    g_buttonDown[size_t(button)] = down;
    SetKey(kButtonKey[button], down);
}

// Hit counts stay, so a press made just before the focus went can still be read.
void ReleaseAllHeld() {
    g_keyDown.fill(false);
    g_buttonDown.fill(false);
}

// A key let go while another window has the focus may send no release here, so held keys would
// otherwise stick.
void SetFocus(bool focused) {
    g_focused = focused;
    if (!focused) ReleaseAllHeld();
}

// A handler may interrupt any code, so it does no more than set the flag; PollSystem and
// AppTerminate act on it later.
void OnTerminateSignal(int) {
    g_signalled = 1;
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        g_terminate = true;
        break;
    case SDL_KEYDOWN:
        // SDL sends no text event for backspace, so it joins the typed text as a control
        // character, in order with the letters. Auto-repeat is let through here, unlike for the
        // key hits below, so holding it keeps deleting.
        if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) g_typed += '\b';
        if (!e.key.repeat) SetKey(VirtualKeyFromScancode(e.key.keysym.scancode), true);
        break;
    case SDL_KEYUP:
        SetKey(VirtualKeyFromScancode(e.key.keysym.scancode), false);
        break;
    case SDL_TEXTINPUT:
        g_typed += e.text.text;
        break;
    case SDL_MOUSEMOTION:
        WindowToVirtual(e.motion.x, e.motion.y, g_mouseX, g_mouseY);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The click's own position is taken too, so the pointer is right even when no motion event
        // came first.
        WindowToVirtual(e.button.x, e.button.y, g_mouseX, g_mouseY);
        // SDL numbers the middle button 2 and the right one 3; here they are the other way round.
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                           : e.button.button == SDL_BUTTON_RIGHT  ? 2
                           : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                                  : 0;
        SetButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports reversed steps, so y = -1 counts as 1.
        g_wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            g_minimised = true;
            ReleaseAllHeld();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            g_minimised = false;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        // False means that only the contents of render targets were lost; true, below, that the
        // whole device was, with its textures.
        video::OnRenderReset(false);
        break;
    case SDL_RENDER_DEVICE_RESET:
        video::OnRenderReset(true);
        break;
    default:
        break;
    }
}

// Windows virtual-key codes by SDL scancode (USB HID keyboard usage).
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> MakeKeyTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    for (int i = 0; i < 26; ++i)
        t[SDL_SCANCODE_A + i] = uint8_t(vk::KeyA + i);
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_1 + i] = uint8_t('1' + i);
    // SDL places 0 after 9, whereas its character code comes before '1', so the loop above cannot
    // cover it.
    t[SDL_SCANCODE_0] = '0';
    for (int i = 0; i < 12; ++i)
        t[SDL_SCANCODE_F1 + i] = uint8_t(vk::F1 + i);
    // SDL's F13 to F24 do not follow F12 directly, so they need a second run, though their key
    // codes carry on from F12.
    for (int i = 0; i < 12; ++i)
        t[SDL_SCANCODE_F13 + i] = uint8_t(vk::F1 + 12 + i);
    t[SDL_SCANCODE_RETURN] = vk::Return;
    t[SDL_SCANCODE_ESCAPE] = vk::Escape;
    t[SDL_SCANCODE_BACKSPACE] = vk::Back;
    t[SDL_SCANCODE_TAB] = vk::Tab;
    t[SDL_SCANCODE_SPACE] = vk::Space;
    t[SDL_SCANCODE_MINUS] = 189;
    t[SDL_SCANCODE_EQUALS] = 187;
    t[SDL_SCANCODE_LEFTBRACKET] = 219;
    t[SDL_SCANCODE_RIGHTBRACKET] = 221;
    t[SDL_SCANCODE_BACKSLASH] = 220;
    t[SDL_SCANCODE_NONUSHASH] = 220;
    t[SDL_SCANCODE_SEMICOLON] = 186;
    t[SDL_SCANCODE_APOSTROPHE] = 222;
    t[SDL_SCANCODE_GRAVE] = 192;
    t[SDL_SCANCODE_COMMA] = 188;
    t[SDL_SCANCODE_PERIOD] = 190;
    t[SDL_SCANCODE_SLASH] = 191;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 226;
    t[SDL_SCANCODE_CAPSLOCK] = 20;
    t[SDL_SCANCODE_PRINTSCREEN] = 44;
    t[SDL_SCANCODE_SCROLLLOCK] = 145;
    t[SDL_SCANCODE_PAUSE] = vk::Pause;
    t[SDL_SCANCODE_INSERT] = vk::Insert;
    t[SDL_SCANCODE_HOME] = vk::Home;
    t[SDL_SCANCODE_PAGEUP] = vk::PageUp;
    t[SDL_SCANCODE_DELETE] = vk::Delete;
    t[SDL_SCANCODE_END] = vk::End;
    t[SDL_SCANCODE_PAGEDOWN] = vk::PageDown;
    t[SDL_SCANCODE_RIGHT] = vk::Right;
    t[SDL_SCANCODE_LEFT] = vk::Left;
    t[SDL_SCANCODE_DOWN] = vk::Down;
    t[SDL_SCANCODE_UP] = vk::Up;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 144;
    t[SDL_SCANCODE_KP_DIVIDE] = 111;
    t[SDL_SCANCODE_KP_MULTIPLY] = 106;
    t[SDL_SCANCODE_KP_MINUS] = 109;
    t[SDL_SCANCODE_KP_PLUS] = 107;
    t[SDL_SCANCODE_KP_ENTER] = vk::Return;
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_KP_1 + i] = uint8_t(97 + i);
    t[SDL_SCANCODE_KP_0] = 96;
    t[SDL_SCANCODE_KP_PERIOD] = 110;
    t[SDL_SCANCODE_APPLICATION] = 93;
    t[SDL_SCANCODE_LCTRL] = vk::LControl;
    t[SDL_SCANCODE_LSHIFT] = vk::LShift;
    t[SDL_SCANCODE_LALT] = vk::LAlt;
    t[SDL_SCANCODE_LGUI] = 91;
    t[SDL_SCANCODE_RCTRL] = vk::RControl;
    t[SDL_SCANCODE_RSHIFT] = vk::RShift;
    t[SDL_SCANCODE_RALT] = vk::RAlt;
    t[SDL_SCANCODE_RGUI] = 92;
    return t;
}
// Built at compile time; entries not set above stay 0, meaning no key.
constexpr auto kKeyTable = MakeKeyTable();

} // namespace

int VirtualKeyFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return kKeyTable[size_t(scancode)];
}

// Call once per frame, before reading input. Text entry counts as open after this poll if
// TakeTypedText was called since the previous one, so a field keeps it open by asking every frame.
void PollSystem() {
    g_textEntryOpen = g_textWanted;
    g_textWanted = false;
    // Presses injected between polls are taken over here, before the early return, so they are
    // reported even when SDL's events are not running.
    g_pressThisPoll = g_pressPending;
    g_pressPending = false;
    if (g_signalled) g_terminate = true;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    // Adds the presses from the events just handled, then clears the mark so that the next poll
    // does not report them again.
    g_pressThisPoll = g_pressThisPoll || g_pressPending;
    g_pressPending = false;
}

bool TextEntryOpen() {
    return g_textEntryOpen;
}

bool AnyPressSincePoll() {
    return g_pressThisPoll;
}

bool KeyDown(int code) {
    return ValidKey(code) && g_keyDown[size_t(code)];
}

// Reading empties the count: after three presses the first call returns 3 and the next 0, so two
// callers asking about one key compete for its hits.
int KeyHit(int code) {
    if (!ValidKey(code)) return 0;
    const int hits = g_keyHits[size_t(code)];
    g_keyHits[size_t(code)] = 0;
    return hits;
}

// A key still physically held reads as up from here until it is pressed anew, since auto-repeat
// does not set it again.
void FlushKeys() {
    g_keyDown.fill(false);
    g_keyHits.fill(0);
    g_typed.clear();
}

// Asking also marks a text field as active, even when nothing was typed.
std::string TakeTypedText() {
    g_textWanted = true;
    std::string out;
    out.swap(g_typed);
    return out;
}

int MouseX() {
    return g_mouseX;
}
int MouseY() {
    return g_mouseY;
}

bool MouseDown(int button) {
    return button >= 1 && button < kButtons && g_buttonDown[size_t(button)];
}

int MouseHit(int button) {
    if (button < 1 || button >= kButtons) return 0;
    const int hits = g_buttonHits[size_t(button)];
    g_buttonHits[size_t(button)] = 0;
    return hits;
}

int MouseWheel() {
    const int steps = g_wheel;
    g_wheel = 0;
    return steps;
}

void MoveMouse(int x, int y) {
    // Stored at once, so MouseX and MouseY agree with the move before SDL reports any motion, and
    // also when there is no window.
    g_mouseX = x;
    g_mouseY = y;
    if (SDL_Window* window = video::Window()) {
        int wx = 0, wy = 0;
        VirtualToWindow(x, y, wx, wy);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
}

void FlushMouse() {
    g_buttonDown.fill(false);
    g_buttonHits.fill(0);
    g_wheel = 0;
    // The buttons' key codes must be cleared too, or a flushed click would still show through
    // KeyHit. Index 0 has no key code and is skipped.
    for (int b = 1; b < kButtons; ++b) {
        g_keyDown[size_t(kButtonKey[b])] = false;
        g_keyHits[size_t(kButtonKey[b])] = 0;
    }
}

void FlushInput() {
    FlushKeys();
    FlushMouse();
}

bool AppTerminate() {
    // Looks at the signal flag directly, so a signal is noticed even before the next poll.
    return g_terminate || g_signalled;
}

// Both flags must go, as a signal flag left set would raise g_terminate again at the next poll.
void ClearAppTerminate() {
    g_terminate = false;
    g_signalled = 0;
}

bool AppSuspended() {
    return !g_focused || g_minimised;
}
bool WindowHasFocus() {
    return g_focused;
}

void InjectKey(int code, bool down) {
    SetKey(code, down);
}
void InjectText(const std::string& utf8) {
    g_typed += utf8;
}

// Takes virtual-screen coordinates as they are, without the window mapping that real motion goes
// through.
void InjectMouseMove(int x, int y) {
    g_mouseX = x;
    g_mouseY = y;
}

void InjectMouseButton(int button, bool down) {
    SetButton(button, down);
}
void InjectTerminate() {
    g_terminate = true;
}
void InjectFocus(bool focused) {
    SetFocus(focused);
}

void InstallTerminateSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    // System calls cut short by the signal are resumed where the system allows it, rather than
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A closed terminal ends the game with its quit-time saves, as SIGTERM.
    sigaction(SIGHUP, &action, nullptr);
    // A closed pipe (stderr to a pager that quit) is an error return, not death.
    ::signal(SIGPIPE, SIG_IGN);
}

} // namespace plat
