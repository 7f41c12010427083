#pragma once
// Our bitmap font format, read by TBitmapFont: a text descriptor "<name>.fnt"
// and one page image "<name>.bin" beside it.
//
// The descriptor is UTF-8 text, one record per line, fields separated by
// spaces or tabs, lines ended by LF or CR LF; blank lines are ignored, a UTF-8
// byte-order mark at the start is skipped. The records, in this order:
//
//   zindle-font 1
//       First line, exactly: the format and its version.
//   line <lineHeight> base <base>           for example: line 29 base 24
//       The line height in pixels (1..BITMAP_FONT_MAX_METRIC) and the
//       baseline's distance from the top of the line (0..lineHeight).
//   page <width> <height>
//       The size of the page image in pixels (1..BITMAP_FONT_MAX_PAGE_SIDE).
//       The reader of the page checks that the image has this size.
//   char <codepoint> <x> <y> <w> <h> <xoffset> <yoffset> <xadvance>
//       One per glyph, any order, each code point once (0..0x10FFFF, no
//       surrogates). x, y, w, h: the glyph's box on the page; the box lies
//       inside the page (w or h may be 0, as for the space). xoffset, yoffset:
//       where the box's top-left goes, from the pen position at the top of the
//       line. xadvance: how far the pen moves on (0..BITMAP_FONT_MAX_METRIC).
//   kern <first> <second> <amount>
//       Optional, after or among the glyphs: pixels added to the advance of
//       <first> when <second> follows it. Both code points have a glyph; each
//       pair once.
//
// Numbers are plain decimal integers: digits only, a leading "-" only where a
// value may be negative (xoffset, yoffset, amount), no "+", at most 9 digits.
// Offsets and amounts lie within +-BITMAP_FONT_MAX_METRIC.
//
// The page "<name>.bin" is a PNG image: white glyphs whose alpha is their
// coverage, on a transparent background; the game tints them when drawing.
//
// The game's fonts (zf-make-fonts) hold ASCII 32-126, Latin-1 160-255 and the
// euro sign.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view BITMAP_FONT_MAGIC = "zindle-font 1";
inline constexpr std::string_view BITMAP_FONT_DESCRIPTOR_EXT = ".fnt";
inline constexpr std::string_view BITMAP_FONT_PAGE_EXT = ".bin";
inline constexpr int BITMAP_FONT_MAX_PAGE_SIDE = 4096;
inline constexpr int BITMAP_FONT_MAX_METRIC = 1024;
inline constexpr uint32_t BITMAP_FONT_MAX_CODEPOINT = 0x10FFFF;
// Larger descriptors are refused before parsing.
inline constexpr size_t BITMAP_FONT_MAX_DESCRIPTOR_BYTES = 4 * 1024 * 1024;

struct TBitmapFontGlyph {
    uint32_t codepoint = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int xoffset = 0, yoffset = 0;
    int xadvance = 0;
    bool operator==(const TBitmapFontGlyph&) const = default;
};

struct TBitmapFontKerning {
    uint32_t first = 0, second = 0;
    int amount = 0;
    bool operator==(const TBitmapFontKerning&) const = default;
};

struct TBitmapFontDescriptor {
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<TBitmapFontGlyph> glyphs;    // sorted by code point
    std::vector<TBitmapFontKerning> kerning; // sorted by (first, second)
    bool operator==(const TBitmapFontDescriptor&) const = default;
};

struct TBitmapFontParseResult {
    std::optional<TBitmapFontDescriptor> font;
    std::string error; // "line 7: ..." when font is empty
};

// Parses a whole descriptor; nothing partial is returned on error.
TBitmapFontParseResult ParseBitmapFontDescriptor(std::string_view text);

// The descriptor text for a font (the inverse of the parser); glyphs and
// kerning are written in the order held.
std::string FormatBitmapFontDescriptor(const TBitmapFontDescriptor& font);

// The glyph of a code point, or nullptr; the glyphs must be sorted.
const TBitmapFontGlyph* FindBitmapFontGlyph(const TBitmapFontDescriptor& font, uint32_t codepoint);
