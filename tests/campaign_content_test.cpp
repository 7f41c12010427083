// The campaign as shipped: main.ini and every level file it names, in the four
// modes that have level files.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/screen_list.h"
#include "core/text_source.h"
#include "platform/files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Loads the shipped campaign list and every level it names in four modes, then checks the content
// against the rules of the game. The fixture reads everything before each test and keeps the
// levels by mode in campaign order, so one index means the same level in every mode. Available
// works out which goods can be made at a given point, and the tests compare orders, chapter
// layout, time limits, payments and rodents with such expectations. No level is played; a failure
// points to the data files or to the code that loads them.
const std::string kPak = ZF_CONTENT_PAK_DIR;

// Takes a name relative to the content folder. A missing file gives nullopt, which differs from an
// empty file. The same function serves the screen list and the level loader.
std::optional<std::string> ReadText(const std::string& name) {
    const auto bytes = plat::ReadFileBytes(kPak + "/" + name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Compares chapter first and level second. Chapter 3 level 1 has reached row 2, 4, although its
// level number is lower; chapter 2 level 2 has not reached row 2, 3.
bool Reached(int c, int l, int rowC, int rowL) {
    return c > rowC || (c == rowC && l >= rowL);
}

// What the unlock table of the level start, the shop and the recipes allow at
// chapter c, level l.
std::set<int> Available(int c, int l) {
    // Each table is sorted by chapter and level and later rows overwrite earlier ones, so the last
    // row reached decides. At chapter 3 level 3 that gives 3 crops, 3 animals and 4 makers: codes
    // 1, 2, 5, 9, 7 and 8, and 12 as well because 9 and 1 are both there. A new row has to keep
    // the order.
    int crops = 2, animals = 0, makers = 0;
    for (auto [rc, rl, n] : {std::tuple{1, 3, 3}, {3, 4, 4}, {4, 4, 5}, {5, 3, 6}})
        if (Reached(c, l, rc, rl)) crops = n;
    for (auto [rc, rl, n] : {std::tuple{2, 1, 1}, {2, 3, 2}, {3, 3, 3}, {4, 2, 4}})
        if (Reached(c, l, rc, rl)) animals = n;
    for (auto [rc, rl, n] : {std::tuple{2, 3, 1}, {2, 4, 3}, {3, 1, 4}, {5, 1, 5}, {6, 1, 6}, {7, 1, 7}})
        if (Reached(c, l, rc, rl)) makers = n;
    // The counts start at 1, so entry 0 is a filler. Crops do not unlock in the order of their
    // codes: the third crop is code 5 and the fifth code 3.
    const int cropProduct[] = {0, 1, 2, 5, 6, 3, 4}; // crop number to product code
    const int animalProduct[] = {0, 9, 7, 8, 10};    // sheep, peacock, cow, chicken
    std::set<int> goods;
    for (int n = 1; n <= crops; ++n)
        goods.insert(cropProduct[n]);
    for (int n = 1; n <= animals; ++n)
        goods.insert(animalProduct[n]);
    // True when every listed ingredient is available. A maker alone is not enough, as its product
    // also needs everything that goes into it.
    auto has = [&](std::initializer_list<int> codes) {
        for (int code : codes)
            if (!goods.count(code)) return false;
        return true;
    };
    if (makers >= 4 && has({9, 1})) goods.insert(12);        // sweater: wool and a flower
    if (makers >= 5 && has({3, 5, 8, 10})) goods.insert(11); // pie
    if (makers >= 6 && has({8, 3})) goods.insert(13);        // ice cream: milk and strawberry
    if (makers >= 7) {
        // The loop runs over a copy because it inserts into goods. Walking goods itself would also
        // visit the new codes and keep adding 100 to them. The step comes last so that made goods
        // are doubled too, for example 12 to 112.
        const std::set<int> plain = goods;
        for (int code : plain)
            goods.insert(code + 100); // two like goods in the cauldron
    }
    return goods;
}

// One loaded level with what the tests need beside it: the file name with its mode prefix for
// messages, and the rodents, which are reported during loading.
struct Level {
    std::string name;
    TLevelData data;
    int rodents = 0;
    // Shortest and longest wait of each rodent in milliseconds, while the level's TimeLimit is in
    // seconds.
    std::vector<std::pair<int, int>> rodentWaits;
    // Adds up the counts of all order lines of all customers, as a measure of how much work the
    // level asks for.
    int Units() const {
        int units = 0;
        for (const auto& c : data.CustomerList)
            for (const auto& l : c->ProductList)
                units += l->Count;
        return units;
    }
};

class CampaignContent : public ::testing::Test {
protected:
    static constexpr int kModes[] = {GameModeRelaxed, GameModeNormal, GameModeExpert, GameModeExtra};
    TScreenList list;
    std::vector<std::string> levelNames;
    std::map<int, std::vector<Level>> levels; // by mode, in campaign order

    void TearDown() override { SetPakTextSource(nullptr); }
    // The list is loaded first because it supplies the level names. The check for main.ini at the
    // start turns a wrong content folder into one clear failure.
    void SetUp() override {
        ASSERT_TRUE(plat::FileExists(kPak + "/main.ini")) << kPak;
        SetPakTextSource(ReadText);
        list.LoadList(ReadText, "data/levels/");
        for (const auto& e : *list.List)
            if (e->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL) levelNames.push_back(e->ScreenValue);
        for (int mode : kModes) {
            for (const std::string& name : levelNames) {
                Level level;
                // The prefixed name is used for messages. LoadLevelData below gets the plain name
                // and learns the mode from the context.
                level.name = TLevelData::ModePrefix(mode) + name;
                TLevelLoadContext context;
                context.gameType = mode;
                // The callback writes into the local level by reference, so the level may be moved
                // into the map only after loading has finished.
                context.rodents.AddRodent = [&level](int min, int max) {
                    ++level.rodents;
                    level.rodentWaits.emplace_back(min, max);
                };
                level.data.LoadLevelData(name, 1, context); // throws when a file is missing
                levels[mode].push_back(std::move(level));
            }
        }
    }
};

TEST_F(CampaignContent, ThirtyEightLevelsInEightChaptersReachEveryUnlock) {
    ASSERT_EQ(levelNames.size(), 38u);
    std::map<int, int> chapterSizes;
    for (size_t i = 0; i < levelNames.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Names are numbers padded with zeros to three digits, without gaps: the first is 001 and
        // the tenth 010.
        EXPECT_EQ(levelNames[i], std::string(3 - number.size(), '0') + number);
        const TLevelData& d = levels[GameModeNormal][i].data;
        // The counter goes up with each level of a chapter and must equal the level's own number,
        // so the levels of a chapter have to be numbered 1, 2, 3 and so on in list order. At the
        // end the map holds the chapter sizes.
        EXPECT_EQ(d.LevelNumber, ++chapterSizes[d.ChapterNumber]) << levelNames[i];
        for (int mode : kModes) {
            EXPECT_EQ(levels[mode][i].data.LevelNumber, d.LevelNumber);
            EXPECT_EQ(levels[mode][i].data.ChapterNumber, d.ChapterNumber);
        }
    }
    ASSERT_EQ(chapterSizes.size(), 8u);
    int fours = 0;
    for (const auto& [chapter, size] : chapterSizes) {
        EXPECT_TRUE(size == 5 || size == 4) << chapter;
        fours += size == 4;
    }
    // Two chapters of four levels and six of five make the 38 levels.
    EXPECT_EQ(fours, 2);
    EXPECT_EQ(levels[GameModeNormal].back().data.ChapterNumber, 8);
    EXPECT_EQ(levels[GameModeNormal].back().data.LevelNumber, 5);
    // Chapter and level at which something new unlocks. Each row must exist in the campaign: if
    // chapter 3 had four levels, for instance, the unlock at 3, 5 would have no level of its own.
    const std::pair<int, int> unlockRows[] = {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 1},
                                              {3, 3}, {3, 4}, {3, 5}, {4, 1}, {4, 2}, {4, 4}, {5, 1}, {5, 2},
                                              {5, 3}, {6, 1}, {6, 3}, {7, 1}, {7, 3}, {8, 1}};
    for (const auto& [c, l] : unlockRows)
        EXPECT_GE(chapterSizes[c], l) << "row " << c << ", " << l;
}

TEST_F(CampaignContent, ComicsMapsAndBonusRoundsStandBetweenTheChapters) {
    const auto& entries = *list.List;
    std::vector<int> comics;
    int chapterDone = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        const TCurrentScreen& e = *entries[i];
        const int value = std::atoi(e.ScreenValue.c_str());
        // The number of level entries before entry i. It is also the index of the next level in
        // the loaded lists, and one less is the level just played.
        const int levelIndex =
            int(std::count_if(entries.begin(), entries.begin() + long(i), [](const auto& x) {
                return x->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL;
            }));
        switch (e.ScreenType) {
        case TCurrentScreen::SCREENTYPE_MAP: // right before the chapter's first level
            ASSERT_EQ(entries[i + 1]->ScreenType, TCurrentScreen::SCREENTYPE_LEVEL);
            // Ties the map's chapter value to the level that follows it, which must be the first
            // of that chapter.
            EXPECT_EQ(levels[GameModeNormal][size_t(levelIndex)].data.ChapterNumber, value);
            EXPECT_EQ(levels[GameModeNormal][size_t(levelIndex)].data.LevelNumber, 1);
            break;
        case TCurrentScreen::SCREENTYPE_BONUS: // right after the chapter's last level
            ASSERT_EQ(entries[i - 1]->ScreenType, TCurrentScreen::SCREENTYPE_LEVEL);
            // The assertion above guarantees a level before this entry, so the index cannot fall
            // below zero.
            EXPECT_EQ(levels[GameModeNormal][size_t(levelIndex - 1)].data.ChapterNumber, value);
            EXPECT_GE(value, 1);
            EXPECT_LE(value, 6);
            // Counts the bonus rounds as they come, so they must belong to chapters 1 to 6 in that
            // order, one each. Chapters 7 and 8 have none.
            EXPECT_EQ(value, ++chapterDone);
            break;
        case TCurrentScreen::SCREENTYPE_COMIC:
            comics.push_back(value);
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(chapterDone, 6);
    EXPECT_EQ(comics, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(entries[entries.size() - 2]->ScreenType, TCurrentScreen::SCREENTYPE_COMIC); // the ending strip
    EXPECT_EQ(entries.back()->ScreenType, TCurrentScreen::SCREENTYPE_END);

    // A finished campaign is continued from entry 6: the first level after
    // the tutorial and the strip that chapter 1 level 3 unlocks.
    const TCurrentScreen* resume = list.EntryAt(TScreenList::EndScreenListIndex);
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->ScreenType, TCurrentScreen::SCREENTYPE_LEVEL);
    EXPECT_EQ(resume->ScreenValue, "003");
    // The entry just before the resume point is the strip with value 2, so an entry inserted or
    // removed earlier in the list shows up here.
    EXPECT_EQ(list.EntryAt(TScreenList::EndScreenListIndex - 1)->ScreenValue, "2");

    // A new player at the start of the list is sent to a comic strip before any level.
    TGameProgress player;
    EXPECT_EQ(list.DecideNextScreen(0, player).destination, TScreenChange::Destination::ComicStripScreen);
}

TEST_F(CampaignContent, CustomersOrderOnlyWhatTheFarmCanMakeThen) {
    for (int mode : kModes) {
        for (const Level& level : levels[mode]) {
            const TLevelData& d = level.data;
            // Worked out from the level's own chapter and number, so an order that is fine late in
            // the campaign still fails if it comes too early.
            const std::set<int> goods = Available(d.ChapterNumber, d.LevelNumber);
            ASSERT_GE(d.CustomerList.size(), 3u) << level.name;
            ASSERT_LE(d.CustomerList.size(), size_t(TLevelData::MaxCustomers)) << level.name;
            EXPECT_FALSE(d.DescriptionText.empty()) << level.name;
            for (const auto& c : d.CustomerList) {
                EXPECT_GE(c->CharacterImage, 1) << level.name;
                EXPECT_LE(c->CharacterImage, 13) << level.name;
                ASSERT_FALSE(c->ProductList.empty()) << level.name;
                for (const auto& line : c->ProductList) {
                    EXPECT_TRUE(goods.count(line->ContentType))
                        << level.name << " orders " << line->ContentType << " at chapter " << d.ChapterNumber
                        << " level " << d.LevelNumber;
                    EXPECT_GE(line->Count, 1) << level.name;
                }
            }
            for (const auto& [min, max] : level.rodentWaits) {
                EXPECT_LE(min, max) << level.name;
                // The longest wait has to be strictly shorter than the level, in milliseconds on
                // both sides. A rodent due at the exact end would not count as part of it.
                EXPECT_LT(max, d.TimeLimit * 1000) << level.name << ": a rodent after the clock ran out";
            }
        }
    }
}

// The starting flower gives at least nine harvests: the first level can be
// won from it alone.
// The lesson's steps count the first level's order: one flower, three more,
// then three oranges.
TEST_F(CampaignContent, TheLessonLevelOrdersFourFlowersAndThreeOranges) {
    for (int mode : {GameModeRelaxed, GameModeNormal}) {
        SCOPED_TRACE(mode);
        const TLevelData& d = levels[mode][0].data;
        ASSERT_EQ(d.LevelNumber, 1);
        int flowers = 0, oranges = 0, other = 0;
        // The conditional picks one of the three counters itself, not its value, so += adds to the
        // chosen one. Whatever is neither code 1 nor code 2 lands in other, which must stay 0.
        for (const auto& c : d.CustomerList)
            for (const auto& line : c->ProductList)
                (line->ContentType == 1 ? flowers : line->ContentType == 2 ? oranges : other) += line->Count;
        EXPECT_EQ(flowers, 4);
        EXPECT_EQ(oranges, 3);
        EXPECT_EQ(other, 0);
        ASSERT_FALSE(d.CustomerList.empty());
        // The first customer has one order line with a count of 1, matching the first step of the
        // lesson. The remaining flowers and the oranges may be spread over later customers.
        ASSERT_EQ(d.CustomerList[0]->ProductList.size(), 1u);
        EXPECT_EQ(d.CustomerList[0]->ProductList[0]->Count, 1) << "one flower first";
    }
}

TEST_F(CampaignContent, TimeAndPaymentRiseAndTheModesDifferInDifficulty) {
    for (int mode : kModes) {
        const auto& ls = levels[mode];
        for (size_t i = 1; i < ls.size(); ++i) {
            // Time may stay level from one level to the next, but payment has to rise each time.
            // Across the campaign the time limit grows at least threefold and the payment at least
            // eightfold.
            EXPECT_GE(ls[i].data.TimeLimit, ls[i - 1].data.TimeLimit) << ls[i].name;
            EXPECT_GT(ls[i].data.PaymentScore, ls[i - 1].data.PaymentScore) << ls[i].name;
        }
        EXPECT_GE(ls.back().data.TimeLimit, 3 * ls.front().data.TimeLimit);
        EXPECT_GE(ls.back().data.PaymentScore, 8 * ls.front().data.PaymentScore);
    }
    // Compares one level across the modes. Harder modes give less time and ask for at least as
    // many goods; expert and extra may share a time limit. Payment is the same in relaxed and
    // normal mode and rises from there.
    for (size_t i = 0; i < levelNames.size(); ++i) {
        const Level& r = levels[GameModeRelaxed][i];
        const Level& n = levels[GameModeNormal][i];
        const Level& e = levels[GameModeExpert][i];
        const Level& x = levels[GameModeExtra][i];
        EXPECT_GT(r.data.TimeLimit, n.data.TimeLimit) << n.name;
        EXPECT_GT(n.data.TimeLimit, e.data.TimeLimit) << n.name;
        EXPECT_GE(e.data.TimeLimit, x.data.TimeLimit) << n.name;
        EXPECT_LE(r.Units(), n.Units()) << n.name;
        EXPECT_LE(n.Units(), e.Units()) << n.name;
        EXPECT_LE(e.Units(), x.Units()) << n.name;
        EXPECT_EQ(r.data.PaymentScore, n.data.PaymentScore) << n.name;
        EXPECT_GT(e.data.PaymentScore, n.data.PaymentScore) << n.name;
        EXPECT_GT(x.data.PaymentScore, e.data.PaymentScore) << n.name;
        // Equal numbers are allowed because early levels have no rodents in normal mode. Extra
        // mode is left out of this comparison.
        EXPECT_LE(r.rodents, n.rodents) << n.name;
        EXPECT_LE(n.rodents, e.rodents) << n.name;
    }
    // Rodents come once the broom can be bought (chapter 2, level 4).
    for (const Level& level : levels[GameModeNormal]) {
        const bool broom = Reached(level.data.ChapterNumber, level.data.LevelNumber, 2, 4);
        // Works both ways: no rodents before the broom is for sale, and at least one in each
        // normal level from then on.
        EXPECT_EQ(level.rodents > 0, broom) << level.name;
    }
}

} // namespace
