// The map section of a saved game: any bytes either load or raise
// TCorruptSaveGame, and what loads saves and loads again alike.
#include "core/corrupt_save.h"
#include "farm/farm_map.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFarmMap map;
    plat::ByteReader reader(std::span<const uint8_t>(data, size));
    try {
        map.Load(reader);
    } catch (const TCorruptSaveGame&) {
        if (!map.mapObjects.empty()) std::abort(); // a failed load keeps the map it had
        return 0;
    }
    plat::ByteWriter first;
    map.Save(first);
    TFarmMap again;
    plat::ByteReader second(first.Bytes());
    again.Load(second);
    plat::ByteWriter check;
    again.Save(check);
    if (check.Bytes() != first.Bytes()) std::abort();
    return 0;
}
