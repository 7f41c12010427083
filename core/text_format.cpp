/*
 * Formats numbers for display and splits lines at a single separator character. The functions keep
 * no state, and the public splitters share SplitBy.
 */
#include "core/text_format.h"

namespace {

// 5 becomes "005" and then "05"; of a longer number only the last two digits remain.
std::string LastTwo(int value) {
    const std::string text = "00" + std::to_string(value);
    return text.substr(text.size() - 2);
}

// Empty parts in front or between are kept, a trailing one is not: "a,,b" gives three parts, "a,"
// gives one.
std::vector<std::string> SplitBy(std::string_view line, char separator) {
    std::vector<std::string> parts;
    while (!line.empty()) {
        const size_t p = line.find(separator);
        if (p == std::string_view::npos) {
            parts.emplace_back(line);
            break;
        }
        parts.emplace_back(line.substr(0, p));
        line.remove_prefix(p + 1);
    }
    return parts;
}

} // namespace

// Widening to long long lets the lowest int be negated without overflow. -1234 gives "$-1,234".
std::string FormatMoney(int amount) {
    // Digits only: grouping the sign as well would give "$-,123".
    const std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return std::string("$") + (amount < 0 ? "-" : "") + grouped;
}

// Part seconds are dropped: 65999 gives "01:05".
std::string FormatMinutesSeconds(int ms) {
    // A clock that has run a little past zero must not show "00:-1".
    const int s = ms > 0 ? ms / 1000 : 0;
    const int minutes = s / 60;
    const int seconds = s - minutes * 60;
    return LastTwo(minutes) + ":" + LastTwo(seconds);
}

std::string FormatTenthsWhole(int value) {
    return std::to_string(value / 1000);
}

std::vector<std::string> SplitByComma(std::string_view line) {
    return SplitBy(line, ',');
}
std::vector<std::string> SplitByEquals(std::string_view line) {
    return SplitBy(line, '=');
}
std::vector<std::string> SplitByDash(std::string_view line) {
    return SplitBy(line, '-');
}
