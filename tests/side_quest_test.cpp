// Free mode's side quests over the real game: quests made on a seeded random
// generator for farms of different kinds, the envelope and its windows on the
// fake clock, deliveries counted or paid, the ranking, the free-mode plank,
// and the saved record byte for byte.
#include "core/corrupt_save.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "farm_fixture.h"
#include "golden_compare.h"
#include "level_ui/gui_draw.h"
#include "level_ui/side_quest.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

const int kFarmGame = RegisterFarmGame();

// A farm whose object counts the test sets.
class CountedFarmMap : public SpyFarmMap {
public:
    // A type without an entry counts as 0, so a test names only the objects it wants. These are
    // counts alone: no object stands on the map behind them.
    int GetObjectCount(int type) const override {
        const auto it = counts.find(type);
        return it == counts.end() ? 0 : it->second;
    }
    std::map<int, int> counts;
};

// Game time runs in ticks of 5 ms, so eight minutes, 480000 ms, are 96000 ticks. The division
// drops a remainder below 5 ms.
int Ticks(int ms) {
    return ms / 5;
}

// Starts free mode on a map that claims one barn and records each sound played. The helpers set up
// a quest, an envelope or a click directly, so a test can begin in the middle of the cycle without
// playing up to it.
class SideQuest : public FarmTest {
protected:
    void SetUp() override {
        StartLevel({.mode = GameModeFree});
        auto map = std::make_shared<CountedFarmMap>();
        map->counts[1] = 1; // the barn
        Farm().map = map;
        ASSERT_TRUE(Farm().sideQuest);
        sounds.clear();
        // The hook captures this fixture, so TearDown must remove it. Keys are turned to lower
        // case so that tests can count them without knowing how the bank writes them.
        Game->Channels.OnPlay = [this](const TGameSound& s) {
            std::string key = s.key;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            sounds.push_back(key);
        };
    }
    void TearDown() override {
        Game->Channels.OnPlay = nullptr;
        Game->Mouse.h1 = 0;
        GuiDrawLog = nullptr;
    }

    TSideQuest& Side() { return *Farm().sideQuest; }
    // The cast is unchecked and holds only while the map installed by SetUp is still the farm's
    // map.
    CountedFarmMap& Counts() { return static_cast<CountedFarmMap&>(*Farm().map); }

    // A quest of the given goods lines (goods index, count), its clock
    // started.
    std::shared_ptr<TQuest> QuestOf(std::initializer_list<std::pair<int, int>> goods) {
        auto q = std::make_shared<TQuest>();
        // Each line gets its code even when its count stays 0, so that code reading the lines by
        // good finds the right one.
        for (int i = 0; i < TQuest::NumKinds; ++i)
            q->numGoods[size_t(i)].itemIndex = TQuest::Goods[size_t(i)].code;
        for (const auto& [index, count] : goods)
            q->numGoods[size_t(index)].count = count;
        // The time and payment are worked out from the counts, so the counts must be filled in
        // first. The texts and the clock then follow from those two numbers, and a test that
        // changes the time later must replace the clock as well.
        q->time = TQuest::CalculateTime(*q);
        q->payment = TQuest::CalculatePayment(*q);
        q->timeText = FormatMinutesSeconds(q->time);
        q->paymentText = FormatMoney(q->payment);
        q->text = "Bring these, please.";
        q->currTime = TAnimation::Create(float(q->time));
        q->currTime->Start();
        return q;
    }
    void Playing(std::shared_ptr<TQuest> q) {
        Side().quest = std::move(q);
        Side().questState = TSideQuest::questStatePlayingQuest;
    }
    // The envelope at rest, waiting for the player.
    void EnvelopeResting() {
        // Runs the envelope's slide to its end. Clicks on its box are tested from this resting
        // position.
        Side().MakeNewQuest();
        while (Side().shouldEnvelopeFall)
            Side().Logic();
    }
    // One side-quest tick with the pointer pressed at (x, y).
    void ClickAt(int x, int y) {
        *GameMouse = MVMouse{};
        // The position and the button are set in both pointers, the game's and the framework's.
        // Both are released after one tick, so the press does not carry over into the next.
        GameMouse->x = Game->Mouse.x = x;
        GameMouse->y = Game->Mouse.y = y;
        GameMouse->MBL = Game->Mouse.h1 = 1;
        Side().Logic();
        *GameMouse = MVMouse{};
        Game->Mouse.h1 = 0;
    }
    void ClickButton(const TButtonPtr& b) {
        ASSERT_TRUE(b);
        ClickAt(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    void Escape() {
        plat::InjectKey(27, true);
        plat::PollSystem();
        Side().Logic();
        plat::InjectKey(27, false);
        plat::PollSystem();
    }
    // The length of the wait the side quest draws next, in ticks.
    float NextWait() {
        // Swapping in an animation that was not started makes the side quest see no wait running
        // and draw a new one, whose length can then be read. The draw also uses up the flags that
        // chose its range.
        Side().countdownToNextQuest = std::make_shared<TAnimation>();
        Side().LogicWaitForNewQuest();
        return Side().countdownToNextQuest->Length[0];
    }
    std::vector<std::string> DrawnTexts() {
        std::vector<TGuiDrawEntry> log;
        // The log is a local vector, so the global pointer must be cleared before this function
        // returns.
        GuiDrawLog = &log;
        Side().Draw();
        GuiDrawLog = nullptr;
        std::vector<std::string> texts;
        // Text entries carry the prefix "text:", whose five characters are cut off to leave the
        // words as drawn.
        for (const auto& e : log)
            if (e.what.rfind("text:", 0) == 0) texts.push_back(e.what.substr(5));
        return texts;
    }
    bool Drawn(const std::string& what, float x, float y) {
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        Side().Draw();
        GuiDrawLog = nullptr;
        // Positions are compared for exact equality, so the caller has to give the very
        // coordinates that were drawn.
        return std::any_of(log.begin(), log.end(),
                           [&](const TGuiDrawEntry& e) { return e.what == what && e.x == x && e.y == y; });
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }

    std::vector<std::string> sounds;
};

// --- Making a quest ------------------------------------------------------------------------

TEST_F(SideQuest, TwentyFlowersAndTenCornTakeSeventySecondsAndPayTwiceTheirPrice) {
    // A flower is worth 20 and a corn 50, so the goods come to 20 x 20 + 10 x 50 = 900, and the
    // quest pays twice that.
    auto q = QuestOf({{0, 20}, {3, 10}});
    EXPECT_EQ(q->time, 70000);
    EXPECT_EQ(q->timeText, "01:10");
    EXPECT_EQ(q->payment, 1800);
    EXPECT_EQ(q->paymentText, "$1,800");
    // Finished with 35000 ms left: 350 rounded down to 300.
    q->currTime->Counter = float(Ticks(35000));
    EXPECT_EQ(q->GetTimeBonus(), 300);
    Playing(q);
    // The quest is marked as finished by hand, so only the payout of the next tick is tested: 1800
    // and the bonus of 300 make 2100.
    q->finished = 1;
    const int money = Progress().Score;
    Side().Logic();
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);
    EXPECT_EQ(Progress().Score, money + 2100);
    const auto texts = DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$300"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$2,100"), texts.end());
}

TEST_F(SideQuest, EveryGoodHasItsLineAndOtherCodesHaveNone) {
    const int codes[TQuest::NumKinds] = {1,   2,   5,   6,   3,   4,   9,   8,   10,  7,   12,  11,  13,
                                         101, 102, 105, 106, 103, 104, 109, 108, 110, 107, 112, 111, 113};
    for (int i = 0; i < TQuest::NumKinds; ++i)
        EXPECT_EQ(TQuest::GetQuestItemID(codes[i]), i) << codes[i];
    // These lie just outside the two runs of codes, 1 to 13 and 101 to 113. The answer 255 means
    // that the code has no line, so callers must check for it before using it as an index.
    for (int code : {0, 14, 100, 114, -1})
        EXPECT_EQ(TQuest::GetQuestItemID(code), 255) << code;
    EXPECT_EQ(TQuest::GetTimeForItems(14, 5), 0.0f);
}

TEST_F(SideQuest, OverManySeedsAQuestKeepsToItsRules) {
    for (int full = 0; full < 2; ++full) {
        if (full)
            for (int type : {3, 4, 5, 6, 7, 8, 14, 18})
                Counts().counts[type] = 1;
        for (int seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(std::to_string(seed) + (full ? " full farm" : " lone barn"));
            // Seeding twice lets the test see the number Create is about to draw: the first pass
            // takes it here and the second gives Create the same sequence. This works only while
            // Rand(4, 7) is the first draw in Create.
            plat::SeedRnd(seed);
            const int n = plat::Rand(4, 7);
            plat::SeedRnd(seed);
            const auto q = TQuest::Create();
            int kinds = 0, big = 0;
            for (int i = 0; i < TQuest::NumGoods; ++i) {
                const TQuestCount& line = q->numGoods[size_t(i)];
                if (line.count == 0) continue;
                ASSERT_LT(i, TQuest::NumKinds);
                const int cap = TQuest::Goods[size_t(i)].cap;
                // The smallest amount is a quarter of the cap in whole numbers, so a cap of 10,
                // for instance, would allow 2 to 10.
                EXPECT_GE(line.count, cap / 4);
                EXPECT_LE(line.count, cap);
                EXPECT_EQ(line.itemIndex, TQuest::Goods[size_t(i)].code);
                ++kinds;
                // The comparison adds 1 for each big good, of which a quest may hold two at most.
                big += i >= TQuest::FirstBigGood;
            }
            EXPECT_LE(big, 2);
            // The number of kinds may be one more than was drawn. For a draw of 7 it may also be
            // one less, so 6 to 8 are accepted there.
            if (n < 7) {
                EXPECT_TRUE(kinds == n || kinds == n + 1) << kinds << " of " << n;
            } else {
                EXPECT_GE(kinds, 6);
                EXPECT_LE(kinds, 8);
            }
            EXPECT_EQ(q->time % 10000, 0);
            EXPECT_EQ(q->time, TQuest::CalculateTime(*q));
            EXPECT_EQ(q->currTime->Active, 1);
            // One seed gives one quest.
            plat::SeedRnd(seed);
            const auto again = TQuest::Create();
            for (int i = 0; i < TQuest::NumGoods; ++i)
                EXPECT_EQ(again->numGoods[size_t(i)].count, q->numGoods[size_t(i)].count);
        }
    }
}

TEST_F(SideQuest, AQuestAsksOnlyForWhatTheFarmCanMake) {
    const struct {
        const char* what;
        std::vector<int> objects;
        std::set<int> extra; // goods beyond the crops 0-5 that may come
    } cases[] = {
        {"a lone barn", {}, {}},
        {"a chicken", {5}, {8}},
        {"a cow", {3}, {7}},
        {"a feather lying about", {18}, {9}},
        {"a cauldron", {14}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Counts().counts = {{1, 1}};
        for (int type : c.objects)
            Counts().counts[type] = 1;
        // Collects what 300 quests ask for and checks it both ways: nothing outside the allowed
        // lines may turn up, and each extra line must turn up at least once. A good made much
        // rarer could fail the second check by chance.
        std::set<int> seen;
        for (int seed = 1; seed <= 300; ++seed) {
            plat::SeedRnd(seed);
            const auto q = TQuest::Create();
            for (int i = 0; i < TQuest::NumGoods; ++i)
                if (q->numGoods[size_t(i)].count > 0) seen.insert(i);
        }
        for (int i : seen)
            EXPECT_TRUE(i <= 5 || c.extra.count(i)) << "asks for good " << i;
        for (int i : c.extra)
            EXPECT_TRUE(seen.count(i)) << "never asks for good " << i;
    }
}

TEST_F(SideQuest, EveryTextAndPictureTheSideQuestNamesIsThere) {
    std::vector<std::string> oneLine = {"Quest Text",
                                        "New Quest Heading",
                                        "Quest Payment",
                                        "Quest Time",
                                        "Quest Completed Heading",
                                        "Quest Failed Heading",
                                        "Quest Time Bonus",
                                        "Quest Total Payment",
                                        "New Rank Heading",
                                        "New Rank Text 1",
                                        "New Rank Text 2",
                                        "Ask Rank",
                                        "Competition Rank Name Pemmy",
                                        "Competition Rank Text Pemmy"};
    for (int i = 1; i <= 4; ++i)
        oneLine.push_back("Rank " + std::to_string(i));
    for (int i = 1; i <= 7; ++i) {
        oneLine.push_back("Competition Rank Name " + std::to_string(i));
        oneLine.push_back("Competition Rank Text " + std::to_string(i));
    }
    for (const std::string& key : oneLine) {
        // These keys must have exactly one text, while the ones in the next list may have several.
        EXPECT_EQ(GameText->Find(key).size(), 1u) << key;
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
    }
    for (const char* key : {"Quest Text 2", "Free Mode Victory", "Free Mode Failure",
                            "Free Mode Info Victory", "Free Mode Info Failure"})
        EXPECT_GE(GameText->Find(key).size(), 1u) << key;
    for (const char* name : {"trophy10", "trophy12", "trophy13", "trophy16"})
        EXPECT_TRUE(ImageDB->FindImage(name)) << name;
    for (MVImagePtr TImages::*field :
         {&TImages::questEnv, &TImages::questEnvMO, &TImages::clockFreemode, &TImages::fieldPlankFree,
          &TImages::backgroundPopup, &TImages::bonusline2})
        EXPECT_TRUE(GameImages->*field);
    // The buttons are checked with ASSERT because their positions are read right below, which a
    // null button would turn into a crash.
    for (const TButtonPtr& b : {Side().btnX, Side().btnOK, Side().btnYes, Side().btnNo})
        ASSERT_TRUE(b && b->image);
    EXPECT_EQ(Side().btnX->x, 1);
    EXPECT_EQ(Side().btnX->y, 674);
    EXPECT_EQ(Side().btnOK->x, 462);
    EXPECT_EQ(Side().btnYes->y, 514);
    EXPECT_EQ(Side().btnNo->x, 542);
}

// --- The cycle ---------------------------------------------------------------------------------

TEST_F(SideQuest, TheFirstEnvelopeComesAfterEightMinutesOfPlay) {
    int ticks = 0;
    // The limit of 200000 ticks is about twice the expected 96000, so a wait that does not end
    // fails the test instead of hanging it.
    while (Side().questState == TSideQuest::questStateWaitForNewQuest && ticks < 200000) {
        Farm().Logic();
        ++ticks;
    }
    EXPECT_NEAR(ticks, Ticks(480000), 1);
    EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForPlayerToAnswerQuest);
    ASSERT_TRUE(Side().quest);
    EXPECT_EQ(Side().envelopeCounter, -50);

    // A window or the shop holds the wait.
    StartLevel({.mode = GameModeFree});
    for (int i = 0; i < 10; ++i)
        Farm().Logic();
    // The wait's counter is noted after a few ticks and must be unchanged after 50 ticks in each
    // of the two states, since only play counts towards the next envelope.
    const float left = Side().countdownToNextQuest->Counter;
    for (int state : {TFarmplay::farmStateShop, TFarmplay::farmStateShowingMessage}) {
        Farm().farmState = state;
        for (int i = 0; i < 50; ++i)
            Farm().Logic();
        Farm().farmState = TFarmplay::farmStatePlaying;
        EXPECT_EQ(Side().countdownToNextQuest->Counter, left) << state;
    }
}

TEST_F(SideQuest, TheEnvelopeSlidesInAPixelATickAndItsBoxOpensIt) {
    Side().MakeNewQuest();
    int ticks = 0;
    while (Side().shouldEnvelopeFall && ticks < 1000) {
        Side().Logic();
        ++ticks;
    }
    EXPECT_EQ(ticks, 73) << "from -50 past 21, a pixel a tick";
    EXPECT_EQ(Side().envelopeCounter, 21);

    // The box includes its edges: x from 2 to 40 and y from 688 to 717. The first four clicks lie
    // on an edge or a corner, and each of the last four is one pixel beyond a different side.
    const struct {
        int x, y;
        bool opens;
    } clicks[] = {{2, 700, true},   {40, 717, true},  {2, 717, true},  {30, 688, true},
                  {41, 700, false}, {30, 718, false}, {1, 700, false}, {30, 687, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A click that opened the envelope changed the state, so each one starts from a new
        // envelope at rest.
        EnvelopeResting();
        ClickAt(c.x, c.y);
        EXPECT_EQ(Side().questState, c.opens ? TSideQuest::questStateShowQuestDetails
                                             : TSideQuest::questStateWaitForPlayerToAnswerQuest);
    }
}

TEST_F(SideQuest, EachAnswerLeadsWhereItShouldAndSetsTheNextWait) {
    // In ticks these are 96000 for the first wait, and 24000 and 48000 as the ends of the usual
    // range.
    const float first = float(Ticks(480000)), shortest = float(Ticks(120000)), longest = float(Ticks(240000));
    EXPECT_FLOAT_EQ(NextWait(), first);

    // The X closes the envelope, even where it overlaps the envelope's box,
    // and opens nothing; the next wait is the longer one.
    EnvelopeResting();
    // This point lies both in the envelope's box and on the X, so the X has to be handled first
    // and the click used up. Otherwise the same press would open the details.
    ClickAt(10, 689);
    EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForNewQuest);
    EXPECT_EQ(Side().waitExtraTime, 1);
    EXPECT_EQ(Side().firstQuest, 0);
    float wait = NextWait();
    // After the X the wait lies between 48000 and 96000 ticks instead of 24000 and 48000. The flag
    // that lengthens it is cleared by the draw, so it applies to one wait only.
    EXPECT_GE(wait, longest);
    EXPECT_LE(wait, first);
    EXPECT_EQ(Side().waitExtraTime, 0);

    const struct {
        const char* what;
        std::function<void()> answer;
        int state;
    } answers[] = {
        {"yes", [&] { ClickButton(Side().btnYes); }, TSideQuest::questStatePlayingQuest},
        {"no", [&] { ClickButton(Side().btnNo); }, TSideQuest::questStateWaitForNewQuest},
        {"Escape", [&] { Escape(); }, TSideQuest::questStateWaitForNewQuest},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        EnvelopeResting();
        ClickAt(20, 702);
        ASSERT_EQ(Side().questState, TSideQuest::questStateShowQuestDetails);
        EXPECT_TRUE(Side().ShowAnimation);
        EXPECT_EQ(Side().IsInPlayableState(), 0);
        a.answer();
        EXPECT_EQ(Side().questState, a.state);
        if (a.state == TSideQuest::questStateWaitForNewQuest) {
            wait = NextWait();
            EXPECT_GE(wait, shortest);
            EXPECT_LE(wait, longest);
        }
    }

    // Escape is "OK" in the over and failed windows and "no" in the new-rank
    // window.
    for (int state : {TSideQuest::questStateQuestOverMessage, TSideQuest::questStateQuestFailedMessage}) {
        Side().questState = state;
        Escape();
        EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForNewQuest) << state;
    }
    // The new-rank window goes back to the state kept here, so it has to be set before the window
    // is closed.
    Side().previousQuestState = TSideQuest::questStatePlayingQuest;
    Side().questState = TSideQuest::questStateReachedNewRank;
    Escape();
    EXPECT_EQ(Side().questState, TSideQuest::questStatePlayingQuest);
    // Escape answers "no", so no change to the competition screen may have been started.
    EXPECT_EQ(Game->DestinationTScreen, nullptr);
}

TEST_F(SideQuest, AnOpenWindowStopsTheToolBarTheFarmsTickAndItsClicks) {
    for (int i = 0; i < 5; ++i)
        Farm().Logic();
    EnvelopeResting();
    ClickAt(20, 702);
    ASSERT_EQ(Side().questState, TSideQuest::questStateShowQuestDetails);
    const float year = Progress().yearCounter->Counter;
    // The shared flags are cleared first, so disableButtons can be 1 afterwards only because this
    // tick set it.
    SharedState->ClearAll();
    Press(500, 400, 1);
    Farm().Logic();
    EXPECT_EQ(SharedState->disableButtons, 1);
    EXPECT_EQ(Progress().yearCounter->Counter, year) << "the calendar stands";
    EXPECT_TRUE(Player().queue->items.empty()) << "the click on the farm is ignored";
    *GameMouse = MVMouse{};
}

// --- Deliveries ------------------------------------------------------------------------------

TEST_F(SideQuest, AGoodTheQuestNeedsIsCountedAndAnyOtherIsPaid) {
    auto q = QuestOf({{0, 2}, {3, 1}});
    // A minute to deliver (so few goods would get no time of their own).
    ASSERT_EQ(q->time, 0);
    // The calculated time of 0 would end the quest at once. The time and the clock are both
    // replaced, and the payment worked out from the goods stays as it was.
    q->time = 60000;
    q->currTime = TAnimation::Create(60000);
    q->currTime->Start();
    Playing(q);
    const int money = Progress().Score;
    const struct {
        const char* what;
        int code, paid, flowersLeft;
    } deliveries[] = {
        {"a flower the quest needs", 1, 0, 1}, {"the last flower it needs", 1, 0, 0},
        {"one more flower", 1, 20, 0},         {"an orange it does not want", 2, 30, 0},
        {"a big pie", 111, 1000, 0},
    };
    // Both totals grow by what each delivery pays. The two flowers the quest needs bring nothing,
    // and the rest bring 20, 30 and 1000, so the farm's worth ends 1050 higher.
    int expected = money, worth = 0;
    for (const auto& d : deliveries) {
        SCOPED_TRACE(d.what);
        Side().HarvestedItem(d.code);
        expected += d.paid;
        worth += d.paid;
        EXPECT_EQ(Progress().Score, expected);
        EXPECT_EQ(Side().farmWorth, worth);
        // Once the flowers are all in, the count stays at 0 and a further one is sold, so a
        // surplus does not push the count below zero.
        EXPECT_EQ(Side().quest->numGoods[0].count, d.flowersLeft);
        EXPECT_EQ(Side().quest->finished, 0);
    }
    // Outside a quest under way every good is paid.
    Side().questState = TSideQuest::questStateWaitForPlayerToAnswerQuest;
    // The quest still needs this corn, but it is not under way in this state. The corn is
    // therefore sold for 50 and the count stays at 1.
    Side().HarvestedItem(6);
    EXPECT_EQ(Progress().Score, expected + 50);
    EXPECT_EQ(Side().quest->numGoods[3].count, 1);

    // The last good finishes it: the payment, then the time bonus.
    Side().questState = TSideQuest::questStatePlayingQuest;
    Side().HarvestedItem(6);
    EXPECT_EQ(Side().quest->finished, 1);
    // Taken after the last delivery: a good that counts for the quest is not paid for itself, and
    // the reward comes only with the next tick.
    const int before = Progress().Score;
    const int payment = Side().quest->payment;
    ASSERT_EQ(payment, 2 * (2 * 20 + 50));
    Side().Logic();
    const int bonus = Side().quest->GetTimeBonus();
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(Progress().Score, before + payment + bonus);
    EXPECT_EQ(Count("rounddone"), 1);
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);
    const std::string thanks = Side().quest->text;
    // The quest's own text is replaced by one line of the victory texts. Which line is left open,
    // so the test accepts any of them.
    const auto lines = SplitTextLines(GameText->FindString("Free Mode Victory"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), thanks), lines.end()) << thanks;
    Side().Logic();
    EXPECT_EQ(Count("rounddone"), 1) << "paid once";
    ClickButton(Side().btnOK);
    EXPECT_EQ(Side().questState, TSideQuest::questStateWaitForNewQuest);
}

TEST_F(SideQuest, AQuestWhoseClockRunsOutPaysNothing) {
    auto q = QuestOf({{0, 2}});
    // A clock of one second replaces the calculated one, so the quest runs out after about 200
    // ticks.
    q->currTime = TAnimation::Create(1000);
    q->currTime->Start();
    Playing(q);
    const int money = Progress().Score;
    int ticks = 0;
    while (Side().questState == TSideQuest::questStatePlayingQuest && ticks < 1000) {
        Side().Logic();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 200, 1);
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestFailedMessage);
    EXPECT_EQ(Count("roundfailed"), 1);
    EXPECT_EQ(Progress().Score, money);
    const auto texts = DrawnTexts();
    // The failed window shows the payment that was offered beside the $0 that is paid.
    for (const std::string& shown :
         {std::string("$0"), FormatMoney(q->payment), GameText->FindString("Quest Failed Heading")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
}

TEST_F(SideQuest, TheQuestClockTicksInItsLastSecondsAndWarnsOnce) {
    auto q = QuestOf({{0, 20}});
    q->time = 130000;
    q->currTime = TAnimation::Create(130000);
    q->currTime->Start();
    Playing(q);
    int ticks = 0, warnings = 0;
    // The warning is an animation that stays for many ticks, so a new one is counted only when the
    // pointer differs from the last one seen. Counting on each tick would count the same warning
    // again and again.
    const TLinePosition* warning = nullptr;
    while (Side().questState == TSideQuest::questStatePlayingQuest && ticks < 40000) {
        // The whole farm's tick is run here, because the warning belongs to the farm and not to
        // the side quest.
        Farm().Logic();
        ++ticks;
        if (Farm().clockWarningAnimation && Farm().clockWarningAnimation.get() != warning) {
            ++warnings;
            warning = Farm().clockWarningAnimation.get();
        }
    }
    EXPECT_NEAR(ticks, Ticks(130000), 2);
    EXPECT_EQ(Count("timer"), 15) << "seconds 14 down to 0";
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestFailedMessage);
}

// --- The ranking -----------------------------------------------------------------------------

TEST_F(SideQuest, AFreshRankingHoldsFourDifferentRivalsAboveHer) {
    for (int seed = 1; seed <= 50; ++seed) {
        plat::SeedRnd(seed);
        Side().MakeRankings();
        std::set<int> rivals;
        const int scores[4] = {500000, 300000, 150000, 50000};
        for (int i = 0; i < 4; ++i) {
            const TRank& r = *Side().rankings[size_t(i)];
            EXPECT_EQ(r.isPemmy, 0);
            EXPECT_EQ(r.score, scores[i]);
            EXPECT_GE(r.imageid, 1);
            EXPECT_LE(r.imageid, 7);
            EXPECT_EQ(r.name, GameText->FindString("Competition Rank Name " + std::to_string(r.imageid)));
            // A set keeps one copy of each number, so a size of 4 means that no rival was drawn
            // twice.
            rivals.insert(r.imageid);
        }
        EXPECT_EQ(rivals.size(), 4u) << seed;
        EXPECT_EQ(Side().rankings[4]->isPemmy, 1);
        EXPECT_EQ(Side().rankings[4]->name, GameText->FindString("Competition Rank Name Pemmy"));
    }
}

TEST_F(SideQuest, PassingARivalOpensTheNewRankWindow) {
    // A copy and not a reference, because the delivery below changes who holds this place.
    const TRank fourth = *Side().rankings[3];
    Side().farmWorth = 49990;
    Side().HarvestedItem(1); // 20 more: 50010
    EXPECT_EQ(Side().questState, TSideQuest::questStateReachedNewRank);
    EXPECT_EQ(Side().previousQuestState, TSideQuest::questStateWaitForNewQuest);
    EXPECT_EQ(Side().questRank, 4);
    EXPECT_EQ(Side().rankings[3]->isPemmy, 1);
    EXPECT_EQ(Side().rankings[3]->score, 50010);
    EXPECT_EQ(Side().rankings[4]->isPemmy, 0);
    EXPECT_EQ(Side().rankings[4]->name, fourth.name);
    // The two have changed places: she moves from the fifth to the fourth with 50010, and the
    // rival takes the fifth and keeps his 50000.
    EXPECT_EQ(Side().rankings[4]->score, 50000);
    const auto texts = DrawnTexts();
    const std::string line = GameText->FindString("Rank 4") + " " + GameText->FindString("New Rank Text 2");
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end());
    EXPECT_TRUE(Drawn("trophy10", 512, 392));
    EXPECT_EQ(Side().IsInPlayableState(), 0);

    // From fourth to first in one step shows the top place's trophy.
    Side().questState = TSideQuest::questStateWaitForNewQuest;
    Side().farmWorth = 600000;
    // Only the two who change places move. With a shift of everyone in between, the fourth place
    // would now hold 150000 instead of the 500000 checked below.
    Side().CheckPemmyRanking();
    EXPECT_EQ(Side().questRank, 1);
    EXPECT_EQ(Side().rankings[0]->isPemmy, 1);
    EXPECT_EQ(Side().rankings[3]->score, 500000) << "the rival she passed takes her old place";
    EXPECT_TRUE(Drawn("trophy16", 512, 392));
}

TEST_F(SideQuest, AQuestThatLiftsHerRankShowsTheRankFirstThenTheCompletedWindow) {
    auto q = QuestOf({{0, 1}});
    Playing(q);
    // The quest pays 2 x 20 = 40, so she starts at 49961 and its payment alone takes her to 50001,
    // one above the rival. The flower itself adds nothing, which leaves the crossing to the
    // payout.
    Side().farmWorth = 50000 - q->payment + 1;
    Side().HarvestedItem(1);
    Side().Logic();
    EXPECT_EQ(Side().questState, TSideQuest::questStateReachedNewRank);
    // The completed window is kept as the state to return to, so the payout is still shown once
    // the rank window closes.
    EXPECT_EQ(Side().previousQuestState, TSideQuest::questStateQuestOverMessage);
    ClickButton(Side().btnNo);
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);

    // "yes" fades the music and the screen to the competition screen.
    Side().previousQuestState = TSideQuest::questStateQuestOverMessage;
    Side().questState = TSideQuest::questStateReachedNewRank;
    ClickButton(Side().btnYes);
    // The state goes back at once while the screen is still fading, so the farm does not come back
    // later with the rank window open.
    EXPECT_EQ(Side().questState, TSideQuest::questStateQuestOverMessage);
    ASSERT_TRUE(CompetitionScreenBase);
    EXPECT_EQ(Game->DestinationTScreen, CompetitionScreenBase);
    EXPECT_TRUE(Game->GameFade.Active);
    EXPECT_EQ(Game->GameFade.Out, 1);
    EXPECT_FLOAT_EQ(Game->GameFade.Length, 500);
    EXPECT_FLOAT_EQ(Game->MusicFadeOutLength, 500);
    // The fade is ended and the target cleared by hand, so that no change of screen is left
    // pending for what runs next.
    Game->GameFade.Finish();
    Game->DestinationTScreen = nullptr;
}

// --- The free-mode plank --------------------------------------------------------------------------

class FreePlank : public SideQuest {
protected:
    void SetUp() override {
        SideQuest::SetUp();
        Level().CustomerLeft.clear(); // free mode has no customers
        gui.Load();
        // At 0 the plank stands at its place, so the drawn positions can be compared with plain
        // screen coordinates.
        gui.HudCurrentPositionX = 0;
    }
    std::vector<TGuiDrawEntry> DrawPlank() {
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        gui.DrawFreeModeHUD();
        GuiDrawLog = nullptr;
        return log;
    }
    // Returns a pointer into the log, or null when nothing of that name was drawn. It is valid
    // only while the log lives, so the callers keep the log in a variable.
    static const TGuiDrawEntry* Find(const std::vector<TGuiDrawEntry>& log, const std::string& what) {
        for (const auto& e : log)
            if (e.what == what) return &e;
        return nullptr;
    }
    static int W(MVImagePtr TImages::*field) { return gui::ImageW(GameImages->*field); }
    TGameGUI gui;
};

TEST_F(FreePlank, ThePlankWidensByTheQuestsGoodsInItsOwnOrder) {
    // Goods by index with counts that tell them apart.
    const std::vector<std::pair<int, int>> eight = {{0, 11}, {3, 12},  {6, 13},  {9, 14},
                                                    {4, 15}, {12, 16}, {13, 17}, {22, 18}};
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> goods;
        std::vector<std::string> counts; // in the plank's order
    } cases[] = {
        {"no quest", {}, {}},
        {"four goods", {eight.begin(), eight.begin() + 4}, {"11", "13", "14", "12"}},
        {"eight goods", eight, {"11", "13", "14", "12", "15", "16", "17", "18"}},
    };
    const int wLeft = W(&TImages::fieldLeft), wRight = W(&TImages::fieldRight);
    const int wClock = W(&TImages::fieldClock), wFree = W(&TImages::fieldPlankFree);
    ASSERT_EQ(W(&TImages::clockFreemode), wClock) << "the calendar piece is as wide as the clock";
    // The plank with all eight goods must fit the screen's width, or the centring checked below
    // would start left of the edge.
    ASSERT_LE(wLeft + wRight + wClock + 8 * wFree, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Side().quest = nullptr;
        Side().questState = TSideQuest::questStateWaitForNewQuest;
        if (!c.goods.empty()) {
            // An empty quest gets its codes but no time, so the counts, time and clock are filled
            // in by hand.
            auto q = QuestOf({});
            for (const auto& [index, count] : c.goods)
                q->numGoods[size_t(index)].count = count;
            q->time = 70000;
            q->currTime = TAnimation::Create(70000);
            q->currTime->Start();
            Playing(q);
        }
        const int n = int(c.goods.size());
        const float w = float(wLeft + wRight + wClock + n * wFree);
        // The half is taken in whole pixels. A plank 401 wide would leave 623 and start at 311.
        const float start = float(int(1024 - w) / 2);
        const auto log = DrawPlank();
        const TGuiDrawEntry* left = Find(log, "fieldLeft");
        const TGuiDrawEntry* right = Find(log, "fieldRight");
        ASSERT_TRUE(left && right);
        // Positions in the log are the centres of the pictures, so the left piece lies half its
        // width inside the start and the right piece half its width inside the end.
        EXPECT_EQ(left->x, start + float(wLeft / 2));
        EXPECT_EQ(right->x, start + w - float(wRight / 2));
        std::vector<std::string> counts;
        // Each good is drawn as three entries in a row: its plank, its icon and its count. The
        // count is therefore two entries after the plank, without its "text:" prefix.
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].what == "fieldPlankFree" && i + 2 < log.size())
                counts.push_back(log[i + 2].what.substr(5));
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(Find(log, "fieldClock") != nullptr, n > 0);
        EXPECT_EQ(Find(log, "clockFreemode") != nullptr, n == 0);
        EXPECT_EQ(Find(log, "clockArrow") != nullptr, n > 0) << "the pie clock with a quest only";

        // The opening of the plank starts where its goods fit.
        if (n > 0) {
            gui.UpdateFreeModeHudDropPosition();
            // The opening position depends on the width, so it has to be worked out again when the
            // number of goods changes. A plank 600 wide would start at -842.
            EXPECT_FLOAT_EQ(gui.HudCurrentPositionX, -(w / 2 + 542));
            gui.HudCurrentPositionX = 0;
        }
    }
}

TEST_F(FreePlank, TheClockShowsTheQuestsTimeOrPausedOrTheCalendar) {
    const auto texts = [&] {
        std::vector<std::string> t;
        for (const auto& e : DrawPlank())
            if (e.what.rfind("text:", 0) == 0) t.push_back(e.what.substr(5));
        return t;
    };
    const auto has = [](const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    };
    auto calendar = texts();
    ASSERT_FALSE(calendar.empty());
    EXPECT_EQ(calendar[0].rfind(GameText->FindString("ClockYear"), 0), 0u) << calendar[0];

    auto q = QuestOf({{0, 20}, {3, 10}});
    // Half of the 70 seconds: 7000 ticks are 35000 ms, which gives the "00:35" here and the 50% in
    // the clock's tooltip below.
    q->currTime->Counter = float(Ticks(35000));
    Playing(q);
    EXPECT_TRUE(has(texts(), "00:35"));
    Farm().farmState = TFarmplay::farmStateShop;
    EXPECT_TRUE(has(texts(), GameText->FindString("Paused")));
    Farm().farmState = TFarmplay::farmStatePlaying;

    // A good under the pointer shows its product's tooltip; the pie clock
    // its share of time left.
    auto log = DrawPlank();
    const TGuiDrawEntry* good = Find(log, "fieldPlankFree");
    ASSERT_TRUE(good);
    // The position is taken from the drawn entry, 20 pixels left of its centre and so still on the
    // good. The next drawing is what notices the pointer and sets MouseOverProduct.
    GameMouse->x = int(good->x) - 20;
    GameMouse->y = 10;
    DrawPlank();
    EXPECT_EQ(gui.MouseOverProduct, 1);
    EXPECT_EQ(gui.CropPopupText(1), gui.CropPopupText(gui.MouseOverProduct));
    // The tooltip code 600 stands for the pie clock and not for a product.
    EXPECT_EQ(gui.CropPopupText(600), GameText->FindString("CropsTooltipClock") + "50%");
    *GameMouse = MVMouse{};
}

TEST_F(FreePlank, TheBounceSoundsOnlyWhileAQuestIsPlayed) {
    for (bool quest : {false, true}) {
        SCOPED_TRACE(quest ? "quest" : "calendar");
        sounds.clear();
        if (quest) Playing(QuestOf({{0, 20}}));
        // Half a pixel before its place and moving by 1, the plank arrives within a single call of
        // LogicHud, which is when it bounces.
        gui.HudCurrentPositionX = -0.5f;
        gui.HudDropIncrease = 1;
        gui.HudBounced = 0;
        gui.LogicHud();
        EXPECT_EQ(Count("move1"), quest ? 1 : 0);
    }
}

TEST_F(FreePlank, TheDetailsGridListsFourARow) {
    auto q = QuestOf({{0, 11}, {1, 12}, {2, 13}, {9, 14}, {7, 15}, {13, 16}});
    Side().quest = q;
    Side().questState = TSideQuest::questStateShowQuestDetails;
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    Side().Draw();
    GuiDrawLog = nullptr;
    std::vector<std::pair<float, float>> at;
    std::vector<std::string> counts;
    // Each icon is followed directly by its count, so the two lists have the same order and entry
    // i of one belongs to entry i of the other.
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].what == "icon") {
            at.emplace_back(log[i].x, log[i].y);
            counts.push_back(log[i + 1].what.substr(5));
        }
    // Columns are 75 apart and rows 50, with four to a row. The sixth good is therefore in the
    // second row and second column: 387 + 75 = 462 and 320 + 50 = 370.
    const std::vector<std::pair<float, float>> grid = {{387, 320}, {462, 320}, {537, 320},
                                                       {612, 320}, {387, 370}, {462, 370}};
    EXPECT_EQ(at, grid);
    EXPECT_EQ(counts, (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}))
        << "feather before milk";
}

// --- The saved record ---------------------------------------------------------------------------

std::vector<uint8_t> SectionOf(TFarmplay& farm) {
    // This is the farm's whole section, with the side quest inside it, as the reference files hold
    // it. RecordOf gives the side quest's part alone, so that offsets in it start at 0.
    plat::ByteWriter w;
    farm.Save(&w);
    return w.Bytes();
}

std::vector<uint8_t> RecordOf(TSideQuest& side) {
    plat::ByteWriter w;
    side.Save(&w);
    return w.Bytes();
}

void ExpectGolden(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string path = golden::SourceDir() + "/tests/golden/" + name + ".bin";
    // In update mode the file is written and nothing is compared, so such a run proves nothing
    // about the bytes. The tests must be run again without it.
    if (golden::Updating()) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, bytes));
        return;
    }
    const auto expected = plat::ReadFileBytes(path);
    ASSERT_TRUE(expected) << "no reference " << path << " (ZF_UPDATE_GOLDEN=1 makes it)";
    EXPECT_EQ(bytes, *expected) << name;
}

class SideQuestRecord : public SideQuest {
public:
    // Waiting for the first envelope, 1000 ticks into the wait.
    void Waiting() {
        // Clearing draws rivals at random, so the seed has to be set before it. Otherwise the
        // bytes would differ from run to run and from the reference file.
        plat::SeedRnd(11);
        Side().Clear();
        for (int i = 0; i < 1000; ++i)
            Side().Logic();
    }
    // A quest accepted, two of its goods in, its clock 3000 ticks on.
    void UnderWay() {
        plat::SeedRnd(11);
        Side().Clear();
        Side().firstQuest = 0;
        Side().farmWorth = 1234;
        // A second seed makes the quest independent of how many numbers Clear has drawn.
        plat::SeedRnd(5);
        Side().MakeNewQuest();
        Side().questState = TSideQuest::questStatePlayingQuest;
        // One piece of the first good asked for is delivered, so the saved counts differ from
        // those of a fresh quest. The loop stops there, so the quest is not finished by accident.
        for (int i = 0; i < TQuest::NumKinds; ++i)
            if (Side().quest->numGoods[size_t(i)].count > 0) {
                Side().HarvestedItem(TQuest::Goods[size_t(i)].code);
                break;
            }
        for (int i = 0; i < 3000; ++i)
            Side().Logic();
        // The 3000 ticks are 15 seconds of the quest's clock. The check makes sure that the quest
        // drawn from this seed lasts longer and is not saved as failed.
        ASSERT_EQ(Side().questState, TSideQuest::questStatePlayingQuest);
    }
    // Loads a record into the farm's side quest; true when it loaded.
    void LoadRecord(const std::vector<uint8_t>& bytes) {
        plat::ByteReader r(bytes);
        Side().Load(&r);
        // Reaching the end shows that loading took exactly as many bytes as were saved. Anything
        // left over would shift whatever follows the record.
        EXPECT_TRUE(r.Eof());
    }
};

TEST_F(SideQuestRecord, AWaitingAndAnUnderWaySideQuestAreLaidOutInOrderAndLoadAlike) {
    const struct {
        const char* name;
        void (SideQuestRecord::*make)();
    } cases[] = {
        {"farm_play_side_quest_waiting", &SideQuestRecord::Waiting},
        {"farm_play_side_quest_under_way", &SideQuestRecord::UnderWay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.make)();
        const std::vector<uint8_t> bytes = SectionOf(Farm());
        ExpectGolden(bytes, c.name);
        // The bytes go into a second farm, so that equal values come from loading and are not left
        // from the farm that was saved.
        TFarmplay loaded;
        plat::ByteReader r(bytes);
        loaded.Load(&r);
        EXPECT_TRUE(r.Eof());
        ASSERT_TRUE(loaded.sideQuest);
        EXPECT_EQ(SectionOf(loaded), bytes) << "load then save gives the same bytes";
        const TSideQuest& side = *loaded.sideQuest;
        EXPECT_EQ(side.questState, Side().questState);
        EXPECT_EQ(side.farmWorth, Side().farmWorth);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(side.rankings[size_t(i)]->name, Side().rankings[size_t(i)]->name);
        // Only one of the two clocks matters in each state: the quest's own while there is a
        // quest, and otherwise the countdown to the next one.
        if (Side().quest) {
            ASSERT_TRUE(side.quest);
            EXPECT_FLOAT_EQ(side.quest->currTime->Counter, Side().quest->currTime->Counter);
            for (int i = 0; i < TQuest::NumGoods; ++i)
                EXPECT_EQ(side.quest->numGoods[size_t(i)].count, Side().quest->numGoods[size_t(i)].count);
        } else {
            EXPECT_FLOAT_EQ(side.countdownToNextQuest->Counter, Side().countdownToNextQuest->Counter);
        }
    }
}

// Patches the 32-bit value at a byte offset.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, int32_t value) {
    // The bytes are passed by value, so each call alters its own copy and the good record can be
    // used again. The four bytes from the offset on must lie within the record.
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// The offset just after the first CR LF from a byte offset on.
size_t AfterLine(const std::vector<uint8_t>& bytes, size_t from) {
    // Stopping one byte early keeps the look at the following byte inside the vector. Without a
    // line end the result is the size, which is the end of the data.
    for (size_t i = from; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') return i + 2;
    return bytes.size();
}

TEST_F(SideQuestRecord, ARecordThatCannotBeTrustedIsACorruptSave) {
    UnderWay();
    const std::vector<uint8_t> good = RecordOf(Side());
    // Seven ints, the countdown's record (flag and its fields), the quest.
    const size_t countdown = 7 * 4;
    // The countdown takes a flag, eight fields and one value for each phase. With a single phase
    // that is 4 + 32 + 4 = 40 bytes after the first 28, which puts the quest's flag at byte 68.
    const size_t questFlag = countdown + 4 + 4 * 8 + 4 * size_t(Side().countdownToNextQuest->TotalPhases);
    const size_t texts = questFlag + 4 + 3 * 4;
    // Three lines of text follow the quest's three numbers, and their lengths vary, so the
    // finished flag is found by passing three line ends.
    const size_t finished = AfterLine(good, AfterLine(good, AfterLine(good, texts)));
    const size_t clock = finished + 4;
    const size_t goods = clock + 4 + 4 * 8 + 4;
    const size_t ranks = goods + 56 * 4;
    // Guards the sums above: the byte found must be the first letter of the payment text. When the
    // layout changes this fails here, instead of the cases below patching the wrong bytes.
    ASSERT_EQ(good[size_t(texts)], Side().quest->paymentText[0]);
    const size_t ownFlag = AfterLine(good, AfterLine(good, ranks + 4));

    // The clock's flag becomes 0 and its fields are left out, so the rest of the record still
    // lines up. Loading must then fail because the clock is missing and not because the bytes have
    // shifted.
    std::vector<uint8_t> noClock(good.begin(), good.begin() + long(clock));
    noClock.push_back(0), noClock.push_back(0), noClock.push_back(0), noClock.push_back(0);
    noClock.insert(noClock.end(), good.begin() + long(goods), good.end());
    std::vector<uint8_t> lfOnly = good;
    // AfterLine points past the CR LF, so two bytes back is the CR. Removing it leaves a bare LF.
    lfOnly.erase(lfOnly.begin() + long(AfterLine(good, texts)) - 2);
    std::vector<uint8_t> longLine(good.begin(), good.begin() + long(texts));
    // The first text is replaced by 1001 letters and the old line end is kept, so only the length
    // of the line is wrong.
    longLine.insert(longLine.end(), 1001, 'x');
    longLine.insert(longLine.end(), good.begin() + long(AfterLine(good, texts)) - 2, good.end());
    // Cuts the quest out whole: the record up to its flag, a flag of 0, then the rankings. That is
    // a valid form by itself, and the state written into it decides whether it may load.
    std::vector<uint8_t> questless(good.begin(), good.begin() + long(questFlag));
    questless.push_back(0), questless.push_back(0), questless.push_back(0), questless.push_back(0);
    questless.insert(questless.end(), good.begin() + long(ranks), good.end());

    // Each row spoils one thing. The offsets 0, 3 x 4 and 5 x 4 are those of the state, the
    // extra-wait flag and the first-quest flag among the seven leading numbers.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a state of 7", With(good, 0, 7)},
        {"a state of -1", With(good, 0, -1)},
        {"a quest under way without its quest", With(questless, 0, 3)},
        {"the details window without its quest", With(questless, 0, 2)},
        {"an extra-wait flag of 2", With(good, 3 * 4, 2)},
        {"a first-quest flag of -1", With(good, 5 * 4, -1)},
        {"a quest flag of 2", With(good, questFlag, 2)},
        {"a finished flag of 5", With(good, finished, 5)},
        {"a quest without its clock", noClock},
        {"a text line without its CR", lfOnly},
        {"a text line of 1001 bytes", longLine},
        {"an own-farm flag of 2", With(good, ownFlag, 2)},
        {"a record cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
    };
    const std::string before = Side().quest->text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ByteReader r(c.bytes);
        EXPECT_THROW(Side().Load(&r), TCorruptSaveGame);
        // The same side quest is used for all rows, so a load that fails must leave it as it was.
        // The values therefore have to be checked before any of them is taken over.
        EXPECT_EQ(Side().questState, TSideQuest::questStatePlayingQuest) << "nothing changed";
        EXPECT_EQ(Side().quest->text, before);
    }
    // The record itself loads, and a lone waiting state needs no quest.
    EXPECT_NO_THROW(LoadRecord(good));
    EXPECT_NO_THROW(LoadRecord(With(questless, 0, 0)));
}

TEST_F(SideQuestRecord, ANewRankSavedDuringAQuestReturnsToIt) {
    // The two rows save the same previous state and differ only in the finished flag, yet they
    // lead back to different states. After loading, the state to return to therefore follows from
    // the quest and not from what was set before saving.
    const struct {
        const char* what;
        bool finished;
        int back;
    } cases[] = {
        {"a quest under way", false, TSideQuest::questStatePlayingQuest},
        {"a finished quest", true, TSideQuest::questStateWaitForNewQuest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnderWay();
        Side().quest->finished = c.finished ? 1 : 0;
        Side().previousQuestState = TSideQuest::questStatePlayingQuest;
        Side().questState = TSideQuest::questStateReachedNewRank;
        LoadRecord(RecordOf(Side()));
        EXPECT_EQ(Side().questState, TSideQuest::questStateReachedNewRank);
        ClickButton(Side().btnNo);
        EXPECT_EQ(Side().questState, c.back);
    }
}

TEST_F(SideQuestRecord, ATextWithALineBreakLoadsAligned) {
    UnderWay();
    // Each text is saved as one line that ends in CR LF, so a break inside it would end the line
    // early and shift all that follows.
    Side().quest->text = "Two lines\r\nof thanks";
    Side().rankings[2]->text = "A\nB";
    LoadRecord(RecordOf(Side()));
    // Each CR and each LF becomes a space, so the CR LF leaves two spaces and the lone LF one.
    EXPECT_EQ(Side().quest->text, "Two lines  of thanks");
    EXPECT_EQ(Side().rankings[2]->text, "A B");
    // The last ranking and the farm's worth are checked as well, because they would come out wrong
    // if a line break had moved the bytes between them and the texts.
    EXPECT_EQ(Side().rankings[4]->isPemmy, 1);
    EXPECT_EQ(Side().farmWorth, 1234 + 0);
}

} // namespace
