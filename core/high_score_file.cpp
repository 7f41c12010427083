// The ".hsdat" bytes of a high-score table, apart from the table's files so
// that the fuzzer links the format alone.
#include "core/high_scores.h"
#include "framework/text_decode.h"
#include "platform/byte_stream.h"

#include <algorithm>

std::vector<uint8_t> TZindleFarmHighScoreList::Encode(const std::list<TZindleFarmHighScore>& entries) {
    plat::ByteWriter out;
    for (const TZindleFarmHighScore& e : entries) {
        for (const char16_t c : Utf8ToUtf16(e.Name))
            out.WriteByte(uint8_t((c & 0xFF) + NameShift));
        out.WriteByte(0);
        out.WriteInt(e.Score);
    }
    return std::move(out.Bytes());
}

std::list<TZindleFarmHighScore> TZindleFarmHighScoreList::Decode(std::span<const uint8_t> bytes) {
    std::list<TZindleFarmHighScore> entries;
    size_t pos = 0;
    while (pos < bytes.size() && entries.size() < size_t(numPositions)) {
        const auto rest = bytes.subspan(pos);
        const auto end = std::find(rest.begin(),
                                   rest.begin() + std::ptrdiff_t(std::min(rest.size(), MaxNameBytes + 1)), 0);
        const size_t nameBytes = size_t(end - rest.begin());
        if (nameBytes > MaxNameBytes || nameBytes == rest.size()) break; // too long, or cut in the name
        if (rest.size() - nameBytes - 1 < 4) break;                      // cut in the score
        std::vector<uint8_t> chars(rest.begin(), end);
        for (uint8_t& c : chars)
            c = uint8_t(c - NameShift);
        plat::ByteReader score(rest.subspan(nameBytes + 1, 4));
        entries.push_back({Latin1ToUtf8(chars), score.ReadInt()});
        pos += nameBytes + 1 + 4;
    }
    return entries;
}
