/*
 * Checks how game text tables are read from bytes, from strings, from an archive callback and from
 * a loose folder, and how entries are looked up afterwards. The plain tests feed MVGameText
 * in-memory input and compare the whole set of entries, or the error with its file and line. The
 * GameTextSource tests go through MVGameText::Create, whose input comes from settings made by free
 * functions. Those settings outlive a single test, so the fixture clears them after each one.
 */
#include "core/game_text.h"
#include "core/text_source.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Entries = MVGameText::Entries;

// The iterators pick the range constructor, so each char is copied as one byte, including bytes
// above 0x7F and without stopping at a zero.
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The text as UTF-16 with a mark; the input is ASCII plus Latin-1 letters
// written as UTF-8.
std::vector<uint8_t> Utf16(std::string_view utf8, bool bigEndian) {
    // The mark states the byte order: FE FF when the high byte comes first, FF FE when the low
    // byte does.
    std::vector<uint8_t> out =
        bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (size_t i = 0; i < utf8.size(); ++i) {
        uint32_t c = uint8_t(utf8[i]);
        // Joins a two-byte UTF-8 sequence into one code: C3 A8 gives (3 << 6) | 0x28 = 0xE8. It
        // steps over the second byte, so a lead byte must not end the input, and longer sequences
        // are not joined.
        if ((c & 0xE0) == 0xC0) c = ((c & 0x1F) << 6) | (uint8_t(utf8[++i]) & 0x3F);
        const uint8_t hi = uint8_t(c >> 8), lo = uint8_t(c);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

TEST(GameText, EveryEncodingReadsTheSameEntries) {
    // "Crème brûlée" in the table, CR LF line ends as Windows editors write.
    const std::string utf8 =
        "[TEXT]\r\nPie\r\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\r\n\r\nsecond\r\n[text]\r\nCow\r\nMoo\r\n";
    // The last letter of the word is spelled \x65 because a plain e after \xA9 would be taken as
    // another digit of that hex escape. The entries are UTF-8 whatever the input was, and the
    // empty line between two text lines survives.
    const Entries want = {{"PIE", {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65", "", "second"}}, {"COW", {"Moo"}}};
    // The same accented letters as single bytes E8, FB and E9; the reader has to turn them into
    // the two-byte forms of the expected table.
    const std::string latin1 =
        "[TEXT]\r\nPie\r\nCr\xE8me br\xFBl\xE9\x65\r\n\r\nsecond\r\n[text]\r\nCow\r\nMoo\r\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"utf16 le", Utf16(utf8, false)},
        {"utf16 be", Utf16(utf8, true)},
        {"utf8 with mark", Bytes("\xEF\xBB\xBF" + utf8)},
        {"utf8", Bytes(utf8)},
        {"8-bit", Bytes(latin1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the assertion because ASSERT_NO_THROW runs its statement in a block of
        // its own.
        std::shared_ptr<MVGameText> table;
        ASSERT_NO_THROW(table = MVGameText::FromBytes(c.bytes, "game.txt"));
        EXPECT_EQ(table->All(), want);
    }
}

// Each row is a whole small file with either its expected entries or the line at which reading
// must fail. A new rule needs only a new row; leaving out badLine means that the text must load.
TEST(GameText, FileRules) {
    struct Case {
        const char* name;
        std::string text;
        Entries want;
        size_t badLine = 0; // 1-based line of the failed header check, 0 when none
    } cases[] = {
        {"empty file", "", {}},
        {"one entry", "[TEXT]\nKey\nline", {{"KEY", {"line"}}}},
        {"final line end adds no line", "[TEXT]\nKey\nline\n", {{"KEY", {"line"}}}},
        {"lower-case header", "[text]\nk\nv\n", {{"K", {"v"}}}},
        {"key upper-cased, not trimmed", "[TEXT]\n Month 1 \nMay\n", {{" MONTH 1 ", {"May"}}}},
        {"multi-line text keeps empty lines", "[TEXT]\nk\na\n\nb\n\n", {{"K", {"a", "", "b", ""}}}},
        {"key without text", "[TEXT]\nk\n[TEXT]\nj\nx\n", {{"K", {}}, {"J", {"x"}}}},
        {"header then header adds nothing", "[TEXT]\n[TEXT]\nk\nv\n", {{"K", {"v"}}}},
        {"header at the end adds nothing", "[TEXT]\nk\nv\n[TEXT]\n", {{"K", {"v"}}}},
        {"later duplicate wins, any case", "[TEXT]\nTip\nold\n[TEXT]\ntip\nnew\n", {{"TIP", {"new"}}}},
        {"lone CR stays in the text", "[TEXT]\nk\na\rb\n", {{"K", {"a\rb"}}}},
        {"first line not a header", "Key\n[TEXT]\n", {}, 1},
        {"empty line before the header", "\n[TEXT]\nk\n", {}, 1},
        {"blank after the header", "[TEXT] \nk\n", {}, 1},
        {"other section name", "[TEXT]\nk\nv\n[TEXTS]\nj\n", {}, 4},
        {"text line starting with [ ends the text", "[TEXT]\nk\nfirst\n[note]\n", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.badLine == 0) {
            std::shared_ptr<MVGameText> table;
            ASSERT_NO_THROW(table = MVGameText::FromText(c.text, "t.txt"));
            EXPECT_EQ(table->All(), c.want);
            continue;
        }
        // FromText has to throw here. A normal return reaches ADD_FAILURE, and an exception of
        // another type passes the catch and fails the test as well.
        try {
            MVGameText::FromText(c.text, "t.txt");
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            EXPECT_STREQ(e.what(), "[TEXT] header hot found");
            EXPECT_EQ(e.File(), "t.txt");
            // Lines count from the start of the file: in "[TEXT]", "k", "v", "[TEXTS]" the fourth
            // line fails, being where a new header was due.
            EXPECT_EQ(e.Line(), c.badLine);
        }
    }
}

TEST(GameText, FindJoinsLinesAndIgnoresCase) {
    auto table = MVGameText::FromText("[TEXT]\nThree\none\ntwo\nthree\n[TEXT]\nEmpty\n", "t.txt");
    // The joined string has CR LF between lines although the input has bare LF, and none after the
    // last line.
    EXPECT_EQ(table->FindString("three"), "one\r\ntwo\r\nthree");
    EXPECT_EQ(table->Find("THREE"), (Lines{"one", "two", "three"}));
    EXPECT_EQ(table->FindString("Empty"), "");
    EXPECT_TRUE(table->Find("missing").empty());
    // FindString returns the same empty string for an absent key as for an entry without text, so
    // its result does not tell the two apart.
    EXPECT_EQ(table->FindString("missing"), "");
}

TEST(GameText, BrokenFileKeepsTheOldEntries) {
    MVGameText table;
    table.ReadText("[TEXT]\nk\nv\n", "t.txt");
    EXPECT_THROW(table.ReadText("[TEXT]\nj\nw\nbroken\n[oops]\n", "t.txt"), TextFileError);
    EXPECT_EQ(table.All(), (Entries{{"K", {"v"}}}));
}

// Gives each test an empty folder of its own and puts the archive callback and the loose folder
// back to unset afterwards.
class GameTextSource : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time apart. The folder is
        // emptied first, since an aborted run may have left one of the same name.
        dir = std::filesystem::temp_directory_path() /
              ("zf-text-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // A test's callback may hold references to its local variables, which are gone by now, so
        // it must not stay installed.
        SetPakTextSource(nullptr);
        SetLooseTextFolder("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(GameTextSource, ReadsArchiveItemsThroughTheSource) {
    std::vector<std::string> asked;
    // An empty optional tells the reader that the archive has no such item.
    SetPakTextSource([&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "tips.txt") return "[TEXT]\nTip #1\nWater the crops.\n";
        return std::nullopt;
    });
    // With 1 as second argument the table comes from the callback; with 0, as in the loose file
    // test, from the text folder.
    auto tips = MVGameText::Create("tips.txt", 1);
    EXPECT_EQ(tips->FindString("Tip #1"), "Water the crops.");
    // The callback is asked once, with the bare name and no folder in front.
    EXPECT_EQ(asked, (std::vector<std::string>{"tips.txt"}));
}

TEST_F(GameTextSource, MissingTableIsReported) {
    struct Case {
        const char* name;
        bool withSource;
    } cases[] = {{"absent item", true}, {"no archive wired", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withSource)
            SetPakTextSource([](const std::string&) { return std::optional<std::string>{}; });
        else
            SetPakTextSource(nullptr);
        try {
            MVGameText::Create("trophy.txt", 1);
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            // An absent item and an unset callback give the same message, with the name as it was
            // passed in.
            EXPECT_STREQ(e.what(), "Could not read file 'trophy.txt'");
        }
    }
}

TEST_F(GameTextSource, LooseFilesComeFromTheTextFolder) {
    SetLooseTextFolder(dir.string() + "/");
    // UTF-16 on disk: loose files are decoded by their mark too.
    ASSERT_TRUE(plat::WriteFileAtomic((dir / "game.txt").string(), Utf16("[TEXT]\nMonth 1\nApril\n", false)));
    EXPECT_EQ(MVGameText::Create("game.txt", 0)->FindString("month 1"), "April");
    try {
        MVGameText::Create("tips.txt", 0);
        ADD_FAILURE() << "no error";
    } catch (const TextFileError& e) {
        // The message for a loose file holds the full path, unlike the archive one. It is put
        // together here because the folder differs from run to run.
        EXPECT_EQ(std::string(e.what()), "Error loading file " + dir.string() + "/tips.txt");
    }
}

} // namespace
