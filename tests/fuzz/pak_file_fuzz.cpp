// The archive reader over arbitrary bytes: it either reads an archive or
// raises TPakError; anything else (a crash, another exception, a huge
// allocation) is a fault.
#include "core/pak_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TPakFilePtr pak = TPakFile::CreateFromBytes(std::span<const uint8_t>(data, size), "fuzz.pak");
        for (const TPakItemPtr& item : pak->Items) {
            (void)PakLowerName(item->Name);
            (void)item->GetText();
        }
    } catch (const TPakError&) {
    }
    return 0;
}
