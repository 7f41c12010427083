/*
 * Plays events into TTrophies and checks which trophies they win in the player's save data, how
 * its counters move, and the byte record those counters are saved as. The fixture points the
 * global TrophyHooks at its own members, so TTrophies gets its player, its points per item and the
 * level's outcome from there. For a table case, Prepare rebuilds that state first, Run then turns
 * the steps into calls, and the results are read back from TrophiesList and the counters. The
 * record test uses neither the fixture nor its hooks.
 */
#include "core/corrupt_save.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "platform/byte_stream.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Counter = int TTrophies::*;

enum class Ev { Harvest, Melt, Big, Eggs, Peck, Plant, Spell, Fail, Bonus, AfterLevel };

// One event, repeated `times` times with the same arguments. {Ev::Harvest, 1, 0, 9} is nine calls
// of HarvestedItem(1, 0), while {Ev::Harvest, 2} leaves the rest at their defaults and is a single
// HarvestedItem(2, 0).
struct Step {
    Ev ev;
    int a = 0, b = 0; // the event's arguments
    int times = 1;
};

// The player's game around the events; the setters chain.
struct World {
    int mode = 1; // normal
    // The default place is neither in chapter 1 or 3 nor at 8-5, where the table expects trophies
    // or counters of their own, so a case that doesn't call At() meets none of those rules.
    int chapter = 2, level = 1;
    int failed = 0;
    // With no time left by default, the trophy for time left (11) stays out of the cases that
    // don't call Time().
    int timeLeft = 0, timeLimit = 200;
    int scorePerItem = 10;
    std::set<int> won;
    // Starting values that Prepare writes in list order, so a later entry for the same counter
    // overrides an earlier one.
    std::vector<std::pair<Counter, int>> counters;

    World& Mode(int m) {
        mode = m;
        return *this;
    }
    World& At(int c, int l) {
        chapter = c;
        level = l;
        return *this;
    }
    // Sets what the FailedLevel hook answers, that is, how the level ended. It is separate from
    // Ev::Fail, which calls TTrophies::FailedLevel() and so reports a failure as an event.
    World& Lost() {
        failed = 1;
        return *this;
    }
    World& Time(int left, int limit) {
        timeLeft = left;
        timeLimit = limit;
        return *this;
    }
    World& Won(std::set<int> t) {
        won = std::move(t);
        return *this;
    }
    // Appends without looking for an earlier entry, so positions in `counters` follow the order of
    // the calls; auctionShort relies on this.
    World& Count(Counter c, int value) {
        counters.emplace_back(c, value);
        return *this;
    }
};

// One row of the table. Wins must match expectWon exactly, whereas expectCounters names just the
// counters worth checking and leaves the others untested.
struct Case {
    const char* what;
    World world;
    std::vector<Step> steps;
    std::set<int> expectWon; // trophies won by the steps
    std::vector<std::pair<Counter, int>> expectCounters;
};

// Starts at 2 because trophy 1 is the one won by having the other fifteen. AllBut({6, 7}) gives 13
// trophies, so winning 6 and 7 completes the set and brings trophy 1 with them.
std::set<int> AllBut(std::set<int> missing) {
    std::set<int> out;
    for (int t = 2; t <= 16; ++t)
        if (!missing.count(t)) out.insert(t);
    return out;
}

// Twelve of each good is enough for trophy 14. The order matters: auctionShort picks its good by
// index.
const std::pair<Counter, int> kAuctionFull[] = {
    {&TTrophies::numMilkStoredForAuction, 12},    {&TTrophies::numEggsStoredForAuction, 12},
    {&TTrophies::numOrangesStoredForAuction, 12}, {&TTrophies::numIceCreamStoredForAuction, 12},
    {&TTrophies::numPiesStoredForAuction, 12},    {&TTrophies::numSweatersStoredForAuction, 12},
    {&TTrophies::numWoolStoredForAuction, 12}};

class Trophies : public ::testing::Test {
protected:
    // The hooks capture the fixture and read `world` and `data` when called, not when installed. A
    // case can therefore replace the contents of both without setting the hooks again.
    void SetUp() override {
        TrophyHooks().CurrentSaveData = [this] { return &data; };
        TrophyHooks().GetScoreForItem = [this](int, int, int) { return world.scorePerItem; };
        TrophyHooks().FailedLevel = [this] { return world.failed; };
    }
    // The hooks are global and hold a pointer to this fixture, so they must be replaced before it
    // is destroyed; otherwise a later call would reach a dead object.
    void TearDown() override { TrophyHooks() = TTrophyHooks{}; }

    // Gives each case a fresh start, so that no win or counter carries over from the case before.
    // `data` is assigned in place, which keeps the address handed out by the CurrentSaveData hook
    // valid.
    void Prepare(const World& w) {
        world = w;
        data = TSaveData{};
        data.gameType = w.mode;
        data.savegame->GameProgress.CurrentChapter = w.chapter;
        data.savegame->GameProgress.CurrentLevel = w.level;
        data.savegame->LevelProgress = std::make_shared<TLevelProgress>();
        data.savegame->LevelProgress->TimeLeft = w.timeLeft;
        data.savegame->LevelData = std::make_shared<TLevelData>();
        data.savegame->LevelData->TimeLimit = w.timeLimit;
        for (int t : w.won)
            data.TrophiesList[size_t(t)] = 1;
        // The reset has to come before the counters are written, or it would wipe the starting
        // values.
        trophies = TTrophies{};
        for (const auto& [field, value] : w.counters)
            trophies.*field = value;
    }

    // Only Harvest, Bonus and AfterLevel pass on a and b; the other events ignore them, which is
    // why their steps carry zeros in front of the repeat count.
    void Run(const Step& s) {
        for (int i = 0; i < s.times; ++i) {
            switch (s.ev) {
            case Ev::Harvest:
                trophies.HarvestedItem(s.a, s.b);
                break;
            case Ev::Melt:
                trophies.IceCreamMelted();
                break;
            case Ev::Big:
                trophies.BigItemCreated();
                break;
            case Ev::Eggs:
                trophies.GotEggs();
                break;
            case Ev::Peck:
                trophies.WasPecked();
                break;
            case Ev::Plant:
                trophies.PlantDestroyedByRodent();
                break;
            case Ev::Spell:
                trophies.UsedMagicSpell();
                break;
            case Ev::Fail:
                trophies.FailedLevel();
                break;
            case Ev::Bonus:
                trophies.FinishedBonusRound(s.a, s.b);
                break;
            case Ev::AfterLevel:
                trophies.CheckForNewTrophiesAfterLevel(s.a, s.b);
                break;
            }
        }
    }

    // Any nonzero entry counts as won, whatever its value. Entries are indexed by trophy number,
    // so the scan runs from 1 to 16 and leaves slot 0 alone.
    std::set<int> Won() const {
        std::set<int> out;
        for (int t = 1; t <= 16; ++t)
            if (data.TrophiesList[size_t(t)]) out.insert(t);
        return out;
    }

    World world;
    TSaveData data;
    TTrophies trophies;
};

TEST_F(Trophies, EventSequencesWinWhatTheyShould) {
    using T = TTrophies;
    constexpr int relaxed = 0, expert = 2;
    World auctionFull;
    for (const auto& [field, value] : kAuctionFull)
        auctionFull.Count(field, value);
    World auctionShort = auctionFull;
    // Index 4 is the pies, the fifth entry of kAuctionFull. At 11 they are one below the 12
    // needed, with the other six goods still full.
    auctionShort.counters[4].second = 11;
    const World lastLevel = World().At(8, 5);
    const World nineteenDone = World().Count(&T::numCompletedOrdersInARow, 19);
    // Ten points short of a million: one delivery at the default 10 points, or a level worth 10,
    // lands exactly on 1000000.
    const World nearMillion = World().Count(&T::totalPointsEarned, 999990);

    // Many rows come in pairs around a limit. 121 of 200 seconds is 0.605 and wins trophy 11, 119
    // is 0.595 and doesn't. Rows can also win more than their title says: two bonus rounds of
    // 500000 reach the million (5), and each is also above 18000 (12). In the melt row, 24 ice
    // creams, a melt and one more leave numIceCreamsInARow at 1 but lastItemCount at 25, so 3 and
    // 4 are won and 10 is not.
    const Case cases[] = {
        // Deliveries in a row.
        {"9 of one product", {}, {{Ev::Harvest, 1, 0, 9}}, {}, {{&T::lastItemCount, 9}}},
        {"the 10th of one product in a row", {}, {{Ev::Harvest, 1, 0, 10}}, {3}, {}},
        {"the 25th of one product in a row", {}, {{Ev::Harvest, 1, 0, 25}}, {3, 4}, {}},
        {"another product restarts the row at 1",
         {},
         {{Ev::Harvest, 1, 0, 9}, {Ev::Harvest, 2}, {Ev::Harvest, 1, 0, 9}},
         {},
         {{&T::lastItem, 1}, {&T::lastItemCount, 9}}},
        {"25 ice creams", {}, {{Ev::Harvest, 13, 0, 25}}, {3, 4, 10}, {{&T::numIceCreamsInARow, 25}}},
        {"a melt resets the ice creams, not the row",
         {},
         {{Ev::Harvest, 13, 0, 24}, {Ev::Melt}, {Ev::Harvest, 13}},
         {3, 4},
         {{&T::numIceCreamsInARow, 1}, {&T::lastItemCount, 25}}},
        {"each delivery scores the farm play's points",
         {},
         {{Ev::Harvest, 5, 0, 3}},
         {},
         {{&T::totalPointsEarned, 30}}},
        {"the million reached by a delivery", nearMillion, {{Ev::Harvest, 8}}, {5}, {}},
        // The cauldron and the chickens.
        {"199 big products", {}, {{Ev::Big, 0, 0, 199}}, {}, {}},
        {"the 200th big product", {}, {{Ev::Big, 0, 0, 200}}, {16}, {}},
        {"20 eggs without a peck", {}, {{Ev::Eggs, 0, 0, 20}}, {15}, {}},
        {"a peck resets the eggs",
         {},
         {{Ev::Eggs, 0, 0, 19}, {Ev::Peck}, {Ev::Eggs, 0, 0, 19}},
         {},
         {{&T::numEggsWithoutBeingPecked, 19}}},
        {"no eggs counted once won",
         World().Won({15}),
         {{Ev::Eggs, 0, 0, 5}},
         {},
         {{&T::numEggsWithoutBeingPecked, 0}}},
        // The bonus round.
        {"a bonus round of 18000", {}, {{Ev::Bonus, 18000, 0}}, {12}, {{&T::totalPointsEarned, 18000}}},
        {"a bonus round of 17999", {}, {{Ev::Bonus, 17999, 0}}, {}, {}},
        {"a bonus round with the flag", {}, {{Ev::Bonus, 100, 1}}, {14}, {}},
        {"a million in bonus rounds", {}, {{Ev::Bonus, 500000, 0, 2}}, {5, 12}, {}},
        // Counters that count in one mode or chapter only.
        {"spells count in relaxed",
         World().Mode(relaxed),
         {{Ev::Spell, 0, 0, 2}},
         {},
         {{&T::numMagicSpellsUsed, 2}}},
        {"spells do not count in normal", {}, {{Ev::Spell}}, {}, {{&T::numMagicSpellsUsed, 0}}},
        {"failures count in expert",
         World().Mode(expert),
         {{Ev::Fail}},
         {},
         {{&T::numFailedOrdersInThisGame, 1}}},
        {"failures do not count in relaxed",
         World().Mode(relaxed),
         {{Ev::Fail}},
         {},
         {{&T::numFailedOrdersInThisGame, 0}}},
        {"lost plants count in chapter 3",
         World().At(3, 2),
         {{Ev::Plant}},
         {},
         {{&T::numPlantsDestroyedByRodents, 1}}},
        {"lost plants do not count in chapter 2",
         {},
         {{Ev::Plant}},
         {},
         {{&T::numPlantsDestroyedByRodents, 0}}},
        // After a level.
        {"chapter 1 level 3 won",
         World().At(1, 3),
         {{Ev::AfterLevel, 500, 0}},
         {9},
         {{&T::totalPointsEarned, 500}}},
        {"chapter 1 level 3 failed", World().At(1, 3).Lost(), {{Ev::AfterLevel, 500, 0}}, {}, {}},
        {"the 20th level won outside relaxed",
         nineteenDone,
         {{Ev::AfterLevel, 0, 0}},
         {13},
         {{&T::numCompletedOrdersInARow, 20}}},
        {"levels won in relaxed are not counted",
         World(nineteenDone).Mode(relaxed),
         {{Ev::AfterLevel, 0, 0}},
         {},
         {{&T::numCompletedOrdersInARow, 19}}},
        {"already counted adds neither points nor the level",
         nineteenDone,
         {{Ev::AfterLevel, 500, 1}},
         {},
         {{&T::numCompletedOrdersInARow, 19}, {&T::totalPointsEarned, 0}}},
        {"the million reached by a level's points", nearMillion, {{Ev::AfterLevel, 10, 0}}, {5}, {}},
        {"the last level in relaxed without a spell",
         World(lastLevel).Mode(relaxed),
         {{Ev::AfterLevel, 0, 0}},
         {6, 7},
         {}},
        {"the last two of all sixteen",
         World(lastLevel).Mode(relaxed).Won(AllBut({6, 7})),
         {{Ev::AfterLevel, 0, 0}},
         {1, 6, 7},
         {}},
        {"the last level in relaxed after a spell",
         World(lastLevel).Mode(relaxed),
         {{Ev::Spell}, {Ev::AfterLevel, 0, 0}},
         {6},
         {}},
        {"the last level in expert without a failure",
         World(lastLevel).Mode(expert),
         {{Ev::AfterLevel, 0, 0}},
         {2, 6},
         {}},
        {"the last level in expert after a failure",
         World(lastLevel).Mode(expert),
         {{Ev::Fail}, {Ev::AfterLevel, 0, 0}},
         {6},
         {}},
        {"chapter 3 level 5 without a lost plant",
         World().At(3, 5),
         {{Ev::AfterLevel, 0, 0}},
         {8},
         {{&T::numPlantsDestroyedByRodents, 0}}},
        {"chapter 3 level 5 after a lost plant",
         World().At(3, 5).Count(&T::numPlantsDestroyedByRodents, 1),
         {{Ev::AfterLevel, 0, 0}},
         {},
         {{&T::numPlantsDestroyedByRodents, 0}}},
        {"a lost plant stays counted before level 5",
         World().At(3, 2),
         {{Ev::Plant}, {Ev::AfterLevel, 0, 0}},
         {},
         {{&T::numPlantsDestroyedByRodents, 1}}},
        {"121 of 200 seconds left", World().Time(121, 200), {{Ev::AfterLevel, 0, 0}}, {11}, {}},
        {"119 of 200 seconds left", World().Time(119, 200), {{Ev::AfterLevel, 0, 0}}, {}, {}},
        {"time left never counts in relaxed",
         World().Time(121, 200).Mode(relaxed),
         {{Ev::AfterLevel, 0, 0}},
         {},
         {}},
        {"time left never counts in chapter 1",
         World().Time(121, 200).At(1, 2),
         {{Ev::AfterLevel, 0, 0}},
         {},
         {}},
        {"a time limit of 0 counts as 1", World().Time(1, 0), {{Ev::AfterLevel, 0, 0}}, {11}, {}},
        {"all auction goods stored", auctionFull, {{Ev::AfterLevel, 0, 0}}, {14}, {}},
        {"one auction good short", auctionShort, {{Ev::AfterLevel, 0, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's title to any failure below, since all rows share one test and the same
        // assertion lines.
        SCOPED_TRACE(c.what);
        Prepare(c.world);
        for (const Step& s : c.steps)
            Run(s);
        // Trophies held at the start must still be there afterwards, so they are joined with the
        // new ones. Comparing whole sets also catches a trophy that was won unexpectedly.
        std::set<int> expected = c.world.won;
        expected.insert(c.expectWon.begin(), c.expectWon.end());
        EXPECT_EQ(Won(), expected);
        // The flag is 1 however many trophies were won at once, as in the row that wins 1, 6 and 7
        // together.
        EXPECT_EQ(trophies.checkNewTrophies, c.expectWon.empty() ? 0 : 1) << "only a new win is announced";
        for (const auto& [field, value] : c.expectCounters)
            EXPECT_EQ(trophies.*field, value);
    }
}

// Nothing clears checkNewTrophies between the steps, so the calls that must leave it at 0 come
// first and the one real win comes last.
TEST_F(Trophies, OnlyANewWinSetsTheCheck) {
    Prepare(World().Won({3}));
    trophies.SetTrophy(3, 1);
    EXPECT_EQ(trophies.checkNewTrophies, 0) << "won already";
    // Ten deliveries in a row meet the condition of trophy 3, which is already held, so this
    // covers the event path as well as the direct SetTrophy call.
    for (int i = 0; i < 10; ++i)
        trophies.HarvestedItem(1, 0);
    EXPECT_EQ(trophies.checkNewTrophies, 0);
    trophies.SetTrophy(4, 0);
    EXPECT_EQ(trophies.checkNewTrophies, 0) << "taking a trophy away wins nothing";
    trophies.SetTrophy(4, 1);
    EXPECT_EQ(trophies.checkNewTrophies, 1);
    EXPECT_EQ(trophies.GetTrophy(4), 1);
    // Trophy numbers outside 1-16 address nothing.
    for (int t : {0, 17, -1}) {
        trophies.SetTrophy(t, 1);
        EXPECT_EQ(trophies.GetTrophy(t), 0) << t;
    }
}

TEST_F(Trophies, WithoutAPlayerNothingIsWon) {
    // Empties the hook itself rather than making it return null. TearDown replaces all the hooks
    // afterwards, so the next test isn't affected.
    TrophyHooks().CurrentSaveData = nullptr;
    TTrophies t;
    // With a player, 25 deliveries of item 13 would win trophies 3, 4 and 10.
    for (int i = 0; i < 25; ++i)
        t.HarvestedItem(13, 0);
    t.CheckForNewTrophiesAfterLevel(100, 0);
    EXPECT_EQ(t.GetTrophy(3), 0);
    EXPECT_EQ(t.checkNewTrophies, 0);
    EXPECT_EQ(t.numIceCreamsInARow, 25) << "the counters still count";
}

TEST(TrophyRecord, EighteenIntsInOrderAndRefusesAShortRecord) {
    TTrophies t;
    int n = 1;
    // This list spells out the order of the saved record, so a field moved in Save fails here. The
    // n-th field gets four bytes of value n, e.g. 0x03030303 for numIceCreamsInARow; the check
    // therefore shows a field's place but not its byte order.
    for (int* field :
         {&t.lastItem, &t.lastItemCount, &t.numIceCreamsInARow, &t.numBigItemsMade,
          &t.numEggsWithoutBeingPecked, &t.totalPointsEarned, &t.numCompletedOrdersInARow,
          &t.numMilkStoredForAuction, &t.numEggsStoredForAuction, &t.numOrangesStoredForAuction,
          &t.numIceCreamStoredForAuction, &t.numPiesStoredForAuction, &t.numSweatersStoredForAuction,
          &t.numWoolStoredForAuction, &t.numFailedOrdersInThisGame, &t.numMagicSpellsUsed,
          &t.numPlantsDestroyedByRodents, &t.checkNewTrophies})
        *field = n++ * 0x01010101;
    plat::ByteWriter w;
    t.Save(&w);
    // Eighteen ints of 4 bytes. A wrong size must stop the test here, because the loop below
    // indexes all 72 bytes. Byte 9, for example, belongs to the third field: 9 / 4 + 1 = 3.
    ASSERT_EQ(w.Bytes().size(), 72u);
    for (size_t i = 0; i < 72; ++i)
        ASSERT_EQ(w.Bytes()[i], uint8_t(i / 4 + 1)) << "byte " << i;

    // Loading and saving again compares all the fields at once through their bytes, and an empty
    // reader shows that Load took the whole record.
    TTrophies back;
    plat::ByteReader r(w.Bytes());
    back.Load(&r);
    plat::ByteWriter again;
    back.Save(&again);
    EXPECT_EQ(again.Bytes(), w.Bytes());
    EXPECT_EQ(r.Remaining(), 0u);

    TTrophies kept;
    // 7 differs from the 0x01010101 the record holds for this first field, so a Load that filled
    // in fields before noticing the missing last byte would be caught.
    kept.lastItem = 7;
    std::vector<uint8_t> shortRecord(w.Bytes().begin(), w.Bytes().end() - 1);
    plat::ByteReader cut(shortRecord);
    EXPECT_THROW(kept.Load(&cut), TCorruptSaveGame);
    EXPECT_EQ(kept.lastItem, 7) << "a short record changes nothing";

    // `back` holds nonzero values in all eighteen fields at this point, so a field that Clear
    // missed would show up among the zeros.
    back.Clear();
    plat::ByteWriter zeros;
    back.Save(&zeros);
    EXPECT_EQ(zeros.Bytes(), std::vector<uint8_t>(72, 0));
}

} // namespace
