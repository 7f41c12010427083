// Each of the six shipped effects drawn mid-flight over the game's own
// pictures, as its user runs it, and saved to <build>/effects-screenshots/
// for a look. The test checks that each effect shows clearly around the point
// it follows.
#include "core/bezier.h"
#include "core/effect_handler.h"
#include "core/level_effects.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string BuildFolder() {
    const char* build = std::getenv("ZF_BUILD_DIR");
    return build ? build : ".";
}

plat::ImagePtr Picture(const std::string& name) {
    auto pixels = plat::LoadPixmapFile(BuildFolder() + "/data/graphics/" + name + ".png");
    if (!pixels) return nullptr;
    auto image = plat::LoadImage(std::move(*pixels));
    if (image) image->MidHandle();
    return image;
}

// One scene: what lies below, the effect and the curve it follows (none for
// an effect standing still), the picture it carries, and how long it runs
// before the picture is taken.
struct Scene {
    const char* name;
    std::shared_ptr<tlEffect>* effect;
    std::function<void()> drawBelow;
    std::function<void()> drawAbove;     // may be empty
    std::function<void(TBezier&)> curve; // empty: at (x, y)
    float x, y;
    const char* picture; // carried along the curve, or none
    int ticks;
};

class EffectScreenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(plat::Graphics({}));
    }
    static void TearDownTestSuite() {
        UnloadEffects();
        plat::EndGraphics();
    }
};

// Pixels that differ clearly between two frames within a box.
int Changed(const plat::Pixmap& a, const plat::Pixmap& b, int cx, int cy, int half) {
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(a.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(a.width, cx + half); ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
        }
    return n;
}

TEST_F(EffectScreenshots, EachEffectMidFlight) {
    ASSERT_NO_THROW(LoadEffects(BuildFolder() + "/data/resources/"));
    const auto farm = Picture("background");
    const auto hud = Picture("backgroundbottom");
    const auto popup = Picture("backgroundpopup");
    const auto logo = Picture("roundend");
    ASSERT_TRUE(farm && hud && popup && logo);
    auto drawFarm = [&] {
        plat::DrawImage(farm, 512, 360);
        plat::DrawImage(hud, 512, 744);
    };
    auto drawWindow = [&] {
        drawFarm();
        plat::DrawImage(popup, 512, 384);
    };

    const Scene scenes[] = {
        // A product from a crop plot to the first container slot (a fly
        // flight at 6 pixels a tick).
        {"Fly", &EffectFly, drawFarm, nullptr,
         [](TBezier& b) {
             const float x0 = 260, y0 = 420, x1 = 646, y1 = 748;
             const float w = x0 - x1, h = std::fabs(y0 - y1);
             b.Init(0, 0, 0, 0, 0, 0, 0, 0, 6.0f, 1, 0, 0);
             b.ax = x0, b.ay = y0, b.dx = x1, b.dy = y1;
             b.bx = x1 + w / 3, b.by = y0 - h / 2, b.cx = x1, b.cy = y0 - 3 * h / 4;
         },
         0, 0, "containerBoxFlower", 55},
        // The round-end window, 0.7 s after it opened, with its logo.
        {"End", &EffectEnd, drawWindow, [&] { plat::DrawImage(logo, 512, 384); }, nullptr, 512, 384, nullptr,
         140},
        // The payment line has just finished counting.
        {"Star", &EffectStar, drawWindow, nullptr, nullptr, 612, 387, nullptr, 30},
        // The trophy badge swooping in, 0.6 s along its curve.
        {"Trophy", &EffectTrophy, drawFarm, nullptr,
         [](TBezier& b) { b.Init(0, -100, 40, 730, 500, 680, 512, 634, 0.005f, 0, 0, 0); }, 0, 0, "gottrophy",
         120},
        // The combo reward from the barn to the money.
        {"Combo", &EffectCombo, drawFarm, nullptr,
         [](TBezier& b) { b.Init(650, 350, 765, 543, 665, 643, 500, 753, 0.005f, 0, 0, 0); }, 0, 0, nullptr,
         110},
        // A delivered product from the barn up to a customer card.
        {"Harvest", &EffectHarvest, drawFarm, nullptr,
         [](TBezier& b) { b.Init(600, 420, 450, 570, 165, 75, 165, 75, 0.005f, 0, 0, 0); }, 0, 0, nullptr,
         100},
    };

    const std::string folder = BuildFolder() + "/effects-screenshots/";
    std::filesystem::create_directories(folder);
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        plat::SeedRnd(11);
        LogicDelta = 1.0f;
        auto manager = CreateParticleManager(5000);
        auto effect = CopyEffect(*s.effect, manager);
        TBezier curve;
        float x = s.x, y = s.y;
        if (s.curve) {
            s.curve(curve);
            curve.GetCurrentPoint(x, y);
        }
        effect->SetX(x);
        effect->SetY(y);
        manager->addeffect(effect);
        for (int tick = 0; tick < s.ticks; ++tick) {
            if (s.curve) {
                curve.MovePoint(x, y);
                effect->SetX(x);
                effect->SetY(y);
            }
            UpdateParticleManager(manager);
        }
        const auto picture = s.picture ? Picture(s.picture) : nullptr;
        auto frame = [&](bool withEffect) {
            plat::ResetDrawState();
            plat::SetClsColor(0, 0, 0);
            plat::Cls();
            s.drawBelow();
            if (withEffect) DrawParticleManager(manager);
            if (picture) plat::DrawImage(picture, x, y);
            if (s.drawAbove) s.drawAbove();
            return plat::GrabScreen();
        };
        const plat::Pixmap without = frame(false);
        const plat::Pixmap with = frame(true);
        ASSERT_FALSE(with.Empty());
        EXPECT_TRUE(plat::SavePng(with, folder + s.name + ".png"));
        // Plainly visible: a good part of the box round the point changes.
        EXPECT_GT(Changed(with, without, int(x), int(y), 60), 500) << "at " << x << ", " << y;
    }
}

// Three products sent from the container to the barn, run and drawn by the
// level's effect handler as the barn sends them.
TEST_F(EffectScreenshots, ThreeProductsFlyingToTheBarn) {
    ASSERT_NO_THROW(LoadEffects(BuildFolder() + "/data/resources/"));
    const auto farm = Picture("background");
    const auto hud = Picture("backgroundbottom");
    const auto barnPicture = Picture("objBarn");
    ASSERT_TRUE(farm && hud && barnPicture);
    auto entry = [](const char* name) {
        auto e = std::make_shared<MVImage>();
        e->filename = name;
        e->image = TGameImage::CreateFromImage(Picture(name), name, 1);
        return e;
    };
    plat::SeedRnd(5);
    LogicDelta = 1.0f;
    TEffectHandler handler;
    const TEffectBarn barn{650, 250};
    const float doorX = float(int(barn.sx - 51)), doorY = float(int(barn.sy + 50));
    const char* products[] = {"containerMilkCan", "containerEggs", "containerBoxStrawberry"};
    std::vector<TEffectPtr> flights;
    for (int slot = 0; slot < 3; ++slot)
        flights.push_back(
            handler.StartFlyToBarn(646.0f + 66 * slot, 748, doorX, doorY, entry(products[slot])));
    for (int tick = 0; tick < 45; ++tick)
        handler.Logic(0, &barn);
    for (const auto& f : flights) {
        EXPECT_EQ(f->done, 0);
        EXPECT_GT(f->bezier->t, 0.2f);
        EXPECT_LT(f->bezier->t, 0.9f);
    }
    plat::ResetDrawState();
    plat::Cls();
    plat::DrawImage(farm, 512, 360);
    plat::DrawImage(barnPicture, barn.sx, barn.sy);
    plat::DrawImage(hud, 512, 744);
    handler.Draw();
    const std::string folder = BuildFolder() + "/effects-screenshots/";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(plat::SavePng(plat::GrabScreen(), folder + "FlyToBarn.png"));
}

} // namespace
