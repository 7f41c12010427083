/*
 * Checks the high-score table in memory, as bytes through Encode and Decode, and on disk through
 * Create, Load and Save. A stored entry is its name with each character shifted by NameShift, a
 * zero byte, then the score in four bytes, lowest first. The disk tests share a fixture that makes
 * a fresh profile folder and loads the game text, from which the default names and the failure
 * message come.
 */
#include "core/game_globals.h"
#include "core/high_scores.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "platform/files.h"
#include "support/write_failures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Table = std::vector<std::pair<std::string, int>>;

Table Rows(const std::list<TZindleFarmHighScore>& entries) {
    Table out;
    for (const auto& e : entries)
        out.emplace_back(e.Name, e.Score);
    return out;
}

// Takes ints and keeps their low eight bits, so the cases can write sums such as 0xEB + 0x81 -
// 0x100, which a braced list of uint8_t would reject as narrowing.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list)
        out.push_back(uint8_t(b));
    return out;
}

// One entry as the file holds it.
void AppendEntry(std::vector<uint8_t>& out, const std::string& ascii, int score) {
    for (char c : ascii)
        out.push_back(uint8_t(uint8_t(c) + TZindleFarmHighScoreList::NameShift));
    out.push_back(0);
    // Going through uint32_t gives negative scores their two's complement bytes: -7 is stored as
    // F9 FF FF FF.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(score) >> (8 * i)));
}

std::vector<uint8_t> ReadGolden() {
    auto bytes =
        plat::ReadFileBytes(std::string(ZF_SOURCE_DIR_DEFAULT) + "/tests/golden/default_highscores.hsdat");
    // ASSERT_TRUE returns from the function without a value, so it can't be used here; a missing
    // file is reported and gives an empty vector.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<uint8_t>{});
}

class HighScoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the closing
        // slash is needed because Path joins the name straight on.
        folder = (fs::temp_directory_path() / ("zf-hsdat-" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        game.ProfilePath = folder;
        auto text = plat::ReadFileBytes(std::string(ZF_CONTENT_PAK_DIR) + "/game.txt");
        ASSERT_TRUE(text);
        GameText = MVGameText::FromBytes(*text, "game.txt");
    }
    void TearDown() override {
        // GameText outlives the fixture, so it is cleared to keep one test's text out of the next.
        GameText = nullptr;
        fs::remove_all(folder);
    }
    std::string Path(const std::string& name) const { return folder + name + ".hsdat"; }

    TGame game;
    std::string folder;
};

TEST(HighScoreTable, PlacesAndInsertsAsTheEdgeCasesSay) {
    struct Case {
        const char* what;
        std::vector<int> scores; // the table before, best first
        int score;
        // Places count from 1, and 0 means the score gets no place.
        int position;
        int inserted;
        std::vector<int> after;
    };
    const std::vector<int> zeros(10, 0);
    const std::vector<int> full = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
    const Case cases[] = {
        {"the default table refuses 0", zeros, 0, 0, 0, zeros},
        {"1 beats the default table at place 1", zeros, 1, 1, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a new best pushes the tenth out",
         full,
         1000,
         1,
         1,
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {"equal to the tenth stays out", full, 50, 0, 0, full},
        {"equal to the fifth goes after it",
         full,
         500,
         6,
         1,
         {900, 800, 700, 600, 500, 500, 400, 300, 200, 100}},
        {"a table of three takes anything", {30, 20, 10}, -5, 4, 1, {30, 20, 10, -5}},
        {"an empty table takes anything", {}, 0, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZindleFarmHighScoreList list;
        for (size_t i = 0; i < c.scores.size(); ++i)
            list.Add("old" + std::to_string(i), c.scores[i]);
        // This has to be asked before Insert, which changes the table the answer depends on.
        EXPECT_EQ(list.GetPosition(c.score), c.position);
        EXPECT_EQ(list.Insert("new", c.score), c.inserted);
        std::vector<int> after;
        for (const auto& e : list.Entries)
            after.push_back(e.Score);
        EXPECT_EQ(after, c.after);
        if (c.inserted) {
            auto it = list.Entries.begin();
            // Place 1 is the front, so the walk is one step shorter than the place: the second 500
            // has place 6 and is five steps in.
            std::advance(it, c.position - 1);
            EXPECT_EQ(it->Name, "new") << "the new entry stands where GetPosition said";
        }
    }
}

TEST(HighScoreTable, ReadsWholeEntriesOfDamagedFiles) {
    std::vector<uint8_t> two;
    AppendEntry(two, "Ann", 500);
    AppendEntry(two, "Bob", -7);
    auto plus = [&](std::vector<uint8_t> tail) {
        auto out = two;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    std::vector<uint8_t> eleven;
    Table firstTen; // the most a table holds
    for (int i = 0; i < 11; ++i) {
        AppendEntry(eleven, "P" + std::to_string(i), 100 - i);
        if (i < 10) firstTen.emplace_back("P" + std::to_string(i), 100 - i);
    }
    // No zero byte occurs in these 300 bytes, so the name never ends and no entry may come of it.
    std::vector<uint8_t> longName(300, 'x' + TZindleFarmHighScoreList::NameShift);
    std::vector<uint8_t> longestName(255, 'y' + TZindleFarmHighScoreList::NameShift);
    // An empty name adds just the zero byte and the score, which turns the 255 bytes before it
    // into one whole entry.
    AppendEntry(longestName, "", 9); // the 255 bytes end here with byte 0

    const Table annBob = {{"Ann", 500}, {"Bob", -7}};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Table expected;
    };
    // Whatever the tail lacks, the entries before it must survive. A leading zero byte is an empty
    // name rather than the end of the data, so 0, 5, 0, 0, 0 reads as "" with score 5.
    const Case cases[] = {
        {"two whole entries", two, annBob},
        {"an empty file", {}, {}},
        {"cut in a name", plus(Bytes({'C' + 0x81, 'a' + 0x81})), annBob},
        {"cut after the name's end", plus(Bytes({'C' + 0x81, 0})), annBob},
        {"cut in a score", plus(Bytes({'C' + 0x81, 0, 1, 2, 3})), annBob},
        {"a 300-byte name", plus(longName), annBob},
        {"a 255-byte name is still a name", longestName, {{std::string(255, 'y'), 9}}},
        {"eleven entries", eleven, firstTen},
        {"an empty name", Bytes({0, 5, 0, 0, 0}), {{"", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rows(TZindleFarmHighScoreList::Decode(c.bytes)), c.expected);
    }
}

TEST(HighScoreTable, NamesKeepTheLowEightBitsOfEachCharacter) {
    struct Case {
        std::string name;
        std::vector<uint8_t> nameBytes;
        std::string readBack;
    };
    // The shift wraps at eight bits: 0xEB + 0x81 is 0x16C, stored as 0x6C. Character 127 gives
    // 0x7F + 0x81 = 0x100, stored as 0, so Decode ends the name at "a" and takes the bytes of "b"
    // as part of the score. That is why the loop compares names and leaves the score alone.
    const Case cases[] = {
        {"Zo\xC3\xAB", Bytes({'Z' + 0x81, 'o' + 0x81 - 0x100, 0xEB + 0x81 - 0x100}), "Zo\xC3\xAB"},
        {"\xE2\x82\xAC", Bytes({(0xAC + 0x81) & 0xFF}), "\xC2\xAC"}, // the euro sign keeps 0xAC
        {"a\x7F"
         "b",
         Bytes({'a' + 0x81, 0}), "a"}, // character 127 becomes the end of the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = TZindleFarmHighScoreList::Encode({{c.name, 42}});
        // Guards the range below, which would run past the end of a shorter result.
        ASSERT_GE(bytes.size(), c.nameBytes.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.nameBytes.size())),
                  c.nameBytes);
        const Table back = Rows(TZindleFarmHighScoreList::Decode(bytes));
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back[0].first, c.readBack);
    }
}

TEST_F(HighScoreFiles, AMissingFileIsWrittenWithTheTenDefaultNames) {
    TZindleFarmHighScoreList list;
    list.Create("normal", 10);
    EXPECT_EQ(list.filepath, Path("normal"));
    // With no file at the path, Load fills the table with the defaults and also writes them, which
    // the golden comparison at the end relies on.
    list.Load();
    ASSERT_EQ(list.Entries.size(), 10u);
    EXPECT_EQ(list.Entries.front().Name, GameText->FindString("Highscore Name 1"));
    EXPECT_EQ(list.Entries.back().Name, GameText->FindString("Highscore Name 10"));
    EXPECT_EQ(plat::ReadFileBytes(Path("normal")), ReadGolden());
}

TEST_F(HighScoreFiles, LoadThenSaveGivesTheSameBytes) {
    std::vector<uint8_t> bytes;
    AppendEntry(bytes, "Ann", 123456);
    AppendEntry(bytes, "Bob", 0);
    const std::string zoe = "Zo\xC3\xAB";
    // AppendEntry shifts byte by byte and would store the two UTF-8 bytes of the last letter
    // separately, so this name goes through Encode, which makes one byte of them.
    auto withZoe = TZindleFarmHighScoreList::Encode({{zoe, 99}});
    bytes.insert(bytes.end(), withZoe.begin(), withZoe.end());
    ASSERT_TRUE(plat::WriteFileAtomic(Path("relaxed"), bytes));

    TZindleFarmHighScoreList list;
    list.Create("relaxed", 10);
    list.Load();
    // Three entries stay three: a short file is not filled up with default names.
    EXPECT_EQ(Rows(list.Entries), (Table{{"Ann", 123456}, {"Bob", 0}, {zoe, 99}}));
    list.Save();
    EXPECT_EQ(plat::ReadFileBytes(Path("relaxed")), bytes);
}

TEST_F(HighScoreFiles, AFailedWriteTakesTheFatalRoadAndKeepsTheOldFile) {
    TZindleFarmHighScoreList list;
    list.Create("expert", 10);
    list.Load(); // the defaults, on disk
    const auto before = plat::ReadFileBytes(Path("expert"));
    ASSERT_TRUE(before);
    // Makes the table differ from the file, so a Save that got through would show in the
    // comparison with the old bytes.
    list.Insert("Zed", 5000);
    // Out of file handles, so the temporary file cannot be made; and a full
    // disk, so it cannot be written.
    for (auto kind : {FailingWrites::Open, FailingWrites::Write}) {
        SCOPED_TRACE(int(kind));
        try {
            // Declared inside the try block, so unwinding destroys it before the handler runs and
            // the file checks below work without it.
            FailingWrites failing(kind);
            list.Save();
            ADD_FAILURE() << "no fatal error";
        } catch (const TFatalError& e) {
            EXPECT_EQ(std::string(e.what()), GameText->FindString("Failed Save File") + Path("expert"));
        }
        EXPECT_EQ(plat::ReadFileBytes(Path("expert")), before);
        EXPECT_EQ(plat::ListFolder(folder).size(), 1u) << "no temporary file stays";
    }
    // The failed saves left the new entry in memory, so a plain Save can still write it and the
    // file changes at last.
    list.Save();
    EXPECT_NE(plat::ReadFileBytes(Path("expert")), before);
}

} // namespace
