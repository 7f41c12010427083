// Money and time texts and the data-line splitters.
#include "core/text_format.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// The minus sign follows the dollar sign and takes no part in the grouping, so -123 must not
// become "$-,123". INT_MIN is in the table because its magnitude does not fit in an int.
TEST(TextFormat, MoneyGroupsThreeDigitsFromTheRight) {
    const struct {
        int amount;
        const char* text;
    } cases[] = {
        {0, "$0"},
        {7, "$7"},
        {100, "$100"},
        {999, "$999"},
        {1000, "$1,000"},
        {12345, "$12,345"},
        {123456, "$123,456"},
        {1234567, "$1,234,567"},
        {-123, "$-123"},
        {-1234, "$-1,234"},
        {INT_MAX, "$2,147,483,647"},
        {INT_MIN, "$-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
}

// Minutes wrap at 100: 6065000 ms is 101 minutes 5 seconds and shows as "01:05". Part seconds are
// cut off, not rounded, and negative times show as zero.
TEST(TextFormat, MinutesAndSecondsShowTheLastTwoDigitsOfEach) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},       {999, "00:00"},     {59999, "00:59"},   {60000, "01:00"},
        {125000, "02:05"},  {5999999, "99:59"}, {6000000, "00:00"}, // 100 minutes
        {6065000, "01:05"}, {-1, "00:00"},      {-61000, "00:00"},  // a clock just past zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMinutesSeconds(c.ms), c.text) << c.ms;
}

// Division by 1000 truncates towards zero: 1999999 gives "1999", and -999 gives "0" with no minus
// sign.
TEST(TextFormat, TenthsWholeIsTheWholeThousands) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},      {99, "0"},         {999, "0"},  {1000, "1"},
                 {12345, "12"}, {1999999, "1999"}, {-999, "0"}, {-12345, "-12"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTenthsWhole(c.value), c.text) << c.value;
}

// Just one empty part is dropped at the end: ",," would be three empty parts and gives two, ","
// gives one and an empty line none.
TEST(TextFormat, SplittersKeepInnerAndLeadingEmptyPartsButNoTrailingOne) {
    using Parts = std::vector<std::string>;
    const struct {
        const char* line;
        Parts parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
        {",,", {"", ""}},
        {"a,b,", {"a", "b"}},
        {" a , b ", {" a ", " b "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitByComma(c.line), c.parts) << '"' << c.line << '"';
        // The other two split the same way at their own separator only.
        std::string equals = c.line, dash = c.line;
        // No line in the table holds "=" or "-" of its own, so after the swap the same parts are
        // expected.
        for (char& ch : equals)
            if (ch == ',') ch = '=';
        for (char& ch : dash)
            if (ch == ',') ch = '-';
        EXPECT_EQ(SplitByEquals(equals), c.parts) << '"' << equals << '"';
        EXPECT_EQ(SplitByDash(dash), c.parts) << '"' << dash << '"';
    }
    // Here the separators are mixed, to show that each splitter leaves the other ones inside a
    // part.
    EXPECT_EQ(SplitByEquals("KEY=a,b-c"), (Parts{"KEY", "a,b-c"}));
    EXPECT_EQ(SplitByDash("1-2=3,4"), (Parts{"1", "2=3,4"}));
}

} // namespace
