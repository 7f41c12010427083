/*
 * Feeds font descriptor text to the parser and checks either the parsed font or the error, since a
 * result carries one or the other. A good descriptor goes through parsing, glyph lookup,
 * formatting and parsing again, and has to come out equal. Malformed texts are each wrong in one
 * respect and must give no font and an error holding a fixed fragment. The tests share only the
 * constant good text, so they can run in any order.
 */
#include "framework/bitmap_font_format.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The glyphs are deliberately out of order, 66, 32, 65, so that the sorting can be seen. A char
// record holds the code point, x, y, width, height, the two offsets and the advance; a kern record
// holds two code points and the adjustment.
const char* const kGood = "zindle-font 1\n"
                          "line 20 base 16\n"
                          "page 64 32\n"
                          "char 66 10 0 8 12 1 4 10\n"
                          "char 32 0 0 0 0 0 16 5\n"
                          "char 65 0 0 9 12 -1 4 9\n"
                          "kern 65 66 -2\n";

TEST(BitmapFontFormat, ParsesAndSortsGlyphs) {
    const TBitmapFontParseResult r = ParseBitmapFontDescriptor(kGood);
    ASSERT_TRUE(r.font) << r.error;
    const TBitmapFontDescriptor& f = *r.font;
    EXPECT_EQ(f.lineHeight, 20);
    EXPECT_EQ(f.base, 16);
    EXPECT_EQ(f.pageWidth, 64);
    EXPECT_EQ(f.pageHeight, 32);
    ASSERT_EQ(f.glyphs.size(), 3u);
    EXPECT_EQ(f.glyphs[0].codepoint, 32u);
    // The brackets around the braced value keep the macro from taking its commas as separate
    // arguments.
    EXPECT_EQ(f.glyphs[1], (TBitmapFontGlyph{65, 0, 0, 9, 12, -1, 4, 9}));
    EXPECT_EQ(f.kerning, (std::vector<TBitmapFontKerning>{{65, 66, -2}}));
    ASSERT_NE(FindBitmapFontGlyph(f, 66), nullptr);
    EXPECT_EQ(FindBitmapFontGlyph(f, 66)->x, 10);
    EXPECT_EQ(FindBitmapFontGlyph(f, 67), nullptr);
}

TEST(BitmapFontFormat, FormatRoundTrips) {
    const auto first = ParseBitmapFontDescriptor(kGood);
    ASSERT_TRUE(first.font);
    const std::string text = FormatBitmapFontDescriptor(*first.font);
    // The first record takes 14 characters and the second 16, line ends included, so 30 covers
    // exactly these two.
    EXPECT_EQ(text.substr(0, 30), "zindle-font 1\nline 20 base 16\n");
    const auto second = ParseBitmapFontDescriptor(text);
    ASSERT_TRUE(second.font) << second.error;
    // Compares the parsed fonts and not the texts, because the input lists its glyphs unsorted.
    EXPECT_EQ(*second.font, *first.font);
}

TEST(BitmapFontFormat, AcceptsMarkCrLfTabsAndBlankLines) {
    // The glyph box also ends exactly on the page edges, 55 + 9 = 64 and 20 + 12 = 32, which is
    // still allowed.
    const std::string text = "\xEF\xBB\xBFzindle-font 1\r\n\r\nline\t20 base  16\r\npage 64 32\r\n"
                             "char 65 55 20 9 12 0 0 9\r\n\n";
    const auto r = ParseBitmapFontDescriptor(text);
    ASSERT_TRUE(r.font) << r.error;
    EXPECT_EQ(r.font->glyphs.size(), 1u);
}

TEST(BitmapFontFormat, MalformedInputGivesLineAndReason) {
    const std::string head = "zindle-font 1\nline 20 base 16\npage 64 32\n";
    const std::string a = "char 65 0 0 9 12 0 4 9\n";
    // The error is a fragment to look for, not the whole message. Limits in it follow from the
    // other values: at x 60 on a page 64 wide only 4 remain, so a width of 9 is outside 0..4.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "descriptor is empty"},
        {"other file", "info face=Arial\n", "line 1: not a font descriptor"},
        {"newer version", "zindle-font 2\n", "line 1: unsupported version '2'"},
        {"no line record", "zindle-font 1\n", "missing the 'line' record"},
        {"page before line", "zindle-font 1\npage 64 32\n", "line 2: expected the 'line' record"},
        {"no page record", "zindle-font 1\nline 20 base 16\n", "missing the 'page' record"},
        {"base below the line", "zindle-font 1\nline 20 base 21\npage 64 32\n" + a,
         "line 2: base 21 is outside 0..20"},
        {"base keyword", "zindle-font 1\nline 20 bse 16\npage 64 32\n" + a, "line 2: expected 'base'"},
        {"zero line height", "zindle-font 1\nline 0 base 0\npage 64 32\n" + a, "line height 0 is outside"},
        {"huge page", "zindle-font 1\nline 20 base 16\npage 8192 32\n" + a, "page width 8192 is outside"},
        {"no glyphs", head, "the font has no glyphs"},
        {"box past the right edge", head + "char 65 60 0 9 12 0 4 9\n", "line 4: width 9 is outside 0..4"},
        {"box past the bottom", head + "char 65 0 30 9 12 0 4 9\n", "line 4: height 12 is outside 0..2"},
        {"x past the page", head + "char 65 65 0 0 0 0 4 9\n", "line 4: x 65 is outside 0..64"},
        {"negative width", head + "char 65 0 0 -9 12 0 4 9\n", "width is not a non-negative whole number"},
        {"plus sign", head + "char 65 0 0 +9 12 0 4 9\n", "width is not a non-negative"},
        {"letters in number", head + "char 65 0 0 9x 12 0 4 9\n",
         "width is not a non-negative whole number: '9x'"},
        {"overlong number", head + "char 65 0 0 9 12 0 4 0000000009\n", "x advance is not"},
        {"huge offset", head + "char 65 0 0 9 12 -2000 4 9\n", "x offset -2000 is outside -1024..1024"},
        {"missing field", head + "char 65 0 0 9 12 0 4\n", "line 4: 'char' needs 8 values, found 7"},
        {"extra field", head + "char 65 0 0 9 12 0 4 9 1\n", "line 4: 'char' needs 8 values, found 9"},
        {"surrogate", head + "char 55296 0 0 9 12 0 4 9\n", "code point 55296 is a surrogate"},
        {"beyond unicode", head + "char 1114112 0 0 9 12 0 4 9\n", "code point 1114112 is outside"},
        {"same glyph twice", head + a + "\n" + a, "line 6: second glyph for code point 65"},
        {"kern without glyph", head + a + "kern 65 66 -1\n", "line 5: kerning names code point 66"},
        {"same pair twice", head + a + "kern 65 65 -1\nkern 65 65 -2\n",
         "line 6: second kerning for the pair 65 65"},
        {"unknown record", head + "glyph 65\n", "line 4: unknown record 'glyph'"},
        {"binary junk", head + std::string("char 65 0 0 9 1\x01 0 4 9\n"), "'1\\x01'"},
        {"second page", head + a + "page 64 32\n", "line 5: second 'page' record"},
    };
    for (const Case& c : cases) {
        const TBitmapFontParseResult r = ParseBitmapFontDescriptor(c.text);
        EXPECT_FALSE(r.font) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": got \"" << r.error << "\"";
    }
}

TEST(BitmapFontFormat, RefusesOversizedDescriptor) {
    std::string text = "zindle-font 1\n";
    // Pads with line ends, which are harmless as blank lines, to one byte over the limit. The text
    // also lacks its other records, so the check on the reason shows that the size was refused
    // first.
    text.resize(BITMAP_FONT_MAX_DESCRIPTOR_BYTES + 1, '\n');
    const auto r = ParseBitmapFontDescriptor(text);
    EXPECT_FALSE(r.font);
    EXPECT_NE(r.error.find("larger than"), std::string::npos);
}

} // namespace
