// Any bytes either parse into a font whose glyph boxes lie on its page, or
// give an error; a parsed font formats and parses back to itself.
#include "framework/bitmap_font_format.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TBitmapFontParseResult r = ParseBitmapFontDescriptor(text);
    if (!r.font) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    const TBitmapFontDescriptor& f = *r.font;
    for (const TBitmapFontGlyph& g : f.glyphs)
        if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x + g.w > f.pageWidth || g.y + g.h > f.pageHeight)
            std::abort();
    const TBitmapFontParseResult again = ParseBitmapFontDescriptor(FormatBitmapFontDescriptor(f));
    if (!again.font || !(*again.font == f)) std::abort();
    return 0;
}
