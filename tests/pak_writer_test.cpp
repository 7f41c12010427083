/*
 * Checks the archive writer from both ends: its exact output bytes, and what TPakFile reads back
 * from them. Items go through PakWriteArchive into memory, CreateFromBytes opens the result, and
 * ToWriterItems turns it into writer input again, so a second write can be compared with the
 * first. The folder tests stop one step earlier and look at the item list PakCollectFolders makes
 * from real files. Input that the writer or the collector cannot take must throw TPakWriteError.
 */
#include "core/pak_file.h"
#include "tests/pak_test_util.h"
#include "tools/pak_writer.h"

#include <gtest/gtest.h>

namespace {
using namespace paktest;

// One item with content and one without, under different types and with a folder in one name, so
// the fixed bytes cover the empty case too.
std::vector<TPakWriterItem> SmallItems() {
    return {{"a.txt", 1, {'h', 'i'}}, {"sub/b.dat", 0, {}}};
}

std::vector<TPakWriterItem> ToWriterItems(const TPakFile& pak) {
    std::vector<TPakWriterItem> items;
    for (const TPakItemPtr& it : pak.Items)
        items.push_back({it->Name, it->VarType, it->GetBinary()});
    return items;
}

// Locks the on-disk format: header, record layout, padding, zlib level.
TEST(PakWriter, WritesTheKnownBytes) {
    // The packed parts depend on the zlib build as well: another deflate implementation may give
    // different bytes that are just as valid, and would fail here.
    const std::vector<uint8_t> v1 = {
        0x21, 0x50, 0x41, 0x4b, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x61, 0x2e, 0x74, 0x78,
        0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x78, 0xda, 0xcb, 0xc8,
        0x04, 0x00, 0x01, 0x3b, 0x00, 0xd2, 0x73, 0x75, 0x62, 0x2f, 0x62, 0x2e, 0x64, 0x61, 0x74, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0xda, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    const std::vector<uint8_t> v11 = {
        0x21, 0x50, 0x41, 0x4b, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x29, 0x00, 0x00, 0x00,
        0x20, 0x02, 0x00, 0x00, 0x78, 0xda, 0xe3, 0x62, 0x80, 0x00, 0x26, 0x20, 0x66, 0x04, 0xe2, 0x44,
        0xbd, 0x92, 0x8a, 0x12, 0x86, 0x91, 0x0b, 0x38, 0x80, 0x98, 0x0b, 0x89, 0x5f, 0x5c, 0x9a, 0xa4,
        0x9f, 0xa4, 0x97, 0x92, 0x38, 0x52, 0xc3, 0x04, 0x00, 0x5e, 0xd4, 0x05, 0x51, 0x78, 0xda, 0xcb,
        0xc8, 0x04, 0x00, 0x01, 0x3b, 0x00, 0xd2, 0x78, 0xda, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(PakWriteArchive(SmallItems(), PAK_VERSION_1), v1);
    EXPECT_EQ(PakWriteArchive(SmallItems(), PAK_VERSION_1_1), v11);
}

TEST(PakWriter, WriteReadWriteGivesTheSameBytes) {
    // 70000 bytes are more than twice zlib's 32 KiB window and more than 16 bits can count, so
    // sizes and long streams are covered as well.
    std::vector<uint8_t> big(70000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * i) >> 5);
    // The line ends are CR LF on purpose: content must come back byte for byte, without any text
    // conversion.
    const std::vector<TPakWriterItem> items = {
        {"calibri.ttf", 3, big}, {"levels/001.ini", 0, Bytes("[level]\r\ntime=300\r\n")}, {"e.dat", 0, {}}};
    for (uint32_t version : {PAK_VERSION_1, PAK_VERSION_1_1}) {
        SCOPED_TRACE(version);
        const auto first = PakWriteArchive(items, version);
        const TPakFilePtr pak = TPakFile::CreateFromBytes(first, "first");
        const auto back = ToWriterItems(*pak);
        ASSERT_EQ(back.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(back[i].Name, items[i].Name);
            EXPECT_EQ(back[i].VarType, items[i].VarType);
            EXPECT_EQ(back[i].Data, items[i].Data);
        }
        // Equal bytes here also prove that reading kept the order of the items, which the writer
        // does not have to restore.
        EXPECT_EQ(PakWriteArchive(back, version), first);
    }
}

TEST(PakWriter, RefusesNamesThatWouldNotReadBack) {
    const std::string n52(52, 'n'), n256(256, 'n');
    const struct {
        std::string name;
        uint32_t version;
        bool ok;
    } cases[] = {
        {n52, PAK_VERSION_1, true},           {n52 + "x", PAK_VERSION_1, false},
        {n256, PAK_VERSION_1_1, true},        {n256 + "x", PAK_VERSION_1_1, false},
        {"", PAK_VERSION_1_1, false},         {" lead.txt", PAK_VERSION_1_1, false},
        {"tail.txt\t", PAK_VERSION_1, false},
    };
    for (const auto& c : cases) {
        const std::vector<TPakWriterItem> items = {{c.name, 0, {1}}};
        if (c.ok)
            EXPECT_EQ(TPakFile::CreateFromBytes(PakWriteArchive(items, c.version), "x")->Items[0]->Name,
                      c.name);
        else
            EXPECT_THROW(PakWriteArchive(items, c.version), TPakWriteError) << c.name;
    }
    // The items are valid, so only the unknown version can be the reason.
    EXPECT_THROW(PakWriteArchive(SmallItems(), 0x20001), TPakWriteError);
}

TEST(PakWriter, CollectsFoldersSortedWithLaterFoldersOverriding) {
    TempFolder a, b;
    a.Write("main.ini", "old");
    a.Write("sub/x.txt", "x");
    a.Write("only-a.png", "png");
    a.Write(".keep", "");
    a.Write(".git/config", "hidden");
    b.Write("MAIN.INI", "new");
    b.Write("sound/z.ogg", "ogg");
    // One path ends in a slash and the other has it removed; both forms must give the same
    // relative names.
    const auto items = PakCollectFolders({a.Path(), b.Path().substr(0, b.Path().size() - 1)});
    std::vector<std::string> names;
    for (const auto& it : items)
        names.push_back(it.Name);
    // MAIN.INI appears once, with the later folder's spelling and content. The file .keep and
    // everything in .git are left out because their names begin with a dot.
    EXPECT_EQ(names, (std::vector<std::string>{"MAIN.INI", "only-a.png", "sound/z.ogg", "sub/x.txt"}));
    EXPECT_EQ(items[0].Data, Bytes("new"));
    EXPECT_EQ(items[1].VarType, PAK_TYPE_IMAGE);
    EXPECT_EQ(items[2].VarType, PAK_TYPE_SOUND);
    EXPECT_EQ(items[3].VarType, PAK_TYPE_TEXT);
}

TEST(PakWriter, CollectRefusesAmbiguousOrMissingFolders) {
    TempFolder a;
    a.Write("Main.ini", "1");
    // Inside one folder no order decides which of the two wins, so this is an error, unlike the
    // same clash between two folders. The test needs a file system that tells upper and lower case
    // apart.
    a.Write("main.ini", "2");
    EXPECT_THROW(PakCollectFolders({a.Path()}), TPakWriteError);
    EXPECT_THROW(PakCollectFolders({a / "missing"}), TPakWriteError);
}

} // namespace
