/*
 * Checks a forgiving text-to-int reader with one table: blanks and a single sign may lead, reading
 * stops at the first non-digit, and values out of range clamp to INT_MIN or INT_MAX.
 */
#include "core/lenient_number.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(LenientNumber, ReadsAsTheTextFilesAreWritten) {
    struct Case {
        const char* text;
        int value;
        bool hasNumber;
    };
    const Case cases[] = {
        {"42", 42, true},
        {"  \t7", 7, true},
        {"-15", -15, true},
        {"+3", 3, true},
        {"300s", 300, true},
        {"12 34", 12, true},
        {"0x1F", 0, true},
        {"", 0, false},
        {"   ", 0, false},
        {"-", 0, false},
        {"abc", 0, false},
        {"- 5", 0, false},
        {"--5", 0, false},
        {"99999999999", INT_MAX, true},
        {"-99999999999", INT_MIN, true},
        {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LenientToInt(c.text), c.value) << '"' << c.text << '"';
        // Tells a real zero from no number at all: "0x1F" and "" both read as 0, but the first has
        // a digit in front.
        EXPECT_EQ(HasLeadingNumber(c.text), c.hasNumber) << '"' << c.text << '"';
    }
}

} // namespace
