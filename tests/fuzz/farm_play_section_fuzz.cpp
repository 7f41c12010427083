// The farm play's section of a saved game: any bytes either load or raise
// TCorruptSaveGame, and what loads saves and loads again alike.
#include "core/corrupt_save.h"
#include "farm/farm_play.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFarmplay farm;
    plat::ByteReader reader({data, size});
    try {
        farm.Load(&reader);
    } catch (const TCorruptSaveGame&) {
        return 0;
    }
    plat::ByteWriter first;
    farm.Save(&first);
    TFarmplay again;
    plat::ByteReader second(first.Bytes());
    again.Load(&second);
    plat::ByteWriter check;
    again.Save(&check);
    if (check.Bytes() != first.Bytes()) std::abort();
    return 0;
}
