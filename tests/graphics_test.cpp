/*
 * Draws small pictures through the plat graphics calls, reads the screen back and checks it by
 * worked-out pixels, by reference pictures or against a second way of drawing the same thing.
 * GraphicsTest opens a small screen and makes the test pictures for each test; one table of scenes
 * serves both the reference test and the test of the two drawing routes. Draw state carries over
 * from call to call, so a scene must start from Clear. The sprite raster test needs no screen and
 * works on plain memory, while the last tests open or refuse a screen themselves.
 */
#include "golden_compare.h"
#include "platform/graphics.h"
#include "platform/renderer_choice.h"
#include "platform/sprite_raster.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr int kW = 64, kH = 48;
// Many expected values build on this grey: adding 100 gives 132, and half white over it gives
// 127.5 + 16, about 144.
constexpr int kBg = 32; // grey the screen is cleared to

// Overwrites all four channels without blending. It does not clip, so the rectangle must lie
// within the picture.
void Fill(plat::Pixmap& p, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* c = p.At(x, y);
            c[0] = r, c[1] = g, c[2] = b, c[3] = a;
        }
}

// 16 x 16: a transparent one-pixel border around quarters red (top left),
// green (top right), blue (bottom left) and white (bottom right); shows any
// turn or mirror.
plat::Pixmap Quarters() {
    plat::Pixmap p(16, 16);
    // The quarters cover columns and rows 1 to 14 and meet between 7 and 8, so a centre handle of
    // 8, 8 sits exactly on the corner where the four colours touch.
    Fill(p, 1, 1, 7, 7, 255, 0, 0);
    Fill(p, 8, 1, 7, 7, 0, 255, 0);
    Fill(p, 1, 8, 7, 7, 0, 0, 255);
    Fill(p, 8, 8, 7, 7, 255, 255, 255);
    return p;
}

// 16 x 8 white, alpha rising by 17 per column.
plat::Pixmap Ramp() {
    plat::Pixmap p(16, 8);
    for (int x = 0; x < 16; ++x)
        Fill(p, x, 0, 1, 8, 255, 255, 255, uint8_t(x * 17));
    return p;
}

// One pixel of a shot and the colour it must have. The numbers in the scene table are this
// position followed by red, green and blue.
struct Probe {
    int x, y;
    int r, g, b;
};

::testing::AssertionResult PixelIs(const plat::Pixmap& shot, const Probe& p, int tolerance = 3) {
    // Alpha is not compared. The position must lie within the shot, as nothing checks it here.
    const uint8_t* c = shot.At(p.x, p.y);
    if (std::abs(c[0] - p.r) <= tolerance && std::abs(c[1] - p.g) <= tolerance &&
        std::abs(c[2] - p.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << p.x << "," << p.y << " is " << int(c[0]) << "," << int(c[1]) << "," << int(c[2])
           << ", expected " << p.r << "," << p.g << "," << p.b;
}

// Unfiltered, so that scaled pictures keep sharp edges.
struct Pictures {
    plat::ImagePtr quarters, midQuarters, ramp;
};

// Opens the screen and loads fresh pictures before each test, and closes the screen again after
// it, so tests may release pictures, resize the view or end the graphics themselves.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::GraphicsOptions options;
        options.width = kW;
        options.height = kH;
        // A fatal failure in SetUp keeps the test body from running without a screen.
        ASSERT_TRUE(plat::Graphics(options));
        // This setting applies to pictures loaded later, so it has to be off before the loads
        // below; otherwise every picture would be centred.
        plat::AutoMidHandle(false);
        pics.quarters = plat::LoadImage(Quarters(), 0);
        pics.midQuarters = plat::LoadImage(Quarters(), 0);
        pics.midQuarters->MidHandle();
        pics.ramp = plat::LoadImage(Ramp(), 0);
        Clear();
    }
    void TearDown() override {
        plat::ResetDrawState();
        // The handle is put back by a call of its own, as the scenes that set it do too.
        plat::SetHandle(0, 0);
        plat::EndGraphics();
    }
    static void Clear() {
        // Resetting comes first because Cls clears just the current viewport, and a scene may have
        // left a small one.
        plat::ResetDrawState();
        plat::SetClsColor(kBg, kBg, kBg);
        plat::Cls();
    }
    // A cleared screen with a green band on its left, then draw, read back.
    static plat::Pixmap Scene(float band, const std::function<void()>& draw) {
        Clear();
        plat::SetColor(90, 160, 40);
        plat::DrawRect(0, 0, band, kH);
        // Without this the band's green would tint whatever draw puts on the screen.
        plat::ResetDrawState();
        draw();
        return plat::GrabScreen();
    }

    Pictures pics;
};

// Probes pin what each scene must show; the reference catches the rest.
struct Scene {
    // The name also forms the file name of the reference, so renaming a scene makes it look for a
    // different picture.
    const char* name;
    std::function<void(const Pictures&)> draw;
    std::vector<Probe> probes;
};

// The scenes take the pictures as an argument and do not clear the screen or restore all they set.
// Whoever runs them calls Clear before each one.
std::vector<Scene> AllScenes() {
    using plat::Blend;
    return {
        {"handles",
         [](const Pictures& s) {
             // Drawn at 2, 2 the clear border falls on 2, 2 and the first red texel on 3, 3. The
             // second picture's centre lands on 48, 24, so 47, 23 is its last red texel and 48, 24
             // its first white one.
             plat::DrawImage(s.quarters, 2, 2);
             plat::SetOrigin(8, 4);
             plat::DrawImage(s.midQuarters, 40, 20); // handle lands on 48, 24
         },
         {{2, 2, kBg, kBg, kBg}, {3, 3, 255, 0, 0}, {47, 23, 255, 0, 0}, {48, 24, 255, 255, 255}}},
        {"alpha",
         [](const Pictures& s) {
             // Yellow covers columns 0 to 31. Half red over it gives 255, 128, 0 at 26, 18, and
             // half white over the grey gives 144 at 34, 28.
             plat::SetColor(255, 255, 0);
             plat::DrawRect(0, 0, 32, kH);
             plat::SetColor(255, 255, 255);
             plat::SetAlpha(0.5f);
             plat::DrawImage(s.quarters, 24, 16);
         },
         {{26, 18, 255, 128, 0}, {34, 28, 144, 144, 144}, {10, 10, 255, 255, 0}}},
        {"light",
         [](const Pictures& s) {
             // Light adds to what is there. At 18, 18 the first picture's white adds 100 to each
             // channel, 32 to 132, and the second one's red adds 100 more to red alone, giving
             // 232, 132, 132.
             plat::SetBlend(Blend::Light);
             plat::SetColor(100, 100, 100);
             plat::DrawImage(s.quarters, 8, 8);
             plat::DrawImage(s.quarters, 16, 16);
         },
         {{10, 10, 132, 32, 32}, {18, 18, 232, 132, 132}, {30, 30, 132, 132, 132}}},
        {"shade",
         [](const Pictures& s) {
             // Shade multiplies: white leaves the 200 as it is, red keeps just the red channel,
             // and white tinted with 128 gives 200 * 128 / 255, about 100. The clear border at 8,
             // 8 changes nothing.
             plat::SetColor(200, 200, 200);
             plat::DrawRect(0, 0, kW, kH);
             plat::SetBlend(Blend::Shade);
             plat::SetColor(255, 255, 255);
             plat::DrawImage(s.quarters, 8, 8);
             plat::SetColor(128, 128, 128);
             plat::DrawImage(s.quarters, 36, 8);
         },
         {{10, 10, 200, 0, 0}, {20, 20, 200, 200, 200}, {8, 8, 200, 200, 200}, {48, 20, 100, 100, 100}}},
        {"mask",
         [](const Pictures& s) {
             // Mask draws a texel fully or not at all. Pixel 11 is column 7 with alpha 119 and
             // stays hidden; pixel 12 is column 8 with 136 and comes out as full white.
             plat::SetBlend(Blend::Mask);
             plat::DrawImage(s.ramp, 4, 4);
             // The state's alpha counts in the test: even the last column has only 255 * 0.4 =
             // 102.
             plat::SetAlpha(0.4f); // below the test's threshold: nothing shows
             plat::DrawImage(s.ramp, 4, 20);
         },
         {{11, 6, kBg, kBg, kBg}, {12, 6, 255, 255, 255}, {19, 22, kBg, kBg, kBg}}},
        {"solid",
         [](const Pictures& s) {
             // Solid ignores the texels' alpha as well, so the clear border shows as the black
             // stored beneath it and the ramp's first column, alpha 0, is plain white.
             plat::SetBlend(Blend::Solid);
             plat::SetAlpha(0.3f); // ignored
             plat::DrawImage(s.quarters, 8, 8);
             plat::DrawImage(s.ramp, 30, 8);
         },
         {{8, 8, 0, 0, 0}, {10, 10, 255, 0, 0}, {30, 10, 255, 255, 255}}},
        {"scale",
         [](const Pictures& s) {
             // At double size, pixel 13 lies 2.5 left of the handle at 16, which is texel 8 - 1.25
             // = 6.75, still red. Pixel 1 falls in texel 0, the clear border, so the grey stays.
             plat::SetScale(2, 2);
             plat::DrawImage(s.midQuarters, 16, 24);
             // With the sides swapped, red is right of 48 and green left of it, while top and
             // bottom stay as they were.
             plat::SetScale(-1, 1); // mirrored about the handle
             plat::DrawImage(s.midQuarters, 48, 24);
         },
         {{13, 21, 255, 0, 0},
          {19, 27, 255, 255, 255},
          {1, 24, kBg, kBg, kBg},
          {51, 20, 255, 0, 0},
          {45, 20, 0, 255, 0}}},
        {"rotation",
         [](const Pictures& s) {
             plat::SetRotation(90); // clockwise on screen: red goes to the top right
             plat::DrawImage(s.midQuarters, 16, 24);
             // No probe touches this second copy, as its edges are blended; the comparison with
             // the reference covers it.
             plat::SetRotation(30);
             plat::DrawImage(s.midQuarters, 46, 24);
         },
         {{20, 20, 255, 0, 0}, {12, 20, 0, 0, 255}, {12, 28, 255, 255, 255}, {20, 28, 0, 255, 0}}},
        {"tint",
         [](const Pictures& s) {
             // The tint multiplies each channel: white becomes the tint, red stays 255, 0, 0, and
             // blue becomes black because the tint has no blue.
             plat::SetColor(255, 128, 0);
             plat::DrawImage(s.quarters, 8, 8);
             plat::SetColor(0, 255, 255);
             plat::DrawImage(s.ramp, 36, 12);
         },
         {{20, 20, 255, 128, 0}, {10, 10, 255, 0, 0}, {10, 20, 0, 0, 0}, {51, 14, 0, 255, 255}}},
        {"subrect",
         [](const Pictures& s) {
             // The target covers pixels 4 to 27, so 26, 26 is still red and 29, 29 lies outside.
             // The other call stretches the whole picture to twice its height, which puts blue at
             // 44, 34.
             plat::DrawSubImageRect(*s.quarters, 4, 4, 24, 24, 1, 1, 7, 7); // the red quarter, enlarged
             plat::DrawImageRect(*s.quarters, 40, 8, 16, 32);
         },
         {{5, 5, 255, 0, 0},
          {26, 26, 255, 0, 0},
          {29, 29, kBg, kBg, kBg},
          {44, 12, 255, 0, 0},
          {44, 34, 0, 0, 255}}},
        {"rect",
         [](const Pictures&) {
             // Half red over the green gives 128, 100, 0 where the two overlap, and 144, 16, 16
             // over the grey.
             plat::SetColor(0, 200, 0);
             plat::DrawRect(4, 4, 20, 10);
             plat::SetColor(255, 0, 0);
             plat::SetAlpha(0.5f);
             plat::DrawRect(14, 8, 20, 10);
             plat::SetAlpha(1);
             plat::SetColor(0, 128, 255);
             // Half of 16 x 8, so the rectangle turns about 44, 32. Unturned it would cover 51,
             // 32; after the turn that pixel lies outside, which proves that the rotation was
             // applied.
             plat::SetHandle(8, 4);
             plat::SetRotation(45);
             plat::DrawRect(44, 32, 16, 8); // turned about its centre
             plat::SetHandle(0, 0);
         },
         {{8, 6, 0, 200, 0},
          {20, 10, 128, 100, 0},
          {30, 16, 144, 16, 16},
          {44, 32, 0, 128, 255},
          {51, 32, kBg, kBg, kBg}}},
        {"line",
         [](const Pictures&) {
             // The grey at 30, 3 shows that the line is one pixel thick.
             plat::SetColor(255, 255, 0);
             plat::DrawLine(2, 2, 60, 2);
             plat::DrawLine(2, 4, 42, 44);
             plat::SetColor(255, 255, 255);
             plat::SetAlpha(0.5f);
             plat::DrawLine(4, 30, 60, 30);
             plat::SetAlpha(1);
             plat::SetColor(0, 255, 0);
             // Ten pixels from 10, 40 become twenty, so the line ends near 30: pixel 28 is green
             // and 32 is not.
             plat::SetScale(2, 2); // scaled from its first point
             plat::DrawLine(10, 40, 20, 40);
         },
         {{30, 2, 255, 255, 0},
          {30, 3, kBg, kBg, kBg},
          {22, 24, 255, 255, 0},
          {50, 30, 144, 144, 144},
          {28, 40, 0, 255, 0},
          {32, 40, kBg, kBg, kBg}}},
        {"oval",
         [](const Pictures&) {
             // The oval fills the box from 4, 4 to 28, 20, so its centre is coloured and the box's
             // corner at 5, 5 stays grey.
             plat::SetColor(255, 128, 0);
             plat::DrawOval(4, 4, 24, 16);
             plat::SetColor(128, 0, 255);
             // Turned by 90 degrees the 20 x 10 oval reaches from 14 to 34 down the screen. Pixel
             // 46, 16 is now inside, and 38, 24, which the lying oval would cover, is not.
             plat::SetHandle(10, 5);
             plat::SetRotation(90);
             plat::DrawOval(46, 24, 20, 10); // a standing oval about its centre
             plat::SetHandle(0, 0);
         },
         {{16, 12, 255, 128, 0}, {5, 5, kBg, kBg, kBg}, {46, 16, 128, 0, 255}, {38, 24, kBg, kBg, kBg}}},
        {"viewport",
         [](const Pictures&) {
             // The view covers columns 8 to 39 and rows 8 to 31, so 39, 31 is the last pixel that
             // can change.
             plat::SetViewport(8, 8, 32, 24);
             plat::SetClsColor(0, 0, 128);
             plat::Cls(); // clears the viewport only
             // The origin counts from the corner of the screen, not of the viewport: the first
             // rectangle starts at 10, 5 and loses its rows above 8, leaving 12, 6 grey and 12, 10
             // red.
             plat::SetOrigin(10, 5);
             plat::SetColor(255, 0, 0);
             plat::DrawRect(0, 0, 16, 8);
             plat::DrawRect(20, 20, 100, 100);
         },
         {{12, 6, kBg, kBg, kBg},
          {12, 10, 255, 0, 0},
          {20, 20, 0, 0, 128},
          {4, 4, kBg, kBg, kBg},
          {39, 31, 255, 0, 0},
          {41, 33, kBg, kBg, kBg}}},
        {"plot",
         [](const Pictures&) {
             plat::SetColor(255, 255, 255);
             // The last point is i = 7, at 28 + 2 and 14 + 1, which is 30, 15. Each point colours
             // a single pixel, so 3, 1 stays grey.
             plat::SetOrigin(2, 1);
             for (int i = 0; i < 8; ++i)
                 plat::Plot(float(i * 4), float(i * 2));
         },
         {{2, 1, 255, 255, 255}, {30, 15, 255, 255, 255}, {3, 1, kBg, kBg, kBg}}},
    };
}

TEST_F(GraphicsTest, ScenesMatchTheirReferences) {
    for (const auto& scene : AllScenes()) {
        SCOPED_TRACE(scene.name);
        Clear();
        scene.draw(pics);
        const plat::Pixmap shot = plat::GrabScreen();
        // The size is settled first because the probes read the shot without a range check.
        ASSERT_EQ(shot.width, kW);
        ASSERT_EQ(shot.height, kH);
        for (const auto& p : scene.probes)
            EXPECT_TRUE(PixelIs(shot, p));
        EXPECT_TRUE(golden::Matches(shot, std::string("gfx_") + scene.name));
    }
}

// Runs the scene table twice, once on each drawing route, and wants equal bytes rather than close
// colours. The references play no part here.
TEST_F(GraphicsTest, ScenesAreTheSameStraightToTheWindowAndThroughTheScaledScreen) {
    std::vector<plat::Pixmap> straight;
    ASSERT_TRUE(plat::DrawingStraightToWindow());
    for (const auto& scene : AllScenes()) {
        Clear();
        scene.draw(pics);
        straight.push_back(plat::GrabScreen());
    }
    // Full screen scales the virtual screen up: drawing goes through the
    // screen texture from the next frame on.
    plat::SetFullScreen(true);
    // The change of route waits for the frame to end; without this flip the second round would
    // repeat the first.
    plat::Flip();
    ASSERT_FALSE(plat::DrawingStraightToWindow());
    // Follows the scenes in step with the first round. AllScenes gives the same order on each
    // call, so equal indexes mean the same scene.
    size_t i = 0;
    for (const auto& scene : AllScenes()) {
        Clear();
        scene.draw(pics);
        const plat::Pixmap shot = plat::GrabScreen();
        EXPECT_EQ(shot.width, straight[i].width);
        EXPECT_TRUE(shot.rgba == straight[i].rgba) << scene.name << " differs";
        ++i;
    }
}

// The largest difference of any channel between two shots.
int WorstDifference(const plat::Pixmap& a, const plat::Pixmap& b) {
    // Compares up to the end of the shorter picture, so a difference in size does not show in the
    // result. The callers pass shots of the same screen.
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

TEST_F(GraphicsTest, SpritesLookAsTheSameDrawsOneByOne) {
    using plat::Blend;
    // Upright sprites of their own size land texel for texel: our own
    // blending must give the renderer's colours.
    const struct {
        const char* name;
        Blend blend;
        uint8_t r, g, b;
        float alpha;
    } cases[] = {
        {"alpha", Blend::Alpha, 255, 255, 255, 1.0f},
        {"tinted alpha", Blend::Alpha, 200, 100, 50, 0.6f},
        {"light", Blend::Light, 255, 255, 255, 1.0f},
        {"tinted light", Blend::Light, 90, 200, 255, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<plat::Sprite> sprites;
        // The first two sprites overlap, which makes the drawing order matter, and they lie on the
        // green band; the third lies on the grey to its right.
        for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {14.0f, 12.0f}, {40.0f, 30.0f}}) {
            plat::Sprite sp;
            sp.x = x, sp.y = y, sp.r = c.r, sp.g = c.g, sp.b = c.b, sp.alpha = c.alpha;
            sprites.push_back(sp);
        }
        const plat::Pixmap together = Scene(32, [&] {
            plat::DrawSprites(*pics.midQuarters, 0, c.blend, sprites.data(), sprites.size());
            plat::DrawSprites(*pics.ramp, 0, c.blend, sprites.data(), sprites.size());
        });
        // Picture outside, sprites inside: the same order as the two DrawSprites calls above. With
        // the loops swapped, overlapping alpha sprites would blend differently.
        const plat::Pixmap oneByOne = Scene(32, [&] {
            for (plat::Image* im : {pics.midQuarters.get(), pics.ramp.get()})
                for (const plat::Sprite& sp : sprites) {
                    plat::SetBlend(c.blend);
                    plat::SetColor(sp.r, sp.g, sp.b);
                    plat::SetAlpha(sp.alpha);
                    plat::DrawImage(*im, sp.x, sp.y);
                }
        });
        // A small difference is allowed because two separate pieces of code round their blending
        // in their own way.
        EXPECT_LE(WorstDifference(together, oneByOne), 3);
    }
    // Turned and sized: the quarters land where a turned draw puts them.
    Clear();
    plat::Sprite turned;
    // Scaled by 1.5 the picture reaches 8 * 1.5 = 12 pixels from its centre, columns 4 to 27. The
    // check at 16 + 13 is therefore just outside it.
    turned.x = 16, turned.y = 24, turned.rotation = 90, turned.scale = 1.5f;
    plat::DrawSprites(*pics.midQuarters, 0, Blend::Alpha, &turned, 1);
    const plat::Pixmap shot = plat::GrabScreen();
    EXPECT_TRUE(PixelIs(shot, {21, 19, 255, 0, 0}));
    EXPECT_TRUE(PixelIs(shot, {11, 19, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, {11, 29, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(shot, {21, 29, 0, 255, 0}));
    EXPECT_TRUE(PixelIs(shot, {16 + 13, 24, kBg, kBg, kBg})) << "nothing beyond its edge";
    // The state's own scale, turn, colour and alpha are left alone.
    float sx = 0, sy = 0;
    // Sprites carry their own scale, turn and alpha, and drawing them must not leave those values
    // behind for the next ordinary draw.
    plat::GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(plat::GetRotation(), 0.0f);
    EXPECT_EQ(plat::GetAlpha(), 1.0f);
    EXPECT_EQ(plat::GetBlend(), Blend::Alpha);
}

TEST_F(GraphicsTest, SpriteRunsDrawInTheirOrderAsSeparateDrawsDo) {
    using plat::Blend;
    // Light under alpha under a shade drawn by the renderer itself, then
    // light again: the renderer's queued draws must land between ours.
    std::vector<plat::Sprite> sprites;
    // Position, size, turn, colour and alpha all change from sprite to sprite, and neighbours
    // overlap, so a sprite drawn out of turn or with another's values alters the picture.
    for (int i = 0; i < 8; ++i) {
        plat::Sprite sp;
        sp.x = 10.0f + 6 * i, sp.y = 14.0f + 3 * i, sp.scale = 0.6f + 0.2f * i, sp.rotation = 25.0f * i;
        sp.r = uint8_t(255 - 20 * i), sp.g = uint8_t(40 * i), sp.alpha = 0.9f - 0.08f * i;
        sprites.push_back(sp);
    }
    // The runs share one array of sprites and each takes the next ones in line, so the counts 2 +
    // 3 + 1 + 2 must add up to the eight sprites made above.
    const std::vector<plat::SpriteRun> runs = {{pics.midQuarters.get(), 0, Blend::Light, 2},
                                               {pics.ramp.get(), 0, Blend::Alpha, 3},
                                               {pics.midQuarters.get(), 0, Blend::Shade, 1},
                                               {pics.midQuarters.get(), 0, Blend::Light, 2}};
    const plat::Pixmap together =
        Scene(40, [&] { plat::DrawSpriteRuns(runs.data(), runs.size(), sprites.data()); });
    const plat::Pixmap apart = Scene(40, [&] {
        const plat::Sprite* next = sprites.data();
        for (const plat::SpriteRun& run : runs) {
            plat::DrawSprites(*run.image, run.frame, run.blend, next, run.count);
            // DrawSprites gets a bare pointer, so the start of the next run has to be worked out
            // here, as DrawSpriteRuns does it from the counts.
            next += run.count;
        }
    });
    EXPECT_TRUE(together.rgba == apart.rgba);
    // Equal pictures prove nothing if both are blank, so the result is also compared with the same
    // band without sprites.
    EXPECT_NE(WorstDifference(together, Scene(40, [] {})), 0) << "the sprites show";
}

// Our own sprite blending against a plain model of the same drawing: each
// pixel takes the texel under its centre, blended in floating point. Where a
// centre falls on a texel's edge either side is right, so a pixel may match
// any texel next to the model's (or none, at the picture's edge).
TEST(SpriteRaster, MatchesAPlainModelAndTheWidePathGivesThePixelsOfThePlainOne) {
    constexpr int kTw = 24, kTh = 20, kSw = 96, kSh = 80;
    // The frames differ in blue, 0 in the first and 140 in the second, so drawing the wrong one is
    // noticed.
    plat::Pixmap strip(kTw * 2, kTh); // two frames; the second is drawn
    for (int y = 0; y < kTh; ++y)
        for (int x = 0; x < kTw * 2; ++x) {
            const int fx = x % kTw;
            // Alpha is full within about 1.6 texels of the centre and reaches 0 at 1.15 * 11 =
            // 12.65. The corners, almost 15 away, are therefore clear.
            const double d = std::hypot(fx - 11.5, y - 9.5) / 11.0; // a soft disc, clear corners
            uint8_t* p = strip.At(x, y);
            p[0] = uint8_t(60 + 7 * fx), p[1] = uint8_t(200 - 6 * y), p[2] = x < kTw ? 0 : 140;
            p[3] = uint8_t(std::clamp(std::lround(255 * (1.15 - d)), 0L, 255L));
        }
    const float hx = 12, hy = 10;
    struct Case {
        float x, y, scale, rotation, alpha;
        uint8_t r, g, b;
        bool light;
    };
    // The rows mix plain, scaled, turned and mirrored sprites with strong and faint alpha. The one
    // at 2, 78 hangs over the corner, and the one scaled by 5 is larger than the whole target, so
    // clipping is exercised as well.
    const Case cases[] = {
        {30, 30, 1, 0, 1, 255, 255, 255, false},       {41.3f, 37.8f, 1.7f, 0, 0.6f, 250, 180, 90, false},
        {20, 50, 0.45f, 0, 1, 255, 255, 255, true},    {48, 40, 2.3f, 33, 0.8f, 120, 220, 255, false},
        {60, 20, 1, 90, 1, 255, 255, 255, true},       {70.6f, 60.2f, 0.8f, 200, 0.3f, 255, 120, 60, true},
        {50, 40, -1.5f, 0, 1, 255, 255, 255, false},   {48, 40, 3.5f, 0, 0.03f, 255, 255, 255, false},
        {48, 40, 3.2f, 0, 0.05f, 255, 230, 200, true}, {2, 78, 1.2f, 15, 1, 255, 255, 255, false},
        {90, 4, 0.25f, 0, 0.7f, 200, 200, 255, true},  {52, 38, 1.4f, 47, 1, 255, 255, 255, false},
        {48, 40, 5, 180, 0.9f, 255, 255, 255, false},
    };
    // Red and blue change places between the two layouts, so code that assumes one fixed byte
    // order fails in the other.
    for (const plat::PixelLayout layout : {plat::PixelLayout{16, 8, 0}, plat::PixelLayout{0, 8, 16}}) {
        const plat::RasterPixels pixels(strip, kTw, kTh, 2, layout);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "layout r" << layout.rShift << " scale " << c.scale << " turn " << c.rotation
                         << " alpha " << c.alpha << (c.light ? " light" : ""));
            // What lies below: a colour that changes across the screen, and
            // the fourth byte that must be kept.
            const int as = 48 - layout.rShift - layout.gShift - layout.bShift;
            // The four shifts 0, 8, 16 and 24 add up to 48, so taking the three colour shifts away
            // leaves the place of the fourth byte: 48 - 16 - 8 - 0 = 24.
            std::vector<uint32_t> below(size_t(kSw) * kSh);
            // The largest values are 2 * 95 = 190 and 3 * 79 = 237, so no channel spills into its
            // neighbour.
            for (int y = 0; y < kSh; ++y)
                for (int x = 0; x < kSw; ++x)
                    below[size_t(y) * kSw + size_t(x)] = uint32_t(2 * x) << layout.rShift |
                                                         uint32_t(3 * y) << layout.gShift |
                                                         uint32_t(90) << layout.bShift | 0xA5u << as;
            plat::Sprite sp;
            sp.x = c.x, sp.y = c.y, sp.scale = c.scale, sp.rotation = c.rotation, sp.alpha = c.alpha;
            sp.r = c.r, sp.g = c.g, sp.b = c.b;
            std::vector<uint32_t> drawn[2];
            // Path 0 is the wide one and path 1 goes pixel by pixel. Both start from the same
            // background, so their results can be compared directly.
            for (int path = 0; path < 2; ++path) {
                drawn[path] = below;
                plat::RasterTarget target;
                target.pixels = reinterpret_cast<uint8_t*>(drawn[path].data());
                target.pitch = kSw * 4, target.width = kSw, target.height = kSh, target.layout = layout;
                // The right and bottom limits are exclusive. Columns 0 and 95 are shut out, and
                // the model below leaves them unchanged to match.
                target.clipX0 = 1, target.clipY0 = 0, target.clipX1 = kSw - 1, target.clipY1 = kSh;
                plat::RasteriseSprites(target, pixels, 1, hx, hy, c.light, 0, 0, &sp, 1,
                                       path ? plat::RasterPath::PixelByPixel : plat::RasterPath::Wide);
            }
            EXPECT_TRUE(drawn[0] == drawn[1]) << "the two paths differ";
            // The two paths agree exactly, so the model needs to be held against only one of them.
            const double rad = c.rotation * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
            int bad = 0, changed = 0;
            for (int y = 0; y < kSh; ++y)
                for (int x = 0; x < kSw; ++x) {
                    const uint32_t d = below[size_t(y) * kSw + size_t(x)],
                                   got = drawn[0][size_t(y) * kSw + size_t(x)];
                    changed += got != d;
                    // The fourth byte has to be the same as before drawing; a change counts as a
                    // bad pixel even if the colours are right.
                    if ((got >> as & 255u) != (d >> as & 255u)) ++bad;
                    // Works back from the screen to the texture: take the pixel's centre relative
                    // to the sprite, undo the turn, divide by the scale and add the handle. For
                    // the first case pixel 30 gives 0.5 + 12 = 12.5, texel 12. A negative scale
                    // mirrors by the same division.
                    const double px = x + 0.5 - c.x, py = y + 0.5 - c.y;
                    const double u = hx + (cs * px + sn * py) / c.scale,
                                 v = hy + (-sn * px + cs * py) / c.scale;
                    const bool clipped = x == 0 || x == kSw - 1;
                    auto matches = [&](int tu, int tv) {
                        const bool inside = !clipped && tu >= 0 && tu < kTw && tv >= 0 && tv < kTh;
                        // Skips the first frame, since frame 1 is the one drawn. Outside the frame
                        // or the clip there is no texel, and the background must remain.
                        const uint8_t* t = inside ? strip.At(kTw + tu, tv) : nullptr;
                        // The sprite's alpha is rounded to a byte first: 0.03 becomes 8 / 255. For
                        // so faint a sprite that is a visible part of the value.
                        const double a = t ? t[3] / 255.0 * std::round(c.alpha * 255) / 255 : 0;
                        const uint8_t tint[3] = {c.r, c.g, c.b};
                        const int shifts[3] = {layout.rShift, layout.gShift, layout.bShift};
                        for (int ch = 0; ch < 3; ++ch) {
                            const double dc = double(d >> shifts[ch] & 255u);
                            const double sc = t ? t[ch] * tint[ch] / 255.0 : 0;
                            // Light adds the weighted colour and stops at 255; otherwise the
                            // colour and the background are mixed by alpha.
                            const double want =
                                c.light ? std::min(255.0, dc + sc * a) : sc * a + dc * (1 - a);
                            if (std::abs(double(got >> shifts[ch] & 255u) - want) > 3) return false;
                        }
                        return true;
                    };
                    const int tu = int(std::floor(u)), tv = int(std::floor(v));
                    bool ok = matches(tu, tv);
                    // The neighbours are tried only when the model's own texel does not fit.
                    for (int dy = -1; dy <= 1 && !ok; ++dy)
                        for (int dx = -1; dx <= 1 && !ok; ++dx)
                            ok = matches(tu + dx, tv + dy);
                    // Every mismatch is counted, but just the first few are printed, so a broken
                    // case does not flood the output.
                    if (!ok && bad++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
                }
            EXPECT_EQ(bad, 0);
            // Guards against a sprite that draws nothing, which the comparison of the two paths
            // alone would accept.
            EXPECT_GT(changed, 0) << "the sprite shows";
        }
    }
}

TEST_F(GraphicsTest, AnimStripFramesAreCutFromTheWantedFrame) {
    // Four 8 x 8 frames in two rows: red, green / blue, yellow.
    plat::Pixmap strip(16, 16);
    Fill(strip, 0, 0, 8, 8, 255, 0, 0);
    Fill(strip, 8, 0, 8, 8, 0, 255, 0);
    Fill(strip, 0, 8, 8, 8, 0, 0, 255);
    Fill(strip, 8, 8, 8, 8, 255, 255, 0);
    // Takes three frames starting at cell 1, counted along the rows, so frame 0 is green, frame 1
    // blue and frame 2 yellow.
    auto anim = plat::LoadAnimImage(strip, 8, 8, 1, 3);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->Frames(), 3);
    EXPECT_EQ(anim->Width(), 8);
    for (int f = 0; f < 3; ++f)
        plat::DrawImage(anim, float(4 + 12 * f), 4, f);
    plat::DrawImage(anim, 50, 4, 3); // past the last frame: nothing
    const auto shot = plat::GrabScreen();
    EXPECT_TRUE(PixelIs(shot, {6, 6, 0, 255, 0}));
    EXPECT_TRUE(PixelIs(shot, {18, 6, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, {30, 6, 255, 255, 0}));
    EXPECT_TRUE(PixelIs(shot, {52, 6, kBg, kBg, kBg}));

    // The strip holds four cells: starting at 2 with three frames needs a fifth, and so do five
    // frames from 0. The rest have a frame wider than the strip, no width, a negative start and no
    // frames.
    const struct {
        int w, h, first, count;
    } tooSmall[] = {{8, 8, 2, 3}, {8, 8, 0, 5}, {17, 8, 0, 1}, {0, 8, 0, 1}, {8, 8, -1, 2}, {8, 8, 0, 0}};
    for (const auto& c : tooSmall) {
        EXPECT_FALSE(plat::LoadAnimImage(strip, c.w, c.h, c.first, c.count))
            << c.w << " " << c.first << " " << c.count;
        // A temporary copy is passed, so the call that takes over the pixels is tested while strip
        // stays usable.
        EXPECT_FALSE(plat::LoadAnimImage(plat::Pixmap(strip), c.w, c.h, c.first, c.count))
            << c.w << " " << c.first << " " << c.count << " (pixels taken)";
    }
    EXPECT_FALSE(plat::LoadImage(plat::Pixmap()));
    // Pixels taken: a strip of exactly its frames in a row is kept whole, any
    // other is cut as above.
    plat::Pixmap row(16, 8);
    Fill(row, 0, 0, 8, 8, 255, 0, 0);
    Fill(row, 8, 0, 8, 8, 0, 255, 0);
    // Only the first entry is exactly its own frames in a single row. The others start later or
    // span two rows, and both ways of loading must give the same pixels in each case.
    for (const auto& [source, first, count] :
         {std::tuple{&row, 0, 2}, {&row, 1, 1}, {&strip, 0, 4}, {&strip, 1, 3}}) {
        const auto copied = plat::LoadAnimImage(*source, 8, 8, first, count);
        const auto taken = plat::LoadAnimImage(plat::Pixmap(*source), 8, 8, first, count);
        ASSERT_TRUE(copied && taken);
        ASSERT_EQ(taken->Frames(), copied->Frames());
        for (int f = 0; f < count; ++f)
            EXPECT_EQ(taken->FramePixels(f).rgba, copied->FramePixels(f).rgba) << first << " " << count;
    }
}

TEST_F(GraphicsTest, AutoMidHandleCentresNewImages) {
    plat::AutoMidHandle(true);
    auto image = plat::LoadImage(Quarters());
    // The handle is half of one 8 x 10 frame, 4 and 5, not half of the 32-pixel strip.
    plat::Pixmap strip(32, 10);
    auto anim = plat::LoadAnimImage(strip, 8, 10, 0, 4);
    // The setting counts at the time of loading: switching it off leaves the two earlier pictures
    // centred, and the one loaded next has its handle at 0.
    plat::AutoMidHandle(false);
    auto plain = plat::LoadImage(Quarters());
    EXPECT_EQ(image->HandleX(), 8);
    EXPECT_EQ(image->HandleY(), 8);
    EXPECT_EQ(anim->HandleX(), 4);
    EXPECT_EQ(anim->HandleY(), 5);
    EXPECT_EQ(plain->HandleX(), 0);
}

// Textures are made by the first draw, not by loading, and the picture keeps its pixels so that
// they can be made again. HasTextures is checked around each step to show that the draws really
// did start without them.
TEST_F(GraphicsTest, ReleasedTexturesComeBackTheSame) {
    auto image = plat::LoadImage(Quarters()); // filtered, drawn scaled and turned
    image->MidHandle();
    const auto draw = [&] {
        Clear();
        plat::SetScale(1.5f, 1.5f);
        plat::SetRotation(20);
        plat::SetColor(200, 255, 100);
        plat::DrawImage(image, 32, 24);
        plat::SetBlend(plat::Blend::Mask);
        plat::DrawImage(image, 12, 12);
        return plat::GrabScreen();
    };
    EXPECT_FALSE(image->HasTextures());
    const auto first = draw();
    EXPECT_TRUE(image->HasTextures());
    image->ReleaseTextures();
    EXPECT_FALSE(image->HasTextures());
    const auto second = draw();
    EXPECT_TRUE(image->HasTextures());
    EXPECT_EQ(first.rgba, second.rgba);

    // A new context: the old textures died with their renderer and are made
    // again from the pixels.
    plat::GraphicsOptions options;
    options.width = kW;
    options.height = kH;
    // Opened on top of the first screen without closing it, so the new call has to deal with the
    // old one itself.
    ASSERT_TRUE(plat::Graphics(options));
    EXPECT_FALSE(image->HasTextures());
    const auto third = draw();
    EXPECT_EQ(first.rgba, third.rgba);
}

TEST_F(GraphicsTest, ImagesOutliveTheContext) {
    plat::DrawImage(pics.quarters, 0, 0);
    EXPECT_TRUE(pics.quarters->HasTextures());
    // TearDown ends the graphics a second time after this test, so a repeated call has to be
    // harmless.
    plat::EndGraphics();
    EXPECT_FALSE(plat::GraphicsOpen());
    plat::DrawImage(pics.quarters, 0, 0); // no context: nothing happens
    EXPECT_TRUE(plat::GrabScreen().Empty());
    pics.quarters->ReleaseTextures(); // must not touch the dead renderer
    // The last thing checked is that a picture can be destroyed after its screen; the fixture
    // would otherwise keep it until later.
    pics.quarters.reset();
}

TEST_F(GraphicsTest, DrawStateResetsAndClamps) {
    // Channels are limited to 0 to 255: 300 becomes 255 and -4 becomes 0.
    plat::SetColor(300, -4, 12);
    int r, g, b;
    plat::GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 12);
    plat::SetAlpha(2);
    EXPECT_EQ(plat::GetAlpha(), 1);
    // The view is cut to the screen. From -10 to 90 across leaves 0 to 64, and from row 40 down
    // only 8 of the 48 rows remain.
    plat::SetViewport(-10, 40, 100, 100);
    int x, y, w, h;
    plat::GetViewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH - 40);
    // These, with the changes above, move each value checked below away from its default, so the
    // reset has something to undo.
    plat::SetBlend(plat::Blend::Light);
    plat::SetScale(2, 3);
    plat::SetRotation(45);
    plat::SetOrigin(5, 6);
    plat::ResetDrawState();
    plat::GetColor(r, g, b);
    // With each channel limited to 255, the sum can reach 765 only if all three are at their
    // maximum.
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(plat::GetAlpha(), 1);
    EXPECT_EQ(plat::GetBlend(), plat::Blend::Alpha);
    float sx, sy, ox, oy;
    plat::GetScale(sx, sy);
    plat::GetOrigin(ox, oy);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    EXPECT_EQ(plat::GetRotation(), 0);
    EXPECT_EQ(ox + oy, 0);
    plat::GetViewport(x, y, w, h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
}

// The red square is drawn before the flips and must still be there afterwards: a flip does not
// clear the virtual screen.
TEST_F(GraphicsTest, FlipShowsTheScreenAndKeepsDrawing) {
    plat::SetColor(255, 0, 0);
    plat::DrawRect(0, 0, 8, 8);
    plat::Flip();
    plat::Flip(true);
    // Drawing goes on to the virtual screen after a flip, clipped as before.
    plat::SetViewport(0, 0, 4, 4);
    plat::Flip();
    plat::SetColor(0, 255, 0);
    plat::DrawRect(0, 0, 8, 8);
    const auto shot = plat::GrabScreen();
    EXPECT_TRUE(PixelIs(shot, {2, 2, 0, 255, 0}));
    EXPECT_TRUE(PixelIs(shot, {6, 6, 255, 0, 0}));
}

TEST(Letterbox, WindowPixelsMapToTheVirtualScreen) {
    plat::GraphicsOptions options; // 1024 x 768
    ASSERT_TRUE(plat::Graphics(options));
    struct Case {
        int windowW, windowH, wx, wy, vx, vy;
    };
    // The picture is scaled by the smaller of the two ratios and centred, and fractions are
    // dropped. In a 1920 x 1080 window the scale is 1080 / 768 = 1.40625, so window column 960
    // gives (960 - 240) / 1.40625 = 512. Positions on a bar move to the nearest edge of the
    // picture, as 0 or 1023 across.
    const Case cases[] = {
        // Same size: one to one.
        {1024, 768, 0, 0, 0, 0},
        {1024, 768, 1023, 767, 1023, 767},
        {1024, 768, 512, 384, 512, 384},
        // Twice the size: two window pixels per virtual pixel.
        {2048, 1536, 0, 0, 0, 0},
        {2048, 1536, 2047, 1535, 1023, 767},
        {2048, 1536, 1024, 768, 512, 384},
        {2048, 1536, 1023, 767, 511, 383},
        // Wide: 1440 x 1080 picture with bars of 240 left and right.
        {1920, 1080, 240, 0, 0, 0},
        {1920, 1080, 1679, 1079, 1023, 767},
        {1920, 1080, 960, 540, 512, 384},
        {1920, 1080, 100, 500, 0, 355},     // on the left bar
        {1920, 1080, 1800, 500, 1023, 355}, // on the right bar
        // Square: 800 x 600 picture with bars of 100 above and below.
        {800, 800, 0, 100, 0, 0},
        {800, 800, 799, 699, 1022, 766},
        {800, 800, 400, 400, 512, 384},
        {800, 800, 400, 50, 512, 0},
        {800, 800, 400, 750, 512, 767},
    };
    for (const auto& c : cases) {
        // Starts from a value that no row expects, so an output left unset is noticed.
        int vx = -1, vy = -1;
        plat::WindowToVirtual(c.wx, c.wy, c.windowW, c.windowH, vx, vy);
        EXPECT_EQ(vx, c.vx) << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(vy, c.vy) << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy;
    }
    // The open window is the virtual size: the mapping is the identity, and
    // back again.
    int vx, vy, wx, wy;
    // This form takes no window size and works from the window that is open.
    plat::WindowToVirtual(700, 300, vx, vy);
    EXPECT_EQ(vx, 700);
    EXPECT_EQ(vy, 300);
    plat::VirtualToWindow(700, 300, wx, wy);
    EXPECT_EQ(wx, 700);
    EXPECT_EQ(wy, 300);
    plat::SetFullScreen(true);
    EXPECT_TRUE(plat::IsFullScreen());
    plat::SetFullScreen(false);
    EXPECT_FALSE(plat::IsFullScreen());
    // Going to full screen and back leaves the virtual size as it was, so game coordinates stay
    // valid.
    EXPECT_EQ(plat::VirtualWidth(), 1024);
    EXPECT_EQ(plat::VirtualHeight(), 768);
    // No fixture closes this screen, and the tests that follow expect none to be open.
    plat::EndGraphics();
}

TEST(RendererChoice, ACpuRasteriserGivesWayToTheSoftwareRendererUnlessTheUserChose) {
    using plat::RendererKind;
    // The two user settings may be null, which means not set. The outcome depends first on whether
    // the user named a driver, then on the OpenGL renderer's name, and last on the framebuffer
    // setting.
    struct Case {
        const char* glRenderer;
        const char* userRenderDriver;
        const char* userFramebuffer;
        plat::RendererChoice expected;
    };
    // The result whenever the choice is left alone, used by all rows that do not switch to the
    // software renderer.
    const plat::RendererChoice sdl{RendererKind::AsSdlChooses, false};
    // The name is matched anywhere in the text and regardless of case, as "LLVMPIPE" and the
    // longer names with versions show. The second value of the result becomes false as soon as the
    // user has a framebuffer setting.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, nullptr, {RendererKind::Software, true}},
        {"softpipe", nullptr, nullptr, {RendererKind::Software, true}},
        {"Software Rasterizer (SWRAST)", nullptr, nullptr, {RendererKind::Software, true}},
        {"LLVMPIPE", nullptr, nullptr, {RendererKind::Software, true}},
        // The user's own framebuffer setting stands.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, "1", {RendererKind::Software, false}},
        // A renderer the user names is SDL's business.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "opengl", nullptr, sdl},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "software", "0", sdl},
        {"", "", nullptr, sdl},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, nullptr, sdl},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", nullptr, nullptr, sdl},
        {"", nullptr, nullptr, sdl}, // not an OpenGL renderer
    };
    // Null settings are printed as "-", because a null char pointer must not be sent to a stream.
    for (const Case& c : cases)
        EXPECT_EQ(plat::ChooseRenderer(c.glRenderer, c.userRenderDriver, c.userFramebuffer), c.expected)
            << c.glRenderer << " / " << (c.userRenderDriver ? c.userRenderDriver : "-") << " / "
            << (c.userFramebuffer ? c.userFramebuffer : "-");
}

TEST(GraphicsOptions, ImpossibleSizesAreRefused) {
    // One size is zero, one negative and one far too large; one bad side is enough to refuse the
    // pair.
    for (const auto& [w, h] : {std::pair{0, 768}, {1024, -1}, {100000, 10}}) {
        plat::GraphicsOptions options;
        options.width = w;
        options.height = h;
        EXPECT_FALSE(plat::Graphics(options)) << w << "x" << h;
        // A refused call must not leave a half-opened screen behind.
        EXPECT_FALSE(plat::GraphicsOpen());
    }
}

} // namespace
