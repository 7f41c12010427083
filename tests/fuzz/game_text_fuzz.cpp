// Text tables from arbitrary bytes: either a clean error or a table whose
// look-ups agree with its entries.
#include "core/game_text.h"
#include "core/text_source.h"
#include "framework/text_lines.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// Parses the input as a text table, then walks its entries and aborts when a key, a line or a
// look-up breaks the table's rules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<MVGameText> table;
    try {
        table = MVGameText::FromBytes(std::span<const uint8_t>(data, size), "fuzz.txt");
    } catch (const TextFileError&) {
        return 0;
    }
    for (const auto& [key, lines] : table->All()) {
        if (key != StringToUpper(key)) std::abort();
        // Compares addresses, not contents, so Find must return the stored lines themselves.
        if (&table->Find(key) != &lines) std::abort();
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find('\n') != std::string::npos || (!lines[i].empty() && lines[i][0] == '['))
                std::abort();
            // CR LF goes between lines but not after the last, so "a" and "b" make a\r\nb.
            joined += (i ? "\r\n" : "") + lines[i];
        }
        if (table->FindString(key) != joined) std::abort();
    }
    return 0;
}
