#pragma once
// minizip file functions over a byte buffer, so archives are read and written
// in memory and never through a temporary file.
#include <cstdint>
#include <minizip/ioapi.h>
#include <span>
#include <vector>

namespace tl_detail {

// One buffer: read from `in`, or written to `out` when that is set.
struct ZipMemoryStream {
    std::span<const uint8_t> in;
    std::vector<uint8_t>* out = nullptr;
    uint64_t pos = 0;
};

// Functions whose "file name" is a ZipMemoryStream*.
zlib_filefunc64_def ZipMemoryFunctions();

} // namespace tl_detail
