/*
 * Checks the saved records of game and level progress byte by byte, and the rules by which
 * harvested goods reach a customer or the bonus stock. The fixture points the global hooks and the
 * HUD at objects of its own, so a harvest can be followed into the player's stock, the recorded
 * flights and the trophy codes. Records are written with plat::ByteWriter and read back with
 * plat::ByteReader. Damaged ones must throw TCorruptSaveGame and leave the target as it was.
 */
#include "core/corrupt_save.h"
#include "core/game_progress.h"
#include "core/level_progress.h"
#include "core/progress_hooks.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One line of an order: {1, 2} asks for two of content type 1.
struct Line {
    int code, count;
};

// Builds new objects on each call, so a test may change one customer without touching another. An
// empty list gives a customer without lines, which the record test needs.
std::shared_ptr<TCustomer> Customer(int portrait, std::initializer_list<Line> lines) {
    auto c = std::make_shared<TCustomer>();
    c->CharacterImage = portrait;
    for (const Line& l : lines) {
        auto p = std::make_shared<TCustomerProduct>();
        p->ContentType = l.code;
        p->Count = l.count;
        c->ProductList.push_back(p);
    }
    return c;
}

// Start and end of a particle's flight. The customer pointer is for comparison only and does not
// keep the customer alive.
struct Flight {
    float x0, y0, x1, y1;
    TCustomer* customer;
};

// A HUD that only records the particles it is asked to fly.
struct RecordingHud : TCustomerHud {
    std::vector<Flight> flights;
    void CreateHarvestedParticle(float x0, float y0, float x1, float y1, const std::shared_ptr<TCustomer>& c,
                                 const std::shared_ptr<TCustomerProduct>&) override {
        flights.push_back({x0, y0, x1, y1, c.get()});
    }
};

// Hooks pointing at a player of the test's own; reset after each test.
class Progress : public ::testing::Test {
protected:
    TGameProgress player;
    std::vector<int> trophyCodes;
    RecordingHud hud;
    // A short name for the HUD's list. It must be declared after `hud`, because members are
    // initialised in the order of their declaration.
    std::vector<Flight>& flights = hud.flights;

    void SetUp() override {
        // The hooks are global and hold `this`, so they must not outlive the fixture; TearDown
        // puts empty ones in their place.
        ProgressHooks().CurrentGameProgress = [this] { return &player; };
        ProgressHooks().TrophyHarvestedItem = [this](int code) { trophyCodes.push_back(code); };
        // Returns the key in angle brackets, so a test can see both that a text was looked up and
        // under which key.
        ProgressHooks().FindGameText = [](const std::string& key) { return "<" + key + ">"; };
        CustomerHud = &hud;
    }
    void TearDown() override {
        ProgressHooks() = TProgressHooks{};
        CustomerHud = nullptr;
    }
};

TEST_F(Progress, GameProgressRecordIsByteExact) {
    TGameProgress p;
    p.ScreenListIndex = 7;
    p.CurrentLevel = 2;
    p.CurrentChapter = 3;
    p.Score = 123456;
    p.HasCat = 1;
    p.soilNeedWater = 1;
    p.hasShownLevelStartWindow = 1;
    p.numCrops = {0, 15, 14, 3, 0, 0, 1};
    p.availableCrops = 4;
    p.availableMakers = 5;
    p.availableAnimals = 3;
    p.availableMagic = 2;
    p.currentYear = 2;
    p.currentMonth = 5;
    p.BonusGameStock = {1, 2, 3, 4, 5, 6, 7, -8};
    plat::ByteWriter w;
    p.Save(&w);
    // The order of the record: position, score and flags (7 numbers), crops (7), available counts
    // (4), year and month (2), bonus stock (8). That makes 28 numbers of 4 bytes, 112 bytes in
    // all.
    const int expected[28] = {7, 2, 3, 123456, 1, 1, 1, 0, 15, 14, 3, 0, 0, 1,
                              4, 5, 3, 2,      2, 5, 1, 2, 3,  4,  5, 6, 7, -8};
    std::vector<uint8_t> bytes;
    for (int v : expected) {
        // The lowest byte comes first: 123456 is 0x0001E240 and becomes 40 E2 01 00, and -8
        // becomes F8 FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    ASSERT_EQ(w.Bytes().size(), size_t(TGameProgress::RecordSize));
    EXPECT_EQ(w.Bytes(), bytes);

    TGameProgress loaded;
    plat::ByteReader r(w.Bytes());
    loaded.Load(&r);
    plat::ByteWriter again;
    loaded.Save(&again);
    EXPECT_EQ(again.Bytes(), bytes);
    EXPECT_EQ(loaded.monthNames[4], "<Month 5>");
    // Months are counted from 1 here but from 0 in monthNames, so month 5 is entry 4. Numbers
    // outside 1 to 5 give an empty name.
    EXPECT_EQ(loaded.GetMonthName(5), "<Month 5>");
    EXPECT_EQ(loaded.GetMonthName(0), "");
    EXPECT_EQ(loaded.GetMonthName(6), "");
}

TEST_F(Progress, GameProgressCutShortIsCorruptAndKeepsTheOldValues) {
    TGameProgress p;
    plat::ByteWriter w;
    p.Save(&w);
    TGameProgress target;
    target.Score = 777;
    target.availableMakers = 3;
    // Nothing at all, the first number only, the last number missing, and one byte short of the
    // full 112. The same target is used throughout, so its old values must survive every failed
    // load.
    for (size_t cut : {0u, 4u, 108u, 111u}) {
        std::vector<uint8_t> bytes(w.Bytes().begin(), w.Bytes().begin() + long(cut));
        plat::ByteReader r(bytes);
        EXPECT_THROW(target.Load(&r), TCorruptSaveGame) << cut;
        EXPECT_EQ(target.Score, 777);
        EXPECT_EQ(target.availableMakers, 3);
    }
}

TEST_F(Progress, ClearKeepsPositionCatWateringSeedsAndCalendar) {
    TGameProgress p;
    p.ScreenListIndex = 9;
    p.HasCat = 1;
    p.soilNeedWater = 1;
    p.numCrops[3] = 12;
    p.currentYear = 4;
    p.currentMonth = 3;
    p.CurrentLevel = 2;
    p.CurrentChapter = 5;
    p.Score = 5;
    p.availableCrops = p.availableMakers = p.availableAnimals = p.availableMagic = 3;
    p.BonusGameStock[7] = 9;
    p.Clear();
    EXPECT_EQ(p.ScreenListIndex, 9);
    EXPECT_EQ(p.HasCat, 1);
    EXPECT_EQ(p.soilNeedWater, 1);
    EXPECT_EQ(p.numCrops[3], 12);
    EXPECT_EQ(p.currentYear, 4);
    EXPECT_EQ(p.currentMonth, 3);
    EXPECT_EQ(p.CurrentLevel, 0);
    EXPECT_EQ(p.CurrentChapter, 0);
    // The score does not go back to 0: a cleared game has 10000.
    EXPECT_EQ(p.Score, 10000);
    EXPECT_EQ(p.availableCrops + p.availableMakers + p.availableAnimals + p.availableMagic, 0);
    EXPECT_EQ(p.BonusGameStock[7], 0);
}

TEST_F(Progress, StockSlotsAndAmounts) {
    struct Case {
        int code, slot, amount;
    };
    // Codes 1 to 6 share slot 7, while 7 to 13 have a slot each. Adding 100 marks the big kind,
    // which counts double: 112 puts 2 into slot 3. The codes of the last row fit neither range and
    // fall back to slot 0 with amount 1.
    const Case cases[] = {{8, 0, 1},  {108, 0, 2}, {10, 1, 1}, {110, 1, 2}, {9, 2, 1},   {109, 2, 2},
                          {12, 3, 1}, {112, 3, 2}, {13, 4, 1}, {113, 4, 2}, {11, 5, 1},  {111, 5, 2},
                          {7, 6, 1},  {107, 6, 2}, {1, 7, 1},  {6, 7, 1},   {101, 7, 2}, {106, 7, 2},
                          {0, 0, 1},  {-1, 0, 1},  {14, 0, 1}, {100, 0, 1}, {114, 0, 1}, {206, 0, 1}};
    for (const Case& c : cases) {
        // Emptied for each case, so the slot afterwards holds exactly what this one call added.
        player.BonusGameStock.fill(0);
        EXPECT_EQ(TLevelProgress::CheckBonusGameStock(1, c.code), c.amount) << c.code;
        EXPECT_EQ(player.BonusGameStock[size_t(c.slot)], 0) << "a dry run adds nothing, code " << c.code;
        EXPECT_EQ(TLevelProgress::CheckBonusGameStock(0, c.code), c.amount) << c.code;
        EXPECT_EQ(player.BonusGameStock[size_t(c.slot)], c.amount) << c.code;
    }
}

TEST_F(Progress, FrontCustomerTakesTheProductAndTheFourthNeverDoes) {
    TLevelProgress level;
    level.CustomerLeft = {Customer(1, {{2, 1}}), Customer(2, {{1, 2}}), Customer(3, {{1, 1}, {5, 1}}),
                          Customer(4, {{8, 3}})};
    // The place of the product on screen, where the flight to this customer has to end.
    level.CustomerLeft[1]->ProductList[0]->X = 300;
    level.CustomerLeft[1]->ProductList[0]->Y = 40;

    level.HarvestedItem(1, 500, 200); // customers 2 and 3 want flowers: the nearer one gets it
    EXPECT_EQ(level.CustomerLeft[1]->ProductList[0]->DeleteCount, 1);
    EXPECT_EQ(level.CustomerLeft[2]->ProductList[0]->DeleteCount, 0);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].customer, level.CustomerLeft[1].get());
    // The flight starts beside the harvest point (500, 200): 500 - 50 = 450 and 200 + 60 = 260.
    EXPECT_FLOAT_EQ(flights[0].x0, 450);
    EXPECT_FLOAT_EQ(flights[0].y0, 260);
    EXPECT_FLOAT_EQ(flights[0].x1, 300);
    EXPECT_FLOAT_EQ(flights[0].y1, 40);

    level.HarvestedItem(1, 500, 200);
    level.HarvestedItem(1, 500, 200); // customer 2's line is on its way: the third goes on
    EXPECT_EQ(level.CustomerLeft[1]->ProductList[0]->DeleteCount, 2);
    EXPECT_EQ(level.CustomerLeft[2]->ProductList[0]->DeleteCount, 1);

    level.HarvestedItem(8, 500, 200); // only the fourth customer wants milk
    EXPECT_EQ(level.CustomerLeft[3]->ProductList[0]->DeleteCount, 0);
    EXPECT_EQ(player.BonusGameStock[0], 1);
    level.HarvestedItem(101, 500, 200); // nobody wants a big flower
    EXPECT_EQ(player.BonusGameStock[7], 2);
    // All five harvests are reported, whether a customer took the product or it went into the
    // stock. Only the three that went to customers made a flight.
    EXPECT_EQ(trophyCodes, (std::vector<int>{1, 1, 1, 8, 101}));
    EXPECT_EQ(flights.size(), 3u);
}

TEST_F(Progress, OrderCompletionGoalsAndTotals) {
    TLevelProgress level;
    EXPECT_EQ(level.IsOrderCompleted(), 1); // no customers
    level.CustomerLeft = {Customer(1, {{1, 2}}), Customer(2, {{1, 1}, {2, 4}}), Customer(3, {{2, 1}}),
                          Customer(4, {{1, 5}})};
    EXPECT_EQ(level.IsOrderCompleted(), 0);
    // The first three customers owe 2 + 1 = 3; the 5 of the fourth are left out.
    EXPECT_EQ(level.GoalLeft(1), 3); // the fourth customer is not counted
    EXPECT_EQ(level.GoalLeft(2), 5);
    // 2 + 1 + 5 = 8. The second argument asks for a recount when it is 1, as used below.
    EXPECT_EQ(level.GetProductLeft(1, 0), 8); // totals count everyone
    EXPECT_EQ(level.GetProductLeft(13, 0), 0);

    level.CustomerLeft[0]->ProductList[0]->DeleteCount = 2; // on its way, still owed
    EXPECT_EQ(level.GoalLeft(1), 3);
    level.CustomerLeft.pop_back();
    EXPECT_EQ(level.GetProductLeft(1, 0), 8); // the cache stands until asked to recount
    EXPECT_EQ(level.GetProductLeft(1, 1), 3);

    // With every product on its way the order counts as completed, although GoalLeft above still
    // counted such products as owed.
    for (auto& c : level.CustomerLeft) {
        for (auto& l : c->ProductList)
            l->DeleteCount = l->Count;
    }
    EXPECT_EQ(level.IsOrderCompleted(), 1);
}

TEST_F(Progress, SetFromLevelCopiesTheCustomers) {
    std::vector<std::shared_ptr<TCustomer>> levelCustomers = {Customer(5, {{11, 2}, {112, 1}})};
    TLevelProgress level;
    level.SetFromLevel(240, levelCustomers);
    EXPECT_EQ(level.TimeLeft, 240);
    ASSERT_EQ(level.CustomerLeft.size(), 1u);
    EXPECT_NE(level.CustomerLeft[0], levelCustomers[0]);
    EXPECT_EQ(level.CustomerLeft[0]->CharacterImage, 5);
    // The products are copied as well, not just the customers: emptying the line in the level must
    // leave the source at 2.
    level.CustomerLeft[0]->ProductList[0]->Count = 0;
    EXPECT_EQ(levelCustomers[0]->ProductList[0]->Count, 2);
}

// Overwrites the given level with fixed contents and returns its record. The offsets in the test
// for corrupt records depend on these contents, the customer without lines included.
plat::ByteWriter SavedLevel(TLevelProgress& level) {
    level.TimeLeft = 187;
    level.ClockTimer = TAnimation::Create(300000);
    level.ClockTimer->Start();
    level.ClockTimer->Counter = 37400.5f;
    level.CustomerLeft = {Customer(3, {{1, 2}, {111, 1}}), Customer(7, {}), Customer(13, {{-1, 4}})};
    plat::ByteWriter w;
    level.Save(&w);
    return w;
}

TEST_F(Progress, LevelRecordRoundTripsAndDropsCustomersWithoutLines) {
    TLevelProgress level;
    plat::ByteWriter w = SavedLevel(level);
    // Set after the record was written, so it can affect only the second save of `level` below.
    // That save must still equal the one of the loaded level, which has no flights: DeleteCount is
    // not part of the record.
    level.CustomerLeft[0]->ProductList[0]->DeleteCount = 1;

    plat::ByteReader check(w.Bytes());
    EXPECT_EQ(check.ReadInt(), 187);
    EXPECT_EQ(check.ReadInt(), 1); // clock present
    // Passes over the rest of the clock: 28 + 4 + 4 = 36 bytes, from offset 8 to the customer
    // count at 44.
    check.Skip(4 * 7 + 4 + 4);
    EXPECT_EQ(check.ReadInt(), 3); // customers, the empty one included
    EXPECT_EQ(check.ReadInt(), 3);
    EXPECT_EQ(check.ReadInt(), 2);

    TLevelProgress loaded;
    plat::ByteReader r(w.Bytes());
    loaded.Load(&r);
    // The customer without lines is dropped but its bytes are still read, so the record is used up
    // to its end.
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(loaded.TimeLeft, 187);
    ASSERT_TRUE(loaded.ClockTimer);
    EXPECT_EQ(AnimationToRecord(*loaded.ClockTimer), AnimationToRecord(*level.ClockTimer));
    ASSERT_EQ(loaded.CustomerLeft.size(), 2u);
    EXPECT_EQ(loaded.CustomerLeft[1]->CharacterImage, 13);
    EXPECT_EQ(loaded.CustomerLeft[0]->ProductList[1]->ContentType, 111);
    EXPECT_EQ(loaded.CustomerLeft[0]->ProductList[0]->DeleteCount, 0); // flights in the air are owed again

    // The loaded level has lost this customer, so it must go here too before the two saves can
    // match.
    level.CustomerLeft.erase(level.CustomerLeft.begin() + 1);
    plat::ByteWriter expected;
    level.Save(&expected);
    plat::ByteWriter again;
    loaded.Save(&again);
    EXPECT_EQ(again.Bytes(), expected.Bytes());
}

TEST_F(Progress, CorruptLevelRecordsAreRefusedAndChangeNothing) {
    TLevelProgress source;
    const std::vector<uint8_t> good = SavedLevel(source).Bytes();
    // Offsets in the record above: clock flag 4, phase count 36, customer count 44,
    // first line count 52, first line's count 60.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    // Negative counts, counts far too large and a clock flag of 2 must be refused. So must 17
    // customers, 51 phases and a product count of 10000, which lie beyond what a record may hold.
    std::vector<std::vector<uint8_t>> bad = {
        patched(44, -1), patched(44, 1000000000), patched(44, 17), patched(52, -3), patched(52, 0x7fffffff),
        patched(60, -2), patched(60, 10000),      patched(4, 2),   patched(36, 51), patched(36, -1),
    };
    // Steps of 3 against numbers of 4 bytes put the cuts at every position within a number,
    // between two numbers as well. The full length is not among them, as that record is valid.
    for (size_t cut = 0; cut < good.size(); cut += 3)
        bad.emplace_back(good.begin(), good.begin() + long(cut));

    for (const auto& bytes : bad) {
        TLevelProgress target;
        target.TimeLeft = 55;
        target.CustomerLeft = {Customer(1, {{4, 4}})};
        plat::ByteReader r(bytes);
        EXPECT_THROW(target.Load(&r), TCorruptSaveGame);
        EXPECT_EQ(target.TimeLeft, 55);
        ASSERT_EQ(target.CustomerLeft.size(), 1u);
        EXPECT_EQ(target.CustomerLeft[0]->ProductList[0]->Count, 4);
    }
}

// The two classes differ here: a level keeps its values when there is nothing to read from, while
// the game progress ends up cleared.
TEST_F(Progress, NullStreamsReadAndWriteNothing) {
    TLevelProgress level;
    level.TimeLeft = 9;
    level.Save(nullptr);
    level.Load(nullptr);
    EXPECT_EQ(level.TimeLeft, 9);
    TGameProgress game;
    game.CurrentLevel = 4;
    game.Save(nullptr);
    game.Load(nullptr);
    EXPECT_EQ(game.CurrentLevel, 0); // Load clears before it reads
}

} // namespace
