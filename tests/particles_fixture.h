#pragma once
// Effects libraries for the kit's tests and fuzz target. The pictures are PNG
// headers only, read by a stand-in decoder, so the reader can be tested
// without the image codec.
#include "platform/pixmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace particles_fixture {

inline void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Signature and IHDR of a w x h RGBA picture, closed by IEND unless `whole`
// is false.
inline std::vector<uint8_t> FakePng(uint32_t w, uint32_t h, bool whole = true) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutBe32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    PutBe32(out, w);
    PutBe32(out, h);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    PutBe32(out, 0); // CRC, unchecked here
    if (whole) {
        PutBe32(out, 0);
        out.insert(out.end(), {'I', 'E', 'N', 'D'});
        PutBe32(out, 0);
    }
    return out;
}

// Opaque white pixels of the size a FakePng names; nothing for anything else.
inline std::optional<plat::Pixmap> FakeDecode(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kEnd[4] = {'I', 'E', 'N', 'D'};
    if (bytes.size() != 45 || bytes[0] != 0x89 || std::memcmp(bytes.data() + 37, kEnd, 4) != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return std::nullopt;
    plat::Pixmap p(static_cast<int>(w), static_cast<int>(h));
    std::fill(p.rgba.begin(), p.rgba.end(), uint8_t(255));
    return p;
}

} // namespace particles_fixture
