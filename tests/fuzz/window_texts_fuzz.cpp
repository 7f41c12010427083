// Arbitrary bytes as the tips and trophy tables, cut as the tips window and
// the trophy room cut them: a clean error, or lines that join back to the
// text and blocks that stay where they are drawn.
#include "core/game_text.h"
#include "core/text_source.h"
#include "frontend/tooltip_text.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void Check(const std::string& text, float y) {
    const std::vector<std::string> lines = SplitCrLfLines(text);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\r\n" : "") + lines[i];
    if (joined != text) std::abort();
    const float first = CentredBlockFirstY(y, lines.size(), 25);
    if (first > y) std::abort();
    const TTooltipText parts = SplitTooltip(text);
    if (parts.header.find("\r\n") != std::string::npos) std::abort();
    if (!parts.body.empty() && parts.header + "\r\n" + parts.body != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first half as "tips.txt", the rest as "trophy.txt".
    const size_t half = size / 2;
    for (int table = 0; table < 2; ++table) {
        std::shared_ptr<MVGameText> t;
        try {
            t = MVGameText::FromBytes(table == 0 ? std::span<const uint8_t>(data, half)
                                                 : std::span<const uint8_t>(data + half, size - half),
                                      table == 0 ? "tips.txt" : "trophy.txt");
        } catch (const TextFileError&) {
            continue;
        }
        if (table == 0) {
            for (int tip = 1; tip <= 10; ++tip)
                Check(t->FindString("Tip #" + std::to_string(tip)), 228);
        } else {
            Check(t->FindString("Trophy Diploma"), 513);
            for (int n = 1; n <= 16; ++n)
                Check(t->FindString("Trophy #" + std::to_string(n)) + (n == 5 ? "$1,234" : ""), 300);
        }
    }
    return 0;
}
