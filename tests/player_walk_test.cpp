// The farmer's walks on hand-made masks: round an obstacle by its anchor
// ring, which way a tie goes, targets she gives up, the heading's animation
// and its 400 ms throttle, and a tick of nearly no time.
#include "farm/container.h"
#include "farm/farm_play.h"
#include "farm/player.h"
#include "framework/logic_time.h"
#include "support/fake_clock.h"
#include "support/farm_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using P = TPlayer;

// An obstacle of 6 x 4 tiles at column 10, row 8: its footprint covers screen
// x 295-468 and y 234-341; the mask blocks x 310-455, y 250-325 and leaves
// the ring of anchors free.
constexpr int kColumn = 10, kRow = 8;

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogicDelta = 1;
        ClearMask(map);
        container.Init();
        player.Link(&map, &container, &farm);
        player.Init();
        player.SetState(P::playerStateIdle);
    }
    void TearDown() override { LogicDelta = 1; }

    // Anchors as screen points; the ring keeps this order.
    std::shared_ptr<FixtureObject> Obstacle(const std::vector<std::pair<int, int>>& anchors) {
        auto o = AddFixture(map, objTypeBarn, kColumn, kRow, 6, 4);
        for (auto [x, y] : anchors)
            o->AnchorPoints.push_back({double(x) - o->sx, double(y) - o->sy});
        BlockMask(map, 310, 250, 456, 326);
        return o;
    }
    void StandAt(float footX, float footY) {
        player.sx = footX;
        player.sy = footY - P::collisionModifyY;
    }
    void WalkTo(int x, int y) {
        player.queue->AddNew(nullptr, x, y);
        player.Logic(); // she starts walking
    }
    // Ticks until she stops walking; the feet positions she passed.
    std::vector<std::pair<float, float>> Walk(int maxTicks) {
        std::vector<std::pair<float, float>> path;
        for (int i = 0; i < maxTicks && player.playerState == P::playerStateRunning; ++i) {
            player.Logic();
            path.push_back({player.sx, player.sy + P::collisionModifyY});
        }
        return path;
    }
    static bool Passes(const std::vector<std::pair<float, float>>& path, int x, int y) {
        for (auto [px, py] : path)
            if (std::fabs(px - float(x)) < 3 && std::fabs(py - float(y)) < 3) return true;
        return false;
    }

    FakeClock clock{100000};
    TFarmMap map;
    TContainer container;
    TFarmplay farm;
    TPlayer player;
};

// Left, top-left, top, top-right, bottom-right, bottom, bottom-left.
const std::vector<std::pair<int, int>> kRing = {{302, 242}, {382, 242}, {462, 242},
                                                {462, 337}, {382, 337}, {302, 337}};

TEST_F(WalkTest, RoundAnObstacleAlongItsAnchors) {
    Obstacle(kRing);
    StandAt(250, 290);
    WalkTo(520, 290);
    const auto path = Walk(1000);
    EXPECT_EQ(player.playerState, P::playerStateIdle);
    EXPECT_TRUE(player.queue->items.empty());
    EXPECT_NEAR(player.sx, 520, 0.01);
    EXPECT_NEAR(player.sy + P::collisionModifyY, 290, 0.01);
    // The bottom way is shorter: from the bottom-left anchor, nearest her, to
    // the bottom and the bottom-right ones.
    EXPECT_TRUE(Passes(path, 382, 337));
    EXPECT_TRUE(Passes(path, 462, 337));
    EXPECT_FALSE(Passes(path, 382, 242));
    EXPECT_LT(path.size(), 300u);
}

TEST_F(WalkTest, ATieGoesBackward) {
    // A diamond: left, top, right, bottom. From the left both neighbours see
    // the far target.
    Obstacle({{300, 288}, {382, 240}, {464, 288}, {382, 337}});
    StandAt(250, 288);
    WalkTo(900, 288);
    for (int i = 0; i < 200 && !player.HasWalkPath(); ++i)
        player.Logic();
    ASSERT_TRUE(player.HasWalkPath());
    EXPECT_EQ(player.walkPath, std::vector<int>{3}) << "the previous-link pass";
}

TEST_F(WalkTest, TargetsSheGivesUp) {
    struct Case {
        const char* name;
        std::function<void()> layout;
        int targetX, targetY;
        int ticks;
        bool placedOnTarget; // else she stays where she stood
    };
    const Case cases[] = {
        {"a target on the mask is dropped at once", [&] { Obstacle(kRing); }, 400, 290, 1, false},
        {"no anchor sees a target walled in",
         [&] {
             Obstacle(kRing);
             // A pocket inside the blocked middle.
             for (int y = 270 / 2; y < 306 / 2; ++y)
                 for (int x = 360 / 2; x < 400 / 2; ++x)
                     map.collisionMask.At(x, y)[3] = 0;
         },
         380, 288, 200, true},
        {"a blocked pixel outside every footprint", [&] { BlockMask(map, 300, 200, 320, 400); }, 520, 290,
         200, true},
        // As a broom stand: a mask but no ring. She once ran on the spot
        // against it for good.
        {"an obstacle without anchors", [&] { Obstacle({}); }, 520, 290, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.mapObjects.clear();
        ClearMask(map);
        c.layout();
        player.queue->Clear();
        player.SetState(P::playerStateIdle);
        player.readyForNewAction = 1;
        StandAt(250, 290);
        WalkTo(c.targetX, c.targetY);
        Walk(c.ticks);
        EXPECT_EQ(player.playerState, P::playerStateIdle);
        EXPECT_TRUE(player.queue->items.empty());
        if (c.placedOnTarget) {
            EXPECT_EQ(player.sx, c.targetX);
            EXPECT_EQ(player.sy, c.targetY - P::collisionModifyY);
        } else {
            EXPECT_EQ(player.sx, 250);
            EXPECT_EQ(player.sy, 240);
        }
    }
}

TEST_F(WalkTest, TheHeadingChoosesTheAnimation) {
    const std::pair<double, MVAnimationPtr P::*> cases[] = {
        {0, &P::animWalkRight},       {21.9, &P::animWalkRight},   {22, &P::animWalkDownRight},
        {90, &P::animWalkDown},       {157, &P::animWalkLeft},     {200, &P::animWalkLeft},
        {247, &P::animWalkUp},        {291.9, &P::animWalkUp},     {292, &P::animWalkUpRight},
        {336.9, &P::animWalkUpRight}, {337, &P::animWalkRight},    {-23, &P::animWalkRight},
        {-24, &P::animWalkUpRight},   {112, &P::animWalkDownLeft},
    };
    for (auto [angle, anim] : cases) {
        player.SetAnimation(player.animIdle, 1);
        clock.Advance(400);
        player.SetRunningAnimation(angle);
        EXPECT_EQ(player.currentAnim, player.*anim) << angle;
    }
}

TEST_F(WalkTest, TheAnimationChangesAtMostEvery400Ms) {
    StandAt(100, 100);
    WalkTo(600, 100);
    EXPECT_EQ(player.currentAnim, player.animWalkRight) << "the first one at once";
    player.SetRunningAnimation(90);
    clock.Advance(399);
    player.SetRunningAnimation(90);
    EXPECT_EQ(player.currentAnim, player.animWalkRight);
    clock.Advance(1);
    player.SetRunningAnimation(90);
    EXPECT_EQ(player.currentAnim, player.animWalkDown);
}

TEST_F(WalkTest, ATickOfNearlyNoTimeEndsItsSearchAtOnce) {
    Obstacle(kRing);
    StandAt(308.5f, 290);
    MVQueueItem target;
    target.sx = 520;
    target.sy = 290;
    LogicDelta = 1e-6f;
    player.FindShortestPath(target);
    const std::vector<int> tiny = player.walkPath;
    LogicDelta = 0;
    player.FindShortestPath(target);
    EXPECT_EQ(player.walkPath, tiny) << "a tick of no time";
    LogicDelta = 1;
    player.FindShortestPath(target);
    EXPECT_EQ(player.walkPath, tiny) << "the same search as a whole tick";
    EXPECT_EQ(tiny, (std::vector<int>{4, 3}));
}

} // namespace
