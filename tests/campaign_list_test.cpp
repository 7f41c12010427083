/*
 * Checks the campaign's rules on plain data, with no window or running game: reading the screen
 * list, choosing the next screen, resetting trophy counters, reading level files and looking up
 * portraits. Texts go in as literals or through a text source backed by a map, and results are
 * compared field by field. The Campaign tests share one list and one player, and a decision
 * depends on the entry chosen before it, so the order of the calls matters. The Levels tests keep
 * their rodents and load context across loads within a test, which lets them see what a second
 * load leaves alone.
 */
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_portraits.h"
#include "core/screen_list.h"
#include "core/text_source.h"
#include "core/trophy_counters.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>

namespace {

using Kind = TScreenChange::Kind;
using Dest = TScreenChange::Destination;

// Value copy of a list entry. The list holds pointers, which would compare by address, so the
// tests compare these instead.
struct Entry {
    int type;
    std::string value;
    bool operator==(const Entry&) const = default;
};

// The list must have been loaded first, since List is an optional and is dereferenced here without
// a check.
std::vector<Entry> Entries(const TScreenList& list) {
    std::vector<Entry> out;
    for (const auto& e : *list.List)
        out.push_back({e->ScreenType, e->ScreenValue});
    return out;
}

constexpr int L = TCurrentScreen::SCREENTYPE_LEVEL, C = TCurrentScreen::SCREENTYPE_COMIC,
              M = TCurrentScreen::SCREENTYPE_MAP, B = TCurrentScreen::SCREENTYPE_BONUS,
              V = TCurrentScreen::SCREENTYPE_VERSION, E = TCurrentScreen::SCREENTYPE_END;

// The version line must be "V1" in capitals or nothing after it is read, while the entry types
// match in any case. A value ends at a second "=", so "LEVEL=001=extra" gives "001". "LEVEL =002"
// is dropped because the space counts as part of the type. "END=" still counts as END, as its
// value is empty.
TEST(ScreenList, ReadsMainIniLineByLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"version in lower case", "v1\nLEVEL=001\nEND\n", {}},
        {"empty file", "", {}},
        {"types in any case, CR LF",
         "V1\r\nlevel=001\r\nComic=2\r\nMAP=3\r\nbonus=4\r\nEND\r\n",
         {{V, "V1"}, {L, "001"}, {C, "2"}, {M, "3"}, {B, "4"}, {E, ""}}},
        {"END with a value is skipped", "V1\nEND=x\nend\n", {{V, "V1"}, {E, ""}}},
        {"other types, empty lines and lone words are skipped",
         "V1\nFOO=1\n\nLEVEL\n=5\nLEVEL=001=extra\nLEVEL =002\nEND=",
         {{V, "V1"}, {L, "001"}, {E, ""}}},
        {"no line end after the last line", "V1\nMAP=1", {{V, "V1"}, {M, "1"}}},
    };
    for (const Case& c : cases) {
        TScreenList list;
        list.LoadListText(c.text);
        // Even a rejected or empty text leaves List set, with no entries in it. Only a list that
        // was never loaded has no value.
        ASSERT_TRUE(list.List.has_value()) << c.name;
        EXPECT_EQ(Entries(list), c.entries) << c.name;
    }
}

TEST(ScreenList, MissingMainIniIsTheStartUpError) {
    TScreenList list;
    // The source finds nothing under any name, which has to surface as an exception and not as an
    // empty list.
    const PakTextSource none = [](const std::string&) { return std::nullopt; };
    try {
        list.LoadList(none, "data/levels/");
        FAIL() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_STREQ(e.what(), "Could not read file 'data/levels/main.ini'");
    }
    // The source is asked for the bare "main.ini". The directory passed to LoadList shows up only
    // in the error message.
    const PakTextSource pak = [](const std::string& name) -> std::optional<std::string> {
        if (name == "main.ini") return "V1\nLEVEL=001\n";
        return std::nullopt;
    };
    EXPECT_EQ(list.LoadList(pak, "data/levels/"), 1);
    // The version line is an entry too, so one level makes two entries and the first real screen
    // has index 1.
    EXPECT_EQ(list.List->size(), 2u);
}

// Indexes in the list below: 0 version, 1 comic 1, 2 map 1, 3 level 001, 4 level 002, 5 comic 2, 6
// level 003, 7 bonus 1, 8 map 3, 9 comic 3, 10 END.
class Campaign : public ::testing::Test {
protected:
    TScreenList list;
    TGameProgress player;
    void SetUp() override {
        list.LoadListText("V1\nCOMIC=1\nMAP=1\nLEVEL=001\nLEVEL=002\nCOMIC=2\nLEVEL=003\nBONUS=1\nMAP=3\n"
                          "COMIC=3\nEND\n");
        player.Score = 4321;
    }
    // Moves the player to the index before asking, as the decision may change that index again.
    // The list remembers the chosen entry as current, so two calls in a row act as leaving the
    // first screen for the second.
    TScreenChange Go(int index) {
        player.ScreenListIndex = index;
        return list.DecideNextScreen(index, player);
    }
};

TEST_F(Campaign, TheVersionEntryMovesOnToTheFirstScreen) {
    const TScreenChange change = list.DecideNextScreen(0, player);
    EXPECT_EQ(player.ScreenListIndex, 1);
    ASSERT_TRUE(list.CurrentScreen);
    EXPECT_EQ(list.CurrentScreen->ScreenType, C);
    EXPECT_EQ(change.kind, Kind::ChangeScreen);
    EXPECT_EQ(change.destination, Dest::ComicStripScreen);
    EXPECT_EQ(change.value, 1);
    EXPECT_EQ(change.comicReturnScreen, 2);
    EXPECT_EQ(change.musicFadeOutMs, 0);
    // The version entry is stepped over without ever becoming the current screen, so nothing
    // counts as left.
    EXPECT_FALSE(list.PreviousScreen);
}

TEST_F(Campaign, ALevelStartsOnTheGameScreenWithoutAChange) {
    // Visits the map first so that the level has a previous screen to report.
    Go(2);
    const TScreenChange change = Go(3);
    EXPECT_EQ(change.kind, Kind::StartLevel);
    EXPECT_EQ(change.destination, Dest::None);
    EXPECT_EQ(change.levelName, "001");
    // The level number is kept as text, so its leading zeros survive for building the file name.
    EXPECT_EQ(list.GetCurrentLevelNo(), "001");
    EXPECT_EQ(list.PreviousScreen->ScreenType, M);
    EXPECT_EQ(player.ScreenListIndex, 3);
}

TEST_F(Campaign, LeavingALevelFadesTheMusicLeavingAMapDoesNot) {
    // The fade depends on the screen being left, not the one being entered: level 002 to comic 2
    // fades, while map 3 to comic 3 below does not, although both lead to a strip.
    Go(4);
    const TScreenChange afterLevel = Go(5);
    EXPECT_EQ(afterLevel.destination, Dest::ComicStripScreen);
    EXPECT_EQ(afterLevel.musicFadeOutMs, TScreenList::DefaultFadeLength);
    // The level number is empty as soon as the current entry is something other than a level.
    EXPECT_EQ(list.GetCurrentLevelNo(), "");

    Go(8);
    const TScreenChange afterMap = Go(9);
    EXPECT_EQ(afterMap.destination, Dest::ComicStripScreen);
    EXPECT_EQ(afterMap.musicFadeOutMs, 0);

    Go(6);
    EXPECT_EQ(Go(7).musicFadeOutMs, 500); // the bonus round after a level
}

TEST_F(Campaign, EarlyChapterMapsResetTheGameCounters) {
    const TScreenChange first = Go(2);
    EXPECT_EQ(first.destination, Dest::MapScreen);
    EXPECT_EQ(first.value, 1);
    // The map gets the player's Score, 4321 from SetUp, as its money.
    EXPECT_EQ(first.mapMoney, 4321);
    EXPECT_EQ(first.counterReset, TTrophyCounterReset::ChapterMap);
    const TScreenChange third = Go(8);
    EXPECT_EQ(third.value, 3);
    EXPECT_EQ(third.counterReset, TTrophyCounterReset::None);
    // The fixture's list has no map 2, so a list of its own supplies both sides of the limit.
    TScreenList maps; // the boundary: chapter 2 resets, chapter 3 does not
    maps.LoadListText("V1\nMAP=2\nMAP=3\n");
    EXPECT_EQ(maps.DecideNextScreen(1, player).counterReset, TTrophyCounterReset::ChapterMap);
    EXPECT_EQ(maps.DecideNextScreen(2, player).counterReset, TTrophyCounterReset::None);
    const TScreenChange bonus = Go(7);
    EXPECT_EQ(bonus.destination, Dest::BonusGameScreen);
    EXPECT_EQ(bonus.value, 1);
}

TEST_F(Campaign, TheEndGoesToTheTitleScreen) {
    const TScreenChange change = Go(10);
    EXPECT_EQ(change.destination, Dest::GameTitleScreen);
    // The index goes to a fixed 6, whatever the list holds there. In this list that is level 003,
    // not the END entry at 10.
    EXPECT_EQ(player.ScreenListIndex, 6);
    EXPECT_EQ(change.counterReset, TTrophyCounterReset::CampaignEnd);
}

TEST_F(Campaign, IndexesOutsideTheListOrAnEmptyListDoNothing) {
    // Makes level 001 current, so the loop can show that a refused index leaves the current entry
    // as it was.
    Go(3);
    // The last valid index is 10, so 11 is the first one past the end.
    for (int index : {-1, 11, 1000}) {
        EXPECT_EQ(Go(index).kind, Kind::None);
        EXPECT_EQ(list.GetCurrentLevelNo(), "001");
    }
    TScreenList empty;
    EXPECT_EQ(empty.DecideNextScreen(0, player).kind, Kind::None); // never loaded
    // The lower-case version empties the list, so even index 0 is out of range.
    empty.LoadListText("v1\nLEVEL=001\n");
    for (int index : {0, 1})
        EXPECT_EQ(empty.DecideNextScreen(index, player).kind, Kind::None);
    EXPECT_FALSE(empty.CurrentScreen);
}

// ResetTrophyCounters takes this local type, so it works by member name and the names here must
// match those it uses. Each counter starts at 5, not 0, so that one left untouched differs from
// one that was reset.
struct Trophies {
    int numBigItemsMade = 5, totalPointsEarned = 5, checkNewTrophies = 5;
    int lastItem = 5, lastItemCount = 5, numIceCreamsInARow = 5, numEggsWithoutBeingPecked = 5,
        numCompletedOrdersInARow = 5, numMilkStoredForAuction = 5, numEggsStoredForAuction = 5,
        numOrangesStoredForAuction = 5, numIceCreamStoredForAuction = 5, numPiesStoredForAuction = 5,
        numSweatersStoredForAuction = 5, numWoolStoredForAuction = 5, numFailedOrdersInThisGame = 5,
        numMagicSpellsUsed = 5, numPlantsDestroyedByRodents = 5;
    // Adds the twelve counters that a chapter map must leave alone and the campaign's end must
    // clear. The three a map resets and the three kept over games are left out and checked on
    // their own.
    int Sum() const {
        return lastItem + lastItemCount + numIceCreamsInARow + numEggsWithoutBeingPecked +
               numCompletedOrdersInARow + numMilkStoredForAuction + numEggsStoredForAuction +
               numOrangesStoredForAuction + numIceCreamStoredForAuction + numPiesStoredForAuction +
               numSweatersStoredForAuction + numWoolStoredForAuction;
    }
};

TEST(TrophyCounters, MapsResetThreeAndTheEndAllButThreeKept) {
    Trophies t;
    ResetTrophyCounters(t, TTrophyCounterReset::ChapterMap);
    EXPECT_EQ(t.numFailedOrdersInThisGame + t.numMagicSpellsUsed + t.numPlantsDestroyedByRodents, 0);
    // Still 60: the map's reset touched none of the twelve.
    EXPECT_EQ(t.Sum(), 12 * 5);
    ResetTrophyCounters(t, TTrophyCounterReset::CampaignEnd);
    EXPECT_EQ(t.Sum(), 0);
    EXPECT_EQ(t.numBigItemsMade + t.totalPointsEarned + t.checkNewTrophies, 15);
}

// Level files by name (without ".ini"), as the archive would hold them.
class Levels : public ::testing::Test {
protected:
    // Holds a file's whole text by its stem, so "001" answers a request for "001.ini".
    std::map<std::string, std::string> files;
    // State 0 means waiting; any other state means the rodent is already out.
    struct Rodent {
        int rodentState, min, max;
    };
    std::vector<Rodent> rodents;
    // Records each name asked for, found or not, so a test can prove that no file was read.
    std::vector<std::string> asked;
    TLevelLoadContext context;

    void SetUp() override {
        SetPakTextSource([this](const std::string& name) -> std::optional<std::string> {
            asked.push_back(name);
            // The length check matters: for a name under four characters, size() - 4 would wrap
            // around and substr would return the whole name.
            const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : "";
            const auto it = files.find(stem);
            if (name.ends_with(".ini") && it != files.end()) return it->second;
            return std::nullopt;
        });
        // The loader reaches the rodents through these two hooks. Removing takes just those still
        // waiting, and a new one starts as waiting.
        context.rodents.RemoveWaitingRodents = [this] {
            std::erase_if(rodents, [](const Rodent& r) { return r.rodentState == 0; });
        };
        context.rodents.AddRodent = [this](int min, int max) { rodents.push_back({0, min, max}); };
    }
    // The text source is global and its lambda holds this fixture's address, so it must be cleared
    // before the fixture is destroyed.
    void TearDown() override { SetPakTextSource(nullptr); }
    // Each call replaces the text of "t" and fills a fresh TLevelData, but the rodents and context
    // carry over from earlier calls.
    TLevelData Load(const std::string& text, int withRodents = 1) {
        files["t"] = text;
        TLevelData data;
        data.LoadLevelData("t", withRodents, context);
        return data;
    }
};

struct LineCase {
    int code, count;
    bool operator==(const LineCase&) const = default;
};

std::vector<LineCase> LinesOf(const TCustomer& c) {
    std::vector<LineCase> out;
    for (const auto& l : c.ProductList)
        out.push_back({l->ContentType, l->Count});
    return out;
}

TEST_F(Levels, CustomerLinesAndMalformedParts) {
    struct Case {
        std::string value;
        int portrait; // 0: no customer
        std::vector<LineCase> lines;
    };
    // A part reads as count-code, with spaces trimmed and anything after a second "-" ignored. A
    // missing, zero, negative or non-numeric count drops the part, as does an empty code or a
    // count of 99999. An unknown code keeps its line with the product -1. When no line is left,
    // there is no customer at all.
    const Case cases[] = {
        {"3,2-FL,1-BPI", 3, {{1, 2}, {111, 1}}},
        {"5, 2 - ST ,1-XX", 5, {{3, 2}, {-1, 1}}},
        {"2,FL,-OR,x-CO,0-WH,3-,-2-MI,4-WO", 2, {{9, 4}}},
        {"13,1-BIC-7", 13, {{113, 1}}},
        {"7", 0, {}},
        {"7,FL", 0, {}},
        {"1,99999-FL", 0, {}},
    };
    for (const Case& c : cases) {
        const TLevelData data = Load("CUSTOMER1=" + c.value + "\n");
        if (c.portrait == 0) {
            EXPECT_TRUE(data.CustomerList.empty()) << c.value;
            continue;
        }
        // Must stop the test on failure, because the next lines index the first customer.
        ASSERT_EQ(data.CustomerList.size(), 1u) << c.value;
        EXPECT_EQ(data.CustomerList[0]->CharacterImage, c.portrait) << c.value;
        EXPECT_EQ(LinesOf(*data.CustomerList[0]), c.lines) << c.value;
    }
}

// A leading "B" adds 100 to the plain product's number: FL is 1, so BFL is 101. Codes match
// exactly, so "fl" and "FL " both give -1, and the spaces in a level file have to be trimmed
// before this lookup.
TEST_F(Levels, ProductCodes) {
    const std::pair<const char*, int> cases[] = {
        {"FL", 1},  {"OR", 2},    {"ST", 3},    {"WA", 4},    {"WH", 5},   {"CO", 6},
        {"FE", 7},  {"MI", 8},    {"WO", 9},    {"EG", 10},   {"PI", 11},  {"SW", 12},
        {"IC", 13}, {"BFL", 101}, {"BWH", 105}, {"BIC", 113}, {"fl", -1},  {"", -1},
        {"B", -1},  {"BBFL", -1}, {"BXX", -1},  {"XX", -1},   {"FL ", -1},
    };
    for (const auto& [code, id] : cases)
        EXPECT_EQ(TLevelData::GetCustomerProductID(code), id) << code;
}

// Numbers are read up to the first character that is no digit, so "300s" is 300, and a value too
// big for an int stops at INT_MAX. In the description, a backslash followed by n becomes CR LF,
// while any other backslash stays. CUSTOMER17 and RODENT26 lie one past the last known key.
TEST_F(Levels, FieldsNumbersAndDescription) {
    const TLevelData data =
        Load("levelnumber=3\nCHAPTERNUMBER= 2\r\nTIMELIMIT=300s\nPAYMENTSCORE=99999999999\n"
             "DESCRIPTIONTEXT=Two lines\\nhere, a \\ alone\\\n"
             "UNKNOWN=1\nCUSTOMER17=1,1-FL\nRODENT26=1,2\n");
    EXPECT_EQ(data.LevelNumber, 3);
    EXPECT_EQ(data.ChapterNumber, 2);
    EXPECT_EQ(data.TimeLimit, 300);
    EXPECT_EQ(data.PaymentScore, INT_MAX);
    EXPECT_EQ(data.DescriptionText, "Two lines\r\nhere, a \\ alone\\");
    EXPECT_TRUE(data.CustomerList.empty());
    EXPECT_TRUE(rodents.empty());
    EXPECT_EQ(data.LevelIni.FileName, "t");
    // The text has 8 lines but 46 are held: the count follows the known keys, not the lines of the
    // file.
    EXPECT_EQ(data.LevelIni.Lines().size(), 5u + 25u + 16u);
}

// Order follows the key's number, not the text's order or the alphabet, which would put 10 before
// 2. Unused numbers leave no gaps: keys 1, 2 and 10 land at 0, 1 and 2.
TEST_F(Levels, CustomersComeInKeyOrder) {
    const TLevelData data =
        Load("CUSTOMER10=10,1-FL\nCUSTOMER2=2,1-FL\nCUSTOMER1=1,1-FL\nCUSTOMER2=12,1-OR\n");
    ASSERT_EQ(data.CustomerList.size(), 3u);
    EXPECT_EQ(data.CustomerList[0]->CharacterImage, 1);
    EXPECT_EQ(data.CustomerList[1]->CharacterImage, 12); // the later line wins
    EXPECT_EQ(data.CustomerList[2]->CharacterImage, 10);
}

// Each file carries a different level number, so the number loaded tells which file was read.
TEST_F(Levels, ModePrefixesPickTheFile) {
    files = {{"r001", "LEVELNUMBER=1"},
             {"001", "LEVELNUMBER=2"},
             {"e001", "LEVELNUMBER=3"},
             {"x001", "LEVELNUMBER=4"}};
    const std::pair<int, int> cases[] = {
        {GameModeRelaxed, 1}, {GameModeNormal, 2}, {GameModeExpert, 3}, {GameModeExtra, 4}};
    for (const auto& [mode, number] : cases) {
        context.gameType = mode;
        TLevelData data;
        data.LoadLevelData("001", 1, context);
        EXPECT_EQ(data.LevelNumber, number) << mode;
    }

    context.gameType = GameModeFree; // free mode reads no file
    TGameProgress player;
    TLevelData free;
    free.LevelNumber = 9;
    // Forgets the names asked for by the loads above, so the list stays empty only if free mode
    // asks for nothing.
    asked.clear();
    free.LoadLevel("001", context, player);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(free.LevelNumber, 0);

    context.gameType = GameModeNormal; // an empty name takes the current campaign entry
    // Normal mode adds no prefix, so this value is looked up as it stands and gives level number
    // 3.
    context.currentScreenValue = "e001";
    TLevelData fallback;
    fallback.LoadLevel("", context, player);
    EXPECT_EQ(fallback.LevelNumber, 3);
    EXPECT_EQ(player.CurrentLevel, 3);
}

TEST_F(Levels, MissingLevelFileIsFatalAndChangesNothing) {
    TLevelData data = Load("LEVELNUMBER=4\nCUSTOMER1=1,1-FL\nRODENT1=100,200\n");
    // Set after the first load, because expert mode would have looked for "et" instead of "t".
    context.gameType = GameModeExpert;
    try {
        data.LoadLevelData("009", 1, context);
        FAIL() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_STREQ(e.what(), "Could not read file 'e009.ini'");
    }
    EXPECT_EQ(data.LevelNumber, 4);
    EXPECT_EQ(data.CustomerList.size(), 1u);
    // The rodent is still waiting and would have been removed, so the file must be read before any
    // old state is cleared.
    EXPECT_EQ(rodents.size(), 1u);
}

TEST_F(Levels, LoadingAgainKeepsTheRodentsOutOnTheFarm) {
    const std::string text = "RODENT1=1000,5000\nRODENT2=20000\nRODENT3=3000,9000\n";
    Load(text);
    ASSERT_EQ(rodents.size(), 2u); // a rodent line needs two numbers
    EXPECT_EQ(rodents[1].min, 3000);
    EXPECT_EQ(rodents[1].max, 9000);
    rodents[0].rodentState = 2; // running to a plot

    Load(text);
    // The first rodent is out and stays, the waiting one is removed and the text adds two again: 1
    // + 2 = 3.
    ASSERT_EQ(rodents.size(), 3u);
    EXPECT_EQ(rodents[0].rodentState, 2);
    EXPECT_EQ(rodents[1].rodentState, 0);
    EXPECT_EQ(rodents[2].rodentState, 0);

    Load(text, 0); // without rodents nothing is touched
    // Had the removal run, only the rodent that is out would remain.
    EXPECT_EQ(rodents.size(), 3u);
}

// Each picture's value encodes its set and number: n, 100 + n or 200 + n. A lookup that picks the
// wrong member therefore gives a wrong number, and as no value is 0, a result of 0 can only mean
// no picture.
struct Catalogue {
    int customer01 = 1, customer02 = 2, customer03 = 3, customer04 = 4, customer05 = 5, customer06 = 6,
        customer07 = 7, customer08 = 8, customer09 = 9, customer10 = 10, customer11 = 11, customer12 = 12,
        customer13 = 13;
    int customer01b = 101, customer02b = 102, customer03b = 103, customer04b = 104, customer05b = 105,
        customer06b = 106, customer07b = 107, customer08b = 108, customer09b = 109, customer10b = 110,
        customer11b = 111, customer12b = 112, customer13b = 113;
    int character1h = 201, character2h = 202, character3h = 203, character4h = 204, character5h = 205,
        character6h = 206, character7h = 207, character8h = 208, character9h = 209, character10h = 210,
        character11h = 211, character12h = 212, character13h = 213;
};

TEST(Portraits, NumbersOneToThirteenHaveAPictureOthersNone) {
    const Catalogue g;
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(GetCharacterImage(g, n), n);
        EXPECT_EQ(GetCharacterImageWithBackground(g, n), 100 + n);
        EXPECT_EQ(GetCharacterHappyImage(g, n), 200 + n);
    }
    for (int n : {0, 14, -1, INT_MAX}) {
        EXPECT_EQ(GetCharacterImage(g, n), 0);
        EXPECT_EQ(GetCharacterImageWithBackground(g, n), 0);
        EXPECT_EQ(GetCharacterHappyImage(g, n), 0);
    }
}

} // namespace
