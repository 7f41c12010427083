// The campaign list: any main.ini reads, and every index leads somewhere or
// nowhere without harm.
#include "core/game_progress.h"
#include "core/screen_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Loads the input as a campaign list, then asks for the next screen from each position, with one
// player shared by all steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TScreenList list;
    list.LoadListText(std::string_view(reinterpret_cast<const char*>(data), size));
    const int entries = int(list.List->size());
    if (entries > 0 && list.List->front()->ScreenType != TCurrentScreen::SCREENTYPE_VERSION) std::abort();
    TGameProgress player;
    // Both ends are overrun on purpose: 3 entries give indices -1 to 4, and an empty list still
    // gets -1, 0 and 1.
    for (int index = -1; index <= entries + 1; ++index) {
        player.ScreenListIndex = index;
        const TScreenChange change = list.DecideNextScreen(index, player);
        if (change.kind == TScreenChange::Kind::StartLevel && list.GetCurrentLevelNo() != change.levelName)
            std::abort();
    }
    return 0;
}
