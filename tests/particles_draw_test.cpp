// Particles drawn through the graphics layer on SDL's dummy driver, from a
// library read with the game's own image codec.
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A second divided by 240 is 4166.67 microseconds; rounding down would leave the first call just
// short of an update.
constexpr std::chrono::microseconds kOneUpdate{4167}; // one update at 240 a second

// Red dots that stand still, and one that moves 100 pixels to the right each
// update.
const char* const kXml = R"(<effects version="1">
  <shape name="dot" file="dot.png"/>
  <effect name="Still">
    <emitter shape="dot" blend="light" burst="1" life="10000" colorstart="#ff0000" colorend="#ff0000"/>
    <emitter shape="dot" blend="alpha" burst="1" life="10000" colorstart="#ff0000" colorend="#ff0000"/>
  </effect>
  <effect name="Dash">
    <emitter shape="dot" blend="alpha" burst="1" life="10000" speed="24000" angle="90"/>
  </effect>
</effects>)";

// The library is loaded once for the whole suite, while each test gets a particle manager of its
// own and a black screen.
class ParticleDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the graphics start, when SDL picks its driver. The last argument 0
        // keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(plat::Graphics({}));
        plat::Pixmap dot(8, 8);
        // Opaque white, so the colour seen on the screen comes from the emitter and not from the
        // picture.
        std::fill(dot.rgba.begin(), dot.rgba.end(), uint8_t(255));
        // One folder per process: CTest runs each test as a process of its own.
        const auto dir = std::filesystem::path(::testing::TempDir()) /
                         ("particles_draw_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "effects.eff").string();
        ASSERT_TRUE(WriteEffectsFile(path, kXml, {{"dot.png", plat::EncodePng(dot)}}));
        library_ = LoadEffectsLibrary(path);
        // The tests draw after the folder is gone, so loading must have read all it needs by now.
        std::filesystem::remove_all(dir);
    }
    static void TearDownTestSuite() {
        // As a static, the library would otherwise live until the process ends, long after the
        // graphics are closed.
        library_.reset();
        plat::EndGraphics();
    }
    void SetUp() override {
        // Stops here when loading gave nothing, before Start would use a null library.
        ASSERT_TRUE(library_);
        SetUpdateFrequency(240);
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        manager_ = CreateParticleManager(5000);
    }

    // Places a copy of the effect and runs one update, in which its burst is emitted, so the
    // particle stands at x, y on return. The position must be set before that update. Effects
    // started earlier in the same manager move on by one update as well.
    std::shared_ptr<tlEffect> Start(const char* name, float x, float y) {
        auto effect = CopyEffect(library_->GetEffect(name), manager_);
        effect->SetX(x);
        effect->SetY(y);
        manager_->addeffect(effect);
        manager_->Update(kOneUpdate);
        return effect;
    }

    // The background is black, so one channel above 100 is enough to tell a dot of any strong
    // colour from it.
    static bool Lit(const plat::Pixmap& screen, int x, int y) {
        const uint8_t* p = screen.At(x, y);
        return p[0] > 100 || p[1] > 100 || p[2] > 100;
    }

    static std::shared_ptr<tlEffectsLibrary> library_;
    std::shared_ptr<tlParticleManager> manager_;
};

std::shared_ptr<tlEffectsLibrary> ParticleDrawTest::library_;

TEST_F(ParticleDrawTest, LeavesTheDrawingStateAsItFoundIt) {
    Start("Still", 512, 384);
    Start("Dash", 100, 100);
    // The first pass draws an empty manager and the second a filled one, as drawing nothing must
    // not disturb the state either.
    for (int particles : {0, 1}) {
        // None of these is a usual default and the two scales differ, so a reset to defaults or
        // swapped axes would show. The emitters use the light and alpha blends, so Shade has to be
        // put back.
        plat::SetBlend(plat::Blend::Shade);
        plat::SetColor(10, 20, 30);
        plat::SetAlpha(0.5f);
        plat::SetScale(2, 3);
        plat::SetRotation(45);
        if (particles)
            manager_->DrawParticles(0.5f);
        else
            CreateParticleManager(10)->DrawParticles(0.5f);
        int r = 0, g = 0, b = 0;
        plat::GetColor(r, g, b);
        float sx = 0, sy = 0;
        plat::GetScale(sx, sy);
        EXPECT_EQ(plat::GetBlend(), plat::Blend::Shade) << particles;
        EXPECT_EQ(r, 10);
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 30);
        EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.5f);
        EXPECT_FLOAT_EQ(sx, 2);
        EXPECT_FLOAT_EQ(sy, 3);
        EXPECT_FLOAT_EQ(plat::GetRotation(), 45);
    }
}

TEST_F(ParticleDrawTest, DrawsLivingParticlesInTheirColourAndNotHiddenOrKilledOnes) {
    struct Case {
        const char* name;
        void (tlEffect::*action)();
        bool drawn;
    };
    for (const Case& c :
         {Case{"alive", nullptr, true}, Case{"softkilled", &tlEffect::softkill, true},
          Case{"hidden", &tlEffect::hideall, false}, Case{"hardkilled", &tlEffect::hardkill, false}}) {
        // Called again by hand to give each case a new manager and a cleared screen; otherwise
        // dots of the case before would still be seen.
        SetUp();
        auto still = Start("Still", 512, 384);
        if (c.action) (still.get()->*c.action)();
        // No update runs between the action and the drawing, so hiding and hardkill must work at
        // once, while softkill leaves the living dot in place.
        manager_->DrawParticles(1.0f);
        const plat::Pixmap screen = plat::GrabScreen();
        // An empty picture has no pixels for Lit to look at.
        ASSERT_FALSE(screen.Empty());
        EXPECT_EQ(Lit(screen, 512, 384), c.drawn) << c.name;
        if (c.drawn) {
            const uint8_t* p = screen.At(512, 384);
            EXPECT_GT(p[0], 200) << c.name;
            EXPECT_LT(p[1], 60) << c.name;
            EXPECT_LT(p[2], 60) << c.name;
        }
    }
}

TEST_F(ParticleDrawTest, TweensBetweenTheLastTwoUpdates) {
    Start("Dash", 300, 384);
    manager_->Update(kOneUpdate); // now at 400, was at 300
    for (float tween : {0.0f, 0.5f, 1.0f}) {
        // Drawing adds to what is on the screen, so the dot of the last tween has to be wiped
        // first.
        plat::Cls();
        manager_->DrawParticles(tween);
        const plat::Pixmap screen = plat::GrabScreen();
        const int x = 300 + int(tween * 100);
        EXPECT_TRUE(Lit(screen, x, 384)) << tween;
        // The dot must show at 300, 350 and 400 in turn. The other end of the path is checked to
        // be dark, which rules out drawing both positions.
        EXPECT_FALSE(Lit(screen, x == 300 ? 400 : 300, 384)) << tween;
    }
}

} // namespace
