#pragma once
// zlib streams: the resource archive stores every item and its table this way.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat {

// Inflates one zlib stream into exactly out.size() bytes; false when the
// stream is damaged or gives another length.
bool InflateExact(std::span<const uint8_t> packed, std::span<uint8_t> out);
// Deflates at the given level (0-9); nullopt when zlib refuses.
std::optional<std::vector<uint8_t>> Deflate(std::span<const uint8_t> data, int level);

} // namespace plat
