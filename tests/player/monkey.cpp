/*
 * Drives the game with seeded random input and supplies readings of the live heap and the current
 * screen name. While a Monkey lives, drawn buttons are reported to a file-wide list; Act empties
 * that list, drops what cannot be clicked and at times aims at one of the rest. Observer and list
 * are shared by the whole program, so only one Monkey should be alive at a time.
 */
#include "player/monkey.h"

#include "framework/game.h"
#include "framework/menu.h"
#include "frontend/bonus_game_screen.h"
#include "platform/input.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZF_HAVE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZF_HAVE_ASAN 1
#endif
#ifdef ZF_HAVE_ASAN
// The sanitizer runtime's own count of live heap bytes.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

size_t HeapInUse() {
#ifdef ZF_HAVE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::string CurrentScreenName() {
    if (!Game || !Game->CurrentTScreen) return "none";
    TScreen* s = Game->CurrentTScreen;
    if (!s->name.empty()) return s->name;
    if (s == BonusGameScreen) return "bonus";
    return "unnamed";
}

namespace {
std::vector<ButtonRect> g_drawn;

void Seen(const TButton& b, float x, float y) {
    // Once 256 are held, further reports are dropped until the list is taken, which bounds it over
    // a long wait.
    if (g_drawn.size() < 256) g_drawn.push_back({int(x), int(y), b.w, b.h, b.Disabled != 0});
}
} // namespace

std::vector<ButtonRect> TakeDrawnButtons() {
    std::vector<ButtonRect> out;
    out.swap(g_drawn);
    return out;
}

Monkey::Monkey(PlayerInput& in, uint64_t seed) : in_(in), rng_(seed) {
    g_drawn.clear();
    ButtonDrawObserver = Seen;
}

Monkey::~Monkey() {
    ButtonDrawObserver = nullptr;
    g_drawn.clear();
}

void Monkey::Act() {
    static constexpr int kKeys[] = {plat::vk::Escape, plat::vk::Return, 'P', 'M', 'R', 'D', 'S'};
    const int x = Pick(0, 1023), y = Pick(0, 767);
    std::vector<ButtonRect> buttons = TakeDrawnButtons();
    // Besides sparing dead buttons, this keeps Pick(0, b.w - 1) below from getting an upper bound
    // under its lower one.
    std::erase_if(buttons, [](const ButtonRect& b) { return b.disabled || b.w <= 0 || b.h <= 0; });
    const int roll = Pick(0, 99);
    // With no button to aim at, rolls under 25 fall through to the plain click, which then takes
    // 40 rolls in a hundred instead of 15.
    if (roll < 25 && !buttons.empty()) {
        // Aimed, as a player aims at what is offered.
        const ButtonRect& b = buttons[size_t(Pick(0, int(buttons.size()) - 1))];
        in_.Click(b.x + Pick(0, b.w - 1), b.y + Pick(0, b.h - 1));
        in_.Wait(Pick(0, 30));
    } else if (roll < 40) {
        in_.Click(x, y);
        in_.Wait(Pick(0, 30));
    } else if (roll < 48) {
        in_.Click(x, y, 2);
        in_.Wait(Pick(0, 10));
    } else if (roll < 58) {
        in_.Drag(x, y, Pick(0, 1023), Pick(0, 767), Pick(2, 20));
    } else if (roll < 72) {
        in_.Key(kKeys[Pick(0, int(std::size(kKeys)) - 1)]);
        in_.Wait(Pick(0, 20));
    } else if (roll < 82) {
        in_.Letter(char('a' + Pick(0, 25)));
    } else if (roll < 88) {
        in_.Move(x, y);
    } else {
        in_.Wait(Pick(20, 200));
    }
}
