/*
 * Turns zlib's one-shot calls into span and vector functions that report failure by value: a bool
 * when inflating, an empty optional when deflating.
 */
#include "platform/zlib_codec.h"

#include <zlib.h>

namespace plat {

bool InflateExact(std::span<const uint8_t> packed, std::span<uint8_t> out) {
    uLongf destLen = uLongf(out.size());
    const int rc = uncompress(out.data(), &destLen, packed.data(), uLong(packed.size()));
    // uncompress accepts a stream shorter than the buffer and writes the real length into destLen,
    // hence the second test.
    return rc == Z_OK && destLen == out.size();
}

std::optional<std::vector<uint8_t>> Deflate(std::span<const uint8_t> data, int level) {
    uLongf packedLen = compressBound(uLong(data.size()));
    std::vector<uint8_t> packed(packedLen);
    if (compress2(packed.data(), &packedLen, data.data(), uLong(data.size()), level) != Z_OK)
        return std::nullopt;
    packed.resize(packedLen);
    return packed;
}

} // namespace plat
