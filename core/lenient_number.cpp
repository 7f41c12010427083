/*
 * Reads a leading whole number from text without failing on bad input: both functions skip blanks
 * and one sign through the same helper, so they agree on where digits must begin.
 */
#include "core/lenient_number.h"

#include <climits>
#include <cstdint>

namespace {

size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int LenientToInt(std::string_view text) {
    bool negative = false;
    int64_t value = 0;
    for (size_t i = SkipBlanksAndSign(text, negative); i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap sits one above INT_MAX so that "-2147483648" still reaches INT_MIN; a positive
        // value is cut back to INT_MAX at the end.
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1; // saturate, never overflow
    }
    if (negative) return int(-value < INT_MIN ? INT_MIN : -value);
    return int(value > INT_MAX ? INT_MAX : value);
}

bool HasLeadingNumber(std::string_view text) {
    bool negative = false;
    const size_t i = SkipBlanksAndSign(text, negative);
    return i < text.size() && IsDigit(text[i]);
}
