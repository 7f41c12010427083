/*
 * Changes ASCII case, splits text into lines and cuts it at a separator, without altering other
 * bytes.
 */
#include "framework/text_lines.h"

std::string StringToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string StringToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        size_t len = end - start;
        // The length test keeps the look-back inside this line. "a\r\n\r\nb" gives "a", "" and
        // "b".
        if (len > 0 && text[end - 1] == '\r') --len;
        lines.emplace_back(text.substr(start, len));
        start = end + 1;
    }
    return lines;
}

// The result is a view into the caller's text, as in TextAfter, so that text must outlive it.
std::string_view TextBefore(std::string_view text, char sep) {
    const size_t p = text.find(sep);
    return p == std::string_view::npos ? text : text.substr(0, p);
}

std::string_view TextAfter(std::string_view text, char sep) {
    const size_t p = text.find(sep);
    // A missing separator and one at the very end both give an empty view.
    return p == std::string_view::npos ? std::string_view{} : text.substr(p + 1);
}
