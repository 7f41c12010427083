// The level's effect handler over a small fake farm: flight curves, when each
// kind of flight is done, the window states, trails and the plant spell. The
// pictures are drawn on SDL's dummy driver and read back.
#include "core/effect_handler.h"
#include "core/level_effects.h"
#include "framework/logic_time.h"
#include "particles/effects_writer.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using H = TEffectHandler;

// A trail of its own: opaque red dots at half alpha that stand still and live
// 50 ms, so a softkilled trail is gone ten ticks later.
const char* const kTrailXml = R"(<effects version="1">
  <shape name="dot" file="dot.png"/>
  <effect name="Fly">
    <emitter shape="dot" blend="alpha" rate="240" life="50" colorstart="#ff0000" colorend="#ff0000"
             alphastart="0.5" alphaend="0.5"/>
  </effect>
</effects>)";

// Makes an opaque square of one colour. Pixels lie four bytes apart, so pixel 5 fills bytes 20 to
// 23, and full alpha means that a pixel read back from the screen shows the colour unmixed.
plat::Pixmap Square(int size, uint8_t r, uint8_t g, uint8_t b) {
    plat::Pixmap p(size, size);
    for (int i = 0; i < size * size; ++i) {
        p.rgba[size_t(i) * 4 + 0] = r;
        p.rgba[size_t(i) * 4 + 1] = g;
        p.rgba[size_t(i) * 4 + 2] = b;
        p.rgba[size_t(i) * 4 + 3] = 255;
    }
    return p;
}

MVImagePtr Picture(uint8_t r, uint8_t g, uint8_t b) {
    auto image = plat::LoadImage(Square(12, r, g, b));
    // The handle is moved to the middle so that the 12-pixel square covers the point it is drawn
    // at. Shows() depends on this, because it reads just that one pixel.
    image->MidHandle();
    auto entry = std::make_shared<MVImage>();
    entry->filename = "test";
    entry->image = TGameImage::CreateFromImage(image, "test", 1);
    return entry;
}

// The farm the handler asks: a state and a plant spell.
struct FakeFarm {
    int state = TEffectFarm::farmStatePlaying;
    std::shared_ptr<MVAnimation> plantSpell;

    // The callbacks hold a pointer to this farm and read it on each call, so a test can change
    // state or plantSpell after attaching and the handler sees it next time. The handler gets a
    // bare pointer; the farm keeps ownership of the spell.
    void Attach(TEffectHandler& h) {
        h.farm.farmState = [this] { return state; };
        h.farm.animPlantSpell = [this] { return plantSpell.get(); };
    }
};

// Fixture that opens graphics and loads the trail effect once for all tests, then gives each test
// a new handler, a farm and three coloured pictures. Tests step the handler with Logic(), one tick
// per call, and look either at the effect objects or at pixels from Frame().
class EffectHandlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already set in the environment, so the tests can also
        // be run on a real one.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(plat::Graphics({}));
        // One folder per process: ctest runs the tests of this file side by side.
        const fs::path dir =
            fs::path(::testing::TempDir()) / ("effect_handler_test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The dot is white, so the red of the trail on screen comes from the emitter's colour and
        // not from the picture.
        ASSERT_TRUE(WriteEffectsFile((dir / "effects.eff").string(), kTrailXml,
                                     {{"dot.png", plat::EncodePng(Square(6, 255, 255, 255))}}));
        LoadEffects(dir.string() + "/");
        // The folder can go at once because the library has been read into memory by now.
        fs::remove_all(dir);
    }
    // The library and the fly effect are released while graphics is still open, since they hold
    // the dot's shape.
    static void TearDownTestSuite() {
        EffectsLibrary.reset();
        EffectFly.reset();
        plat::EndGraphics();
    }
    // Tests with a table call this again by hand for each case, which replaces the handler and so
    // drops the effects and particles of the case before.
    void SetUp() override {
        ASSERT_TRUE(EffectFly);
        LogicDelta = 1.0f;
        // A fixed seed gives each test the same run of random numbers, so particle checks repeat.
        plat::SeedRnd(3);
        handler = std::make_unique<TEffectHandler>();
        farm.Attach(*handler);
        red = Picture(255, 0, 0);
        blue = Picture(0, 0, 255);
        green = Picture(0, 255, 0);
    }

    // Draws the handler over black and reads the screen back.
    plat::Pixmap Frame() {
        // Resets the draw state first so that colour, alpha or blending left by an earlier draw
        // can't tint this frame.
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        handler->Draw();
        return plat::GrabScreen();
    }
    // Tells whether the flight's picture is on screen by reading the pixel at its current curve
    // point. Only the first letter of colour counts, and anything but r or g means blue. For
    // "green", channel 1 must be above 200 and channels 2 and 0 below 60.
    static bool Shows(const plat::Pixmap& screen, const TEffect& e, const char* colour) {
        float x = 0, y = 0;
        e.bezier->GetCurrentPoint(x, y);
        const uint8_t* p = screen.At(int(x), int(y));
        const int want = colour[0] == 'r' ? 0 : colour[0] == 'g' ? 1 : 2;
        return p[want] > 200 && p[(want + 1) % 3] < 60 && p[(want + 2) % 3] < 60;
    }
    // Ticks until done; -1 when it never is within the limit.
    int TicksUntilDone(const TEffect& e, int limit = 2000) {
        // Ticks are counted from 1, so a result of 1 means done on the first Logic() call. The
        // caller must hold its own pointer to the effect, because the handler drops it from its
        // list one tick after it is done.
        for (int tick = 1; tick <= limit; ++tick) {
            handler->Logic(0, nullptr);
            if (e.done) return tick;
        }
        return -1;
    }

    std::unique_ptr<TEffectHandler> handler;
    FakeFarm farm;
    MVImagePtr red, blue, green;
};

TEST_F(EffectHandlerTest, ControlPointsOfEachFlight) {
    struct Case {
        const char* name;
        int type;
        // Start and end of the flight; they become the curve's points a and d.
        float x0, y0, x1, y1;
        // The two inner control points, b and c. In the fly rows b lies two thirds of the way
        // across and half the height difference above the start, and c stands over the end at
        // three quarters of it above the start. From (100, 500) to (646, 748): 100 + 546 * 2 / 3 =
        // 464, 500 - 248 / 2 = 376 and 500 - 248 * 3 / 4 = 314.
        float bx, by, cx, cy;
        bool trail;
    };
    // The two barn rows differ by one pixel at the end point, yet the control points jump: at 599
    // they lie 105 and 140 left of the end, at 600 they lie 165 and 190 left. In the container
    // rows b stays above or below the start at half the height and c goes a third across at three
    // quarters: 100 + 612 / 3 = 304 and 300 + 448 * 3 / 4 = 636.
    const Case cases[] = {
        // Up from the start, down onto the end point.
        {"fly", H::effectTypeFly, 100, 500, 646, 748, 464, 376, 646, 314, true},
        {"fly leftwards", H::effectTypeFly, 700, 300, 100, 200, 300, 250, 100, 225, true},
        // The barn point just left of 600 and at 600.
        {"barn at 599", H::effectTypeFlyToBarn, 646, 748, 599, 300, 494, 460, 459, 345, true},
        {"barn at 600", H::effectTypeFlyToBarn, 646, 748, 600, 300, 435, 460, 410, 345, true},
        // Straight down into a slot keeps both control points above it.
        {"container below", H::effectTypeFlyImageTowardsContainer, 300, 200, 300, 748, 300, 474, 300, 611,
         false},
        {"container aside", H::effectTypeFlyImageTowardsContainer, 100, 300, 712, 748, 100, 524, 304, 636,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEffectPtr e;
        if (c.type == H::effectTypeFly) e = handler->StartFly(c.x0, c.y0, c.x1, c.y1, red);
        if (c.type == H::effectTypeFlyToBarn) e = handler->StartFlyToBarn(c.x0, c.y0, c.x1, c.y1, red);
        if (c.type == H::effectTypeFlyImageTowardsContainer)
            e = handler->StartFlyImageTowardsContainer(c.x0, c.y0, c.x1, c.y1, red);
        // Stops here when no flight was started, as the checks below go through both pointers.
        ASSERT_TRUE(e && e->bezier);
        EXPECT_EQ(e->effecttype, c.type);
        EXPECT_EQ(e->done, 0);
        EXPECT_EQ(e->drawEffect, 1);
        EXPECT_EQ(e->img, red);
        const TBezier& b = *e->bezier;
        EXPECT_FLOAT_EQ(b.ax, c.x0);
        EXPECT_FLOAT_EQ(b.ay, c.y0);
        EXPECT_FLOAT_EQ(b.dx, c.x1);
        EXPECT_FLOAT_EQ(b.dy, c.y1);
        EXPECT_FLOAT_EQ(b.bx, c.bx);
        EXPECT_FLOAT_EQ(b.by, c.by);
        EXPECT_FLOAT_EQ(b.cx, c.cx);
        EXPECT_FLOAT_EQ(b.cy, c.cy);
        EXPECT_EQ(b.speedCorr, 1);
        EXPECT_FLOAT_EQ(b.baseSpeed, 6.0f);
        // The curve is still at its start because no Logic() call has run yet.
        EXPECT_EQ(b.t, 0);
        EXPECT_EQ(e->particleEffect != nullptr, c.trail);
        if (c.trail) {
            EXPECT_FALSE(e->particleEffect->Empty());
            EXPECT_NE(e->particleEffect, EffectFly) << "a copy, not the library's";
            EXPECT_FLOAT_EQ(e->particleEffect->X(), c.x0);
            EXPECT_FLOAT_EQ(e->particleEffect->Y(), c.y0);
        }
        // New flights go to the end of the list. The draw order in the window state test below
        // relies on this.
        EXPECT_EQ(handler->effects.back(), e);
    }
    EXPECT_EQ(handler->effects.size(), std::size(cases));
    EXPECT_EQ(handler->ParticleManager->Capacity(), 5000);
    // Two fly rows and two barn rows bring a trail each; the container flights have none and don't
    // count here.
    EXPECT_EQ(handler->ParticleManager->EffectCount(), 4);
}

TEST_F(EffectHandlerTest, AContainerFlightWithoutAPictureStartsNothing) {
    // The caller gets null back and must allow for it. A fly flight differs: it accepts a null
    // picture and still leaves a trail, which a later test uses.
    EXPECT_EQ(handler->StartFlyImageTowardsContainer(1, 2, 3, 4, nullptr), nullptr);
    EXPECT_TRUE(handler->effects.empty());
}

TEST_F(EffectHandlerTest, FlightsMoveAtSixPixelsATickAndTheTrailFollows) {
    auto e = handler->StartFly(200, 400, 500, 600, red);
    handler->Logic(0, nullptr); // the first step finds the speed and stays at A
    float x0 = 0, y0 = 0;
    e->bezier->GetCurrentPoint(x0, y0);
    EXPECT_NEAR(x0, 200, 0.01);
    EXPECT_NEAR(y0, 400, 0.01);
    // The trail's first particles start where the flight does.
    for (const tlParticle& p : handler->ParticleManager->Particles()) {
        EXPECT_NEAR(p.x, 200, 0.5);
        EXPECT_NEAR(p.y, 400, 0.5);
    }
    float px = x0, py = y0;
    for (int tick = 0; tick < 20; ++tick) {
        handler->Logic(0, nullptr);
        float x = 0, y = 0;
        e->bezier->GetCurrentPoint(x, y);
        // The distance is measured straight between two points on a curve and the speed is only
        // approximated, hence the tolerance of 0.6 around 6.
        EXPECT_NEAR(std::hypot(x - px, y - py), 6.0, 0.6);
        // The trail must sit on the new point within the same tick, not one step behind.
        EXPECT_FLOAT_EQ(e->particleEffect->X(), x);
        EXPECT_FLOAT_EQ(e->particleEffect->Y(), y);
        px = x, py = y;
    }
    // One tick before the loop and 20 in it, each adding a LogicDelta of 1.
    EXPECT_FLOAT_EQ(e->timer, 21);
}

TEST_F(EffectHandlerTest, WhenEachFlightIsDone) {
    struct Case {
        const char* name;
        int type;
        bool waitsForTrail;
    };
    for (const Case& c : {Case{"fly", H::effectTypeFly, false},
                          Case{"container", H::effectTypeFlyImageTowardsContainer, false},
                          Case{"barn", H::effectTypeFlyToBarn, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        TEffectPtr e = c.type == H::effectTypeFly ? handler->StartFly(300, 300, 400, 500, red)
                       : c.type == H::effectTypeFlyToBarn
                           ? handler->StartFlyToBarn(646, 748, 549, 350, red)
                           : handler->StartFlyImageTowardsContainer(300, 300, 400, 500, red);
        // Both hold the first tick at which something was seen, or -1: reached for the curve's
        // end, done for the flag. The loop ends as soon as done is set, so the flight is then
        // still in the handler's list.
        int reached = -1, done = -1;
        for (int tick = 1; tick < 1000 && done < 0; ++tick) {
            handler->Logic(0, nullptr);
            if (reached < 0 && e->bezier->t >= 1) reached = tick;
            if (e->done) done = tick;
            // Until the curve has ended no kind of flight may report done.
            if (reached < 0) {
                EXPECT_EQ(e->done, 0) << tick;
            }
        }
        ASSERT_GT(reached, 0);
        ASSERT_GT(done, 0);
        if (c.waitsForTrail) {
            // Softkilled on the next tick; its last particles live 50 ms.
            EXPECT_GE(done, reached + 10);
            EXPECT_LE(done, reached + 14);
            EXPECT_TRUE(e->particleEffect->dead());
        } else {
            // Fly and container flights don't wait: the tick after the curve's end marks them
            // done. A fly trail has stopped emitting by then, though its last particles may still
            // be alive.
            EXPECT_EQ(done, reached + 1);
            if (e->particleEffect) {
                EXPECT_FALSE(e->particleEffect->Emitting());
            }
        }
        // Owners see done for one tick; then it leaves the list.
        ASSERT_EQ(handler->effects.size(), 1u);
        handler->Logic(0, nullptr);
        EXPECT_TRUE(handler->effects.empty());
    }
}

TEST_F(EffectHandlerTest, WindowStatesFreezeFlyAndContainerFlightsAndHideContainerPictures) {
    struct Case {
        int state;
        bool frozen;
        bool containerHidden;
    };
    // Every listed state but playing freezes fly and container flights. Only the shop, the
    // spellbook and the before, after and failed level states also hide container pictures; 1, 5,
    // 8 and 11 freeze them in plain view.
    const Case cases[] = {
        {TEffectFarm::farmStatePlaying, false, false},
        {1, true, false}, // moving objects
        {TEffectFarm::farmStateShop, true, true},
        {TEffectFarm::farmStateBeforeLevel, true, true},
        {TEffectFarm::farmStateSpellbook, true, true},
        {5, true, false},
        {TEffectFarm::farmStateAfterLevel, true, true},
        {TEffectFarm::farmStateFailedLevel, true, true},
        {8, true, false}, // a message window
        {11, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SetUp();
        // The order of these starts matters. Drawing follows the list and stops at a hidden
        // container picture, so the fly flight before it stays visible and the green one after it
        // vanishes. Each neighbour has another colour, so Shows() can't take one for the other.
        auto fly = handler->StartFly(100, 300, 300, 400, blue);
        auto container = handler->StartFlyImageTowardsContainer(500, 200, 700, 500, red);
        auto after = handler->StartFly(100, 600, 300, 700, green);
        auto barn = handler->StartFlyToBarn(900, 700, 850, 300, blue);
        for (int tick = 0; tick < 10; ++tick)
            handler->Logic(0, nullptr);
        farm.state = c.state;
        // Taken just as the new state is set. Comparing floats for equality is right here, because
        // a frozen curve is not stepped at all and keeps the same value.
        const float flyT = fly->bezier->t, containerT = container->bezier->t, barnT = barn->bezier->t;
        for (int tick = 0; tick < 10; ++tick)
            handler->Logic(0, nullptr);
        EXPECT_EQ(fly->bezier->t == flyT, c.frozen);
        EXPECT_EQ(container->bezier->t == containerT, c.frozen);
        EXPECT_GT(barn->bezier->t, barnT) << "barn flights go on";
        const plat::Pixmap screen = Frame();
        EXPECT_TRUE(Shows(screen, *fly, "blue"));
        EXPECT_EQ(Shows(screen, *container, "red"), !c.containerHidden);
        EXPECT_EQ(Shows(screen, *after, "green"), !c.containerHidden) << "later effects stop with it";
    }
}

TEST_F(EffectHandlerTest, DrawEffectZeroKillsTheTrailAtOnceAndTheBarnPictureFliesOn) {
    auto shown = handler->StartFlyToBarn(646, 748, 549, 300, red);
    auto hidden = handler->StartFlyToBarn(712, 748, 549, 300, blue);
    for (int tick = 0; tick < 10; ++tick)
        handler->Logic(0, nullptr);
    // Counts the live particles that belong to one trail. All trails share one particle manager,
    // so the owner is told by comparing effect pointers.
    auto countOf = [&](const TEffectPtr& e) {
        int n = 0;
        for (const tlParticle& p : handler->ParticleManager->Particles())
            n += p.effect == e->particleEffect.get();
        return n;
    };
    // Needed so that the zero below proves something: the trail must have had particles to lose.
    ASSERT_GT(countOf(hidden), 0);
    hidden->drawEffect = 0;
    handler->Logic(0, nullptr);
    EXPECT_TRUE(hidden->particleEffect->Hidden());
    EXPECT_TRUE(hidden->particleEffect->dead());
    EXPECT_EQ(countOf(hidden), 0);
    // The other flight's particles must survive, which shows that the kill reaches one trail and
    // not the whole manager.
    EXPECT_GT(countOf(shown), 0);
    EXPECT_EQ(hidden->done, 0) << "still on its way";
    // The picture keeps flying to the end of its curve, then it is done.
    int ticks = 0;
    // The tick limit keeps a curve that never ends from hanging the test. Inside the loop the
    // picture is still drawn on each frame, since drawEffect 0 hides only the trail.
    while (!hidden->bezier->IsFinished() && ticks++ < 500) {
        EXPECT_TRUE(Shows(Frame(), *hidden, "blue"));
        handler->Logic(0, nullptr);
    }
    EXPECT_TRUE(hidden->bezier->IsFinished());
    // One more tick turns the finished curve into done. A barn flight usually waits for its trail,
    // but this one is already dead.
    handler->Logic(0, nullptr);
    EXPECT_EQ(hidden->done, 1);
}

TEST_F(EffectHandlerTest, RemoveAllEffectsEmptiesTheListWhileTheTrailsFadeOnScreen) {
    auto fly = handler->StartFly(100, 300, 600, 500, red);
    auto barn = handler->StartFlyToBarn(646, 748, 549, 300, red);
    for (int tick = 0; tick < 20; ++tick)
        handler->Logic(0, nullptr);
    const int before = handler->ParticleManager->ParticleCount();
    ASSERT_GT(before, 0);
    handler->RemoveAllEffects();
    EXPECT_TRUE(handler->effects.empty());
    // Removing flights must not touch living particles, only stop new ones; the equal count shows
    // that none vanished at once.
    EXPECT_EQ(handler->ParticleManager->ParticleCount(), before);
    // Still drawn, now that no flight draws them.
    const plat::Pixmap screen = Frame();
    // A red dot at half alpha over black gives about 128, so a bound of 80 tells a drawn particle
    // from the empty background.
    const tlParticle& p = handler->ParticleManager->Particles().back();
    EXPECT_GT(screen.At(int(p.x), int(p.y))[0], 80);
    // They fade out within their life and nothing new is emitted where the
    // flights stopped.
    for (int tick = 0; tick < 15; ++tick)
        handler->Logic(0, nullptr);
    EXPECT_EQ(handler->ParticleManager->ParticleCount(), 0);
    EXPECT_TRUE(fly->particleEffect->dead());
    EXPECT_TRUE(barn->particleEffect->dead());

    // The same for one effect removed on its own.
    auto single = handler->StartFly(100, 300, 600, 500, red);
    for (int tick = 0; tick < 5; ++tick)
        handler->Logic(0, nullptr);
    handler->RemoveEffect(single);
    EXPECT_TRUE(handler->effects.empty());
    for (int tick = 0; tick < 15; ++tick)
        handler->Logic(0, nullptr);
    EXPECT_TRUE(single->particleEffect->dead());
}

TEST_F(EffectHandlerTest, TheTrailsAreDrawnOnceWhateverTheNumberOfFlights) {
    // A fly trail alone, far from the barn flights, then with two of them.
    handler->StartFly(200, 200, 200, 600, nullptr);
    // The only tick of this test. Both frames are taken from the same particles, so any difference
    // between them would come from drawing alone.
    handler->Logic(0, nullptr);
    const plat::Pixmap alone = Frame();
    handler->StartFlyToBarn(900, 700, 850, 300, blue);
    handler->StartFlyToBarn(950, 700, 850, 300, blue);
    const plat::Pixmap withBarn = Frame();
    // The trail's one particle at the start point: red at half alpha over
    // black.
    const uint8_t* a = alone.At(200, 200);
    const uint8_t* b = withBarn.At(200, 200);
    // Red 255 at half alpha over black is about 128. A second draw of the same dot would raise it
    // to about 191, far outside the tolerance, and the equality below rules out extra draws for
    // the added flights.
    EXPECT_NEAR(a[0], 128, 12);
    EXPECT_EQ(a[0], b[0]);
}

TEST_F(EffectHandlerTest, ABarnThatMovedEndsItsFlightsAndLinkedFlightsEndTogether) {
    TEffectBarn barn{600, 250}; // its door at (549, 300)
    auto e = handler->StartFlyToBarn(646, 748, 549, 300, red);
    handler->Logic(0, &barn);
    EXPECT_EQ(e->done, 0);
    // Moves the door from x 549 to 599, away from the flight's end point, so the flight ends at
    // once instead of landing beside the barn. The unmoved barn in the tick before shows that
    // passing a barn does not end it by itself.
    barn.sx = 650;
    handler->Logic(0, &barn);
    EXPECT_EQ(e->done, 1);

    struct Case {
        int linkFlag;
        bool linkedDone;
    };
    // The first argument of Logic() decides whether the end of a flight also ends those in its
    // ref1 and ref2. Without it the links are ignored and the other two fly on.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.linkFlag);
        SetUp();
        auto first = handler->StartFlyToBarn(646, 748, 549, 300, red);
        auto second = handler->StartFlyToBarn(712, 748, 549, 300, red);
        auto third = handler->StartFlyToBarn(778, 748, 549, 300, red);
        // The first lands early: its curve is made short.
        first->bezier->t = 1;
        first->ref1 = second;
        first->ref2 = third;
        int ticks = 0;
        // Stops on the tick in which the first flight is done, so the checks below require the
        // linked ones to be done in that same tick.
        while (!first->done && ticks++ < 100)
            handler->Logic(c.linkFlag, nullptr);
        ASSERT_EQ(first->done, 1);
        EXPECT_EQ(second->done == 1, c.linkedDone);
        EXPECT_EQ(third->done == 1, c.linkedDone);
    }
}

TEST_F(EffectHandlerTest, PlantGrowthRestartsTheSpellAndEndsWithIt) {
    auto strip = TGameImage::CreateFromImage(plat::LoadImage(Square(20, 0, 255, 0)), "spell", 1);
    farm.plantSpell = std::make_shared<MVAnimation>();
    farm.plantSpell->Init({0}, 1, 1250, strip, 1);
    farm.plantSpell->admin.Cycle = 0; // plays once
    auto e = handler->StartPlantGrow(300, 200);
    EXPECT_EQ(e->effecttype, H::effectTypePlantGrow);
    // Starting the growth restarts the farm's shared animation, so it must count as running again.
    EXPECT_FALSE(farm.plantSpell->IsFinished());
    // Drawn 20 pixels below the plot.
    const plat::Pixmap screen = Frame();
    // The plot is at y 200, so the picture belongs at 220. The point at 195 is above it and must
    // stay black.
    EXPECT_GT(screen.At(300, 220)[1], 200);
    EXPECT_LT(screen.At(300, 195)[1], 50);
    // 1250 ms are 250 ticks.
    EXPECT_EQ(TicksUntilDone(*e), 251);

    // Without the farm's spell there is nothing to show.
    farm.plantSpell.reset();
    auto bare = handler->StartPlantGrow(10, 10);
    EXPECT_EQ(TicksUntilDone(*bare), 1);
}

TEST_F(EffectHandlerTest, WithoutAFlyEffectFlightsStillArrive) {
    // EffectFly is shared by the whole suite. It has to be put back at the end, or SetUp's assert
    // would fail for the tests that follow in this process.
    const auto kept = EffectFly;
    EffectFly.reset();
    auto fly = handler->StartFly(300, 300, 400, 500, red);
    auto barn = handler->StartFlyToBarn(646, 748, 549, 300, red);
    // The trail object exists but is empty, so code may go through particleEffect without a null
    // check.
    EXPECT_TRUE(fly->particleEffect->Empty());
    EXPECT_GT(TicksUntilDone(*fly), 10);
    // A barn flight waits for its trail to die, and an empty trail must not make it count as done
    // before the curve has been flown.
    EXPECT_GT(TicksUntilDone(*barn), 10) << "not at once";
    EXPECT_TRUE(barn->bezier->IsFinished());
    EXPECT_EQ(handler->ParticleManager->ParticleCount(), 0);
    EffectFly = kept;
}

} // namespace
