/*
 * Checks how text is cut into lines and how one line is cut at its first separator.
 */
#include "framework/text_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A line end closes a line and does not open another: "a\nb\n" is two lines, and the four LFs of
// "\n\na\n\n" give four.
TEST(SplitTextLines, LineEnds) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        Lines want;
    } cases[] = {
        {"empty", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"no final line end", "a\nb", {"a", "b"}},
        {"empty lines kept", "\n\na\n\n", {"", "", "a", ""}},
        {"only the CR before LF goes", "a\r\r\nb\rc", {"a\r", "b\rc"}},
        {"final CR without LF stays", "a\r", {"a\r"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.want) << c.name;
}

// Without a separator the whole text counts as the part before it and the part after is empty.
TEST(TextHelpers, UpperCaseAndSplitAtTheFirstSeparator) {
    EXPECT_EQ(StringToUpper("Month 1 \xC3\xA9"), "MONTH 1 \xC3\xA9"); // UTF-8 letters pass unchanged
    EXPECT_EQ(TextBefore("a=b=c", '='), "a");
    EXPECT_EQ(TextAfter("a=b=c", '='), "b=c");
    EXPECT_EQ(TextBefore("abc", '='), "abc");
    EXPECT_EQ(TextAfter("abc", '='), "");
}

} // namespace
