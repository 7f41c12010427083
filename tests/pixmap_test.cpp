/*
 * Builds small pixmaps in memory, encodes them and decodes them again: PNG must return the same
 * bytes, JPEG only near ones, and damaged data no image at all. The mask colour is a setting
 * outside the pixmaps, so the test that sets it also puts it back.
 */
#include "platform/files.h"
#include "platform/pixmap.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

plat::Pixmap Checker() {
    plat::Pixmap p(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* c = p.At(x, y);
            c[0] = uint8_t(x * 60);
            c[1] = uint8_t(y * 100);
            c[2] = 200;
            // Half-transparent and opaque pixels alternate, so alpha has to survive the round trip
            // too.
            c[3] = uint8_t((x + y) % 2 ? 255 : 128);
        }
    return p;
}

TEST(Pixmap, PngRoundTripsExactly) {
    const plat::Pixmap p = Checker();
    const auto png = plat::EncodePng(p);
    ASSERT_FALSE(png.empty());
    const auto back = plat::DecodeImage(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgba, p.rgba);
}

TEST(Pixmap, JpegRoundTripsApproximately) {
    plat::Pixmap p(16, 16);
    for (auto& b : p.rgba)
        b = 180;
    const auto path = (std::filesystem::temp_directory_path() / "zf-pixmap-test.jpg").string();
    ASSERT_TRUE(plat::SaveJpeg(p, path, 90));
    const auto back = plat::LoadPixmapFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 16);
    EXPECT_NEAR(back->At(8, 8)[0], 180, 3);
    // JPEG stores no alpha, so the 180 written above comes back as fully opaque.
    EXPECT_EQ(back->At(8, 8)[3], 255);
}

TEST(Pixmap, DamagedDataIsRefused) {
    auto png = plat::EncodePng(Checker());
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'},
        {'G', 'I', 'F', '8', '9', 'a'},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(plat::DecodeImage(cases[i])) << "case " << i;
}

TEST(Pixmap, MaskColourBecomesTransparent) {
    plat::Pixmap p(2, 1);
    uint8_t* a = p.At(0, 0);
    a[0] = 250, a[1] = 95, a[2] = 225, a[3] = 255;
    uint8_t* b = p.At(1, 0);
    // Blue is one less than in the first pixel, which shows that only an exact match is masked.
    b[0] = 250, b[1] = 95, b[2] = 224, b[3] = 255;
    plat::SetMaskColor(250, 95, 225);
    const auto back = plat::DecodeImage(plat::EncodePng(p));
    // No channel byte can equal -1, so this switches the mask off for later tests.
    plat::SetMaskColor(-1, -1, -1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->At(0, 0)[3], 0);
    EXPECT_EQ(back->At(1, 0)[3], 255);
}

} // namespace
