/*
 * Pins down two conversions with tables of bytes and expected text. DecodeText takes a file's
 * bytes in one of several encodings and gives UTF-8, while Utf8ToUtf16 takes UTF-8 and gives
 * UTF-16 units, with U+FFFD standing in for malformed input. Each table row carries a label that
 * is printed when it fails.
 */
#include "framework/text_decode.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b)
        v.push_back(uint8_t(x));
    return v;
}

TEST(DecodeText, EveryEncodingGivesTheSameText) {
    const std::string want = "K\xC3\xA9y"; // "Kéy"
    struct Case {
        const char* name;
        // The last row has no mark, and 0xE9 followed by 'y' is not valid UTF-8, so the byte must
        // be read as the single character U+00E9.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"utf16le", Bytes({0xFF, 0xFE, 'K', 0, 0xE9, 0, 'y', 0})},
        {"utf16be", Bytes({0xFE, 0xFF, 0, 'K', 0, 0xE9, 0, 'y'})},
        {"utf8 mark", Bytes({0xEF, 0xBB, 0xBF, 'K', 0xC3, 0xA9, 'y'})},
        {"utf8", Bytes({'K', 0xC3, 0xA9, 'y'})},
        {"8-bit", Bytes({'K', 0xE9, 'y'})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), want) << c.name;
}

// The units are 0xD83D and 0xDC04: 0x10000 + 0x3D * 0x400 + 0x04 = 0x1F404. The trailing 'x' is
// half a unit and is dropped.
TEST(DecodeText, SurrogatePairsAndOddTails) {
    // U+1F404 (cow) as a UTF-16 LE surrogate pair, then a stray odd byte.
    EXPECT_EQ(DecodeText(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x04, 0xDC, 'x'})), "\xF0\x9F\x90\x84");
    // A lone high surrogate becomes the replacement character.
    EXPECT_EQ(DecodeText(Bytes({0xFF, 0xFE, 0x3D, 0xD8})), "\xEF\xBF\xBD");
    EXPECT_EQ(DecodeText({}), "");
}

TEST(Utf8ToUtf16, CharactersSurrogatesAndMalformedBytes) {
    // Malformed input costs one U+FFFD per byte here: E2 82 gives two, F4 90 80 80 four. The
    // literal "a\x80" is kept apart from "b" because a hex escape would swallow the b as another
    // digit.
    struct Case {
        const char* what;
        std::string text;
        std::u16string expected;
    } cases[] = {
        {"ASCII and two bytes", "Zo\xC3\xAB", u"Zo\u00EB"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes as a surrogate pair", "\xF0\x9F\x90\x84", u"\xD83D\xDC04"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFD"
         "b"},
        {"a sequence cut short", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"empty", "", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.text), c.expected) << c.what;
}

} // namespace
