// Saved-game records of the campaign, the level and a curve: any bytes either
// load or raise TCorruptSaveGame, and what loads saves and loads again alike.
#include "core/animation_record.h"
#include "core/bezier.h"
#include "core/corrupt_save.h"
#include "core/game_progress.h"
#include "core/level_progress.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

template <class Record>
void RoundTrip(std::span<const uint8_t> bytes) {
    Record record;
    plat::ByteReader reader(bytes);
    try {
        record.Load(&reader);
    } catch (const TCorruptSaveGame&) {
        return;
    }
    plat::ByteWriter first;
    record.Save(&first);
    Record again;
    plat::ByteReader second(first.Bytes());
    again.Load(&second);
    plat::ByteWriter check;
    again.Save(&check);
    if (check.Bytes() != first.Bytes()) std::abort();
}

// The curve and the timer record take the stream by reference.
struct Curve {
    TBezier b;
    void Load(plat::ByteReader* r) { b.Load(*r); }
    void Save(plat::ByteWriter* w) const { b.Save(*w); }
};
struct Timer {
    std::optional<TAnimationRecord> a;
    void Load(plat::ByteReader* r) { a = ReadAnimationRecord(*r); }
    void Save(plat::ByteWriter* w) const { WriteAnimationRecord(*w, a); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        RoundTrip<TGameProgress>(bytes);
        break;
    case 1:
        RoundTrip<TLevelProgress>(bytes);
        break;
    case 2:
        RoundTrip<Curve>(bytes);
        break;
    default:
        RoundTrip<Timer>(bytes);
        break;
    }
    return 0;
}
