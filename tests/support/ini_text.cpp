/*
 * Cuts the text into lines in one forward pass and folds each line into a map, where assignment
 * lets a repeated key take its newest value.
 */
#include "tests/support/ini_text.h"

std::map<std::string, std::string> ReadIniKeyValues(std::string_view text) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t eq = line.find('=');
        // With no "=", eq is npos and substr takes the whole line: "abc" becomes key "ABC" with an
        // empty value, and a blank line becomes an empty key.
        std::string key(line.substr(0, eq));
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        }
        values[key] = eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
        start = end + 1;
    }
    return values;
}
