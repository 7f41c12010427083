// The level's play state over the real game: the level clock and its
// warnings, the payment, spell points, the free-mode calendar and rodent
// waves, the cheat words, the unlocks of a level start and the in-level music.
#include "core/morvane_game.h"
#include "core/screens.h"
#include "farm/before_level.h"
#include "farm/rodent.h"
#include "farm_fixture.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "level_ui/level_messages.h"
#include "level_ui/side_quest.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <cmath>

namespace {

// Drives the farm level through its game objects and checks what comes out, mostly by calling one
// per-tick method in a loop and then reading the state. StartLevel sets up a level from the given
// fields; Farm(), Level() and Progress() reach the state that the called methods change. Durations
// are counted in ticks of 5 ms, so 200 ticks make a second and a 60 s limit is 12,000 ticks. Game,
// GamePlay and LevelMessages are shared between tests, so tests that alter them put fields back at
// the end. The initialiser here registers the farm game before main runs the tests.
const int kFarmGame = RegisterFarmGame();

class FarmClock : public FarmTest {};

// TimeLeft is the clock's counter in whole seconds, rounded down. After 11,800 of the 12,000 ticks
// the counter stands at 200, still one second; tick 11,801 leaves 199, which rounds to 0 and fails
// the level.
TEST_F(FarmClock, ANormalLevelFailsOnTheTickItsTimeLeftFallsBelowOne) {
    StartLevel({.mode = GameModeNormal, .chapter = 2, .level = 3, .timeLimit = 60});
    Farm().ShownRoundStart();
    int ticks = 0, tickSounds = 0, warnings = 0, lastTimeLeft = -1;
    // The warning is followed by address: a different animation object counts as a new warning,
    // while the same one seen on later ticks does not.
    const TLinePosition* warning = nullptr;
    // Starts from the value the level start left, so only changes made by the loop are counted as
    // tick sounds.
    int soundSecond = Farm().ClockTickSoundPlayed;
    // The cap of 20,000 lies well above the 12,000 ticks of the clock. It ends the loop if the
    // level never fails, and the tick count below then reports the error.
    while (Farm().farmState == TFarmplay::farmStatePlaying && ticks < 20000) {
        // Read before Logic, so after the loop it holds the value from just before the failing
        // tick, not the 0 that the tick itself wrote.
        lastTimeLeft = Level().TimeLeft;
        Farm().Logic();
        ++ticks;
        if (Farm().ClockTickSoundPlayed != soundSecond) {
            ++tickSounds;
            soundSecond = Farm().ClockTickSoundPlayed;
        }
        if (Farm().clockWarningAnimation && Farm().clockWarningAnimation.get() != warning) {
            ++warnings;
            warning = Farm().clockWarningAnimation.get();
        }
    }
    // 12,000 ticks of clock; the level is lost with under a second of it left.
    EXPECT_EQ(ticks, 11801);
    EXPECT_EQ(lastTimeLeft, 1);
    EXPECT_EQ(Level().TimeLeft, 0);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateFailedLevel);
    EXPECT_EQ(Farm().failedLevel, 1);
    EXPECT_EQ(tickSounds, 14) << "seconds 14 down to 1";
    EXPECT_EQ(warnings, 1);
}

// IsRoundFinished is called directly, without the rest of Logic. A million calls would use up a 60
// s clock more than eighty times over at one tick a call, yet TimeLeft must stay at its starting
// 60.
TEST_F(FarmClock, RelaxedModeNeverFailsWarnsOrPaysABonus) {
    StartLevel({.mode = GameModeRelaxed, .chapter = 3, .level = 2, .timeLimit = 60});
    Farm().ShownRoundStart();
    for (int i = 0; i < 1000000 && Farm().farmState == TFarmplay::farmStatePlaying; ++i)
        Farm().IsRoundFinished();
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(Level().TimeLeft, 60);
    EXPECT_EQ(Farm().shownClockWarning, 0);
    EXPECT_EQ(Farm().CalculateTimeBonus(), 0);
}

// The bonus is the seconds left times a rate set by the mode: 15 in expert, 10 in normal and
// extra, 0 in relaxed. With 40 s left, expert pays 40 * 15 = 600 on top of the payment and normal
// 40 * 10 = 400. Expert gets its 50 * 15 = 750 on level 1-1 even though no clock was started
// there.
TEST_F(FarmClock, ACompletedOrderPaysThePaymentAndTheTimeBonusOnce) {
    const struct {
        int mode, chapter, level, timeLeft, clock, paid;
    } cases[] = {
        {GameModeExpert, 2, 3, 40, 1, 1000 + 600}, {GameModeNormal, 2, 3, 40, 1, 1000 + 400},
        {GameModeExtra, 2, 3, 40, 1, 1000 + 400},  {GameModeRelaxed, 2, 3, 40, 1, 1000},
        {GameModeNormal, 1, 1, 50, 0, 1000}, // the first level has no clock and no bonus
        {GameModeExpert, 1, 1, 50, 0, 1000 + 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.chapter << "-" << c.level);
        StartLevel(
            {.mode = c.mode, .chapter = c.chapter, .level = c.level, .timeLimit = 60, .payment = 1000});
        // Without this call no clock is running, which is the situation the two 1-1 cases need.
        if (c.clock) Farm().ShownRoundStart();
        // Set after the round start, so that the bonus is worked out from the table's value and
        // not from the full limit.
        Level().TimeLeft = c.timeLeft;
        // An empty customer list is what makes the order complete; the next Logic call then ends
        // the level.
        Level().CustomerLeft.clear();
        const int before = Progress().Score;
        Farm().Logic();
        // The second tick runs with the order still empty. If the payment were not guarded by the
        // state change, the score would rise twice.
        Farm().Logic();
        EXPECT_EQ(Progress().Score - before, c.paid);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAfterLevel);
        EXPECT_TRUE(GamePlay->RoundEndWindow.Active);
    }
}

// 5,000 ticks are 25 s, five times the 5 s limit. The level keeps playing because ShownRoundStart
// is not called and ClockTimer stays null.
TEST_F(FarmClock, WithoutAClockTheLevelNeverFails) {
    StartLevel({.mode = GameModeNormal, .chapter = 1, .level = 1, .timeLimit = 5});
    for (int i = 0; i < 5000; ++i)
        Farm().Logic();
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_FALSE(Level().ClockTimer);
}

TEST_F(FarmClock, TheRoundStartRearmsTheWarningAndAResumedLevelKeepsItsTime) {
    StartLevel({.mode = GameModeNormal, .timeLimit = 100});
    Farm().ShownRoundStart();
    // This single tick raises the warning and also takes one off the clock, which is why 3,001 and
    // not 3,000 is subtracted below.
    Farm().Logic();
    EXPECT_EQ(Farm().shownClockWarning, 1) << "100 s is under the warning time";
    for (int i = 0; i < 3000; ++i)
        Farm().Logic();
    // 100 s are 20,000 ticks, and 3,001 of them have passed, so 16,999 remain.
    const float left = Level().ClockTimer->Counter;
    EXPECT_FLOAT_EQ(left, 20000.0f - 3001);

    // With 0 the existing counter is kept and the timer set running. ShownRoundStart further down
    // instead refills the counter to 20,000 and clears the warning flag, so the warning can show
    // again.
    Farm().StartClockTimer(0); // a resumed level
    EXPECT_FLOAT_EQ(Level().ClockTimer->Counter, left);
    EXPECT_EQ(Level().ClockTimer->Active, 1);
    Farm().ShownRoundStart();
    EXPECT_FLOAT_EQ(Level().ClockTimer->Counter, 20000.0f);
    EXPECT_EQ(Farm().shownClockWarning, 0);
}

// Codes 1 to 13 and 101 to 113 are the two priced ranges, and the cases include values just
// outside both ends: 0, 14, 100, 114 and -1 earn 0. Adding 100 to a code gives a dearer good, as
// 11 at 460 and 111 at 1000 show.
TEST_F(FarmClock, TheDeliveryPricesFollowTheProductCode) {
    const struct {
        int code, price;
    } cases[] = {{1, 20},     {2, 30},    {5, 40}, {8, 130}, {11, 460}, {13, 240}, {101, 50}, {107, 230},
                 {111, 1000}, {113, 520}, {0, 0},  {14, 0},  {100, 0},  {114, 0},  {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Farm().GetScoreForItem(c.code, 0, 0), c.price) << c.code;
}

// The zero price needs three things together: a quest being played that still has a count for the
// good, a second argument of 1, and a third of 0. Changing any one of them brings back the normal
// price, as the later calls show.
TEST_F(FarmClock, AGoodTheQuestStillWantsEarnsNothing) {
    StartLevel({.mode = GameModeFree});
    Farm().sideQuest->quest = std::make_shared<TQuest>();
    Farm().sideQuest->questState = TSideQuest::questStatePlayingQuest;
    // numGoods is indexed by the quest's own item number, not by the product code, so the code has
    // to go through GetQuestItemID first.
    Farm().sideQuest->quest->numGoods[size_t(TQuest::GetQuestItemID(111))].count = 1;
    EXPECT_EQ(Farm().GetScoreForItem(111, 1, 0), 0);
    EXPECT_EQ(Farm().GetScoreForItem(111, 1, 1), 1000) << "overridden";
    EXPECT_EQ(Farm().GetScoreForItem(111, 0, 0), 1000);
    EXPECT_EQ(Farm().GetScoreForItem(11, 1, 0), 460) << "not wanted by the quest";
}

class SpellPoints : public FarmTest {};

// The first call adds a step at once and the next 1,999 add nothing, so steps fall on calls 1 and
// 2,001. That is one step of 0.012 every 10 s.
TEST_F(SpellPoints, OneStepAtTheFirstPlayingTickThenOneEvery2000Ticks) {
    Farm().magic->spellPoints = 0;
    Farm().ProcessSpellPoints();
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 0.012f);
    for (int i = 1; i < 2000; ++i)
        Farm().ProcessSpellPoints();
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 0.012f);
    Farm().ProcessSpellPoints();
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 0.024f);
}

// The line belongs to the moment the meter fills: 0.995 + 0.012 = 1.007 is capped to 1 and shows
// it, provided availableMagic is at least 3. A meter already at 1.0 shows nothing, and 0.5 only
// reaches 0.512.
TEST_F(SpellPoints, AFullMeterCapsAndShowsItsLineFromThreeSpellsOn) {
    const struct {
        float before;
        int availableMagic;
        bool line;
    } cases[] = {
        {0.995f, 3, true}, {0.995f, 6, true}, {0.995f, 2, false}, {1.0f, 6, false}, {0.5f, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " with magic " << c.availableMagic);
        // A fresh level for each case, so that neither the step timer nor a line from the case
        // before carries over.
        StartLevel({});
        Progress().availableMagic = c.availableMagic;
        Farm().magic->spellPoints = c.before;
        Farm().ProcessSpellPoints();
        EXPECT_FLOAT_EQ(Farm().magic->spellPoints, std::min(1.0f, c.before + 0.012f));
        EXPECT_EQ(Farm().magicFullAnimation != nullptr, c.line);
    }
}

class FreeMode : public FarmTest {
protected:
    void SetUp() override { StartLevel({.mode = GameModeFree}); }
};

// A month lasts 40,000 ticks, or 200 s. Tick 40,000 is still month 1 and tick 40,001 is month 2;
// after five months, tick 200,001 goes back to month 1 and raises the year.
TEST_F(FreeMode, TheCalendarRunsFiveMonthsAYear) {
    Progress().currentYear = 3;
    const struct {
        int tick, month, year;
    } cases[] = {{2, 1, 3},      {40000, 1, 3},  {40001, 2, 3}, {120001, 4, 3},
                 {200000, 5, 3}, {200001, 1, 4}, {240002, 2, 4}};
    // The tick count runs on from one case to the next, so the table must stay in ascending order.
    int tick = 0;
    for (const auto& c : cases) {
        while (tick < c.tick) {
            Farm().ProgressYear();
            ++tick;
        }
        EXPECT_EQ(Progress().currentMonth, c.month) << "tick " << c.tick;
        EXPECT_EQ(Progress().currentYear, c.year) << "tick " << c.tick;
    }
}

// A wave adds four or five rodents to the two placed here, giving six or seven. Twelve seeds are
// tried so that the larger result turns up at least once, which reachedSeven records.
TEST_F(FreeMode, RodentWavesComeFromTheSecondMonthAndStopAtSeven) {
    bool reachedSeven = false;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        StartLevel({.mode = GameModeFree});
        // Seeded after the level start, so random draws made by the start do not shift those of
        // the waves.
        plat::SeedRnd(seed);
        for (int i = 0; i < 2; ++i)
            Farm().rodents.push_back(std::make_shared<TRodent>());
        Progress().currentMonth = 1;
        for (int i = 0; i < 1000; ++i)
            Farm().ProcessFreeModeRodents();
        EXPECT_EQ(Farm().rodents.size(), 2u) << "no waves in the first month";
        EXPECT_FALSE(Farm().rodentsFreeModeCounter);
        Progress().currentMonth = 2;
        // The first wave comes within 130 s.
        for (int i = 0; i < 26001 && Farm().rodents.size() == 2; ++i)
            Farm().ProcessFreeModeRodents();
        // The loop above stops at the first change in size, so these bounds describe one wave: 2 +
        // 4 = 6 at least and 2 + 5 = 7 at most.
        EXPECT_GE(Farm().rodents.size(), 6u);
        EXPECT_LE(Farm().rodents.size(), 7u);
        reachedSeven = reachedSeven || Farm().rodents.size() == 7;
        // The first two rodents were put in by hand and not by a wave, so the wait times that a
        // wave sets are not expected of them.
        for (const auto& r : Farm().rodents)
            if (r != Farm().rodents.front() && r != *std::next(Farm().rodents.begin())) {
                EXPECT_EQ(r->rodentWaitTimeMin, 1000);
                EXPECT_EQ(r->rodentWaitTimeMax, 40000);
            }
        // Six or more on the farm: no wave, however long.
        const size_t now = Farm().rodents.size();
        // 100,000 ticks are 500 s, far more than the 130 s within which the first wave had to
        // come.
        for (int i = 0; i < 100000; ++i)
            Farm().ProcessFreeModeRodents();
        EXPECT_EQ(Farm().rodents.size(), now);
    }
    EXPECT_TRUE(reachedSeven);
}

class Cheats : public FarmTest {
protected:
    // Queues the whole text, then runs the cheat logic once per character and once more. Only
    // LogicCheats runs, not Logic, so an emptied order or a shortened clock does not end the level
    // between two words.
    void Type(const std::string& text) {
        plat::InjectText(text);
        for (size_t i = 0; i < text.size() + 1; ++i)
            Farm().LogicCheats();
    }
};

// The words are typed into one running buffer: the z left over from the first text stands in front
// of the next one, and the word is still found. Since the z survives the clearing, the match
// happens before the characters after the word are added.
TEST_F(Cheats, EachWordActsInsideOtherTextAndInAnyCase) {
    Farm().ShownRoundStart();
    Type("xyGrumBelowz");
    EXPECT_TRUE(Level().CustomerLeft.empty());
    EXPECT_EQ(Farm().CheatString, "z") << "cleared when found";

    Type("abPLUK");
    ASSERT_TRUE(Level().ClockTimer);
    // The shortened clock is 1,000 ms at 5 ms a tick, hence 200 ticks.
    EXPECT_FLOAT_EQ(Level().ClockTimer->PhaseLength(0), 200.0f); // 1000 ms
    EXPECT_EQ(Level().ClockTimer->Active, 1);

    const int money = Progress().Score;
    Type("WeMb");
    EXPECT_EQ(Progress().Score, money + 5000);

    Farm().magic->spellPoints = 0.2f;
    Type("drim");
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 1.0f);

    // Lowered again because the word before filled the meter; otherwise the check for 1.0 below
    // would pass without this word doing anything.
    Farm().magic->spellPoints = 0.2f;
    Type("zephra");
    EXPECT_EQ(Progress().availableAnimals, 4);
    EXPECT_EQ(Progress().availableCrops, 6);
    EXPECT_EQ(Progress().availableMakers, 7);
    EXPECT_EQ(Progress().availableMagic, 6);
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 1.0f);
    // The three flags are summed, so 3 means that all three modes are unlocked.
    EXPECT_EQ(CurrentSaveData->unlockedExpertMode + CurrentSaveData->unlockedFreeMode +
                  CurrentSaveData->unlockedExtraMode,
              3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CurrentSaveData->UnlockedComicStrips[size_t(i)], i <= 8 ? 1 : 0) << i;
}

// While a quest is being played, the words for finishing the order and cutting the clock act on
// the quest instead. The customer count is taken beforehand to show that the level's own order
// keeps its size.
TEST_F(Cheats, FreeModeWordsActOnTheSideQuest) {
    StartLevel({.mode = GameModeFree});
    TSideQuest& quest = *Farm().sideQuest;
    Type("quop");
    ASSERT_TRUE(quest.countdownToNextQuest);
    EXPECT_FLOAT_EQ(quest.countdownToNextQuest->PhaseLength(0), 20.0f); // 100 ms

    quest.quest = std::make_shared<TQuest>();
    quest.questState = TSideQuest::questStatePlayingQuest;
    quest.quest->numGoods[3].count = 4;
    const size_t customers = Level().CustomerLeft.size();
    Type("grumbelow");
    EXPECT_EQ(quest.quest->numGoods[3].count, 0);
    EXPECT_EQ(quest.quest->finished, 1);
    EXPECT_EQ(Level().CustomerLeft.size(), customers) << "the level's order is not touched";
    Type("pluk");
    ASSERT_TRUE(quest.quest->currTime);
    EXPECT_FLOAT_EQ(quest.quest->currTime->PhaseLength(0), 200.0f);
}

// The positions count from one: of 25 characters, those at indices 9 to 18 stay, from j to s. A
// buffer of exactly 20 is left as it is.
TEST_F(Cheats, ALongBufferKeepsItsCharacters10To19) {
    Farm().CheatString = "abcdefghijklmnopqrstuvwxy"; // 25 characters
    Farm().LogicCheats();
    EXPECT_EQ(Farm().CheatString, "jklmnopqrs");
    Farm().CheatString = "abcdefghijklmnopqrst"; // 20: kept
    Farm().LogicCheats();
    EXPECT_EQ(Farm().CheatString, "abcdefghijklmnopqrst");
}

// The unlocks of a level start, over (mode, chapter, level, values before).
class LevelStart : public FarmTest {};

// Unlocks only raise a value: expert 3-5 starts with 6, 7, 4, 6 and keeps them, while normal 3-5
// starts from zero and gets 4, 4, 3, 2. The returned fill is 1 where a level raises the magic, so
// normal 2-5, which already has 1, returns 0. Free mode lifts magic from 1 to 6 and still returns
// 0.
TEST_F(LevelStart, TheUnlockTableRaisesValuesAndUnlocksStrips) {
    struct Values {
        int crops, makers, animals, magic, cat, water;
    };
    const struct {
        int mode, chapter, level;
        Values before, after;
        int fill;
        int strips; // how many strips from 0 on are unlocked
    } cases[] = {
        {GameModeNormal, 1, 1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 1},
        {GameModeRelaxed, 1, 3, {0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, 0, 2},
        {GameModeNormal, 2, 2, {0, 0, 0, 0, 0, 0}, {3, 0, 1, 0, 0, 1}, 0, 2},
        {GameModeNormal, 3, 5, {0, 0, 0, 0, 0, 0}, {4, 4, 3, 2, 0, 1}, 1, 3},
        {GameModeExpert, 3, 5, {6, 7, 4, 6, 0, 0}, {6, 7, 4, 6, 0, 1}, 0, 3},
        {GameModeNormal, 4, 1, {0, 0, 0, 0, 0, 0}, {4, 4, 3, 2, 1, 1}, 1, 4},
        {GameModeExtra, 8, 1, {0, 0, 0, 0, 0, 0}, {6, 7, 4, 6, 1, 1}, 1, 8},
        {GameModeNormal, 2, 5, {0, 0, 0, 1, 0, 0}, {3, 3, 2, 1, 0, 1}, 0, 2},
        {GameModeFree, 0, 0, {1, 1, 1, 1, 0, 0}, {6, 7, 4, 6, 1, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.chapter << "-" << c.level);
        TGameProgress p;
        p.CurrentChapter = c.chapter;
        p.CurrentLevel = c.level;
        p.availableCrops = c.before.crops;
        p.availableMakers = c.before.makers;
        p.availableAnimals = c.before.animals;
        p.availableMagic = c.before.magic;
        p.HasCat = c.before.cat;
        p.soilNeedWater = c.before.water;
        // Starts with all strips locked, so the loop below also catches a strip unlocked beyond
        // the expected number.
        std::array<int, 10> strips{};
        EXPECT_EQ(ApplyLevelUnlocks(c.mode, p, strips), c.fill);
        EXPECT_EQ(p.availableCrops, c.after.crops);
        EXPECT_EQ(p.availableMakers, c.after.makers);
        EXPECT_EQ(p.availableAnimals, c.after.animals);
        EXPECT_EQ(p.availableMagic, c.after.magic);
        EXPECT_EQ(p.HasCat, c.after.cat);
        EXPECT_EQ(p.soilNeedWater, c.after.water);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(strips[size_t(i)], i < c.strips ? 1 : 0) << "strip " << i;
    }
}

// The first check raises the magic to 2 and so fills the meter. The second finds it already at 2,
// raises nothing and leaves the 0.25 alone.
TEST_F(LevelStart, RaisingTheMagicFillsTheMeterOnce) {
    StartLevel({.mode = GameModeNormal, .chapter = 3, .level = 5});
    Farm().magic->spellPoints = 0.25f;
    GamePlay->beforeLevel.LevelStartupChecks();
    EXPECT_EQ(Progress().availableMagic, 2);
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 1.0f);
    Farm().magic->spellPoints = 0.25f;
    GamePlay->beforeLevel.LevelStartupChecks();
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 0.25f) << "nothing raised the second time";
}

// hasShownLevelStartWindow tells a resumed game from a fresh one. InitFreeMode sets it to 1
// itself, so entering again does not reset the money.
TEST_F(LevelStart, FreeModeSetsTheMoneyOnlyOnAFreshStart) {
    StartLevel({.mode = GameModeFree});
    Progress().Score = 123;
    Progress().hasShownLevelStartWindow = 1; // resumed
    GamePlay->beforeLevel.InitFreeMode();
    EXPECT_EQ(Progress().Score, 123);
    Progress().hasShownLevelStartWindow = 0;
    GamePlay->beforeLevel.InitFreeMode();
    EXPECT_EQ(Progress().Score, 5000);
    EXPECT_EQ(Progress().hasShownLevelStartWindow, 1);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
}

// End, failure and customer list states come back with their window open. A level saved while
// showing a message returns to playing, and its message window is switched off.
TEST_F(LevelStart, AResumedLevelComesBackInItsWindowWithItsTimeLeft) {
    const struct {
        int saved, state;
        bool endWindow, failedWindow, listWindow;
    } cases[] = {
        {TFarmplay::farmStatePlaying, TFarmplay::farmStatePlaying, false, false, false},
        {TFarmplay::farmStateAfterLevel, TFarmplay::farmStateAfterLevel, true, false, false},
        {TFarmplay::farmStateFailedLevel, TFarmplay::farmStateFailedLevel, false, true, false},
        {TFarmplay::farmStateShowingMessage, TFarmplay::farmStatePlaying, false, false, false},
        {TFarmplay::farmStateCustomerListWindow, TFarmplay::farmStateCustomerListWindow, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        StartLevel({.mode = GameModeNormal, .chapter = 2, .level = 1, .timeLimit = 300});
        // The windows belong to the shared GamePlay object, so one opened by the case before would
        // otherwise still be active here.
        GamePlay->RoundEndWindow.Active = GamePlay->RoundFailedWindow.Active = 0;
        GamePlay->CustomerListWindow.Active = 0;
        Farm().ShownRoundStart();
        // 777 ticks are under 4 s and do not match a TimeLeft of 300, so a restart of the clock or
        // a recomputed TimeLeft would show up in the checks below.
        Level().ClockTimer->Counter = 777;
        Progress().hasShownLevelStartWindow = 1;
        Farm().farmState = c.saved;
        LevelMessages->MessageWindow = std::make_shared<TMessageWindow>();
        LevelMessages->MessageWindow->Active = c.saved == TFarmplay::farmStateShowingMessage;
        GamePlay->beforeLevel.Init("006");
        EXPECT_EQ(Farm().farmState, c.state);
        EXPECT_EQ(bool(GamePlay->RoundEndWindow.Active), c.endWindow);
        EXPECT_EQ(bool(GamePlay->RoundFailedWindow.Active), c.failedWindow);
        EXPECT_EQ(bool(GamePlay->CustomerListWindow.Active), c.listWindow);
        EXPECT_FALSE(LevelMessages->MessageWindow->Active);
        ASSERT_TRUE(Level().ClockTimer);
        EXPECT_FLOAT_EQ(Level().ClockTimer->Counter, 777);
        EXPECT_EQ(Level().TimeLeft, 300) << "the saved level progress is kept";
    }
    LevelMessages->MessageWindow = nullptr;
}

// Whether the farm was drawn is read from one pixel: the screen is cleared to black first, so any
// colour at (100, 100) must come from Draw.
TEST_F(LevelStart, TheFinishedFarmShowsOnlyUnderAFadeIntoTheScreensThatKeepIt) {
    const struct {
        TScreen* to;
        bool shown;
    } cases[] = {{GameScreenBase, true},   {ComicStripScreen, true}, {BonusGameScreen, true},
                 {GameTitleScreen, false}, {MapScreen, false},       {nullptr, false}};
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    for (const auto& c : cases) {
        Game->DestinationTScreen = c.to;
        // The destination counts during a fade, so the fade is switched on again for each case
        // before drawing.
        Game->GameFade.Active = 1;
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        GamePlay->Draw();
        const plat::Pixmap frame = plat::GrabScreen();
        const uint8_t* grass = frame.At(100, 100);
        EXPECT_EQ(grass[0] + grass[1] + grass[2] != 0, c.shown) << (c.to ? c.to->name : "none");
    }
    // The shared fade and destination are reset before the new-game check, so that only
    // JustStartedNewGame can keep the farm hidden in it.
    Game->DestinationTScreen = nullptr;
    Game->GameFade.Active = 0;
    GamePlay->JustStartedNewGame = 1;
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    plat::Cls();
    GamePlay->Draw();
    const plat::Pixmap frame = plat::GrabScreen();
    EXPECT_EQ(frame.At(100, 100)[1], 0) << "a new game's farm is not drawn";
    GamePlay->JustStartedNewGame = 0;
}

// The in-level music over the game's music layer (OpenAL's null device).
class LevelMusic : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        Game->Music = 1;
        // An empty driver name is replaced by OpenAL, and savedDriver keeps the resulting name for
        // TearDown to restore.
        Game->SoundDriver = savedDriver = Game->SoundDriver.empty() ? "OpenAL" : Game->SoundDriver;
        MorvaneGame->MusicStreamStop();
        Game->MusicFileName.clear();
        Game->MusicStopped = 1;
        // -1 means that no song has been chosen yet.
        GamePlay->CurrentMusicSong = -1;
    }
    void TearDown() override {
        Game->Music = 1;
        // Tests may have switched the music off or changed the driver, so both are put back before
        // the stream is stopped.
        Game->SoundDriver = savedDriver;
        MorvaneGame->MusicStreamStop();
        Game->MusicStopped = 1;
    }
    std::string savedDriver;
};

// The song is loaded and started by hand first, so the file name alone could not show a restart;
// the changed channel does. CurrentMusicSong moves on to 2, yet GetNewSong still answers 1 for as
// long as this level lasts.
TEST_F(LevelMusic, TheFirstLevelOfRelaxedAndNormalForcesTheFirstSong) {
    for (int mode : {GameModeRelaxed, GameModeNormal}) {
        StartLevel({.mode = mode, .chapter = 1, .level = 1});
        MorvaneGame->MusicStreamLoad("music1.ogg", 0);
        MorvaneGame->MusicStreamPlay();
        ASSERT_FALSE(Game->MusicStopped);
        const plat::Channel before = Game->MusicChannel; // already playing: forced anyway
        GamePlay->PlayIngameMusic();
        EXPECT_EQ(Game->MusicFileName, "music1.ogg");
        EXPECT_NE(Game->MusicChannel, before);
        EXPECT_TRUE(Game->MusicChannel);
        EXPECT_EQ(GamePlay->CurrentMusicSong, 2);
        EXPECT_EQ(GamePlay->GetNewSong(), 1);
    }
}

TEST_F(LevelMusic, SongsFollowOneAnotherAndAnUnchosenSongIsTheFirst) {
    StartLevel({.mode = GameModeExpert, .chapter = 2, .level = 1});
    std::vector<std::string> played;
    for (int i = 0; i < 6; ++i) {
        // Setting the flag stands in for a song reaching its end, which makes LogicMusic start the
        // next one.
        Game->MusicStopped = 1; // the song ended
        GamePlay->LogicMusic();
        played.push_back(Game->MusicFileName);
        EXPECT_FALSE(Game->MusicStopped);
    }
    // Six starts for five songs, so the last one shows the wrap from music5 back to music1.
    EXPECT_EQ(played, (std::vector<std::string>{"music1.ogg", "music2.ogg", "music3.ogg", "music4.ogg",
                                                "music5.ogg", "music1.ogg"}));
    GamePlay->CurrentMusicSong = -1;
    for (int i = 0; i < 20; ++i) {
        const int song = GamePlay->GetNewSong();
        EXPECT_GE(song, 1);
        EXPECT_LE(song, 5);
    }
}

// MusicFileName was cleared in SetUp, so finding it unchanged shows that no load was attempted,
// whether the music is off or the driver is unusable.
TEST_F(LevelMusic, MusicOffOrNoDriverOpensNothing) {
    Game->Music = 0;
    for (int i = 0; i < 10; ++i)
        GamePlay->LogicMusic();
    EXPECT_EQ(Game->MusicFileName, "");
    Game->Music = 1;
    Game->SoundDriver = "None";
    GamePlay->LogicMusic();
    EXPECT_EQ(Game->MusicFileName, "");
    Game->SoundDriver = "";
    GamePlay->PlayStreamMusic("title.ogg", 1, 1);
    EXPECT_EQ(Game->MusicFileName, "");
}

TEST_F(LevelMusic, TheSongIsFoundWhateverItsLetterCase) {
    MorvaneGame->MusicStreamLoad("MUSIC3.OGG", 0);
    EXPECT_TRUE(Game->MusicChannel);
    // A missing file also drops the channel that the load before had opened.
    MorvaneGame->MusicStreamLoad("music9.ogg", 0); // not there: silent
    EXPECT_FALSE(Game->MusicChannel);
}

// Music4 is set as the running song and 2 as the next, so the file name afterwards tells the
// outcome: music4 was kept or music2 started. Only a level straight after a level keeps it, and
// forcePlayMusic overrides that.
TEST_F(LevelMusic, TwoLevelsInARowKeepTheSongAndALevelAfterAComicStartsOne) {
    const struct {
        int previousType, force;
        bool newSong;
    } cases[] = {
        {TCurrentScreen::SCREENTYPE_LEVEL, 0, false},
        {TCurrentScreen::SCREENTYPE_LEVEL, 1, true},
        {TCurrentScreen::SCREENTYPE_COMIC, 0, true},
        {TCurrentScreen::SCREENTYPE_MAP, 0, true},
        {0, 0, true}, // no previous screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.previousType << ", force " << c.force);
        StartLevel({.mode = GameModeExpert, .chapter = 2, .level = 1});
        Game->MusicFileName = "music4.ogg";
        Game->MusicStopped = 0;
        GamePlay->CurrentMusicSong = 2;
        // The force flag works once: Init clears it whether or not a song was started.
        GamePlay->forcePlayMusic = c.force;
        auto& list = GamePlay->ScreenList;
        list.PreviousScreen = nullptr;
        if (c.previousType) {
            list.PreviousScreen = std::make_shared<TCurrentScreen>();
            list.PreviousScreen->ScreenType = c.previousType;
        }
        GamePlay->beforeLevel.Init("006");
        EXPECT_EQ(Game->MusicFileName, c.newSong ? "music2.ogg" : "music4.ogg");
        EXPECT_EQ(GamePlay->forcePlayMusic, 0);
    }
    GamePlay->ScreenList.PreviousScreen = nullptr;
}

} // namespace
