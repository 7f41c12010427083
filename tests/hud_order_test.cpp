// The HUD: the plank's layout, its slide-in with one bounce, the pieces'
// moves, what the plank, the clocks and the money draw, the harvest particle
// that pays a line when it arrives, the combo reward and the trophy notice.
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Sets a width and a height and no pixels. The plank widths expected in the tests below are sums
// of the sizes given here.
MVImagePtr Picture(int w, int h) {
    auto img = std::make_shared<MVImage>();
    img->image = std::make_shared<TGameImage>();
    img->image->w = w;
    img->image->h = h;
    return img;
}

// A customer with one order line: code says which product is wanted, count how many are still
// owed.
std::shared_ptr<TCustomer> Customer(int code, int count) {
    auto c = std::make_shared<TCustomer>();
    auto l = std::make_shared<TCustomerProduct>();
    l->ContentType = code;
    l->Count = count;
    c->ProductList.push_back(l);
    return c;
}

// Sets up the globals that the HUD code reads and puts them back afterwards. The picture widths
// are the basis of the expected numbers: 24 for each end piece, 200 per card, 90 for the stack
// piece and 190 for the clock.
class HudOrder : public ::testing::Test {
protected:
    TImages images;
    TGameGUI gui;
    // Points into the object held by CurrentSaveData, so it is valid from SetUp until TearDown
    // resets that. The layout test changes chapter and level and still fills the queue through
    // this pointer.
    TLevelProgress* level = nullptr;

    void SetUp() override {
        images.fieldLeft = Picture(24, 52);
        images.fieldRight = Picture(24, 52);
        images.fieldPlank = Picture(200, 52);
        images.fieldNext = Picture(90, 52);
        images.fieldClock = Picture(190, 52);
        // The global points at a member of the fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        GameImages = &images;
        CurrentSaveData = std::make_shared<TSaveData>();
        CurrentSaveData->savegame->Clear();
        CurrentSaveData->gameType = GameModeNormal;
        // In normal mode chapter 2, level 1 has a clock, while chapter 1, level 1 has none. The
        // tests that expect a clock on the plank depend on this choice.
        CurrentSaveData->savegame->GameProgress.CurrentChapter = 2;
        CurrentSaveData->savegame->GameProgress.CurrentLevel = 1;
        level = CurrentLevelProgress();
        // With a delta of 1 each logic call advances one tick. A tick is 5 ms, so the tests can
        // count loop passes as time: 200 calls make 1000 ms.
        LogicDelta = 1;
        gui.Load();
    }
    void TearDown() override {
        GameImages = nullptr;
        CurrentSaveData.reset();
    }
    // Replaces the whole queue with n new customers, so no card place from an earlier case can
    // satisfy a later check.
    void Waiting(int n) {
        level->CustomerLeft.clear();
        for (int i = 0; i < n; ++i)
            level->CustomerLeft.push_back(Customer(1, 1));
    }
};

// Each row can be added up by hand. Relaxed with four waiting gives 24 + 3 * 200 + 90 + 24 = 738,
// the left edge is (1024 - 738) / 2 = 143, and the first card follows at 143 + 24 = 167. In the
// second row the clock lies between the left end and the cards: 193 + 24 + 190 = 407. An expected
// -1 means that the piece is not placed.
TEST_F(HudOrder, PlankLayoutCentresThePiecesAndCards) {
    struct Case {
        const char* what;
        int mode, chapter, level, waiting;
        float width, left, cards[3], next, right;
    };
    const Case cases[] = {
        // Clockless: no clock piece; four waiting show the stack piece.
        {"relaxed, four waiting", GameModeRelaxed, 1, 1, 4, 738, 143, {167, 367, 567}, 767, 857},
        {"normal level 2, two waiting", GameModeNormal, 2, 1, 2, 638, 193, {407, 607, -1}, -1, 807},
        {"normal first level is clockless", GameModeNormal, 1, 1, 1, 248, 388, {412, -1, -1}, -1, 612},
        // Free mode always counts the clock.
        {"free mode, none waiting", GameModeFree, 1, 1, 0, 238, 393, {-1, -1, -1}, -1, 607},
    };
    for (const Case& c : cases) {
        CurrentSaveData->gameType = c.mode;
        CurrentSaveData->savegame->GameProgress.CurrentChapter = c.chapter;
        CurrentSaveData->savegame->GameProgress.CurrentLevel = c.level;
        Waiting(c.waiting);
        // The same gui serves all rows. Without this reset the 767 from the first row would
        // remain, and the -1 expected in the later rows could not show that the stack piece was
        // left alone.
        gui.HudNext.GotoX = -1;
        // The call returns the width and also places the pieces, so it has to come before the
        // checks of their coordinates.
        EXPECT_EQ(gui.CalculateHudLength(1, 1, 0, nullptr, -1), c.width) << c.what;
        EXPECT_EQ(gui.HudLeft.X, c.left) << c.what;
        EXPECT_EQ(gui.HudRight.X, c.right) << c.what;
        EXPECT_EQ(gui.HudNext.GotoX, c.next) << c.what;
        for (int i = 0; i < 3 && i < c.waiting; ++i) {
            EXPECT_EQ(level->CustomerLeft[size_t(i)]->X, c.cards[i]) << c.what << " card " << i;
            // SlotX counts from 1 while the queue counts from 0, hence the i + 1. Both have to
            // name the same place.
            EXPECT_EQ(gui.SlotX(i + 1), c.cards[i]) << c.what << " slot " << i + 1;
        }
        if (c.waiting > 3) {
            EXPECT_EQ(level->CustomerLeft[3]->GotoX, -1) << "a stacked customer has no place";
        }
    }
}

TEST_F(HudOrder, SlideInBouncesOnceThenTheCardsStart) {
    Waiting(2);
    gui.UpdateHudDropPosition();
    // The start depends on the width. Two cards with a clock are 638 wide, so the slide begins at
    // -(319 + 542) = -861 and runs up to 0, the resting place.
    EXPECT_EQ(gui.HudCurrentPositionX, -(638.0f / 2 + 542));
    // The customers wait in the start state during the slide and become normal once the plank is
    // at rest, which the end of the test checks.
    EXPECT_EQ(level->CustomerLeft[0]->State, TCustomer::customerStateStart);
    EXPECT_EQ(level->CustomerLeft[1]->Position, 2);
    int arrivals = 0;
    float lowestAfterBounce = 0;
    for (int t = 0; t < 2000; ++t) {
        // The flag is read before and after the tick so that its change from zero to set counts as
        // one arrival. A second slide with another bounce would make the count 2.
        const int bounced = gui.HudBounced;
        gui.LogicHud();
        if (!bounced && gui.HudBounced) ++arrivals;
        if (gui.HudBounced) lowestAfterBounce = std::min(lowestAfterBounce, gui.HudCurrentPositionX);
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(gui.HudCurrentPositionX, 0);
    EXPECT_LT(lowestAfterBounce, -15); // it springs back about 21 pixels
    EXPECT_EQ(level->CustomerLeft[0]->State, TCustomer::customerStateNormal);
    // The slot the layout test expects for this queue: 193 for the left edge, 24 for the end piece
    // and 190 for the clock.
    EXPECT_EQ(level->CustomerLeft[0]->X, 407);
}

// A harvested unit is first booked in DeleteCount and leaves Count when the particle arrives. The
// two rows show both outcomes: 2 owed becomes 1 and the line stays, 1 owed becomes 0, so the line
// goes and the customer is finished.
TEST_F(HudOrder, HarvestParticleLowersTheLineOnArrival) {
    struct Case {
        int count;        // owed before
        int left;         // owed after
        bool lineRemains; // an empty line goes
        int state;        // a customer without lines is stamped
    };
    for (const Case& c : {Case{2, 1, true, TCustomer::customerStateNormal},
                          Case{1, 0, false, TCustomer::customerStateFinished}}) {
        level->CustomerLeft = {Customer(1, c.count)};
        auto customer = level->CustomerLeft[0];
        // Sets the state directly, as no slide-in runs here to do it.
        customer->SetStateNormal();
        auto line = customer->ProductList[0];
        ASSERT_EQ(level->HarvestedItem(1, 600, 300), 1);
        // One unit is in flight. It is still part of Count, and DeleteCount returns to 0 when it
        // lands.
        EXPECT_EQ(line->DeleteCount, 1);
        ASSERT_EQ(gui.HarvestParticleList.size(), 1u);
        // The curve takes 1000 ms: 200 ticks.
        for (int t = 0; t < 199; ++t)
            gui.LogicHarvestParticle();
        EXPECT_EQ(line->Count, c.count) << "not there yet";
        // After 199 ticks the curve stands at 995 ms. The two calls cover the tick that reaches
        // 1000 ms and one more, so the test does not fix which of them pays the line and which
        // removes the particle.
        gui.LogicHarvestParticle();
        gui.LogicHarvestParticle();
        EXPECT_EQ(line->Count, c.left);
        EXPECT_EQ(line->DeleteCount, 0);
        EXPECT_EQ(!customer->ProductList.empty(), c.lineRemains);
        EXPECT_EQ(customer->State, c.state);
        EXPECT_TRUE(gui.HarvestParticleList.empty()) << "an empty effect is dead at once";
    }
}

// The reward passes through two stages. The particle's arrival puts the sum in ScoreAdder, and
// DrawScore then moves it to the score one unit per drawn frame, so the score depends on drawing
// and not on logic ticks.
TEST_F(HudOrder, ComboRewardAddsItsSumWhenItReachesTheMoney) {
    gui.CreateComboParticle(700, 300, 50);
    for (int t = 0; t < 199; ++t)
        gui.LogicComboParticle();
    EXPECT_EQ(gui.ScoreAdder, 0);
    gui.LogicComboParticle();
    gui.LogicComboParticle();
    EXPECT_EQ(gui.ScoreAdder, 50);
    const int before = CurrentGameProgress()->Score;
    // Sixty frames are ten more than the 50 units need. The extra frames show that counting stops
    // at zero and does not run below it.
    for (int frame = 0; frame < 60; ++frame)
        gui.DrawScore();
    // One unit a drawn frame.
    EXPECT_EQ(CurrentGameProgress()->Score, before + 50);
    EXPECT_EQ(gui.ScoreAdder, 0);
}

// Runs the layout and the slide for every queue length from 0 to 9, with and without a clock, and
// derives the expected places a second way, from right to left.
TEST_F(HudOrder, PlankWidthStartAndOneBounceForEveryQueue) {
    for (const bool clockless : {true, false}) {
        for (int n = 0; n <= 9; ++n) {
            CurrentSaveData->gameType = clockless ? GameModeRelaxed : GameModeNormal;
            Waiting(n);
            // At most three cards are shown, and a fourth customer adds the stack piece once,
            // however long the queue is. Five waiting with a clock give 48 + 600 + 190 + 90 = 928.
            const float w =
                24 + 24 + 200.0f * float(std::min(n, 3)) + (clockless ? 0 : 190) + (n > 3 ? 90 : 0);
            const std::string what = std::to_string(n) + (clockless ? " clockless" : " with clock");
            gui.HudNext.GotoX = -1;
            ASSERT_EQ(gui.CalculateHudLength(0, 1, 0, nullptr, -1), w) << what;
            // Walking left from the centred plank's right edge.
            float pos = w + (1024 - w) / 2 - 24;
            EXPECT_EQ(gui.HudRight.GotoX, pos) << what;
            if (n > 3) {
                pos -= 90;
                EXPECT_EQ(gui.HudNext.GotoX, pos) << what;
            }
            // Runs from the last visible card to the first because the walk goes leftwards.
            for (int i = std::min(n, 3) - 1; i >= 0; --i) {
                pos -= 200;
                EXPECT_EQ(level->CustomerLeft[size_t(i)]->GotoX, pos) << what << " card " << i;
            }
            pos -= (clockless ? 0 : 190) + 24;
            EXPECT_EQ(gui.HudLeft.GotoX, pos) << what;

            gui.UpdateHudDropPosition();
            // Read as a shift from the resting place, this puts the right edge of the plank at 512
            // + w / 2 - (w / 2 + 542) = -30, just off the left side, whatever its width.
            EXPECT_EQ(gui.HudCurrentPositionX, -(w / 2 + 542)) << what;
            int arrivals = 0;
            // The limit of 3000 ticks keeps a plank that never settles from hanging the test. The
            // loop survives the bounce because the arrival sets the position to -1 and not to 0.
            for (int t = 0; t < 3000 && gui.HudCurrentPositionX < 0; ++t) {
                const int bounced = gui.HudBounced;
                gui.LogicHud();
                if (!bounced && gui.HudBounced) {
                    ++arrivals;
                    EXPECT_EQ(gui.HudCurrentPositionX, -1) << what;
                    // A negative step moves the plank back to the left, and this first step
                    // determines how far it springs back.
                    EXPECT_FLOAT_EQ(gui.HudDropIncrease, -0.85f) << what;
                }
            }
            EXPECT_EQ(arrivals, 1) << what;
            EXPECT_EQ(gui.HudCurrentPositionX, 0) << what << " at rest";
        }
    }
}

TEST_F(HudOrder, PieceBouncesOnceOntoItsTarget) {
    // One target lies left and one right of the start at 400, so both directions of flight are
    // covered.
    for (const float target : {300.0f, 500.0f}) {
        gui.HudRight.X = 400;
        gui.HudRight.GotoX = target;
        // Called after X and GotoX are set, so the flight starts with the new distance in place.
        gui.HudRight.ResetFly();
        int passes = 0;
        float prev = gui.HudRight.X;
        for (int t = 0; t < 2000; ++t) {
            gui.HudRight.Logic();
            // A pass is either a jump across the target, where the two differences have opposite
            // signs, or a stop one pixel short of it: 301 on the way from 400 to 300, 499 on the
            // way to 500. Resting on the target gives a product of 0 and is not counted.
            if ((prev - target) * (gui.HudRight.X - target) < 0 ||
                gui.HudRight.X == target + (target < 400 ? 1 : -1))
                ++passes;
            prev = gui.HudRight.X;
        }
        EXPECT_EQ(gui.HudRight.X, target) << target;
        EXPECT_EQ(gui.HudRight.FlyBounced, 0) << target;
        EXPECT_EQ(passes, 1) << target << ": one spring back";
    }
}

// What a drawing call put on the screen, by name.
class HudDraw : public HudOrder {
protected:
    // Filled by the drawing code while GuiDrawLog points at it. Tests clear it before the call
    // they want to look at.
    std::vector<TGuiDrawEntry> log;
    void SetUp() override {
        // The base comes first because the code below adds to its pictures and the GUI needs its
        // save data.
        HudOrder::SetUp();
        for (auto f : {&TImages::fieldCustomer, &TImages::fieldCustomerMO, &TImages::next2, &TImages::next3,
                       &TImages::next4, &TImages::customer04, &TImages::customer01b})
            images.*f = Picture(40, 40);
        GamePlay = std::make_unique<TGamePlay>();
        GamePlay->farmplay = std::make_shared<TFarmplay>();
        GameGUI.reset();
        GuiDrawLog = &log;
    }
    void TearDown() override {
        // The teardown runs in the reverse order of the setup. The log pointer goes first, and the
        // GUI goes while the save data still exists, since money it has not finished counting is
        // paid into the score when it is replaced, as the last test shows.
        GuiDrawLog = nullptr;
        GameGUI.reset();
        GamePlay.reset();
        HudOrder::TearDown();
    }
    // A GUI of its own, as the game screen makes it.
    TGameGUI& Global() {
        if (!GameGUI) {
            GameGUI = std::make_unique<TGameGUI>();
            GameGUI->Load();
            // Position 0 is the resting place, so drawing tests see the plank without running the
            // slide-in.
            GameGUI->HudCurrentPositionX = 0;
        }
        return *GameGUI;
    }
    // The pointers refer to entries of log. They are valid until the log is cleared or drawn into
    // again, so call this after the drawing.
    std::vector<const TGuiDrawEntry*> Named(const std::string& what) const {
        std::vector<const TGuiDrawEntry*> out;
        for (const TGuiDrawEntry& e : log)
            if (e.what == what) out.push_back(&e);
        return out;
    }
};

// The stack picture grows with the queue: none at four waiting, fieldCustomer at five, next2 at
// six and next4 at eight, where it stops growing, as twelve shows. The offsets are relative to the
// x of the stack piece, and the face on the front card moves left as the pile grows.
TEST_F(HudDraw, StackPieceAndFrontCard) {
    struct Case {
        int waiting;
        const char* stack; // nullptr: none
        float dx, frontDx;
    };
    const Case cases[] = {{2, nullptr, 0, 0},          {3, nullptr, 0, 0},  {4, nullptr, 0, 1},
                          {5, "fieldCustomer", 4, -1}, {6, "next2", 3, -4}, {8, "next4", 3, -9},
                          {12, "next4", 3, -9}};
    for (const Case& c : cases) {
        Waiting(c.waiting);
        for (auto& customer : level->CustomerLeft)
            customer->CharacterImage = 4;
        TGameGUI& g = Global();
        g.CalculateHudLength(1, 1, 0, nullptr, -1);
        log.clear();
        g.HudNext.Draw();
        const auto next = Named("fieldNext");
        if (c.waiting <= 3) {
            EXPECT_TRUE(log.empty()) << c.waiting << ": no stack piece";
            continue;
        }
        ASSERT_EQ(next.size(), 1u) << c.waiting;
        const float x = next[0]->x;
        // Half of the 90 pixel width: the piece is drawn about its centre, while HudNext.X is its
        // left edge.
        EXPECT_EQ(x, g.HudNext.X + 45) << c.waiting;
        if (c.stack) {
            const auto stack = Named(c.stack);
            ASSERT_FALSE(stack.empty()) << c.waiting;
            EXPECT_EQ(stack[0]->x, x + c.dx) << c.waiting;
            EXPECT_EQ(stack[0]->y, next[0]->y - 12) << c.waiting;
        }
        const auto face = Named("face");
        ASSERT_EQ(face.size(), 1u) << c.waiting;
        EXPECT_EQ(face[0]->x, x + c.frontDx) << c.waiting;
    }
}

TEST_F(HudDraw, CardLinesIconsAndCounts) {
    for (int lines : {1, 2, 3}) {
        auto customer = std::make_shared<TCustomer>();
        customer->CharacterImage = 1;
        for (int i = 0; i < lines; ++i) {
            auto l = std::make_shared<TCustomerProduct>();
            l->ContentType = i + 1;
            // All counts are equal so that one name, text:7, finds every count on the card.
            l->Count = 7;
            customer->ProductList.push_back(l);
        }
        log.clear();
        Global().DrawHUDCustomer(300, *customer, 26, -1, -1);
        const auto face = Named("face");
        ASSERT_EQ(face.size(), 1u);
        EXPECT_EQ(face[0]->x, 300 - 68);
        // The row of icons is centred using whole numbers: lines * 45 / 2 is 22, 45 and 67 for one
        // to three lines, so the first icon base is 314, 291 and 269. Dividing as a float would
        // shift the rows of one and three lines by half a pixel.
        const float first = 300 + float(36 - lines * 45 / 2);
        const auto icons = Named("icon"), counts = Named("text:7");
        ASSERT_EQ(icons.size(), size_t(lines));
        ASSERT_EQ(counts.size(), size_t(2 * lines)) << "a shadow pass, then the plain one";
        for (int i = 0; i < lines; ++i) {
            EXPECT_EQ(icons[size_t(i)]->x, first + 45.0f * float(i) - 2) << lines;
            // The passes alternate line by line, so entry 2 * i is the first pass of line i.
            EXPECT_EQ(counts[size_t(2 * i)]->x, first + 45.0f * float(i) + 12) << lines;
            // Drawing also stores the place of each line in the product itself, so the call
            // changes the customer it draws.
            EXPECT_EQ(customer->ProductList[size_t(i)]->X, first + 45.0f * float(i) + 13);
            EXPECT_EQ(customer->ProductList[size_t(i)]->Y, 26 - 23);
        }
    }
    // A face number from a damaged save draws no face.
    auto stranger = std::make_shared<TCustomer>();
    stranger->CharacterImage = 14;
    log.clear();
    Global().DrawHUDCustomer(300, *stranger, 26, -1, -1);
    EXPECT_TRUE(Named("face").empty());
}

TEST_F(HudDraw, ClockTextColourPausedAndPie) {
    TGameGUI& g = Global();
    TFarmplay& farm = *GamePlay->farmplay;
    level->TimeLeft = 65;
    CurrentLevelData()->TimeLimit = 130;
    level->ClockTimer = TAnimation::Create(130000);
    level->ClockTimer->Start();
    // Draws anew on each call and returns the first text entry. The pointer refers to the log that
    // the next call clears, so each check below makes its own call.
    const auto clockText = [&]() -> const TGuiDrawEntry* {
        log.clear();
        g.DrawClock(100, 20);
        for (const TGuiDrawEntry& e : log)
            if (e.what.rfind("text:", 0) == 0) return &e;
        return nullptr;
    };
    ASSERT_TRUE(clockText());
    EXPECT_EQ(clockText()->what, "text:01:05");
    EXPECT_EQ(clockText()->g, 255) << "white";
    // The colour follows what remains on ClockTimer, while the text follows TimeLeft: it still
    // reads 01:05 with about ten seconds on the timer.
    level->ClockTimer->Counter = MsToTicks(9990);
    EXPECT_EQ(clockText()->g, 0) << "red below 10 s";
    level->ClockTimer->Counter = MsToTicks(10010);
    EXPECT_EQ(clockText()->g, 255);
    for (int state = 0; state < TFarmplay::farmStateCount; ++state) {
        farm.farmState = state;
        // The states 0, 3, 6 and 7 show the time, the others show the paused text.
        const bool paused = state == 1 || state == 2 || state == 4 || state == 5 || state >= 8;
        EXPECT_EQ(clockText()->what, paused ? "text:Paused" : "text:01:05") << state;
    }
    farm.farmState = 0;
    g.gameMenu->Active = 1;
    EXPECT_EQ(clockText()->what, "text:Paused") << "pause menu";
    g.gameMenu->Active = 0;

    // The pie: a quarter elapsed lies in the first half, three quarters in
    // the second; the hand turns with it.
    struct Pie {
        float e;
    };
    for (const Pie& p : {Pie{0.25f}, Pie{0.75f}}) {
        log.clear();
        g.DrawPercentageClock(p.e, 100, 20);
        std::vector<std::string> order;
        for (const TGuiDrawEntry& e : log)
            order.push_back(e.what);
        const std::vector<std::string> first = {"clockEmpty", "clockFull", "clockEmpty", "clockOverlay",
                                                "clockArrow"};
        const std::vector<std::string> second = {"clockEmpty", "clockFull", "clockFull", "clockOverlay",
                                                 "clockArrow"};
        EXPECT_EQ(order, p.e <= 0.5f ? first : second) << p.e;
        // The hand turns through half a circle over the level, starting at 90 degrees: a quarter
        // elapsed gives 135, three quarters give 225.
        EXPECT_FLOAT_EQ(log.back().rotation, 360 * (0.25f + p.e * 0.5f)) << p.e;
        EXPECT_EQ(log.back().x, 100 - 70 - 1) << p.e;
    }
    // A level without a limit shows a full clock, not a division by zero.
    CurrentLevelData()->TimeLimit = 0;
    log.clear();
    g.DrawClock(100, 20);
    EXPECT_FLOAT_EQ(log.back().rotation, 90) << "nothing elapsed";
}

TEST_F(HudDraw, CalendarMonthOutsideTheTableIsEmpty) {
    TGameProgress& progress = *CurrentGameProgress();
    progress.monthNames = {"April", "May", "June", "July", "August"};
    progress.currentYear = 3;
    // Months count from 1, so 1 is April and 5 is August in this table of five. A number below or
    // above it leaves the name empty, but the year and the dash are still drawn.
    for (const auto& [month, name] :
         std::vector<std::pair<int, std::string>>{{1, "April"}, {5, "August"}, {7, ""}, {0, ""}, {-3, ""}}) {
        progress.currentMonth = month;
        log.clear();
        Global().DrawClockFreeMode(100, 20);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].what, "text:" + gui::Text("ClockYear") + "3 - " + name) << month;
    }
}

TEST_F(HudDraw, EmptyClocklessPlankRisesAway) {
    // This local name hides the fixture's gui. The test works on the global GUI, whose position is
    // already at rest.
    TGameGUI& gui = Global();
    CurrentSaveData->gameType = GameModeRelaxed;
    Waiting(1);
    gui.CalculateHudLength(1, 1, 0, nullptr, -1);
    const float restY = gui.HudLeft.Y;
    level->CustomerLeft.clear(); // the last customer went: the pieces close in
    // First the end pieces close the gap left by the card. LinePosition is set once they have met,
    // and the rise starts from there.
    for (int t = 0; t < 400 && !gui.HudLeft.LinePosition; ++t)
        gui.LogicHud();
    ASSERT_TRUE(gui.HudLeft.LinePosition);
    ASSERT_TRUE(gui.HudRight.LinePosition);
    // The rise takes 500 ms, or 100 ticks. After 99 it must not be complete, and three more calls
    // carry it past the end. DrawY moves on the way, and Y holds the new height afterwards.
    for (int t = 0; t < 99; ++t)
        gui.LogicHud();
    EXPECT_GT(gui.HudLeft.DrawY, restY - 50) << "not yet";
    for (int t = 0; t < 3; ++t)
        gui.LogicHud();
    EXPECT_FALSE(gui.HudLeft.LinePosition) << "500 ms";
    EXPECT_EQ(gui.HudLeft.Y, restY - 50);
    EXPECT_EQ(gui.HudRight.Y, restY - 50);
}

// Here d is the start minus the target, so a positive d means a target to the left. Up to 100
// pixels away the curve first swings 100 away from the target; beyond that it leans 150 towards
// it. A d of 0 is handled like a target to the right.
TEST(HarvestParticle, FirstControlPointByDistance) {
    struct Case {
        float d, bx, by;
    };
    const float fromX = 500, fromY = 400;
    const Case cases[] = {{-150, fromX + 150, fromY + 150}, {-100, fromX - 100, fromY + 100},
                          {-1, fromX - 100, fromY + 100},   {0, fromX - 100, fromY + 100},
                          {1, fromX + 100, fromY + 100},    {100, fromX + 100, fromY + 100},
                          {101, fromX - 150, fromY + 150}};
    TGameGUI gui;
    for (const Case& c : cases) {
        gui.HarvestParticleList.clear();
        gui.CreateHarvestedParticle(fromX, fromY, fromX - c.d, 20, nullptr, nullptr);
        const TBezier& b = *gui.HarvestParticleList.back()->HarvestBezier;
        EXPECT_EQ(b.bx, c.bx) << c.d;
        EXPECT_EQ(b.by, c.by) << c.d;
        // The curve ends 5 right of and 15 below the given target, so a target y of 20 becomes 35.
        EXPECT_EQ(b.dx, fromX - c.d + 5) << c.d;
        EXPECT_EQ(b.dy, 35) << c.d;
    }
}

TEST_F(HudDraw, TwoArrivalsOnOneLineAndAnEmptiedCustomer) {
    TGameGUI& g = Global();
    level->CustomerLeft = {Customer(1, 2)};
    auto customer = level->CustomerLeft[0];
    customer->SetStateNormal();
    // The local pointer keeps the line alive after it is removed from the list, so its count can
    // still be read at the end.
    auto line = customer->ProductList[0];
    // Both particles start together on the same curve and land in the same tick. The second has to
    // find the line as the first left it: 2, then 1, then 0.
    g.CreateHarvestedParticle(600, 300, 100, 20, customer, line);
    g.CreateHarvestedParticle(600, 300, 100, 20, customer, line);
    for (int t = 0; t < 201; ++t)
        g.LogicHarvestParticle();
    EXPECT_EQ(line->Count, 0);
    EXPECT_EQ(g.hasPlayedHarvestSound, 1) << "one sound for the burst";
    EXPECT_TRUE(customer->ProductList.empty());
    EXPECT_EQ(customer->State, TCustomer::customerStateFinished);
}

TEST_F(HudDraw, ParticlesStandStillUnderThePauseMenuAndOutsidePlay) {
    TGameGUI& g = Global();
    TFarmplay& farm = *GamePlay->farmplay;
    for (int state = 0; state < TFarmplay::farmStateCount; ++state) {
        for (int paused : {0, 1}) {
            farm.farmState = state;
            g.gameMenu->Active = paused;
            g.HarvestParticleList.clear();
            g.CreateHarvestedParticle(600, 300, 100, 20, nullptr, nullptr);
            const float before = g.HarvestParticleList.back()->HarvestBezier->t;
            g.LogicParticles();
            // Particles move in fewer states than the clock shows time in: states 3 and 7 show the
            // time, yet the particles stand still.
            const bool moves = !paused && (state == 0 || state == 6);
            EXPECT_EQ(g.HarvestParticleList.back()->HarvestBezier->t > before, moves)
                << state << " " << paused;
        }
    }
}

TEST_F(HudDraw, TrophyNoticeArrivesHoldsAndFades) {
    TGameGUI& g = Global();
    g.CreateHarvestedParticle(600, 300, 100, 20, nullptr, nullptr);
    g.CreateComboParticle(600, 300, 50);
    CurrentSaveData->trophies->checkNewTrophies = 1;
    g.ProcessTrophy();
    // The request is raised for a single call. Left set, it could ask for another notice while
    // this one is running.
    CurrentSaveData->trophies->checkNewTrophies = 0;
    ASSERT_TRUE(g.gotTrophyBezier);
    for (int t = 0; t < 200; ++t)
        g.ProcessTrophy();
    EXPECT_TRUE(g.gotTrophyCounter) << "arrived: the notice holds, then fades";
    // 301 ticks are 1505 ms, enough for the hold and the fade. Both the counter and the curve must
    // be gone then, which leaves the notice free to start again.
    for (int t = 0; t < 301; ++t)
        g.ProcessTrophy();
    EXPECT_FALSE(g.gotTrophyCounter);
    EXPECT_FALSE(g.gotTrophyBezier);
}

TEST_F(HudDraw, MoneyStillCountingIsNotLostWhenTheGuiIsReplaced) {
    TGameGUI& g = Global();
    TGameProgress& progress = *CurrentGameProgress();
    const int before = progress.Score;
    g.ScoreAdder = 50;
    for (int frame = 0; frame < 20; ++frame)
        g.DrawScore();
    EXPECT_EQ(progress.Score, before + 20);
    // Twenty of the 50 units have been drawn into the score, and the other 30 are paid at once
    // here. The reference g is dead after this line, while progress belongs to the save data and
    // stays valid.
    GameGUI = std::make_unique<TGameGUI>(); // the next Load
    EXPECT_EQ(progress.Score, before + 50);
}

} // namespace
