/*
 * Exercises TIniFile in memory and on disk: parsing text, creating a missing file, rewriting an
 * existing one and reporting failures. Keys have to be added before ApplyText or Load, because
 * lines with other keys are dropped. Load also writes the file back, with upper-cased keys in the
 * order they were added, so even a load can fail on writing. A failed write throws TIniSaveError,
 * whereas an unreadable file makes Load return false and keeps a later Save from touching it.
 */
#include "framework/ini_file.h"
#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the lines, so comparing two results checks key order as well as values.
Pairs PairsOf(const TIniFile& ini) {
    Pairs out;
    for (const TIniLine& l : ini)
        out.emplace_back(l.Name, l.Value);
    return out;
}

TEST(IniText, OnlyAddedKeysTakeValuesAsWritten) {
    struct Case {
        const char* name;
        std::string text;
        Pairs want; // values of the added keys "ShowTimer" (default "1") and "FirstRun" (default "1")
    } cases[] = {
        {"plain", "SHOWTIMER=0\r\nFIRSTRUN=0\r\n", {{"SHOWTIMER", "0"}, {"FIRSTRUN", "0"}}},
        {"keys compare upper-cased", "showtimer=5\nFirstRun=7", {{"SHOWTIMER", "5"}, {"FIRSTRUN", "7"}}},
        {"unknown keys ignored", "VOLUME=3\nSHOWTIMER=2\n", {{"SHOWTIMER", "2"}, {"FIRSTRUN", "1"}}},
        {"blank before = belongs to the key", "SHOWTIMER =0\n", {{"SHOWTIMER", "1"}, {"FIRSTRUN", "1"}}},
        {"blank after = belongs to the value", "SHOWTIMER= 0\n", {{"SHOWTIMER", " 0"}, {"FIRSTRUN", "1"}}},
        {"value keeps later =", "FIRSTRUN=a=b\n", {{"SHOWTIMER", "1"}, {"FIRSTRUN", "a=b"}}},
        {"no = gives an empty value", "FIRSTRUN\n", {{"SHOWTIMER", "1"}, {"FIRSTRUN", ""}}},
        {"later line wins", "FIRSTRUN=3\nFIRSTRUN=4\n", {{"SHOWTIMER", "1"}, {"FIRSTRUN", "4"}}},
        {"empty text", "", {{"SHOWTIMER", "1"}, {"FIRSTRUN", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile ini;
        ini.Add("ShowTimer", "1");
        ini.Add("FirstRun", "1");
        // A line is split at its first = and nothing is trimmed. "FIRSTRUN=a=b" gives the value
        // "a=b", while "SHOWTIMER =0" names a key ending in a blank, which matches no added key,
        // so the default 1 stays.
        ini.ApplyText(c.text);
        EXPECT_EQ(PairsOf(ini), c.want);
    }
}

class IniFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep simultaneous runs and different tests out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("zf-ini-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& rel) const { return (dir / rel).string(); }
    std::string Read(const std::string& rel) const {
        auto bytes = plat::ReadFileBytes(Path(rel));
        // The marker tells a missing file from an empty one in the comparisons.
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }
    TIniFile Config() const {
        TIniFile ini;
        // The name has no extension; the file on disk is config.ini.
        ini.FileName = Path("config");
        ini.Add("ShowTimer", "1");
        ini.Add("FirstRun", "1");
        return ini;
    }
    std::filesystem::path dir;
};

TEST_F(IniFiles, MissingFileIsCreatedWithTheAddedValues) {
    TIniFile ini = Config();
    ini.Load();
    EXPECT_EQ(Read("config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=1\r\n");
    EXPECT_FALSE(plat::FileExists(Path("config.ini.tmp")));
}

TEST_F(IniFiles, LoadKeepsOnlyAddedKeysAndRewritesTheFile) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("config.ini"), std::string("EXTRA=9\nfirstrun=0\nSHOWTIMER=0\n")));
    TIniFile ini = Config();
    ini.Load();
    // The file lists firstrun first, but the order of the Add calls decides, both here and in the
    // rewritten file, where EXTRA is gone.
    EXPECT_EQ(PairsOf(ini), (Pairs{{"SHOWTIMER", "0"}, {"FIRSTRUN", "0"}}));
    EXPECT_EQ(Read("config.ini"), "SHOWTIMER=0\r\nFIRSTRUN=0\r\n");
}

TEST_F(IniFiles, LoadDecodesByByteOrderMark) {
    // The lengths are given because the text holds zero bytes, at which a plain literal would end:
    // 10 characters of 2 bytes make 20. The literal is split before the last 0 because "\00" would
    // be read as one octal escape and swallow the digit.
    const std::string le = std::string("\xFF\xFE", 2) + std::string("F\0I\0R\0S\0T\0R\0U\0N\0=\0"
                                                                    "0\0",
                                                                    20);
    ASSERT_TRUE(plat::WriteFileAtomic(Path("config.ini"), le));
    TIniFile ini = Config();
    ini.Load();
    EXPECT_EQ(PairsOf(ini), (Pairs{{"SHOWTIMER", "1"}, {"FIRSTRUN", "0"}}));

    // A UTF-8 mark must not stick to the first key.
    ASSERT_TRUE(plat::WriteFileAtomic(Path("config.ini"), std::string("\xEF\xBB\xBFSHOWTIMER=0\n")));
    // A new object, so values from the first load cannot hide a failure of the second.
    TIniFile again = Config();
    again.Load();
    EXPECT_EQ(PairsOf(again), (Pairs{{"SHOWTIMER", "0"}, {"FIRSTRUN", "1"}}));
}

TEST_F(IniFiles, SaveWritesUpperCasedKeysInOrderAfterClear) {
    TIniFile ini = Config();
    // Clear drops the added keys but not the file name, as Save still writes config.ini. The new
    // keys come out in the order added, not sorted.
    ini.Clear();
    ini.Add("zeta", "last?");
    ini.Add("Alpha", " spaced ");
    ini.Save();
    EXPECT_EQ(Read("config.ini"), "ZETA=last?\r\nALPHA= spaced \r\n");
}

TEST_F(IniFiles, FailedSaveIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("config.ini"), std::string("SHOWTIMER=0\r\n")));
    // A regular file standing where the third case needs a folder, so plain/config.ini cannot be
    // created.
    ASSERT_TRUE(plat::WriteFileAtomic(Path("plain"), std::string("x")));
    struct Case {
        const char* name;
        std::string fileName;
        std::optional<plat::WriteStep> failing; // as a full disk would, even for root
    } cases[] = {
        {"the disk is full", Path("config"), plat::WriteStep::Write},
        {"the rename fails", Path("config"), plat::WriteStep::Rename},
        {"folder is a regular file", Path("plain/config"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile ini = Config();
        ini.FileName = c.fileName;
        // Set only after the files above are written, so that the write inside Load is the one to
        // fail.
        plat::FailWriteStepForTests(c.failing);
        try {
            ini.Load();
            ADD_FAILURE() << "no error";
        } catch (const TIniSaveError& e) {
            EXPECT_EQ(std::string(e.what()), "Failed to save file " + c.fileName + ".ini");
        }
        // The failing step is global and would also hit writes in later cases and tests.
        plat::FailWriteStepForTests(std::nullopt);
        EXPECT_EQ(Read("config.ini"), "SHOWTIMER=0\r\n");
    }
    EXPECT_EQ(Read("plain"), "x");
}

TEST_F(IniFiles, AFileThatCannotBeReadKeepsTheDefaultsAndIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string& ini)> make;
        bool readable;
        const char* reason;
    } cases[] = {
        {"a folder", [](const std::string& ini) { std::filesystem::create_directories(ini + "/inside"); },
         false, "it is a folder"},
        {"over the size limit",
         [](const std::string& ini) {
             { std::ofstream(ini, std::ios::binary) << "FIRSTRUN=0\n"; }
             // The inner block has closed the stream by now, so its text is on disk before the
             // file is stretched with zero bytes to one byte over the limit: 1048576 + 1 =
             // 1048577.
             std::filesystem::resize_file(ini, kMaxIniBytes + 1);
         },
         false, "it holds 1048577 bytes"},
        {"at the size limit",
         [](const std::string& ini) {
             { std::ofstream(ini, std::ios::binary) << "FIRSTRUN=0\n"; }
             // Exactly the limit is still accepted. The zero bytes after the first line do not
             // disturb its value, and they are gone after the rewrite.
             std::filesystem::resize_file(ini, kMaxIniBytes);
         },
         true, ""},
        {"a folder at the old temporary name",
         [](const std::string& ini) {
             { std::ofstream(ini, std::ios::binary) << "FIRSTRUN=0\n"; }
             // This folder is not empty, so a file cannot simply replace it; saving has to work
             // without that name.
             std::filesystem::create_directories(ini + ".tmp/inside");
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the name config.ini, so each starts in an empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(Path("config.ini"));
        // Stays empty for the folder case, which has no content to compare later.
        const auto before = std::filesystem::is_regular_file(Path("config.ini")) ? Read("config.ini") : "";
        TIniFile ini = Config();
        EXPECT_EQ(ini.Load(), c.readable);
        // After a failed load this call must write nothing; the comparison at the end of the loop
        // relies on it.
        ini.Save();
        if (c.readable) {
            EXPECT_EQ(PairsOf(ini), (Pairs{{"SHOWTIMER", "1"}, {"FIRSTRUN", "0"}}));
            EXPECT_EQ(Read("config.ini"), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
            continue;
        }
        EXPECT_EQ(PairsOf(ini), (Pairs{{"SHOWTIMER", "1"}, {"FIRSTRUN", "1"}}));
        EXPECT_NE(ini.ReadProblem().find(Path("config.ini")), std::string::npos) << ini.ReadProblem();
        EXPECT_NE(ini.ReadProblem().find(c.reason), std::string::npos) << ini.ReadProblem();
        if (!before.empty()) {
            // Compared as a plain condition, so a mismatch does not print more than a megabyte of
            // text.
            EXPECT_TRUE(Read("config.ini") == before) << "the file is left as it was";
        }
    }
}

} // namespace
