/*
 * Loads a glyph font and draws UTF-8 text with it. Create parses the descriptor, indexes the
 * glyphs by code point and loads the page picture; Draw works out the position and runs DrawPass
 * once for the text and, if asked, once before it for the shadow. The shadow settings are globals
 * shared by all fonts.
 */
#include "framework/bitmap_font.h"

#include "framework/fatal_error.h"
#include "framework/image_load.h"
#include "framework/text_decode.h"
#include "platform/files.h"

#include <cmath>

float TextShadowX = 2, TextShadowY = 2, TextShadowAlpha = 0.8f;
float TextShadowAlphaFactor = 1;

void SetTextShadow(float x, float y, float alpha) {
    TextShadowX = x;
    TextShadowY = y;
    TextShadowAlpha = alpha;
}

namespace {
// The next code point of UTF-8 text; bad bytes come out as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto c = uint8_t(s[i++]);
    if (c < 0x80) return c;
    // The number of continuation bytes, read from the lead byte; -1 marks a byte that cannot start
    // a character.
    int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For C3 A9, n is 1 and the mask 0x1F, leaving 3; the
    // loop then gives (3 << 6) | 0x29, which is 0xE9.
    uint32_t cp = c & (0x3F >> n);
    for (int k = 0; k < n; ++k) {
        // The offending byte is not consumed, so it is read as the start of the next character. At
        // least the lead byte has been passed, so callers' loops always move on.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}
} // namespace

std::shared_ptr<TBitmapFont> TBitmapFont::Create(const std::string& path, int flags, int, int yOffset,
                                                 const std::string& pageExt) {
    const std::string fnt = path + ".fnt";
    auto bytes = plat::ReadFileBytes(ResolvePathNoCase(fnt));
    if (!bytes) FatalError("Error loading font " + fnt);
    const auto parsed = ParseBitmapFontDescriptor(DecodeText(*bytes));
    if (!parsed.font) FatalError("Error loading font " + fnt + ": " + parsed.error);
    auto font = std::make_shared<TBitmapFont>();
    font->desc_ = *parsed.font;
    font->yOffset_ = yOffset;
    // Maps code points to positions in desc_.glyphs, so that vector must not be reordered
    // afterwards.
    for (size_t i = 0; i < font->desc_.glyphs.size(); ++i)
        font->index_[font->desc_.glyphs[i].codepoint] = i;
    const std::string pagePath = path + pageExt;
    auto pixels = plat::LoadPixmapFile(ResolvePathNoCase(pagePath));
    // Glyph rectangles were checked against the page size in the descriptor, so a picture of
    // another size would not fit them.
    if (!pixels || pixels->width != font->desc_.pageWidth || pixels->height != font->desc_.pageHeight)
        FatalError("Error loading font " + pagePath);
    font->page_ = plat::LoadImage(std::move(*pixels), flags);
    font->page_->SetHandle(0, 0);
    return font;
}

// The width before scaling, which Draw multiplies in. Characters without a glyph add nothing, just
// as DrawPass skips them; the two must agree or centred text drifts.
int TBitmapFont::StringWidth(const std::string& text) const {
    int w = 0;
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = NextCodePoint(text, i);
        auto it = index_.find(cp);
        if (it != index_.end()) w += desc_.glyphs[it->second].xadvance;
    }
    return w;
}

void TBitmapFont::DrawPass(const std::string& text, float x, float y) {
    float sx, sy;
    plat::GetScale(sx, sy);
    float pen = x;
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = NextCodePoint(text, i);
        auto it = index_.find(cp);
        if (it == index_.end()) continue;
        const TBitmapFontGlyph& g = desc_.glyphs[it->second];
        // A glyph without area, such as a space may be, draws nothing but still moves the pen.
        if (g.w > 0 && g.h > 0)
            plat::DrawSubImageRect(*page_, pen + float(g.xoffset) * sx, y + float(g.yoffset + yOffset_) * sy,
                                   float(g.w) * sx, float(g.h) * sy, float(g.x), float(g.y), float(g.w),
                                   float(g.h));
        pen += float(g.xadvance) * sx;
    }
}

void TBitmapFont::Draw(const std::string& text, float x, float y, int centreX, int rightAlign, int roundX,
                       int roundY, int shadow, int centreY) {
    if (!page_) return;
    float sx, sy;
    plat::GetScale(sx, sy);
    const float w = float(StringWidth(text)) * sx;
    // Centring wins if both flags are set. A width of 40 at scale 1.5 is 60, so x 100 becomes 70
    // centred or 40 right-aligned.
    if (centreX)
        x -= w / 2;
    else if (rightAlign)
        x -= w;
    if (centreY) y -= float(desc_.lineHeight) * sy / 2;
    // Rounding comes after the alignment, since halving a width can leave a fraction.
    if (roundX) x = std::round(x);
    if (roundY) y = std::round(y);
    const float rot = plat::GetRotation();
    plat::SetRotation(0);
    if (shadow) {
        int r, g, b;
        plat::GetColor(r, g, b);
        const float a = plat::GetAlpha();
        plat::SetColor(0, 0, 0);
        // Follows the text's own alpha: 0.5 with the default 0.8 and factor 1 gives 0.4.
        plat::SetAlpha(a * TextShadowAlpha * TextShadowAlphaFactor);
        DrawPass(text, x + TextShadowX, y + TextShadowY);
        // Must be restored before the main pass, or the text itself would come out black and
        // dimmed.
        plat::SetColor(r, g, b);
        plat::SetAlpha(a);
    }
    DrawPass(text, x, y);
    plat::SetRotation(rot);
}
