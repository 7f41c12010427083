#include "platform/byte_stream.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ByteStream, RoundTripsLittleEndianValues) {
    plat::ByteWriter w;
    w.WriteInt(-2);
    w.WriteFloat(1.5f);
    w.WriteString("ab");
    w.WriteShort(0x1234);
    ASSERT_EQ(w.Bytes().size(), 12u);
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
    EXPECT_NO_THROW(r.Skip(3));
}

TEST(Random, RandIncludesBothBoundsAndRepeatsForASeed) {
    plat::SeedRnd(7);
    std::vector<int> first;
    bool sawLo = false, sawHi = false;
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
    plat::SeedRnd(7);
    for (int v : first)
        EXPECT_EQ(plat::Rand(3, 5), v);
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zf-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& rel) const { return (dir / rel).string(); }
    std::filesystem::path dir;
};

TEST_F(TempDir, AtomicWriteReplacesAndLeavesNoTemporary) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("old")));
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("new")));
    auto bytes = plat::ReadFileBytes(Path("a.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
    EXPECT_FALSE(plat::FileExists(Path("a.txt.tmp")));
}

TEST_F(TempDir, AtomicWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(plat::WriteFileAtomic(Path("a.txt"), std::string("old")));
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
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "sub"}));
}

TEST_F(TempDir, FindFileIgnoresLetterCase) {
    std::filesystem::create_directories(dir / "Data" / "Graphics");
    ASSERT_TRUE(plat::WriteFileAtomic(Path("Data/Graphics/Cow.PNG"), std::string("x")));
    auto found = plat::FindFileNoCase(dir.string(), "data/graphics/cow.png");
    ASSERT_TRUE(found);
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
    for (const Case& c : cases) {
        EXPECT_EQ(plat::ExtractExt(c.path), c.ext) << c.path;
        EXPECT_EQ(plat::StripExt(c.path), c.stripped) << c.path;
    }
    EXPECT_EQ(plat::RealPath("/a/./b/../c"), "/a/c");
}

} // namespace
