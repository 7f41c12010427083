// Effects copied into particle managers: emission, the ways an effect ends,
// the particle pool and the fixed update rate.
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "tests/particles_fixture.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// At 240 updates a second, 4167 us runs exactly one update (the 80 us left
// over only add up to another one after 12500 calls).
constexpr std::chrono::microseconds kOneUpdate{4167};

// Wraps the effects in a whole library, packs it in memory and reads it back, so the tests use the
// real reader without touching the disk. The text is inserted as it stands, and emitters have to
// use the shape "spark", the only one declared.
std::shared_ptr<tlEffectsLibrary> Library(const std::string& effects) {
    const std::string xml =
        "<effects version=\"1\"><shape name=\"spark\" file=\"spark.png\"/>" + effects + "</effects>";
    return ReadEffectsLibrary(WriteEffectsArchive(xml, {{"spark.png", particles_fixture::FakePng(4, 4)}}),
                              particles_fixture::FakeDecode);
}

// One particle per update, each living 100 ms = 24 updates.
const char* const kTrail =
    "<effect name=\"Trail\"><emitter shape=\"spark\" rate=\"240\" life=\"100\"/></effect>";

// Starts each test at 240 updates a second and with the same random seed, so counts and positions
// repeat from run to run.
class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpdateFrequency(240);
        plat::SeedRnd(1);
    }
    // The frequency is set for the whole process, not for one manager, so it is put back for the
    // tests that follow.
    void TearDown() override { SetUpdateFrequency(240); }

    // Stepping one update per call lets a test count in updates; this holds as long as one manager
    // gets far fewer than 12500 calls.
    void Run(tlParticleManager& m, int updates) {
        for (int i = 0; i < updates; ++i)
            m.Update(kOneUpdate);
    }
};

TEST_F(ParticleManagerTest, CopyEmitsWhileAliveAndDiesWhenItsLastParticleEnds) {
    auto lib = Library(kTrail);
    auto manager = CreateParticleManager(5000);
    auto trail = CopyEffect(lib->GetEffect("Trail"), manager);
    trail->SetX(100);
    trail->SetY(50);
    manager->addeffect(trail);

    Run(*manager, 30);
    EXPECT_EQ(manager->UpdatesRun(), 30);
    EXPECT_FALSE(trail->dead());
    // Steady state: one born per update, each lives 24 updates.
    EXPECT_EQ(manager->ParticleCount(), 24);
    EXPECT_EQ(trail->ParticleCount(), 24);
    // New particles are added at the end, and the newest has not moved yet, so it shows the
    // effect's own position.
    const tlParticle& newest = manager->Particles().back();
    EXPECT_EQ(newest.x, 100);
    EXPECT_EQ(newest.y, 50);

    trail->softkill();
    // The 24 particles were born one update apart, so with no more births exactly one ends per
    // update: 23 are left after the first and 1 after the 23rd. The effect has to stay alive for
    // that last one.
    for (int i = 1; i < 24; ++i) {
        manager->Update(kOneUpdate);
        ASSERT_EQ(manager->ParticleCount(), 24 - i) << "update " << i;
        ASSERT_FALSE(trail->dead()) << "update " << i;
    }
    manager->Update(kOneUpdate);
    EXPECT_EQ(manager->ParticleCount(), 0);
    EXPECT_TRUE(trail->dead());
    // The manager lets go of a dead effect by itself, in the same update.
    EXPECT_EQ(manager->EffectCount(), 0);
}

TEST_F(ParticleManagerTest, CopiesAreIndependentOfEachOtherAndOfTheLibrary) {
    auto lib = Library(kTrail);
    auto manager = CreateParticleManager(5000);
    auto fly = lib->GetEffect("Trail");
    // A position set on the library's effect is a starting value that copies take over.
    fly->SetX(7);
    auto first = CopyEffect(fly, manager);
    auto second = CopyEffect(fly, manager);
    EXPECT_EQ(first->X(), 7);
    manager->addeffect(first);
    manager->addeffect(second);
    Run(*manager, 10);
    first->softkill();
    // 30 updates are more than the 24 a particle lives, so nothing of the first effect is left,
    // while the second stays at its steady 24.
    Run(*manager, 30);
    EXPECT_TRUE(first->dead());
    EXPECT_FALSE(second->dead());
    EXPECT_EQ(second->ParticleCount(), 24);
    // The library's effect serves only as a pattern: it never runs, so it neither dies nor owns
    // particles, whatever its copies do.
    EXPECT_FALSE(fly->dead());
    EXPECT_EQ(fly->ParticleCount(), 0);
    // A later copy starts afresh.
    auto third = CopyEffect(fly, manager);
    EXPECT_FALSE(third->dead());
    EXPECT_EQ(third->ParticleCount(), 0);
}

TEST_F(ParticleManagerTest, HardkillIsDeadAtOnceAndTakesOnlyItsOwnParticles) {
    auto lib = Library(kTrail);
    auto manager = CreateParticleManager(5000);
    auto doomed = CopyEffect(lib->GetEffect("Trail"), manager);
    auto other = CopyEffect(lib->GetEffect("Trail"), manager);
    manager->addeffect(doomed);
    manager->addeffect(other);
    Run(*manager, 10);
    ASSERT_EQ(doomed->ParticleCount(), 10);

    doomed->hardkill();
    // Death is visible before the next update; the particle counts are checked only after it.
    EXPECT_TRUE(doomed->dead());
    manager->Update(kOneUpdate);
    EXPECT_EQ(doomed->ParticleCount(), 0);
    // The other effect had 10 particles and got one more in this update, so all 10 of the killed
    // one are gone.
    EXPECT_EQ(manager->ParticleCount(), 11);
    EXPECT_EQ(manager->EffectCount(), 1);
    // A dead effect cannot be started again.
    manager->addeffect(doomed);
    EXPECT_EQ(manager->EffectCount(), 1);
}

TEST_F(ParticleManagerTest, AnEffectThatStopsEmittingByItselfDiesWithItsParticles) {
    auto lib = Library("<effect name=\"Pop\"><emitter shape=\"spark\" burst=\"10\" life=\"50\"/></effect>"
                       "<effect name=\"Short\"><emitter shape=\"spark\" rate=\"240\" duration=\"50\" "
                       "life=\"50\"/></effect>");
    auto manager = CreateParticleManager(5000);
    auto pop = CopyEffect(lib->GetEffect("Pop"), manager);
    auto shortTrail = CopyEffect(lib->GetEffect("Short"), manager);
    manager->addeffect(pop);
    manager->addeffect(shortTrail);
    // It has no particles yet, just like a finished effect, so having none must not count as dead
    // until the burst has been emitted.
    EXPECT_FALSE(pop->dead()) << "not dead before its burst";
    manager->Update(kOneUpdate);
    EXPECT_EQ(pop->ParticleCount(), 10);
    EXPECT_FALSE(pop->Emitting());
    // The burst came in update 1 and lives 12 updates, so it is still there after update 12 and
    // ends in update 13.
    Run(*manager, 11);
    EXPECT_FALSE(pop->dead());
    manager->Update(kOneUpdate); // 50 ms = 12 updates of life
    EXPECT_TRUE(pop->dead());
    // 50 ms of emission is 12 updates; the last particle lives 12 more.
    Run(*manager, 10);
    // Its births fall in updates 1 to 12, and the last one ends in update 24; this is update 23.
    EXPECT_FALSE(shortTrail->dead());
    manager->Update(kOneUpdate);
    EXPECT_TRUE(shortTrail->dead());
    EXPECT_EQ(manager->EffectCount(), 0);
}

TEST_F(ParticleManagerTest, PoolNeverExceedsItsCapacityAndRefusesTheRest) {
    // 100000 a second is about 417 per update, each living 10 s.
    auto lib = Library("<effect name=\"Flood\"><emitter shape=\"spark\" rate=\"100000\" life=\"10000\" "
                       "burst=\"3000\"/></effect>");
    auto manager = CreateParticleManager(5000);
    auto a = CopyEffect(lib->GetEffect("Flood"), manager);
    auto b = CopyEffect(lib->GetEffect("Flood"), manager);
    manager->addeffect(a);
    manager->addeffect(b);
    // The two bursts alone ask for 6000 places in the first update, so the pool is full from the
    // start. The 40 updates last about 167 ms, far less than a particle's life, so no place
    // becomes free.
    for (int i = 0; i < 40; ++i) {
        manager->Update(kOneUpdate);
        ASSERT_LE(manager->ParticleCount(), 5000);
        // The list may be longer than the number of living particles, but never shorter.
        ASSERT_GE(manager->Particles().size(), size_t(manager->ParticleCount()));
    }
    EXPECT_EQ(manager->ParticleCount(), 5000);
    EXPECT_EQ(a->ParticleCount() + b->ParticleCount(), 5000);
    EXPECT_GT(manager->Dropped(), 0);

    // Room made by one effect is taken up again by the other.
    a->hardkill();
    // 20 updates emit about 8300 particles, more than the whole pool holds, so the remaining
    // effect fills it however the places were shared before.
    Run(*manager, 20);
    EXPECT_EQ(manager->ParticleCount(), 5000);
    EXPECT_EQ(b->ParticleCount(), 5000);

    // A pool of none refuses everything, and its effects still end.
    auto none = CreateParticleManager(0);
    auto c = CopyEffect(lib->GetEffect("Flood"), none);
    none->addeffect(c);
    Run(*none, 5);
    EXPECT_EQ(none->ParticleCount(), 0);
    c->softkill();
    // With no particle alive there is nothing to wait for, so softkill is enough without a further
    // update.
    EXPECT_TRUE(c->dead());
}

TEST_F(ParticleManagerTest, MissingAndEmptyEffectsDoNothing) {
    auto lib = Library(kTrail);
    auto manager = CreateParticleManager(5000);
    // An unknown name gives an empty effect instead of null, so callers can use the result without
    // a check.
    auto missing = lib->GetEffect("Harvest");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->Empty());
    EXPECT_TRUE(missing->dead());

    // No effect found, no effect at all and no manager: each must give an empty copy on which
    // every call is harmless.
    std::vector<std::shared_ptr<tlEffect>> copies = {
        CopyEffect(missing, manager), CopyEffect(nullptr, manager), CopyEffect(missing, nullptr)};
    for (auto& copy : copies) {
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->Empty());
        copy->SetX(10);
        copy->softkill();
        copy->hideall();
        copy->hardkill();
        EXPECT_TRUE(copy->dead());
        manager->addeffect(copy);
    }
    manager->addeffect(nullptr);
    Run(*manager, 5);
    // The empty copies and the null were all passed to addeffect, and none of them may take a
    // place.
    EXPECT_EQ(manager->EffectCount(), 0);
    EXPECT_EQ(manager->ParticleCount(), 0);
}

TEST_F(ParticleManagerTest, AnEffectRunsOnceAndOnlyInItsOwnManager) {
    auto lib = Library(kTrail);
    auto mine = CreateParticleManager(5000);
    auto theirs = CreateParticleManager(5000);
    auto trail = CopyEffect(lib->GetEffect("Trail"), mine);
    // An effect belongs to the manager it was copied for, and another one must not take it.
    theirs->addeffect(trail);
    EXPECT_EQ(theirs->EffectCount(), 0);
    mine->addeffect(trail);
    mine->addeffect(trail);
    EXPECT_EQ(mine->EffectCount(), 1);
    Run(*mine, 3);
    // Had the second addeffect counted, the effect would run twice per update and have 6 particles
    // here.
    EXPECT_EQ(trail->ParticleCount(), 3);
}

TEST_F(ParticleManagerTest, EffectsOutlivingTheirManagerAreDead) {
    auto lib = Library(kTrail);
    auto manager = CreateParticleManager(5000);
    auto trail = CopyEffect(lib->GetEffect("Trail"), manager);
    manager->addeffect(trail);
    Run(*manager, 5);
    // This is the only owner of the manager. An effect that kept it alive would still report its 5
    // particles below.
    manager.reset();
    EXPECT_TRUE(trail->dead());
    EXPECT_EQ(trail->ParticleCount(), 0);
}

// One run of the update clock: the steps are passed to Update one after another, and expected is
// the total number of updates they must cause.
struct RateCase {
    const char* name;
    int frequency;
    std::vector<std::chrono::microseconds> steps;
    int64_t expected;
};

// GoogleTest finds this overload by the type's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives steps that add up to exactly total, so the expected count is exact as well. The first ones
// are 1 ms, 15 ms and 1 us, then 6 ms and 2 us; they rarely match whole updates.
std::vector<std::chrono::microseconds> Uneven(std::chrono::microseconds total) {
    // Slices of 1 to 23 ms in a fixed irregular order; the last one trimmed.
    std::vector<std::chrono::microseconds> out;
    std::chrono::microseconds sum{0};
    for (int i = 0; sum < total; ++i) {
        std::chrono::microseconds slice =
            std::chrono::milliseconds((i * 37) % 23 + 1) + std::chrono::microseconds(i % 7);
        // Without the trim the last step would overshoot and might add an update.
        slice = std::min(slice, total - sum);
        out.push_back(slice);
        sum += slice;
    }
    return out;
}

class UpdateRateTest : public ::testing::TestWithParam<RateCase> {
protected:
    // One of the cases runs at 60, and the setting would stay for later tests.
    void TearDown() override { SetUpdateFrequency(240); }
};

TEST_P(UpdateRateTest, WholeUpdatesOfGameTime) {
    const RateCase& c = GetParam();
    SetUpdateFrequency(c.frequency);
    auto manager = CreateParticleManager(10);
    for (auto step : c.steps)
        manager->Update(step);
    EXPECT_EQ(manager->UpdatesRun(), c.expected);
}

// A 5 ms step is 1.2 updates and a 1 ms step 0.24, so the full 240 come out only if the remainder
// is carried from call to call. 4166 us is just under one update. The stall of 5 s would be 1200
// updates, but a single call runs 60 at most, or 250 ms of game time; the uneven steps stay far
// below that.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateRateTest,
    ::testing::Values(RateCase{"UnevenSecond", 240, Uneven(1000ms), 240},
                      RateCase{"OneMsAtATime", 240, std::vector<std::chrono::microseconds>(1000, 1ms), 240},
                      RateCase{"LogicTicks", 240, std::vector<std::chrono::microseconds>(200, 5ms), 240},
                      RateCase{"UnevenThreeSeconds", 240, Uneven(3000ms), 720},
                      RateCase{"JustShortOfAnUpdate", 240, {4166us}, 0},
                      RateCase{"NoTimeOrNegative", 240, {0us, -5ms}, 0},
                      RateCase{"StallIsCutShort", 240, {5000ms}, 60},
                      RateCase{"SixtyASecond", 60, Uneven(1000ms), 60}),
    [](const auto& info) { return std::string(info.param.name); });

// The attributes go into an emitter that releases a single particle. dx and dy are measured from
// the effect's position, with y growing downwards, while rotation is the final angle in degrees.
struct MotionCase {
    const char* name;
    const char* emitter; // attributes
    int updates;
    float dx, dy, rotation;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because ParticleManagerTest is already a Test;
// TestWithParam would bring in that base a second time.
class ParticleMotionTest : public ParticleManagerTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ParticleMotionTest, OneParticleAfterSomeUpdates) {
    const MotionCase& c = GetParam();
    auto lib =
        Library(std::string("<effect name=\"One\"><emitter shape=\"spark\" burst=\"1\" life=\"10000\" ") +
                c.emitter + "/></effect>");
    auto manager = CreateParticleManager(5000);
    auto one = CopyEffect(lib->GetEffect("One"), manager);
    one->SetX(500);
    one->SetY(400);
    manager->addeffect(one);
    // The particle does not move in the update that emits it, so one extra is needed to get
    // c.updates steps of motion. Its life of 10 s is 2400 updates, far more than any case runs.
    Run(*manager, c.updates + 1); // the first update emits it
    ASSERT_EQ(manager->ParticleCount(), 1);
    const tlParticle& p = manager->Particles()[0];
    // Positions are sums of many small float steps, so they are compared with some room.
    EXPECT_NEAR(p.x - 500, c.dx, 1.5f);
    EXPECT_NEAR(p.y - 400, c.dy, 1.5f);
    EXPECT_NEAR(p.rotation, c.rotation, 0.5f);
}

// 240 updates are one second, so a speed of 240 gives 240 pixels, and 120 for half a second gives
// 60. Gravity of 480 adds 2 to the speed per update before the move; the steps 2/240, 4/240 up to
// 480/240 add up to 241, where the smooth formula gives 240. The start angle of 10 and a spin of
// 90 a second end at 100.
INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticleMotionTest,
    ::testing::Values(MotionCase{"StandsStill", "", 240, 0, 0, 0},
                      MotionCase{"RightAtSpeed", "speed=\"240\" angle=\"90\"", 240, 240, 0, 0},
                      MotionCase{"UpIsAngleZero", "speed=\"120\"", 240, 0, -120, 0},
                      MotionCase{"DownAtAngle180", "speed=\"120\" angle=\"180\"", 120, 0, 60, 0},
                      // Half g t squared, plus the half step of stepping.
                      MotionCase{"FallsUnderGravity", "gravity=\"480\"", 240, 0, 241, 0},
                      MotionCase{"SpinsFromItsStartAngle", "rotation=\"10\" spin=\"90\"", 240, 0, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleManagerTest, LifeFractionTweensBetweenUpdates) {
    auto lib = Library("<effect name=\"One\"><emitter shape=\"spark\" burst=\"1\" life=\"1000\"/></effect>");
    auto manager = CreateParticleManager(5000);
    auto one = CopyEffect(lib->GetEffect("One"), manager);
    manager->addeffect(one);
    manager->Update(kOneUpdate);
    const tlParticle& newborn = manager->Particles()[0];
    EXPECT_EQ(newborn.life, 240);
    // A newborn has no earlier update to tween from, so its life fraction is 0 for any tween
    // instead of going below it.
    EXPECT_EQ(newborn.LifeAt(0.7f), 0.0f);
    Run(*manager, 120);
    const tlParticle& p = manager->Particles()[0];
    // After 120 of 240 updates, tween 1 stands for the current one and tween 0 for the one before,
    // which is 119.
    EXPECT_FLOAT_EQ(p.LifeAt(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(p.LifeAt(0.0f), 119.0f / 240.0f);
    EXPECT_FLOAT_EQ(p.LifeAt(5.0f), 0.5f) << "tween is clamped";
}

TEST_F(ParticleManagerTest, SameSeedGivesTheSameParticles) {
    auto lib =
        Library("<effect name=\"Spray\"><emitter shape=\"spark\" rate=\"2400\" life=\"500\" "
                "lifespread=\"200\" speed=\"100\" speedspread=\"50\" spread=\"360\" sizespread=\"0.5\" "
                "spin=\"10\" spinspread=\"90\"/></effect>");
    // Seeds the shared random source, then builds everything anew and returns the state of the
    // particles after 50 updates. Anything else that drew a random number in between would change
    // the result.
    auto run = [&](int64_t seed) {
        plat::SeedRnd(seed);
        auto manager = CreateParticleManager(5000);
        auto spray = CopyEffect(lib->GetEffect("Spray"), manager);
        manager->addeffect(spray);
        Run(*manager, 50);
        std::vector<float> state;
        for (const auto& p : manager->Particles())
            state.insert(state.end(), {p.x, p.y, p.rotation, p.sizeStart});
        return state;
    };
    const auto first = run(42);
    EXPECT_FALSE(first.empty());
    // Exact comparison of floats is right here, as the same draws and the same steps must give the
    // same bits.
    EXPECT_EQ(first, run(42));
    // Shows that the seed matters at all; a generator that ignored it would pass the check above.
    EXPECT_NE(first, run(43));
}

} // namespace
