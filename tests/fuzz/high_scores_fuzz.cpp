// High-score files: any bytes give at most ten entries, whose bytes are the
// start of the file, and those entries come back from their own bytes.
#include "core/high_scores.h"

#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto entries = TZindleFarmHighScoreList::Decode(bytes);
    if (entries.size() > size_t(TZindleFarmHighScoreList::numPositions)) std::abort();
    const auto again = TZindleFarmHighScoreList::Encode(entries);
    if (again.size() > size || (!again.empty() && std::memcmp(again.data(), data, again.size()) != 0))
        std::abort();
    const auto back = TZindleFarmHighScoreList::Decode(again);
    if (back.size() != entries.size()) std::abort();
    auto a = entries.begin();
    for (auto b = back.begin(); b != back.end(); ++a, ++b)
        if (a->Name != b->Name || a->Score != b->Score) std::abort();
    return 0;
}
