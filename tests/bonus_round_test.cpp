// The bonus selling round on its own: the stock it starts with, the crowd,
// signs and sales, the end, the count-up and closing, driven tick by tick
// with no game around it.
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/farm_sound.h"
#include "frontend/bonus_game.h"
#include "platform/clock.h"
#include "platform/input.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>

namespace {

using Stock = std::array<int, 8>;
// Drives one TBonusGame through whole selling rounds without the surrounding game, one Logic call
// at a time. The fixture supplies the globals that the round works with: save data, images, mouse
// and a listener that records sound names. Start writes the stock and mode before Init deals them
// out, StartSelling confirms the opening window and waits for the clock, and WaitForSign with
// ClickAt makes a sale. Several tests then set counts, timers or sums directly to reach an ending
// quickly. One tick stands for 5 ms, which is why times in milliseconds are divided by 5
// throughout.
enum { Milk, Egg, Wool, Sweater, IceCream, Pie, Feather, Crops };

class BonusRound : public ::testing::Test {
protected:
    TImages images;
    MVMouse mouse;
    std::vector<std::string> sounds;
    std::unique_ptr<TBonusGame> round;

    // Builds the globals afresh for each test. The save data comes first because Progress and the
    // trophy hook both reach it.
    void SetUp() override {
        CurrentSaveData = std::make_shared<TSaveData>();
        CurrentSaveData->gameType = GameModeNormal;
        // The hook looks the global up at each call instead of keeping a pointer, so a test may
        // replace CurrentSaveData halfway through and the trophies go to the new object.
        TrophyHooks().CurrentSaveData = [] { return CurrentSaveData.get(); };
        // The stand of the placeholder set: 130 x 130.
        images.bonusBall = std::make_shared<MVImage>();
        // The picture carries just a size and no pixels. The size matters because the area in
        // which a click sells is derived from it.
        images.bonusBall->image = std::make_shared<TGameImage>();
        images.bonusBall->image->w = images.bonusBall->image->h = 130;
        GameImages = &images;
        GameMouse = &mouse;
        // Sounds are recorded by name in the order they were played. Tests clear the list just
        // before the moment they measure.
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        // A fixed seed makes the waits, items and prices drawn in a test the same on every run.
        // Flushing the keys stops a press left over from an earlier test from confirming the start
        // window.
        plat::SeedRnd(7);
        plat::FlushKeys();
    }
    // The round goes first, while the globals still point at live objects. The listener captures
    // this fixture and the pointers refer to its members, so they are cleared before the fixture
    // is destroyed.
    void TearDown() override {
        round.reset();
        FarmSoundListener = nullptr;
        GameMouse = nullptr;
        GameImages = nullptr;
        TrophyHooks().CurrentSaveData = nullptr;
        CurrentSaveData.reset();
    }

    TGameProgress& Progress() { return *CurrentGameProgress(); }
    // Replaces the running round with a new one. Mode and stock have to be stored before Init,
    // which deals from them. TBonusPerson pointers taken from the earlier round dangle after this
    // call.
    TBonusGame& Start(int chapter, int mode = GameModeNormal, Stock stock = {}) {
        CurrentSaveData->gameType = mode;
        Progress().BonusGameStock = stock;
        round = std::make_unique<TBonusGame>();
        round->Init(chapter);
        return *round;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            round->Logic();
            // A held button counts upwards, so Logic sees the value 1 in the first tick of a press
            // and larger values afterwards. ClickAt sets 1, runs a tick and goes back to 0.
            if (mouse.MBL) ++mouse.MBL;
        }
    }
    // The key stays down across one Logic call and is then released, so a later PressOk is a new
    // press and not a held key.
    void PressOk() {
        plat::InjectKey(plat::vk::Return, true);
        Tick();
        plat::InjectKey(plat::vk::Return, false);
    }
    // Past the start window and its banner: the clock runs.
    void StartSelling() {
        PressOk();
        // 250 ticks are 1250 ms, enough for the banner to pass. The assertion below leaves just
        // this helper when it fails, not the calling test.
        Tick(250);
        ASSERT_TRUE(round->TimeAnimation && round->TimeAnimation->Active);
    }
    // The cast to int loses nothing for the stands used here, as they sit on whole coordinates.
    void ClickAt(float x, float y) {
        mouse.x = int(x);
        mouse.y = int(y);
        mouse.MBL = 1;
        Tick();
        mouse.MBL = 0;
    }
    // Ticks until a visitor shows a sign; that visitor, or none.
    TBonusPerson* WaitForSign(int maxTicks = 2000) {
        for (int i = 0; i < maxTicks; ++i) {
            for (auto& p : round->ListPeople)
                if (p->HasSign()) return p.get();
            Tick();
        }
        return nullptr;
    }
    int Heard(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }
    // Covers the seven goods that can be sold. The eighth stock entry, Crops, has no count of its
    // own because Init turns it into units of the other goods.
    std::array<int, 7> Counts() const {
        std::array<int, 7> c{};
        for (int i = 0; i < 7; ++i)
            c[size_t(i)] = round->CountOf(i);
        return c;
    }
};

TEST_F(BonusRound, InitDealsTheStockCropShareAndChapterAdditionsAndSetsTheClock) {
    // Each row gives the stock carried into a round and what Init must make of it: counts per
    // item, the left edge for drawing, the clock in milliseconds and the flag for full containers.
    struct Case {
        const char* what;
        int chapter, mode;
        Stock stock;
        std::array<int, 7> counts; // milk, eggs, wool, sweater, ice cream, pie, feather
        float startX;
        int clockMs, full;
    };
    // The clock follows the number of items. Chapter 1 starts with 8 wool and 8 feathers, and 16 x
    // 1400 - 1 = 22399 ms; relaxed mode doubles the share, 16 x 2800 - 1 = 44799. The rows for
    // chapters 5 and 6 use 1300 ms an item: 38 x 1300 - 1 = 49399. Three crops make one unit, so
    // 10 crops add 3 units, dealt in turn to the goods of the chapter. Counts stop at 99, and
    // negative stock counts as none.
    const Case cases[] = {
        {"chapter 1, empty", 1, GameModeNormal, {}, {0, 0, 8, 0, 0, 0, 8}, 464, 22399, 0},
        {"chapter 1, empty, relaxed", 1, GameModeRelaxed, {}, {0, 0, 8, 0, 0, 0, 8}, 464, 44799, 0},
        {"10 crops: wool, feather, wool",
         1,
         GameModeNormal,
         {0, 0, 0, 0, 0, 0, 0, 10},
         {0, 0, 10, 0, 0, 0, 9},
         464,
         26599,
         0},
        {"chapter 5, 30 crops",
         5,
         GameModeNormal,
         {0, 0, 0, 0, 0, 0, 0, 30},
         {5, 5, 6, 6, 5, 5, 6},
         344,
         49399,
         0},
        {"chapter 2, 120 milk", 2, GameModeNormal, {120}, {99, 0, 6, 6, 0, 0, 6}, 416, 163799, 0},
        {"chapter 6, 8 of each",
         6,
         GameModeNormal,
         {8, 8, 8, 8, 8, 8, 8, 0},
         {12, 12, 12, 12, 12, 12, 12},
         344,
         109199,
         1},
        {"chapter 3, 8 of each",
         3,
         GameModeNormal,
         {8, 8, 8, 8, 8, 8, 8, 0},
         {12, 12, 12, 12, 8, 8, 12},
         344,
         106399,
         0},
        {"damaged stock: negative milk, huge crops",
         1,
         GameModeNormal,
         {-5, 0, 0, 0, 0, 0, 0, INT_MAX},
         {0, 0, 99, 0, 0, 0, 99},
         464,
         277199,
         0},
        {"chapter 9 taken as 6", 9, GameModeNormal, {}, {4, 4, 4, 4, 4, 4, 4}, 344, 36399, 0},
        {"chapter 0 taken as 1", 0, GameModeNormal, {}, {0, 0, 8, 0, 0, 0, 8}, 464, 22399, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A score from earlier levels, which the round has to take over as the starting point of
        // its total.
        Progress().Score = 4321;
        TBonusGame& r = Start(c.chapter, c.mode, c.stock);
        EXPECT_EQ(Counts(), c.counts);
        EXPECT_EQ(r.DrawStartX, c.startX);
        EXPECT_EQ(r.ClockLength, c.clockMs);
        // The flag is set in the one row where all seven goods reach 12. In the chapter 3 row ice
        // cream and pie stay at 8, so it remains 0.
        EXPECT_EQ(r.allSuppliesAreFull, c.full);
        EXPECT_EQ(r.TotalScore, 4321);
        EXPECT_EQ(r.ShowStartMessage, 1);
        EXPECT_FALSE(r.TimeAnimation->Active) << "the clock waits for ok";
        for (int item = 0; item < 7; ++item)
            EXPECT_GE(r.CountOf(item), 0);
    }
}

TEST_F(BonusRound, CrowdsStandInTheirRowsAndColumnsWithDistinctPictures) {
    struct Case {
        int chapter;
        std::vector<std::pair<float, float>> spots;
    };
    // Columns are about 156 pixels apart and rows 115. Chapters 1 and 2 have two rows of three, 3
    // and 4 two rows of four, and 5 and 6 rows of four, four and two with the last row centred.
    const std::vector<std::pair<float, float>> two = {{363, 303}, {519, 303}, {675, 303},
                                                      {363, 418}, {519, 418}, {675, 418}};
    const std::vector<std::pair<float, float>> four = {{285, 303}, {441, 303}, {597, 303}, {754, 303},
                                                       {285, 418}, {441, 418}, {597, 418}, {754, 418}};
    const std::vector<std::pair<float, float>> ten = {{285, 245}, {441, 245}, {597, 245}, {754, 245},
                                                      {285, 360}, {441, 360}, {597, 360}, {754, 360},
                                                      {441, 475}, {597, 475}};
    const Case cases[] = {{1, two}, {2, two}, {3, four}, {4, four}, {5, ten}, {6, ten}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        Start(c.chapter);
        std::vector<std::pair<float, float>> spots;
        // The order of ListPeople is part of the check: row by row from the top, left to right
        // within a row.
        for (auto& p : round->ListPeople)
            spots.emplace_back(p->X, p->Y);
        EXPECT_EQ(spots, c.spots);
    }
    images.character2 = std::make_shared<MVImage>();
    // A thousand seeds spread over the six chapters, since a repeated picture would show up just
    // for some draws. Seed 0 plays chapter 1, seed 5 chapter 6 and seed 6 chapter 1 again.
    for (int seed = 0; seed < 1000; ++seed) {
        plat::SeedRnd(seed);
        Start(1 + seed % 6);
        // A set drops duplicates, so equal sizes prove that no two visitors share a picture. The
        // numbers run from 0 to 10, eleven in total, which is enough for the largest crowd of ten.
        std::set<std::string> drawn(round->RandomList.begin(), round->RandomList.end());
        ASSERT_EQ(drawn.size(), round->ListPeople.size()) << seed;
        for (const std::string& n : drawn)
            ASSERT_TRUE(std::stoi(n) >= 0 && std::stoi(n) <= 10) << n;
    }
    // Visitor 0 is "character02", with its happy picture.
    EXPECT_EQ(round->GetPersonImage(0), images.character2);
    EXPECT_EQ(round->GetPersonImage(12), nullptr);
}

// Nobody clicks in this test, so signs end by running out and the gaps measured are the visitors'
// own waits.
TEST_F(BonusRound, VisitorsWaitBeforeTheirFirstAndBetweenTheirSigns) {
    for (int chapter : {1, 4, 6}) {
        SCOPED_TRACE(chapter);
        // Fifty of each item give a clock far longer than the 30 s watched below, so the round
        // cannot end during the measurement.
        Start(chapter, GameModeNormal, {50, 50, 50, 50, 50, 50, 50, 0});
        StartSelling();
        const size_t n = round->ListPeople.size();
        // The value -1 means not seen yet. gapMin starts at the largest int and gapMax at 0, so
        // the first measured gap replaces both.
        std::vector<int> firstSign(n, -1), signEnd(n, -1), gapMin(n, INT_MAX), gapMax(n, 0);
        std::vector<bool> had(n, false);
        // The clock started one tick before the first Tick of this loop.
        for (int t = 1; t <= 6000; ++t) {
            Tick();
            for (size_t i = 0; i < n; ++i) {
                const bool up = round->ListPeople[i]->HasSign();
                // A sign that was down in the last tick and is up now has just been raised. A gap
                // is counted from the end of the previous sign, so the first sign yields none.
                if (up && !had[i]) {
                    if (firstSign[i] < 0) firstSign[i] = t;
                    if (signEnd[i] >= 0) {
                        gapMin[i] = std::min(gapMin[i], t - signEnd[i]);
                        gapMax[i] = std::max(gapMax[i], t - signEnd[i]);
                    }
                }
                if (!up && had[i]) signEnd[i] = t;
                had[i] = up;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            // The first wait is the same in all chapters, 500 to 2000 ms. Later waits grow with
            // the chapter: 1000 to 4000 ms at chapter 1, 3500 to 9000 ms at chapter 6. The extra 5
            // ms on the upper bounds allow for one tick.
            EXPECT_GE(firstSign[i] * 5, 500) << i;
            EXPECT_LE(firstSign[i] * 5, 2000 + 5) << i;
            ASSERT_GT(gapMax[i], 0) << i << " raised a second sign";
            EXPECT_GE(gapMin[i] * 5, 500 + 500 * chapter) << i;
            EXPECT_LE(gapMax[i] * 5, 3000 + 1000 * chapter + 5) << i;
        }
    }
}

TEST_F(BonusRound, ASignFadesInShowsAndFadesOutAndSellsInAnyPhase) {
    Start(1);
    StartSelling();
    TBonusPerson* p = WaitForSign();
    ASSERT_TRUE(p);
    // Phases of 200, 1600 and 300 ms: 40, 320 and 60 ticks.
    std::vector<int> phaseTicks(3, 0);
    // A copy is run to its end, so the phases can be timed without the round advancing or the
    // visitor losing the sign.
    auto copy = std::make_shared<TAnimation>(*p->SignAnimation);
    int ticks = 0;
    while (!copy->Finished && ticks < 1000) {
        // The phase is noted before Manage moves it on, so each tick is booked to the phase it
        // began in.
        ++phaseTicks[size_t(copy->CurrentPhase)];
        copy->Manage();
        ++ticks;
    }
    // The raising tick was the first of its 40.
    EXPECT_EQ(phaseTicks, (std::vector<int>{39, 320, 60}));

    struct Case {
        int phase;
        int ticksIn;
    };
    // Counting the tick that raised the sign, 5, 100 and 370 further ticks make 6, 101 and 371.
    // With phases ending at 40, 360 and 420, that lands in the first, second and third.
    for (const Case c : {Case{0, 5}, Case{1, 100}, Case{2, 370}}) {
        SCOPED_TRACE(c.phase);
        Start(1, GameModeNormal, {0, 0, 20, 0, 0, 0, 20, 0});
        StartSelling();
        TBonusPerson* seller = WaitForSign();
        ASSERT_TRUE(seller);
        // Stopped timers keep the other visitors from raising signs while this one is followed for
        // up to 370 ticks.
        for (auto& other : round->ListPeople)
            if (other.get() != seller) other->SignTime->Stop();
        Tick(c.ticksIn);
        ASSERT_TRUE(seller->HasSign());
        ASSERT_EQ(seller->SignAnimation->CurrentPhase, c.phase);
        // Read before the click, because the sale takes the sign down.
        const int item = seller->SignItem, price = seller->SignPrice, before = round->CountOf(item);
        EXPECT_EQ(price, round->ItemPrices[size_t(item)][size_t(seller->SignPriceType)]);
        sounds.clear();
        ClickAt(seller->X, seller->Y);
        EXPECT_EQ(round->CountOf(item), before - 1);
        EXPECT_EQ(round->MoneyScoreAdd, price);
        EXPECT_EQ(Heard("bonussale"), 1);
        EXPECT_FALSE(seller->HasSign());
        EXPECT_TRUE(seller->HappyAnimation);
        // The happy picture starts in the click's own tick. It is still there 399 ticks later and
        // gone after the 400th, which makes 2000 ms.
        Tick(399);
        EXPECT_TRUE(seller->HappyAnimation) << "happy for 2000 ms";
        Tick(1);
        EXPECT_FALSE(seller->HappyAnimation);
    }
}

TEST_F(BonusRound, AClickSellsOnlyInsideTheShrunkStand) {
    struct Case {
        float dx, dy;
        bool sells;
    };
    // The 130-pixel stand shrunk by 15 a side: 50 either way, bounds included.
    const Case cases[] = {{0, 0, true},    {50, 50, true},  {-50, -50, true}, {51, 0, false},
                          {0, -51, false}, {-51, 0, false}, {0, 51, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Every offset gets a fresh round, since a sale changes the stock and removes the sign. A
        // missed click has to leave both as they were.
        Start(1);
        StartSelling();
        TBonusPerson* p = WaitForSign();
        ASSERT_TRUE(p);
        const int left = round->ItemsLeft();
        ClickAt(p->X + c.dx, p->Y + c.dy);
        EXPECT_EQ(round->ItemsLeft(), left - (c.sells ? 1 : 0));
        EXPECT_EQ(p->HasSign(), !c.sells);
    }
}

TEST_F(BonusRound, AnEmptiedItemIsReplacedAtTheSamePriceType) {
    Start(1, GameModeNormal, {0, 0, 5, 0, 0, 0, 5, 0});
    StartSelling();
    TBonusPerson* p = WaitForSign();
    ASSERT_TRUE(p);
    const int item = p->SignItem, type = p->SignPriceType;
    // Chapter 1 with this stock has just wool and feathers to sell, so the replacement can be
    // predicted: it is whichever of the two the sign did not show.
    const int other = item == Wool ? Feather : Wool;
    *round->Count(item) = 0; // sold by another visitor
    // One tick is enough for the visitor to notice. The sign stays up with the new item, and its
    // price is read again from that item's row in the same column.
    Tick();
    ASSERT_TRUE(p->HasSign());
    EXPECT_EQ(p->SignItem, other);
    EXPECT_EQ(p->SignPriceType, type);
    EXPECT_EQ(p->SignPrice, round->ItemPrices[size_t(other)][size_t(type)]);
}

TEST_F(BonusRound, TheLastItemSoldEndsTheRoundThatTickWithNoFurtherSign) {
    // Every other visitor is about to raise a sign, or holds one on the same
    // last item, when the first in the crowd sells it.
    for (bool othersHoldSigns : {false, true}) {
        SCOPED_TRACE(othersHoldSigns);
        Start(1);
        StartSelling();
        // With everything else at zero and one wool left, any sign raised must be for that wool,
        // and a single sale empties the stand.
        for (int item = 0; item < 7; ++item)
            *round->Count(item) = 0;
        *round->Count(Wool) = 1;
        TBonusPerson* first = round->ListPeople[0].get();
        for (auto& p : round->ListPeople) {
            // A timer of 5 ms ends after one tick and one of 10 ms after two. In the first case
            // the others are therefore due in the very tick of the click; in the second all timers
            // end together and the whole crowd holds signs.
            p->SignTime = TAnimation::Create(othersHoldSigns || p.get() == first ? 5 : 10);
            p->SignTime->Start();
        }
        Tick(othersHoldSigns ? 2 : 1);
        ASSERT_TRUE(first->HasSign());
        // The first visitor in the list sells before the others are handled in the same tick, so
        // they must already see that the round is over.
        ClickAt(first->X, first->Y);
        EXPECT_EQ(round->TimeOver, 1);
        EXPECT_TRUE(round->TimeOverAnimation);
        for (auto& p : round->ListPeople)
            EXPECT_FALSE(p->HasSign());
        // Another 500 ms, to show that no sign is raised late.
        Tick(100);
        for (auto& p : round->ListPeople)
            EXPECT_FALSE(p->HasSign());
    }
}

TEST_F(BonusRound, TheEndImageAndTimeBonusFollowTheTimeLeft) {
    struct Case {
        int mode;
        int msLeft;
        int bonus;
        bool soldOut;
    };
    // The bonus is paid for whole seconds: 12345 ms give 12 x 20 = 240, or 12 x 10 = 120 in
    // relaxed mode. 1000 ms still pay for one second and 999 ms for none.
    const Case cases[] = {{GameModeNormal, 12345, 240, true},
                          {GameModeRelaxed, 12345, 120, true},
                          {GameModeNormal, 1000, 20, true},
                          {GameModeNormal, 999, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msLeft);
        Start(1, c.mode);
        StartSelling();
        // One tick of the clock still to run before the end.
        round->TimeAnimation->Counter = float(c.msLeft) / 5 + 1;
        for (int item = 0; item < 7; ++item)
            *round->Count(item) = 0;
        sounds.clear();
        Tick();
        EXPECT_EQ(round->ScoreTime, c.msLeft);
        EXPECT_EQ(round->TimeScoreAdd, c.bonus);
        EXPECT_EQ(round->RoundScoreSum, round->MoneyScoreAdd + c.bonus);
        EXPECT_EQ(Heard("bonusover"), 1);
        EXPECT_EQ(round->TimeScoreAdd > 0, c.soldOut) << "sold-out image, else time-over";
    }
}

TEST_F(BonusRound, ARoundThatRunsOutTicksTheClockFiveTimes) {
    Start(1);
    StartSelling();
    int ticks = 0;
    // The limit stops a clock that does not run out from hanging the test. TimeOver is tested
    // first, so ticks ends as the number of ticks run.
    while (!round->TimeOver && ticks++ < 10000)
        Tick();
    EXPECT_EQ(Heard("timer"), 5);
    EXPECT_EQ(Heard("bonusover"), 1);
    EXPECT_EQ(round->ScoreTime, 0);
    EXPECT_EQ(round->TimeScoreAdd, 0);
    // The empty chapter 1 round lasts 22399 ms, which is 4479 whole ticks, with two more allowed
    // for rounding and the ending tick.
    EXPECT_LE(ticks, 22399 / 5 + 2);
}

// From the last sale: the end image 1000/2000/1000 ms, the window's fade
// at -200, the drop from 4300 ms, then the four lines one after another.
TEST_F(BonusRound, TheEndSequenceDropsTheWindowAndCountsUpLineByLine) {
    struct Case {
        int money, bonusMsLeft;
        int moneyTicks; // ticks the money line counts
    };
    // Both 4000 rows count 10 a tick and need 400 ticks; 399 counts 1 a tick and needs 399. The
    // last row leaves 500 ms on the clock, too little for a time bonus.
    for (const Case c : {Case{4000, 12345, 400}, Case{399, 12345, 399}, Case{4000, 500, 400}}) {
        SCOPED_TRACE(c.money);
        Progress().Score = 1000;
        Start(1);
        StartSelling();
        // Set directly in place of real sales, so that the sum to be counted is known.
        round->MoneyScoreAdd = c.money;
        round->TimeAnimation->Counter = float(c.bonusMsLeft) / 5 + 1;
        for (int item = 0; item < 7; ++item)
            *round->Count(item) = 0;
        sounds.clear();
        Tick();
        ASSERT_TRUE(round->TimeOverAnimation);
        int t = 0;
        // Takes an absolute time since the end of the round, not a duration. t carries on between
        // calls, so until(995) runs 199 ticks and until(1005) just two more.
        auto until = [&](int ms) {
            while (t < ms / 5) {
                Tick();
                ++t;
            }
        };
        until(995);
        EXPECT_EQ(round->TimeOverAnimation->CurrentPhase, 0);
        until(1005);
        EXPECT_EQ(round->TimeOverAnimation->CurrentPhase, 1);
        until(4005);
        EXPECT_EQ(round->TimeOverAnimation->CurrentPhase, 3);
        EXPECT_EQ(round->drop.fallMenuY, -200);
        until(4295);
        EXPECT_EQ(round->hasFallenYet, 0);
        until(4305);
        EXPECT_EQ(round->drop.doMenuFalling, 1);
        // The fall is followed until it stops instead of for a fixed time. The limit ends the loop
        // if the window does not land.
        int fallTicks = 0;
        while (round->drop.doMenuFalling && fallTicks++ < 2000) {
            Tick();
            ++t;
        }
        EXPECT_EQ(round->drop.fallMenuY, 384);
        EXPECT_EQ(Heard("windowland"), 1);
        // The money line: counts from the first tick after landing.
        int moneyTicks = 0;
        // FieldCounter is negative until the count-up begins, 0 while the money line counts and
        // higher for the lines after it. It is read after the tick, so the tick that moves on to
        // the next line is not counted.
        while (round->FieldCounter <= 0 && moneyTicks < 1000) {
            Tick();
            if (round->FieldCounter == 0) ++moneyTicks;
        }
        EXPECT_EQ(moneyTicks, c.moneyTicks);
        EXPECT_EQ(round->MoneyScore, c.money);
        int guard = 0;
        while (round->FieldCounter < 4 && guard++ < 5000)
            Tick();
        EXPECT_EQ(round->TotalScore, 1000 + round->RoundScoreSum);
        const bool bonus = round->TimeScoreAdd > 0;
        // The line for the time bonus has a sound of its own, so a round without a bonus plays one
        // fewer.
        EXPECT_EQ(Heard("points1"), bonus ? 3 : 2);
        EXPECT_EQ(Heard("points2"), 1);
        EXPECT_EQ(Heard("statsscreen"), 1);
        EXPECT_EQ(Heard("rounddone"), 1);
        EXPECT_FALSE(round->PrintSoundChannel);
    }
}

TEST_F(BonusRound, OkDuringTheCountUpShowsEverySumAndClosesOnce) {
    Progress().Score = 1000;
    Progress().ScreenListIndex = 20;
    // Some stock is carried in, so that the emptied stock checked at the end proves the round
    // cleared it.
    Start(2, GameModeNormal, {3, 0, 4, 0, 0, 0, 5, 6});
    StartSelling();
    round->MoneyScoreAdd = 5000;
    for (int item = 0; item < 7; ++item)
        *round->Count(item) = 0;
    Tick();
    // Waits until the window has landed and the money line has begun. The 50 ticks after it leave
    // 5000 partly counted, which is the state that ok has to cut short.
    while (round->TimeOverAnimation->CurrentPhase < 5 || round->drop.doMenuFalling || round->FieldCounter < 0)
        Tick();
    Tick(50);
    ASSERT_EQ(round->FieldCounter, 0);
    ASSERT_LT(round->MoneyScore, 5000);
    // A single ok completes the sums on screen, stores the score, empties the stock and moves the
    // campaign from entry 20 to 21.
    PressOk();
    EXPECT_EQ(round->MoneyScore, 5000);
    EXPECT_EQ(round->TotalScore, round->TotalScoreSum);
    EXPECT_EQ(Progress().Score, 1000 + round->RoundScoreSum);
    EXPECT_EQ(Progress().BonusGameStock, Stock{});
    EXPECT_EQ(Progress().ScreenListIndex, 21);
    // Enter again, and a click on the button, while the screen fades out.
    PressOk();
    Tick(10);
    // A repeated ok must not store the result or advance again; a second advance would skip a
    // campaign entry.
    PressOk();
    EXPECT_EQ(Progress().ScreenListIndex, 21);
    EXPECT_EQ(Progress().Score, 1000 + round->RoundScoreSum);
}

TEST_F(BonusRound, RoundsWinTheirTrophiesAndTheBadgeFliesToItsPlace) {
    struct Case {
        const char* what;
        int chapter;
        Stock stock;
        int money;
        int trophy;
    };
    // Each row meets the condition of one trophy. Eight of each at chapter 6 become twelve, so all
    // containers are full while the money is small; the other row has the money but empty
    // containers.
    const Case cases[] = {
        {"every container full", 6, {8, 8, 8, 8, 8, 8, 8, 0}, 100, 14},
        {"a round of 18,000", 1, {}, 18000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New save data for each row, so a trophy won in the row before does not count as already
        // owned.
        CurrentSaveData = std::make_shared<TSaveData>();
        Start(c.chapter, GameModeNormal, c.stock);
        StartSelling();
        round->MoneyScoreAdd = c.money;
        round->TimeAnimation->Counter = 1; // no time bonus
        Tick(2);
        ASSERT_EQ(round->TimeOver, 1);
        EXPECT_EQ(CurrentSaveData->trophies->GetTrophy(c.trophy), 1);
        EXPECT_EQ(round->gotNewTrophy, 1);
        ASSERT_TRUE(round->gotTrophyBezier);
        EXPECT_EQ(CurrentSaveData->trophies->checkNewTrophies, 0) << "taken by the badge";
        // 0.005 a tick: 200 ticks of flight, then 1000 ms held, 500 faded.
        int flight = 0;
        while (!round->gotTrophyCounter && flight < 1000) {
            Tick();
            ++flight;
        }
        EXPECT_NEAR(flight, 200, 2);
        EXPECT_FLOAT_EQ(round->gotTrophyBezier->x, 512);
        EXPECT_FLOAT_EQ(round->gotTrophyBezier->y, 634);
        // The hold is 200 ticks: after 198 the badge is still in the first phase and two more
        // start the fade. A further 100 ticks, 500 ms, remove both the badge and its counter.
        Tick(198);
        EXPECT_EQ(round->gotTrophyCounter->CurrentPhase, 0);
        Tick(2);
        EXPECT_EQ(round->gotTrophyCounter->CurrentPhase, 1);
        Tick(100);
        EXPECT_FALSE(round->gotTrophyBezier);
        EXPECT_FALSE(round->gotTrophyCounter);
    }
    // A small round in a chapter with empty containers wins nothing.
    CurrentSaveData = std::make_shared<TSaveData>();
    // The same stock as in the trophy row, but at chapter 3 ice cream and pie stay at 8, so the
    // containers are not all full.
    Start(3, GameModeNormal, {8, 8, 8, 8, 8, 8, 8, 0});
    StartSelling();
    round->TimeAnimation->Counter = 1;
    Tick(2);
    EXPECT_EQ(round->gotNewTrophy, 0);
    EXPECT_FALSE(round->gotTrophyBezier);
}

} // namespace
