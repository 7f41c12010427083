/*
 * Exercises the plat helpers for byte streams, random numbers and files by comparing results with
 * values worked out by hand. The stream, random and path tests need no disk, while the file tests
 * run in a scratch folder that a fixture creates before a test and deletes after it. Most file
 * tests first put a known state on disk through WriteFileAtomic, then provoke one operation and
 * check both the content and the folder listing, so a stray leftover fails them too.
 * WriteFileAtomic is therefore both the subject of some tests and the setup tool of others.
 */
#include "platform/byte_stream.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The values carry no tags or lengths, so the reader must ask for them in the order they were
// written and must know that the string has 2 characters.
TEST(ByteStream, RoundTripsLittleEndianValues) {
    plat::ByteWriter w;
    w.WriteInt(-2);
    w.WriteFloat(1.5f);
    w.WriteString("ab");
    w.WriteShort(0x1234);
    // 4 bytes for the int, 4 for the float, 2 for the bare characters and 2 for the short make 12.
    // A length prefix or terminator on the string would change this.
    ASSERT_EQ(w.Bytes().size(), 12u);
    // -2 is 0xFFFFFFFE, so the lowest byte, 0xFE, comes first. The short starts at offset 4 + 4 +
    // 2 = 10 with its low byte 0x34.
    EXPECT_EQ(w.Bytes()[0], 0xFE);
    EXPECT_EQ(w.Bytes()[10], 0x34);

    plat::ByteReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt(), -2);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadString(2), "ab");
    EXPECT_EQ(r.ReadShort(), 0x1234);
    EXPECT_TRUE(r.Eof());
    EXPECT_THROW(r.ReadByte(), plat::StreamError);
}

TEST(ByteStream, RefusesReadsPastTheEnd) {
    const std::vector<uint8_t> three{1, 2, 3};
    plat::ByteReader r(three);
    EXPECT_THROW(r.ReadInt(), plat::StreamError);
    EXPECT_EQ(r.Pos(), 0u); // a failed read consumes nothing
    EXPECT_THROW(r.ReadString(4), plat::StreamError);
    EXPECT_THROW(r.Skip(4), plat::StreamError);
    // Succeeds only if the position is still 0 after the refused calls; it also shows that
    // skipping exactly to the end is allowed.
    EXPECT_NO_THROW(r.Skip(3));
}

TEST(Random, RandIncludesBothBoundsAndRepeatsForASeed) {
    plat::SeedRnd(7);
    std::vector<int> first;
    bool sawLo = false, sawHi = false;
    // With three possible values, 2000 draws make it practically impossible to miss a bound by
    // chance.
    for (int i = 0; i < 2000; ++i) {
        const int v = plat::Rand(3, 5);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        sawLo |= v == 3;
        sawHi |= v == 5;
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(plat::Rand(9, 9), 9);
    // Seeding again restarts the sequence, so the draws made since the first ten, including
    // Rand(9, 9), do not matter.
    plat::SeedRnd(7);
    for (int v : first)
        EXPECT_EQ(plat::Rand(3, 5), v);
}

// Gives each test its own empty folder. Tests build paths below it with Path, which does not
// create anything.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart, and the test name keeps
        // tests within one run apart.
        dir = std::filesystem::temp_directory_path() /
              ("zf-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by a run that crashed could have this very
        // name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // A test may have taken away write permission, without which the entries inside could not
        // be removed.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& rel) const { return (dir / rel).string(); }
    std::filesystem::path dir;
};

// The marker keeps an unreadable file distinct from an empty one in comparisons and failure
// messages.
std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to make lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TempDir, AtomicWriteReplacesLeavesNoTemporaryAndSetsTheMode) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("old")));
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("new")));
    EXPECT_EQ(Text(plat::ReadFileBytes(Path("a.txt"))), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"a.txt"});
    struct stat st {};
    ASSERT_EQ(::stat(Path("a.txt").c_str(), &st), 0);
    // The mask drops the file type bits that stat returns together with the permissions. The first
    // file was written without a mode argument, so this checks the default.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "player files are private";
    ASSERT_TRUE(plat::WriteFileAtomic(Path("b.txt"), std::string("b"), 0644));
    ASSERT_EQ(::stat(Path("b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(TempDir, WhatLiesAtTheOldTemporaryNameIsLeftAlone) {
    const std::filesystem::path outside = dir / "outside";
    std::filesystem::create_directories(outside);
    const std::filesystem::path folder = dir / "player";
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which is what lets them convert to plain function
        // pointers; the paths must come in as arguments.
        void (*make)(const std::filesystem::path& tmp, const std::filesystem::path& outside);
    } cases[] = {
        {"a link to a file outside",
         [](const std::filesystem::path& tmp, const std::filesystem::path& outside) {
             plat::WriteFileAtomic((outside / "victim").string(), std::string("victim"));
             std::filesystem::create_symlink(outside / "victim", tmp);
         }},
        {"a dangling link",
         [](const std::filesystem::path& tmp, const std::filesystem::path& outside) {
             std::filesystem::create_symlink(outside / "nothing", tmp);
         }},
        {"a folder",
         [](const std::filesystem::path& tmp, const std::filesystem::path&) {
             // The inner folder makes this one non-empty, so a plain remove of it would fail.
             std::filesystem::create_directories(tmp / "inside");
         }},
    };
    for (const Case& c : cases) {
        // Both folders are rebuilt for each case, so the victim file exists only in the case that
        // makes it.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(outside);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(outside);
        const std::string target = (folder / "settings.ini").string();
        ASSERT_TRUE(plat::WriteFileAtomic(target, std::string("old")));
        c.make(target + ".tmp", outside);
        // Taken after the obstacle is in place, so the expected listing holds settings.ini as well
        // as settings.ini.tmp.
        const auto before = Names(folder);
        const auto outsideBefore = Names(outside);
        EXPECT_TRUE(plat::WriteFileAtomic(target, std::string("new"))) << c.what;
        EXPECT_EQ(Text(plat::ReadFileBytes(target)), "new") << c.what;
        EXPECT_EQ(Names(folder), before) << c.what << ": only the target changed";
        // Writing through the dangling link would create "nothing" in the outside folder and show
        // up here.
        EXPECT_EQ(Names(outside), outsideBefore) << c.what;
        if (std::filesystem::exists(outside / "victim")) {
            EXPECT_EQ(Text(plat::ReadFileBytes((outside / "victim").string())), "victim") << c.what;
        }
    }
}

TEST_F(TempDir, AFailureAtAnyStepKeepsTheOldFileAndNoTemporary) {
    const plat::WriteStep steps[] = {plat::WriteStep::Open, plat::WriteStep::Write, plat::WriteStep::Sync,
                                     plat::WriteStep::Rename};
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("old")));
    for (const plat::WriteStep step : steps) {
        plat::FailWriteStepForTests(step);
        // The new text is longer than the old, so even a partial write into the real file would be
        // noticed below.
        EXPECT_FALSE(plat::WriteFileAtomic(Path("a.txt"), std::string("new, and longer than the old")))
            << int(step);
        // The injected failure is switched off before the checks, and after the last round this
        // lets the final write succeed.
        plat::FailWriteStepForTests(std::nullopt);
        EXPECT_EQ(Text(plat::ReadFileBytes(Path("a.txt"))), "old") << int(step);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"a.txt"}) << int(step);
    }
    EXPECT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("new")));
}

TEST_F(TempDir, WholeFileReadsRefuseWhatTheyCannotHold) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("ten"), std::string("0123456789")));
    std::filesystem::create_directories(dir / "folder");
    // Sparse: three gigabytes on paper, nothing on disk.
    { std::ofstream(Path("huge")); }
    // 3 * 2^30 is 3221225472, the number expected in the message below. The cast is needed because
    // the shift would overflow a 32-bit int.
    std::filesystem::resize_file(Path("huge"), uint64_t(3) << 30);
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that did not
    // look at the file type first could hang here.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        uint64_t limit;
        bool read, missing;
        // A fragment to look for in the reported reason. An empty one matches anything, so the
        // missing files are judged by the flag alone.
        const char* reason;
    } cases[] = {
        {"ten", 10, true, false, ""},
        {"ten", 9, false, false, "it holds 10 bytes, more than the 9 allowed"},
        {"huge", plat::kDefaultReadLimit, false, false, "it holds 3221225472 bytes"},
        {"folder", plat::kDefaultReadLimit, false, false, "it is a folder"},
        {"pipe", plat::kDefaultReadLimit, false, false, "it is not a regular file"},
        {"nothing", plat::kDefaultReadLimit, false, true, ""},
        {"ten/below", plat::kDefaultReadLimit, false, true, ""},
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. "ten/below" goes
    // through a regular file as if it were a folder, and that counts as missing.
    for (const Case& c : cases) {
        // Declared inside the loop so that no case sees the reason of the one before.
        plat::ReadFailure why;
        const auto bytes = plat::ReadFileBytes(Path(c.name), c.limit, &why);
        EXPECT_EQ(bytes.has_value(), c.read) << c.name;
        if (c.read) continue;
        EXPECT_EQ(why.missing, c.missing) << c.name;
        EXPECT_NE(why.reason.find(c.reason), std::string::npos) << c.name << ": " << why.reason;
    }
}

TEST_F(TempDir, AtomicWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("old")));
    // Read and search permission still let the old file be opened, but no entry can be created or
    // renamed in the folder. TearDown gives the permissions back.
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(plat::WriteFileAtomic(Path("a.txt"), std::string("new")));
    auto bytes = plat::ReadFileBytes(Path("a.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "old");
}

TEST_F(TempDir, FolderListingIsSortedAndSkipsLinkedFolders) {
    std::filesystem::create_directories(dir / "sub");
    ASSERT_TRUE(plat::WriteFileAtomic(Path("b.txt"), std::string("b")));
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("a")));
    std::filesystem::create_directory_symlink(dir, dir / "loop");
    std::filesystem::create_symlink(dir / "a.txt", dir / "c.txt");
    std::vector<std::string> names;
    for (const auto& e : plat::ListFolder(dir.string()))
        names.push_back(e.name);
    // "loop" points back at the listed folder and is left out, while the link to a file and the
    // real subfolder stay in.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "sub"}));
    std::string error;
    EXPECT_TRUE(plat::ListFolder(Path("missing"), &error).empty());
    EXPECT_FALSE(error.empty()) << "a folder that cannot be listed is not an empty one";
}

TEST_F(TempDir, FindFileIgnoresLetterCase) {
    std::filesystem::create_directories(dir / "Data" / "Graphics");
    ASSERT_TRUE(plat::WriteFileAtomic(Path("Data/Graphics/Cow.PNG"), std::string("x")));
    auto found = plat::FindFileNoCase(dir.string(), "data/graphics/cow.png");
    ASSERT_TRUE(found);
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(*found, Path("Data/Graphics/Cow.PNG"));
    EXPECT_FALSE(plat::FindFileNoCase(dir.string(), "data/graphics/sheep.png"));
}

TEST(PathParts, ExtensionsAndRealPaths) {
    struct Case {
        const char* path;
        const char* ext;
        const char* stripped;
    } cases[] = {{"a/b.png", "png", "a/b"},
                 {"a.b/c", "", "a.b/c"},
                 {"x.tar.gz", "gz", "x.tar"},
                 {"noext", "", "noext"}};
    // Only the last dot counts, so "x.tar.gz" gives "gz", and a dot in a folder name, as in
    // "a.b/c", is no extension.
    for (const Case& c : cases) {
        EXPECT_EQ(plat::ExtractExt(c.path), c.ext) << c.path;
        EXPECT_EQ(plat::StripExt(c.path), c.stripped) << c.path;
    }
    // "." adds nothing and ".." cancels "b", leaving /a/c. The test creates none of these folders.
    EXPECT_EQ(plat::RealPath("/a/./b/../c"), "/a/c");
}

} // namespace
