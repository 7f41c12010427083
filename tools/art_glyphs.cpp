/*
 * Turns emoji and text into pixels with FreeType and blends them onto a canvas. InitGlyphs comes
 * first and fills one shared GlyphState; until then emoji come back empty and text draws nothing.
 * An emoji is rendered once, cropped and kept with its halved copies, while text is rasterised
 * anew into a TextMask on each call. The FreeType work runs under the state's lock, because
 * loading a glyph overwrites the face's single glyph slot; the blending happens after the lock is
 * released.
 */
#include "tools/art_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace art {

namespace {

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Members are destroyed in reverse order, so the faces go before the library that owns them; keep
// library declared above them.
struct GlyphState {
    std::mutex lock;
    LibraryPtr library;
    FacePtr emoji, sans, bold;
    // Each emoji as a chain of halvings, largest first.
    std::map<char32_t, std::vector<plat::Pixmap>> emojiCache;
};

GlyphState& State() {
    static GlyphState state;
    return state;
}

const plat::Pixmap& EmptyPixmap() {
    static const plat::Pixmap empty;
    return empty;
}

// Renders an emoji from the colour strike and crops it to its visible pixels.
plat::Pixmap RenderEmoji(FT_Face face, char32_t cp) {
    // Index 0 means the font has no such character. The face must already have its strike
    // selected, which InitGlyphs does.
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return {};
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return {};
    // The box starts inside out; if no pixel has alpha above 8, x1 stays -1 and the result is
    // empty.
    int x0 = int(bm.width), y0 = int(bm.rows), x1 = -1, y1 = -1;
    for (int y = 0; y < int(bm.rows); ++y)
        for (int x = 0; x < int(bm.width); ++x)
            if (bm.buffer[y * bm.pitch + x * 4 + 3] > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    plat::Pixmap out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* s = &bm.buffer[y * bm.pitch + x * 4]; // premultiplied BGRA
            uint8_t* d = out.At(x - x0, y - y0);
            const int a = s[3];
            d[3] = uint8_t(a);
            if (a > 0) {
                // Divides the alpha back out and swaps blue and red: a stored red of 64 at alpha
                // 128 becomes 127.
                d[0] = uint8_t(std::min(255, s[2] * 255 / a));
                d[1] = uint8_t(std::min(255, s[1] * 255 / a));
                d[2] = uint8_t(std::min(255, s[0] * 255 / a));
            }
        }
    return out;
}

void DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one. A byte
        // that cannot lead, or whose sequence is cut off by the end of the text, is skipped alone
        // and decoding goes on at the next byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for 0xC3 0xA9 that is 3, and 3 << 6 | 0x29
        // makes 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

// Coverage of a line of text (alpha only), with its baseline at `baseline`.
struct TextMask {
    int width = 0, height = 0, baseline = 0;
    std::vector<float> alpha;
};

// Rasterises one line in two passes, since the mask can only be allocated once the pen has run
// over all glyphs. It changes the size of a shared face, so the caller must hold the lock.
TextMask RenderLine(FT_Face face, const std::string& text, float size) {
    TextMask mask;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1.0f, std::round(size))));
    std::vector<char32_t> cps;
    DecodeUtf8(text, cps);
    // FreeType gives these in 1/64 pixel; the descender is negative below the baseline, hence the
    // sign change.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(-(face->size->metrics.descender >> 6));
    // First pass: the width.
    int pen = 0;
    FT_UInt previous = 0;
    struct Placed {
        int x;
        FT_UInt index;
    };
    std::vector<Placed> placed;
    for (char32_t cp : cps) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += int(k.x >> 6);
        }
        // A glyph that fails to load takes no room and is left out of the kerning pairs.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        placed.push_back({pen, index});
        pen += int(face->glyph->advance.x >> 6);
        previous = index;
    }
    // One spare pixel on each side, matched by the 1 added to dx and to the baseline below; empty
    // text still gets a mask 2 wide.
    mask.width = std::max(1, pen + 2);
    mask.height = ascender + descender + 2;
    mask.baseline = ascender + 1;
    mask.alpha.assign(size_t(mask.width) * size_t(mask.height), 0.0f);
    for (const Placed& p : placed) {
        if (FT_Load_Glyph(face, p.index, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (int y = 0; y < int(bm.rows); ++y)
            for (int x = 0; x < int(bm.width); ++x) {
                const int dx = 1 + p.x + g->bitmap_left + x, dy = mask.baseline - g->bitmap_top + y;
                if (dx < 0 || dy < 0 || dx >= mask.width || dy >= mask.height) continue;
                float& a = mask.alpha[size_t(dy) * size_t(mask.width) + size_t(dx)];
                // Neighbouring glyphs may overlap, so their coverage adds up, capped at 1.
                a = std::min(1.0f, a + bm.buffer[y * bm.pitch + x] / 255.0f);
            }
    }
    return mask;
}

} // namespace

bool InitGlyphs(const FontFiles& files, std::string* error) {
    GlyphState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Faces belong to their library: drop them first when opening again.
    s.emojiCache.clear();
    s.emoji.reset();
    s.sans.reset();
    s.bold.reset();
    s.library.reset();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        *error = "FreeType could not start";
        return false;
    }
    s.library.reset(lib);
    const auto open = [&](const std::string& path, FacePtr& out) {
        FT_Face face = nullptr;
        if (FT_New_Face(s.library.get(), path.c_str(), 0, &face) != 0) {
            *error = "cannot read the font " + path;
            return false;
        }
        out.reset(face);
        return true;
    };
    if (!open(files.emoji, s.emoji) || !open(files.sans, s.sans) || !open(files.bold, s.bold)) return false;
    // The emoji font is used at a fixed bitmap size: the first strike is chosen once, and smaller
    // pictures come from halving.
    if (s.emoji->num_fixed_sizes < 1 || FT_Select_Size(s.emoji.get(), 0) != 0) {
        *error = "the emoji font has no colour strike: " + files.emoji;
        return false;
    }
    return true;
}

const plat::Pixmap& EmojiPicture(char32_t codePoint, float size) {
    GlyphState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.emojiCache.find(codePoint);
    if (it == s.emojiCache.end()) {
        // A chain that stays empty is cached too, so a missing emoji is looked up only once.
        std::vector<plat::Pixmap> chain;
        if (s.emoji) {
            plat::Pixmap full = RenderEmoji(s.emoji.get(), codePoint);
            if (!full.Empty()) {
                chain.push_back(std::move(full));
                while (std::max(chain.back().width, chain.back().height) > 12)
                    chain.push_back(HalfSize(chain.back()));
            }
        }
        // Map nodes do not move and a stored chain is not changed, so references handed out
        // survive later insertions; only InitGlyphs clears them.
        it = s.emojiCache.emplace(codePoint, std::move(chain)).first;
    }
    const std::vector<plat::Pixmap>& chain = it->second;
    if (chain.empty()) return EmptyPixmap();
    // Goes down while the next picture is still large enough: with larger sides 128, 64, 32 and
    // 16, a size of 40 stops at 64 and a size of 200 stays at 128.
    size_t level = 0;
    while (level + 1 < chain.size() &&
           float(std::max(chain[level + 1].width, chain[level + 1].height)) >= size)
        ++level;
    return chain[level];
}

void DrawEmoji(Canvas& canvas, char32_t codePoint, float cx, float cy, float size, float angle, bool mirror,
               float alpha, float squashY) {
    const plat::Pixmap& pic = EmojiPicture(codePoint, size);
    if (pic.Empty()) return;
    const float scale = size / float(std::max(pic.width, pic.height));
    canvas.DrawSprite(pic, cx, cy, scale, scale * squashY, angle, alpha, mirror);
}

// Renders the whole line just to measure it; the result includes the two spare pixels, and is 0
// when the font is not open.
float TextWidth(const std::string& utf8, float size, bool bold) {
    GlyphState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    FT_Face face = bold ? s.bold.get() : s.sans.get();
    if (!face) return 0;
    return float(RenderLine(face, utf8, size).width);
}

void DrawText(Canvas& canvas, const std::string& utf8, float cx, float cy, const TextStyle& style) {
    TextMask mask;
    float size = style.size;
    {
        GlyphState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        FT_Face face = style.bold ? s.bold.get() : s.sans.get();
        if (!face) return;
        mask = RenderLine(face, utf8, size);
        // Shrink long labels until they fit.
        while (style.maxWidth > 0 && float(mask.width) > style.maxWidth && size > 7) {
            // Scales by the overshoot, but by no less than 0.7 a time, and takes off another half
            // pixel so that each pass gets smaller: size 20 at 200 wide for a maximum of 150 gives
            // 14.5. At 7 it stops, even if the text is still too wide.
            size = std::max(7.0f, size * std::max(0.7f, style.maxWidth / float(mask.width)) - 0.5f);
            mask = RenderLine(face, utf8, size);
        }
    }
    // Cap height is about 0.73 of the size: centre the capitals on cy.
    const int ox = int(std::lround(cx - float(mask.width) / 2));
    const int oy = int(std::lround(cy + 0.36f * size)) - mask.baseline;
    const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return 0.0f;
        return mask.alpha[size_t(y) * size_t(mask.width) + size_t(x)];
    };
    // The outline goes first so that the fill covers its inner part.
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        const int r = int(std::ceil(style.outlineWidth));
        for (int y = -r; y < mask.height + r; ++y)
            for (int x = -r; x < mask.width + r; ++x) {
                // Takes the strongest coverage nearby, weighted by distance: for a width of 2,
                // full up to 1.5 pixels away and half at 2. Outside the mask at() returns 0, so
                // the loops may run r pixels past its edges.
                float a = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const float d = std::sqrt(float(dx * dx + dy * dy));
                        if (d > style.outlineWidth + 0.5f) continue;
                        const float w = std::min(1.0f, style.outlineWidth + 0.5f - d);
                        a = std::max(a, at(x + dx, y + dy) * w);
                    }
                if (a > 0) canvas.Blend(ox + x, oy + y, style.outline, a);
            }
    }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const float a = at(x, y);
            if (a > 0) canvas.Blend(ox + x, oy + y, style.fill, a);
        }
}

} // namespace art
