/*
 * Loads a TrueType font from bytes and checks how it measures and draws text, which inputs yield
 * no font, and how the fallback font behaves when none is set. The drawing tests share one path:
 * load, set the font, draw, grab the screen, then scan the pixels for bounds and colours. The
 * current font is global, so the fixture sets it back to null before closing the small black
 * canvas it opened. The last test opens no graphics and therefore has to reset the font itself.
 */
#include "golden_compare.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image_font.h"

#include <gtest/gtest.h>
#include <set>

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A missing font file becomes an empty vector here, so the failure shows up later, at a test's
// assertion on the loaded font.
std::vector<uint8_t> FontBytes() {
    auto bytes = plat::ReadFileBytes(kFontPath);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

class ImageFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::GraphicsOptions options;
        options.width = 96;
        options.height = 32;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(plat::Graphics(options));
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
    }
    void TearDown() override {
        plat::SetImageFont(nullptr);
        plat::EndGraphics();
    }
};

// Bounding box of lit pixels; empty when nothing was drawn.
struct Lit {
    // The corners start inside out, so min and max need no special case for the first pixel, and
    // x1 stays -1 if none is lit.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    std::set<int> levels;
    bool Any() const { return x1 >= 0; }
};

Lit LitPixels(const plat::Pixmap& shot) {
    Lit lit;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // Reads the first channel alone, so it suits white or reddish text; a pixel without
            // red counts as dark.
            const int v = shot.At(x, y)[0];
            if (v == 0) continue;
            lit.levels.insert(v);
            lit.x0 = std::min(lit.x0, x), lit.y0 = std::min(lit.y0, y);
            lit.x1 = std::max(lit.x1, x), lit.y1 = std::max(lit.y1, y);
        }
    return lit;
}

TEST_F(ImageFontTest, WidthGrowsWithTheText) {
    auto font = plat::LoadImageFont(FontBytes(), 20, 4);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    EXPECT_EQ(plat::GetImageFont(), font);
    EXPECT_EQ(plat::TextWidth(""), 0);
    const int i1 = plat::TextWidth("i"), i3 = plat::TextWidth("iii"), w = plat::TextWidth("Zindle Farm");
    EXPECT_GT(i1, 0);
    // Exact equality means no kerning or rounding drift between the three letters.
    EXPECT_EQ(i3, 3 * i1);
    EXPECT_GT(w, i3);
    EXPECT_GT(plat::TextWidth("WWW"), i3);
    // C3 A9 is one accented letter in UTF-8, and it must add width.
    EXPECT_GT(plat::TextWidth("caf\xC3\xA9"), plat::TextWidth("caf"));
    const int h = plat::TextHeight("Ag");
    EXPECT_GE(h, 20);
    EXPECT_LE(h, 30);

    auto bigger = plat::LoadImageFont(FontBytes(), 40, 4);
    ASSERT_TRUE(bigger);
    plat::SetImageFont(bigger);
    EXPECT_GT(plat::TextWidth("Zindle Farm"), w);
    // Style is a bit mask: 4 is the smoothing bit that the next test compares with 0, and adding 1
    // must widen the same text at size 20.
    auto bold = plat::LoadImageFont(FontBytes(), 20, 1 | 4);
    ASSERT_TRUE(bold);
    plat::SetImageFont(bold);
    EXPECT_GT(plat::TextWidth("Zindle Farm"), w);
}

TEST_F(ImageFontTest, GlyphsDrawInsideTheTextBox) {
    const struct {
        int style;
        bool greys; // anti-aliased edges
    } cases[] = {{4, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto font = plat::LoadImageFont(FontBytes(), 20, c.style);
        ASSERT_TRUE(font);
        plat::SetImageFont(font);
        // Wipes the previous case; grey pixels left from the smoothed text would otherwise be
        // counted for the unsmoothed one.
        plat::Cls();
        plat::SetColor(255, 255, 255);
        plat::DrawText("Ho", 10, 4);
        const Lit lit = LitPixels(plat::GrabScreen());
        ASSERT_TRUE(lit.Any());
        EXPECT_GE(lit.x0, 10);
        EXPECT_GE(lit.y0, 4);
        // x1 is inclusive, so this bound lets a glyph reach one pixel past the measured width.
        EXPECT_LE(lit.x1, 10 + plat::TextWidth("Ho"));
        EXPECT_LE(lit.y1, 4 + plat::TextHeight("Ho"));
        EXPECT_LE(lit.x0, 14); // the H starts near the left edge
        // Black is not in the set, so more than two non-zero levels means blended edges.
        EXPECT_EQ(lit.levels.size() > 2, c.greys);
    }
}

TEST_F(ImageFontTest, TextTakesTheDrawColourAndScale) {
    auto font = plat::LoadImageFont(FontBytes(), 16, 0);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    plat::SetColor(255, 0, 0);
    plat::DrawText("H", 2, 2);
    plat::SetScale(2, 2);
    // Column 40 separates the two letters in the scan below, and row 0 leaves the doubled letter
    // the full 32 rows.
    plat::DrawText("H", 40, 0);
    plat::ResetDrawState();
    const auto shot = plat::GrabScreen();
    int red = 0, other = 0;
    Lit left, right;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            (p[0] > 0 && p[1] == 0 && p[2] == 0) ? ++red : ++other;
            Lit& side = x < 40 ? left : right;
            side.x0 = std::min(side.x0, x), side.x1 = std::max(side.x1, x);
            side.y0 = std::min(side.y0, y), side.y1 = std::max(side.y1, y);
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
    // Both bounds are inclusive, hence the + 1: rows 4 to 15 make 12, and the scaled letter may
    // then be 22 to 26 high. A side with nothing lit gives a huge negative height and fails.
    const int leftH = left.y1 - left.y0 + 1, rightH = right.y1 - right.y0 + 1;
    EXPECT_NEAR(rightH, 2 * leftH, 2);
}

TEST_F(ImageFontTest, BadFontBytesGiveNoFont) {
    auto good = FontBytes();
    // With no font file, the size cases would yield no font merely because their bytes are empty,
    // and the copy below would step past the end.
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 64);
    std::vector<uint8_t> scrambled = good;
    // XOR with a non-zero value changes each of the 64 bytes while the length stays that of the
    // good file.
    for (size_t i = 0; i < 64; ++i)
        scrambled[i] ^= 0x5A;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int size;
    } cases[] = {
        {"empty", {}, 20},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 20},
        {"truncated", truncated, 20},
        {"scrambled header", scrambled, 20},
        {"zero size", good, 0},
        {"negative size", good, -5},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(plat::LoadImageFont(c.bytes, c.size, 4)) << c.what;
}

TEST_F(ImageFontTest, FallbackFontShowsText) {
    plat::SetImageFont(nullptr);
    // The fallback font is fixed width: three characters at 6 pixels make 18.
    EXPECT_EQ(plat::TextWidth("abc"), 18);
    EXPECT_EQ(plat::TextHeight("abc"), 9);
    // Malformed UTF-8 draws boxes, control characters take no room.
    EXPECT_EQ(plat::TextWidth("a\xFF\xC3"), 18);
    // Only the two letters count: 2 * 6 = 12.
    EXPECT_EQ(plat::TextWidth("a\tb\n"), 12);
    plat::SetColor(255, 255, 255);
    plat::DrawText("Zindle 42!", 2, 2);
    plat::SetColor(255, 200, 0);
    plat::DrawText("pay $9 \xE2\x82\xAC", 2, 14); // the euro sign has no glyph: a box
    const auto shot = plat::GrabScreen();
    EXPECT_TRUE(LitPixels(shot).Any());
    EXPECT_TRUE(golden::Matches(shot, "font_fallback"));
}

TEST(ImageFontNoWindow, WidthsNeedNoGraphics) {
    auto font = plat::LoadImageFont(FontBytes(), 25, 4);
    ASSERT_TRUE(font);
    plat::SetImageFont(font);
    EXPECT_GT(plat::TextWidth("Zindle"), 0);
    plat::DrawText("Zindle", 0, 0); // no context: nothing to do
    // No fixture cleans up here, so the font would stay set for later tests.
    plat::SetImageFont(nullptr);
}

} // namespace
