// zf-make-fonts: renders the game's seven bitmap fonts from DejaVu Sans into
// <out>/<name>.fnt and <name>.bin (see framework/bitmap_font_format.h).
//
//   zf-make-fonts --out DIR --regular DejaVuSans.ttf --bold DejaVuSans-Bold.ttf
#include <ft2build.h>
#include FT_FREETYPE_H

#include "framework/bitmap_font_format.h"
#include "platform/files.h"
#include "platform/pixmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One output font. The name is also the base name of both written files, and bold picks which of
// main's two faces is rendered.
struct FontStyle {
    const char* name;
    int pixelSize;
    bool bold;
};

// fontPrice shows prices and money: a bold face a little under font25.
constexpr FontStyle kFonts[] = {
    {"font13", 13, false}, {"font16", 16, false}, {"font20", 20, false},   {"font25", 25, false},
    {"font25b", 25, true}, {"font45", 45, false}, {"fontPrice", 22, true},
};

constexpr uint32_t kEuro = 0x20AC;
constexpr int kPadding = 1; // empty pixels around each glyph, against bleeding when scaled

// Printable ASCII, then Latin-1 from the no-break space on, then the euro sign: 95 + 96 + 1 = 192
// code points, ascending and without duplicates. The gap 127 to 159 holds control characters,
// which have no picture. Render fails on a code point the face lacks, so an addition here must
// exist in both the regular and the bold face.
std::vector<uint32_t> GlyphSet() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c <= 126; ++c)
        set.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        set.push_back(c);
    set.push_back(kEuro);
    return set;
}

// FT_Done_FreeType also destroys the faces still open on the library, so each FacePtr has to be
// gone before its LibraryPtr is.
struct LibraryDeleter {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// Being noreturn lets Pack end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A glyph between rendering and packing. Render fills in everything but x and y, which stay unset
// until Pack places the glyph.
struct RenderedGlyph {
    TBitmapFontGlyph glyph;
    // Rows run top to bottom with no gap between them, one byte per pixel, 0 for empty and 255 for
    // full.
    std::vector<uint8_t> coverage; // w * h
};

// FreeType reads the face from this buffer for as long as the face lives.
struct LoadedFace {
    // Declared before face so that it is destroyed after it. Moving a LoadedFace keeps the
    // vector's heap block, so the pointer FreeType holds stays valid when OpenFace returns.
    std::vector<uint8_t> bytes;
    FacePtr face;
};

LoadedFace OpenFace(FT_Library lib, const std::string& path) {
    LoadedFace f;
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes || bytes->empty()) Fail("cannot read " + path);
    f.bytes = std::move(*bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, f.bytes.data(), FT_Long(f.bytes.size()), 0, &face) != 0)
        Fail(path + " is not a font FreeType can read");
    f.face.reset(face);
    return f;
}

// Converts FreeType's 26.6 fixed point (64 units to a pixel) to whole pixels, halves away from
// zero: 95 gives 1, 96 gives 2 and -96 gives -2. Negatives are mirrored because integer division
// truncates towards zero.
int Round26_6(FT_Pos v) {
    return int(v >= 0 ? (v + 32) / 64 : -((-v + 32) / 64));
}

RenderedGlyph Render(FT_Face face, uint32_t codepoint, int base) {
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0) Fail("the face has no glyph for code point " + std::to_string(codepoint));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        Fail("cannot render code point " + std::to_string(codepoint));
    // The face has a single glyph slot that the next FT_Load_Glyph overwrites, which is why the
    // pixels are copied out before returning.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // A space renders to an empty bitmap, whose pixel mode does not matter.
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        Fail("unexpected pixel mode for code point " + std::to_string(codepoint));
    RenderedGlyph r;
    r.glyph.codepoint = codepoint;
    r.glyph.w = int(bm.width);
    r.glyph.h = int(bm.rows);
    r.glyph.xoffset = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline to the top row, while yoffset counts downwards
    // from the top of the line. With base 24 and bitmap_top 18 the glyph starts 6 pixels down.
    r.glyph.yoffset = base - slot->bitmap_top;
    r.glyph.xadvance = Round26_6(slot->advance.x);
    r.coverage.resize(size_t(r.glyph.w) * size_t(r.glyph.h));
    // With the usual 256 grey levels maxGray is 255 and the scaling below changes nothing.
    const int maxGray = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
    for (int y = 0; y < r.glyph.h; ++y) {
        // A negative pitch means the rows lie bottom first: in a glyph of 10 rows the top one is
        // then read at 9 times the pitch's size.
        const unsigned char* row =
            bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (r.glyph.h - 1 - y) * -bm.pitch;
        for (int x = 0; x < r.glyph.w; ++x)
            r.coverage[size_t(y) * size_t(r.glyph.w) + size_t(x)] = uint8_t(row[x] * 255 / maxGray);
    }
    return r;
}

// Shelf packing, tallest first, into the narrowest power-of-two page that is
// not taller than wide.
plat::Pixmap Pack(std::vector<RenderedGlyph>& glyphs) {
    std::vector<RenderedGlyph*> order;
    for (auto& g : glyphs)
        order.push_back(&g);
    // The stable sort keeps glyphs of equal height in code point order, so the same input gives
    // the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [](const RenderedGlyph* a, const RenderedGlyph* b) { return a->glyph.h > b->glyph.h; });
    // Each width starts the layout afresh and overwrites the positions of the attempt before, so
    // only those of the width that fits survive.
    for (int width = 64; width <= BITMAP_FONT_MAX_PAGE_SIDE; width *= 2) {
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (RenderedGlyph* g : order) {
            // A blank glyph takes no room on the page but keeps its xadvance, so a space still
            // moves the pen.
            if (g->glyph.w == 0 || g->glyph.h == 0) {
                g->glyph.x = g->glyph.y = g->glyph.w = g->glyph.h = 0;
                continue;
            }
            // A 12 x 15 glyph takes a 14 x 17 cell, which leaves two empty pixels between
            // neighbours.
            const int cellW = g->glyph.w + 2 * kPadding, cellH = g->glyph.h + 2 * kPadding;
            if (cellW > width) {
                fits = false;
                break;
            }
            if (x + cellW > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            g->glyph.x = x + kPadding;
            g->glyph.y = y + kPadding;
            x += cellW;
            shelf = std::max(shelf, cellH);
        }
        // Rounds up to a multiple of 4: 61 becomes 64, and 64 stays 64.
        const int height = (y + shelf + 3) / 4 * 4;
        if (!fits || height > width) continue;
        plat::Pixmap page(width, std::max(height, 4));
        for (const RenderedGlyph& g : glyphs)
            for (int gy = 0; gy < g.glyph.h; ++gy)
                for (int gx = 0; gx < g.glyph.w; ++gx) {
                    uint8_t* px = page.At(g.glyph.x + gx, g.glyph.y + gy);
                    // The shape lives in alpha alone. Colour is white even where coverage is 0, so
                    // blending at the edges brings in no dark fringe.
                    px[0] = px[1] = px[2] = 255;
                    px[3] = g.coverage[size_t(gy) * size_t(g.glyph.w) + size_t(gx)];
                }
        return page;
    }
    Fail("glyphs do not fit on one page");
}

void MakeFont(FT_Face face, const FontStyle& style, const std::string& outDir) {
    // Must come before the metrics and glyphs are read, as both follow the face's current size,
    // and styles share a face. Width 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize)) != 0)
        Fail(std::string("cannot size ") + style.name);
    TBitmapFontDescriptor font;
    font.lineHeight = Round26_6(face->size->metrics.height);
    font.base = Round26_6(face->size->metrics.ascender);

    const std::vector<uint32_t> set = GlyphSet();
    std::vector<RenderedGlyph> glyphs;
    for (uint32_t cp : set)
        glyphs.push_back(Render(face, cp, font.base));
    const plat::Pixmap page = Pack(glyphs);
    font.pageWidth = page.width;
    font.pageHeight = page.height;
    for (const RenderedGlyph& g : glyphs)
        font.glyphs.push_back(g.glyph);

    if (FT_HAS_KERNING(face)) {
        // The set is ascending, so the pairs come out ordered by a, then b. Of the 192 * 192 pairs
        // only those that shift by a whole pixel or more after rounding are kept.
        for (uint32_t a : set)
            for (uint32_t b : set) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b),
                                   FT_KERNING_DEFAULT, &k) != 0)
                    continue;
                const int amount = Round26_6(k.x);
                if (amount != 0) font.kerning.push_back({a, b, amount});
            }
    }
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const TBitmapFontGlyph& a, const TBitmapFontGlyph& b) { return a.codepoint < b.codepoint; });

    // What we write must be what the game reads.
    const std::string text = FormatBitmapFontDescriptor(font);
    const TBitmapFontParseResult check = ParseBitmapFontDescriptor(text);
    if (!check.font) Fail(std::string(style.name) + ": written descriptor does not parse: " + check.error);

    const std::string base = outDir + "/" + style.name;
    // Encoded before either file is written, so a failure here leaves the font's existing files
    // alone.
    const std::vector<uint8_t> png = plat::EncodePng(page);
    if (png.empty()) Fail(std::string("cannot encode the page of ") + style.name);
    if (!plat::WriteFileAtomic(base + std::string(BITMAP_FONT_DESCRIPTOR_EXT), text, 0644) ||
        !plat::WriteFileAtomic(base + std::string(BITMAP_FONT_PAGE_EXT), png, 0644))
        Fail("cannot write " + base);
}

int Usage() {
    std::fprintf(stderr, "usage: zf-make-fonts --out DIR --regular FONT.ttf --bold FONT.ttf\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir, regularPath, boldPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--out")
            outDir = argv[i + 1];
        else if (arg == "--regular")
            regularPath = argv[i + 1];
        else if (arg == "--bold")
            boldPath = argv[i + 1];
        else
            return Usage();
    }
    // argc counts the program name, so complete option and value pairs make it odd. An even argc
    // means a last option without its value, which the loop never looked at.
    if (argc % 2 == 0 || outDir.empty() || regularPath.empty() || boldPath.empty()) return Usage();
    try {
        if (!plat::CreateFolders(outDir)) Fail("cannot create " + outDir);
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) Fail("cannot start FreeType");
        // Declared before the faces: locals are destroyed in reverse order, so both faces close
        // while the library is still there.
        const LibraryPtr lib(raw);
        const LoadedFace regular = OpenFace(lib.get(), regularPath);
        const LoadedFace bold = OpenFace(lib.get(), boldPath);
        for (const FontStyle& style : kFonts)
            MakeFont(style.bold ? bold.face.get() : regular.face.get(), style, outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zf-make-fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
