#pragma once
// The level sections of a saved game's game part, found by their markers.
#include <cstdint>
#include <cstring>
#include <vector>

namespace saved_game {

constexpr int32_t kLevelProgressMarker = 11111111;
constexpr int32_t kFarmerMarker = 22222222;
constexpr int32_t kMapMarker = 33333333;
constexpr int32_t kFarmplayMarker = 44444444;
constexpr int32_t kTutorialMarker = 55555555;
constexpr int32_t kMessagesMarker = 66666666;
constexpr int32_t kEndMarker = 77777777;

// Where the first marker at or after start begins, or bytes.size().
inline size_t Find(const std::vector<uint8_t>& bytes, int32_t marker, size_t start = 0) {
    uint8_t m[4];
    std::memcpy(m, &marker, 4);
    for (size_t i = start; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], m, 4) == 0) return i;
    return bytes.size();
}

// The bytes between two section markers, markers excluded.
inline std::vector<uint8_t> Section(const std::vector<uint8_t>& bytes, int32_t from, int32_t to) {
    const size_t a = Find(bytes, from) + 4, b = Find(bytes, to, a);
    return a <= b && b <= bytes.size()
               ? std::vector<uint8_t>(bytes.begin() + long(a), bytes.begin() + long(b))
               : std::vector<uint8_t>{};
}

} // namespace saved_game
