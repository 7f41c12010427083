// The effects library the game ships, the particle-manager operations and the
// pointer sparkles, on SDL's dummy driver.
#include "core/level_effects.h"
#include "framework/logic_time.h"
#include "particles/effects_writer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Falls back to the current folder when ZF_BUILD_DIR is unset. The closing slash matters, because
// callers append a file name directly.
std::string BuiltResources() {
    const char* build = std::getenv("ZF_BUILD_DIR");
    return std::string(build ? build : ".") + "/data/resources/";
}

const char* const kSixEffects[] = {"Fly", "End", "Star", "Trophy", "Combo", "Harvest"};

// Hands out the address of the global rather than a copy of its pointer, so a caller sees what the
// latest load put there. An unknown name gives nullptr, and the tests dereference the result at
// once, so they must pass one of the six names.
std::shared_ptr<tlEffect>* Global(const std::string& name) {
    if (name == "Fly") return &EffectFly;
    if (name == "End") return &EffectEnd;
    if (name == "Star") return &EffectStar;
    if (name == "Trophy") return &EffectTrophy;
    if (name == "Combo") return &EffectCombo;
    if (name == "Harvest") return &EffectHarvest;
    return nullptr;
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    // Process id and counter together give each object its own path, within a run and between
    // runs. A folder left by an earlier process with the same id is removed before the new one is
    // made.
    TempFolder() {
        path_ = (fs::path(::testing::TempDir()) /
                 ("level_effects_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)))
                    .string() +
                "/";
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

// Sets the alpha bytes to 255 along with the colours, so the square is opaque.
plat::Pixmap WhiteSquare(int size) {
    plat::Pixmap p(size, size);
    std::fill(p.rgba.begin(), p.rgba.end(), uint8_t(255));
    return p;
}

class LevelEffects : public ::testing::Test {
protected:
    // The last argument of setenv is 0, so a driver already chosen in the environment is kept.
    // Graphics open once per suite, and again for PointerSparkles, which inherits this.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(plat::Graphics({}));
    }
    // The effects are let go while graphics are still open, before the system under them closes.
    static void TearDownTestSuite() {
        UnloadEffects();
        plat::EndGraphics();
    }
    // A whole-tick delta, a fixed seed and a clean draw state make each test independent of those
    // before it.
    void SetUp() override {
        LogicDelta = 1.0f;
        plat::SeedRnd(7);
        plat::ResetDrawState();
    }
};

TEST_F(LevelEffects, TheShippedLibraryHoldsAllSixEffects) {
    // Starts from another rate, so the 240 expected below can only come from LoadEffects.
    SetUpdateFrequency(60);
    ASSERT_NO_THROW(LoadEffects(BuiltResources()));
    ASSERT_TRUE(EffectsLibrary);
    EXPECT_EQ(UpdateFrequency(), 240);
    for (const char* name : kSixEffects) {
        const auto& effect = *Global(name);
        ASSERT_TRUE(effect) << name;
        EXPECT_EQ(effect->Name(), name);
        EXPECT_FALSE(effect->Empty()) << name;
    }
}

// The effects that nobody stops must stop by themselves; the others must run
// until they are stopped, then fade out within a few seconds.
TEST_F(LevelEffects, ShippedEffectsEndAsTheirUsersExpect) {
    ASSERT_NO_THROW(LoadEffects(BuiltResources()));
    struct Case {
        const char* name;
        // Compared with dead() after five seconds without a softkill; Star is the one case that
        // must have ended by then.
        bool endsByItself;
    };
    for (const Case& c : {Case{"Fly", false}, Case{"End", false}, Case{"Star", true}, Case{"Trophy", false},
                          Case{"Combo", false}, Case{"Harvest", false}}) {
        // A new manager per effect keeps the particle and dropped counts from mixing.
        auto manager = CreateParticleManager(5000);
        auto effect = CopyEffect(*Global(c.name), manager);
        effect->SetX(512);
        effect->SetY(384);
        manager->addeffect(effect);
        // At 200 ticks a second, these 40 are 0.2 s. The 960 that follow bring the total to 1000
        // ticks, or 5 s, and the 800 after softkill allow 4 s for fading.
        for (int tick = 0; tick < 40; ++tick)
            UpdateParticleManager(manager);
        EXPECT_GT(manager->ParticleCount(), 0) << c.name << " shows at once";
        for (int tick = 0; tick < 960; ++tick)
            UpdateParticleManager(manager);
        EXPECT_EQ(effect->dead(), c.endsByItself) << c.name;
        effect->softkill();
        for (int tick = 0; tick < 800; ++tick)
            UpdateParticleManager(manager);
        EXPECT_TRUE(effect->dead()) << c.name;
        // Dropped counts over the whole run, so a pool of 5000 must have been enough at the
        // busiest moment too.
        EXPECT_EQ(manager->Dropped(), 0) << c.name << " fits the pool";
    }
}

TEST_F(LevelEffects, ADamagedOrMissingLibraryGivesTheKitsMessageAndKeepsTheOldEffects) {
    ASSERT_NO_THROW(LoadEffects(BuiltResources()));
    // These copies are compared by pointer later: a failed load must leave the very same objects
    // in place, not equal ones.
    const auto library = EffectsLibrary;
    const auto fly = EffectFly;
    const auto good = plat::ReadFileBytes(BuiltResources() + "effects.eff");
    // The size check makes sure the flipping loop has bytes to hit. With 101 bytes, half is 50,
    // and the loop would still change bytes 40 and 47.
    ASSERT_TRUE(good && good->size() > 100);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool write;
    };
    std::vector<uint8_t> cut(good->begin(), good->begin() + good->size() / 2);
    std::vector<uint8_t> flipped = *good;
    // The first 40 bytes stay as they are, so the file still begins like a good one and the damage
    // has to be noticed further in.
    for (size_t i = 40; i < flipped.size() / 2; i += 7)
        flipped[i] ^= 0x5a;
    const Case cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"cut in half", cut, true},
        {"bytes flipped", flipped, true},
        {"not a zip", std::vector<uint8_t>(300, 'x'), true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // The "missing" case writes nothing and leaves the folder empty, while "empty" writes a
        // file of zero bytes.
        if (c.write) {
            ASSERT_TRUE(plat::WriteFileAtomic(folder.Path() + "effects.eff", c.bytes));
        }
        // The exception is caught by hand so that its message can be compared as well as its type.
        // Another type would escape and fail the test.
        try {
            LoadEffects(folder.Path());
            ADD_FAILURE() << c.name << " loaded";
        } catch (const tlEffectsError& e) {
            EXPECT_STREQ(e.what(), "Error loading effects file!") << c.name;
        }
        EXPECT_EQ(EffectsLibrary, library) << c.name;
        EXPECT_EQ(EffectFly, fly) << c.name;
    }
}

TEST_F(LevelEffects, AnEffectTheLibraryLacksStaysNoneAndUsingItDoesNothing) {
    TempFolder folder;
    // The library defines Fly alone. The shape's file name must match the name of the picture
    // packed beside the XML.
    const char* xml = R"(<effects version="1">
  <shape name="dot" file="dot.png"/>
  <effect name="Fly"><emitter shape="dot" rate="100"/></effect>
</effects>)";
    ASSERT_TRUE(
        WriteEffectsFile(folder.Path() + "effects.eff", xml, {{"dot.png", plat::EncodePng(WhiteSquare(4))}}));
    LoadEffects(folder.Path());
    ASSERT_TRUE(EffectFly);
    // The other five must be empty even if an earlier test in the same run had loaded them all.
    for (const char* name : {"End", "Star", "Trophy", "Combo", "Harvest"})
        EXPECT_FALSE(*Global(name)) << name;
    auto manager = CreateParticleManager(100);
    // Copying an empty effect still yields an object that can be added and killed, so game code
    // needs no null check of its own.
    auto copy = CopyEffect(EffectCombo, manager);
    manager->addeffect(copy);
    copy->softkill();
    for (int tick = 0; tick < 20; ++tick)
        UpdateParticleManager(manager);
    EXPECT_EQ(manager->ParticleCount(), 0);
    EXPECT_EQ(manager->EffectCount(), 0);
    EXPECT_TRUE(copy->dead());
}

TEST_F(LevelEffects, UpdatingRunsTheKitOnGameTime) {
    SetUpdateFrequency(240);
    struct Case {
        float delta;
        int ticks;
        int64_t updates;
    };
    // 200 whole ticks are one second; a tick of delta 0.5 counts half.
    for (const Case& c : {Case{1.0f, 200, 240}, Case{0.5f, 400, 240}, Case{1.0f, 1, 1}}) {
        // A new manager for each case starts UpdatesRun at zero, with no part of an update carried
        // over.
        auto manager = CreateParticleManager(10);
        LogicDelta = c.delta;
        for (int i = 0; i < c.ticks; ++i)
            UpdateParticleManager(manager);
        // Updates are ticks x delta x 240 / 200. So 400 ticks of 0.5 give 240, and a single whole
        // tick is worth 1.2, of which one update runs.
        EXPECT_EQ(manager->UpdatesRun(), c.updates) << c.delta << " x " << c.ticks;
    }
    // A null manager must be accepted; the test passes by getting past this call.
    UpdateParticleManager(nullptr);
}

TEST_F(LevelEffects, DrawingAManagerLeavesTheStateAsItFoundItWithTheColourWhite) {
    ASSERT_NO_THROW(LoadEffects(BuiltResources()));
    auto busy = CreateParticleManager(5000);
    for (const char* name : kSixEffects) {
        auto effect = CopyEffect(*Global(name), busy);
        effect->SetX(512);
        effect->SetY(384);
        busy->addeffect(effect);
    }
    for (int tick = 0; tick < 40; ++tick)
        UpdateParticleManager(busy);
    ASSERT_GT(busy->ParticleCount(), 0);
    // A manager with particles, one without and a null pointer must all leave the same state
    // behind, so callers needn't know which they drew.
    for (const auto& manager : {busy, CreateParticleManager(10), std::shared_ptr<tlParticleManager>()}) {
        // None of these values is a usual default, so a draw that reset the state instead of
        // restoring it would be noticed.
        plat::SetBlend(plat::Blend::Shade);
        plat::SetColor(10, 20, 30);
        plat::SetAlpha(0.4f);
        plat::SetScale(2, 3);
        plat::SetRotation(30);
        DrawParticleManager(manager);
        float sx = 0, sy = 0;
        plat::GetScale(sx, sy);
        int r = 0, g = 0, b = 0;
        plat::GetColor(r, g, b);
        EXPECT_EQ(plat::GetBlend(), plat::Blend::Shade);
        EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.4f);
        EXPECT_FLOAT_EQ(sx, 2);
        EXPECT_FLOAT_EQ(sy, 3);
        EXPECT_FLOAT_EQ(plat::GetRotation(), 30);
        // Colour is the exception to the restoring: 10, 20, 30 went in and white comes out, even
        // when nothing was drawn.
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, 255);
    }
}

// --- Pointer sparkles ---------------------------------------------------------

class PointerSparkles : public LevelEffects {
protected:
    // The base set-up comes first, for its seed and clean draw state. The pointer's 40 x 40
    // picture matters, since the start box tested below is measured from it.
    void SetUp() override {
        LevelEffects::SetUp();
        mouse.image = plat::LoadImage(WhiteSquare(40));
        mouse.x = 500;
        mouse.y = 300;
        mouse.ParticleFunc = SpawnPointerSparkle;
        SparkleImage = std::make_shared<TGameImage>();
        SparkleImage->image = plat::LoadImage(WhiteSquare(16));
    }
    // One logic tick of the pointer's particles as the framework runs them.
    void Tick() {
        // Hiding the pointer stops new sparkles here, but those already born go on moving and
        // fading.
        if (mouse.ParticleFunc && mouse.visible) mouse.ParticleFunc(mouse);
        mouse.MoveParticles();
    }
    TMousePointer mouse;
};

TEST_F(PointerSparkles, OneSparkleEveryFifteenTicksStartingAtOnce) {
    std::vector<int> born;
    size_t seen = 0;
    // A sparkle lives 300 ticks, so within 62 the list can only grow, and each growth marks a
    // birth. The first comes on tick 1, the later ones on multiples of 15.
    for (int tick = 1; tick <= 62; ++tick) {
        Tick();
        if (mouse.ParticleList.size() > seen) born.push_back(tick);
        seen = mouse.ParticleList.size();
    }
    EXPECT_EQ(born, (std::vector<int>{1, 15, 30, 45, 60}));
}

TEST_F(PointerSparkles, StartInsideTheBoxAtThePointerTipWithThePartsLooks) {
    // Pointer 40 x 40: x from 4 left to 15 right, y from 4 above to 10 below.
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    // The box holds 20 x 15 whole positions, so 1500 sparkles are plenty to touch all four edges.
    // The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 1500; ++i) {
        mouse.ParticleList.clear();
        // With the counter back at zero a sparkle is due on each call, without waiting out the
        // interval.
        mouse.SparkleCounter = 0;
        SpawnPointerSparkle(mouse);
        ASSERT_EQ(mouse.ParticleList.size(), 1u);
        const TPointerParticle& p = mouse.ParticleList.back();
        minX = std::min(minX, int(p.x) - mouse.x);
        maxX = std::max(maxX, int(p.x) - mouse.x);
        minY = std::min(minY, int(p.y) - mouse.y);
        maxY = std::max(maxY, int(p.y) - mouse.y);
        for (int c : {p.r, p.g, p.b}) {
            EXPECT_GE(c, 100);
            EXPECT_LE(c, 255);
        }
        EXPECT_GE(p.vx, -0.05f);
        EXPECT_LE(p.vx, 0.05f);
        EXPECT_EQ(p.vy, 0);
        EXPECT_FLOAT_EQ(p.gravity, 0.0016f);
        EXPECT_GE(std::abs(p.spin), 0.2f);
        EXPECT_LE(std::abs(p.spin), 0.5f);
        EXPECT_GE(p.scale, 0.2f);
        EXPECT_LE(p.scale, 0.5f);
        EXPECT_EQ(p.light, 1);
        EXPECT_EQ(p.image, SparkleImage->image);
        // The three phases are in milliseconds. Together they last 1500 ms, which is 300 ticks of
        // 5 ms.
        EXPECT_EQ(p.fadeIn, 200);
        EXPECT_EQ(p.fadeStay, 300);
        EXPECT_EQ(p.fadeOut, 1000);
    }
    EXPECT_EQ(minX, -4);
    EXPECT_EQ(maxX, 15);
    EXPECT_EQ(minY, -4);
    EXPECT_EQ(maxY, 10);
}

TEST_F(PointerSparkles, FadeInStayFadeOutThenGo) {
    mouse.SparkleLength = 100000; // just the first one
    Tick();
    ASSERT_EQ(mouse.ParticleList.size(), 1u);
    const float y0 = mouse.ParticleList.front().y;
    struct Step {
        int tick; // ticks after birth
        float alpha;
    };
    int tick = 0;
    // After 20 ticks, 100 of the 200 ms of fading in have passed, hence 0.5. Tick 200 is 1000 ms,
    // which is 500 ms into the 1000 ms fade-out, hence 0.5 again.
    for (const Step& s : {Step{20, 0.5f}, Step{40, 1.0f}, Step{100, 1.0f}, Step{200, 0.5f}}) {
        for (; tick < s.tick; ++tick)
            Tick();
        ASSERT_EQ(mouse.ParticleList.size(), 1u) << s.tick;
        // The tolerance covers one tick of the faster fade, 5 / 200 = 0.025, because the birth
        // tick has already run once.
        EXPECT_NEAR(mouse.ParticleList.front().Alpha(), s.alpha, 0.03f) << s.tick;
    }
    // It drifts down under its gravity.
    EXPECT_GT(mouse.ParticleList.front().y, y0 + 20);
    for (; tick < 300; ++tick)
        Tick();
    EXPECT_TRUE(mouse.ParticleList.empty());
}

TEST_F(PointerSparkles, AHiddenPointerMakesNoneAndDrawingKeepsTheState) {
    mouse.visible = 0;
    // Calls Manage rather than the fixture's Tick, which has a visibility check of its own and
    // would hide a missing one in the pointer.
    for (int tick = 0; tick < 60; ++tick)
        mouse.Manage();
    EXPECT_TRUE(mouse.ParticleList.empty());
    mouse.visible = 1;
    mouse.x = 500;
    for (int tick = 0; tick < 60; ++tick)
        Tick();
    ASSERT_FALSE(mouse.ParticleList.empty());
    plat::SetBlend(plat::Blend::Alpha);
    plat::SetColor(1, 2, 3);
    plat::SetAlpha(0.7f);
    mouse.Draw();
    int r = 0, g = 0, b = 0;
    plat::GetColor(r, g, b);
    EXPECT_EQ(plat::GetBlend(), plat::Blend::Alpha);
    // Packs the three channels into one number: 1 + 2 x 10 + 3 x 100 = 321.
    EXPECT_EQ(r + g * 10 + b * 100, 321);
    EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.7f);
}

} // namespace
