#pragma once
// How the trophy room and the tips window cut their texts: lines at CR LF,
// a tooltip's header up to the first line break and its body after it.
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> SplitCrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
}

struct TTooltipText {
    std::string header, body; // both empty for an absent text
};

inline TTooltipText SplitTooltip(std::string_view text) {
    const size_t cut = text.find("\r\n");
    if (cut == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, cut)), std::string(text.substr(cut + 2))};
}

// The y of the first of the lines of a block centred vertically on y, the
// lines lineHeight apart.
inline float CentredBlockFirstY(float y, size_t lines, int lineHeight) {
    return y - float(int(lineHeight * (int(lines) - 1) / 2));
}
