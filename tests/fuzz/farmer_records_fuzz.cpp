// The farmer record and the container section of a saved game: any bytes
// either load or raise TCorruptSaveGame, and what loads saves and loads again
// to the same bytes. The first byte picks the reader.
#include "core/corrupt_save.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/map_object.h"
#include "farm/player.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

template <class Record>
void RoundTrip(Record& record, Record& again, std::span<const uint8_t> bytes) {
    plat::ByteReader reader(bytes);
    try {
        record.Load(reader);
    } catch (const TCorruptSaveGame&) {
        return;
    }
    plat::ByteWriter first;
    record.Save(first);
    plat::ByteReader second(first.Bytes());
    again.Load(second);
    plat::ByteWriter check;
    again.Save(check);
    if (check.Bytes() != first.Bytes()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    if (data[0] & 1) {
        TPlayer farmer, again;
        farmer.Init();
        again.Init();
        RoundTrip(farmer, again, bytes);
    } else {
        TFarmMap map;
        auto plot = std::make_shared<TMapObject>();
        plot->key = "0003";
        map.mapObjects[plot->key] = plot;
        TContainer container, again;
        container.Init();
        again.Init();
        container.map = again.map = &map;
        RoundTrip(container, again, bytes);
    }
    return 0;
}
