// Whole bonus rounds played from arbitrary bytes: the chapter, the mode, the
// eight stock entries, then a stream of ticks, clicks and Enter presses.
// Every round must end within its clock and its end sequence, with no count
// below zero.
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "frontend/bonus_game.h"
#include "platform/clock.h"
#include "platform/input.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        int32_t out;
        std::memcpy(&out, &v, 4);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TImages images;
    static MVMouse mouse;
    static const bool ready = [] {
        images.bonusBall = std::make_shared<MVImage>();
        images.bonusBall->image = std::make_shared<TGameImage>();
        images.bonusBall->image->w = images.bonusBall->image->h = 130;
        GameImages = &images;
        GameMouse = &mouse;
        TrophyHooks().CurrentSaveData = [] { return CurrentSaveData.get(); };
        return true;
    }();
    (void)ready;
    Bytes in{data, size};
    CurrentSaveData = std::make_shared<TSaveData>();
    const int chapter = int(int8_t(in.Byte()));
    CurrentSaveData->gameType = in.Byte() % 5;
    TGameProgress& progress = *CurrentGameProgress();
    // Goods as small signed counts (negatives and the cap are reached), the
    // crops as any int.
    for (size_t i = 0; i < 7; ++i)
        progress.BonusGameStock[i] = int(int8_t(in.Byte()));
    progress.BonusGameStock[7] = in.Int();
    progress.Score = in.Int() / 4; // money far from overflow, as a game earns it
    plat::SeedRnd(in.Int());
    plat::FlushKeys();
    mouse = MVMouse();

    TBonusGame round;
    round.Init(chapter);
    for (int item = 0; item < TBonusGame::Items; ++item)
        if (round.CountOf(item) < 0 || round.CountOf(item) > TBonusGame::BONUS_GAME_MAX_ITEMS) std::abort();
    const int clockTicks = round.ClockLength / 5;
    // The start window waits for ok; then 1250 ms of banner, the clock, and
    // 5450 ms of end sequence before "ok" closes.
    long long ticks = 0, started = -1;
    const long long limit = 2000000;
    while (!round.HasClosed && ticks < limit) {
        const uint8_t op = in.Byte();
        if (in.at >= in.size && started < 0) {
            // Out of input: press ok until the round closes.
            plat::InjectKey(plat::vk::Return, true);
        } else if (in.at >= in.size) {
            // Then as a player: click whoever shows a sign, ok at the end.
            if (round.TimeOverAnimation && round.TimeOverAnimation->CurrentPhase >= TBonusGame::ScorePhase)
                plat::InjectKey(plat::vk::Return, true);
            for (const auto& p : round.ListPeople)
                if (p->HasSign()) {
                    mouse.x = int(p->X);
                    mouse.y = int(p->Y);
                    mouse.MBL = 1;
                    break;
                }
        } else if (op < 32) {
            plat::InjectKey(plat::vk::Return, true);
        } else if (op < 128) {
            mouse.x = 200 + in.Byte() * 3;
            mouse.y = 200 + in.Byte() * 2;
            mouse.MBL = 1;
        }
        const int repeat = in.at < in.size ? 1 + op % 16 : 1;
        for (int r = 0; r < repeat && !round.HasClosed; ++r) {
            round.Logic();
            ++ticks;
            if (mouse.MBL) ++mouse.MBL;
            plat::InjectKey(plat::vk::Return, false);
            if (started < 0 && round.TimeAnimation && round.TimeAnimation->Active) started = ticks;
            for (int item = 0; item < TBonusGame::Items; ++item)
                if (round.CountOf(item) < 0) std::abort();
            if (round.ScoreTime < 0 || round.MoneyScoreAdd < 0) std::abort();
            // The clock never outlasts its length, and the end follows it.
            if (started >= 0 && !round.TimeOver && ticks - started > clockTicks + 2) std::abort();
        }
        mouse.MBL = 0;
    }
    if (!round.HasClosed) std::abort();
    if (progress.BonusGameStock != std::array<int, 8>{}) std::abort();
    CurrentSaveData.reset();
    return 0;
}
