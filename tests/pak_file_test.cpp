/*
 * Builds pak archives in memory or in a temporary folder, reads them back and checks both the
 * contents and the exact errors. The first tests feed whole, damaged and shortened byte arrays of
 * both archive versions to TPakFile, with ReadError turning a thrown TPakError into its text. The
 * item tests then cover how the getters view the bytes and how long those bytes live. The folder
 * tests put archives and loose files side by side and check which copy TPakFileManager serves, and
 * that a failed load raises an error and leaves earlier contents in place.
 */
#include "core/pak_file.h"
#include "tests/pak_test_util.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
using namespace paktest;

// Returns the message of the archive error, or an empty string when the bytes were read without
// one. An exception of another type is not caught and fails the calling test.
std::string ReadError(const std::vector<uint8_t>& bytes, const std::string& label = "test.pak") {
    try {
        TPakFile::CreateFromBytes(bytes, label);
    } catch (const TPakError& e) {
        return e.what();
    }
    return "";
}

// A repeatable pattern that includes zero bytes and wraps at 256: at index 100 it is 700 + 7 =
// 707, stored as 195. This shows that data is not handled as text.
std::vector<uint8_t> Binary() {
    std::vector<uint8_t> b(3000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 7 + i / 13);
    return b;
}

// Exactly as long as the version-1 name field, so no padding or terminator follows it and the
// reader has to stop at the field's end. The assertion says 53 because sizeof counts the closing
// NUL of the literal.
const std::string k52 = "levels/chapter-one/a-very-long-level-name-of-52.data"; // 52 bytes
static_assert(sizeof("levels/chapter-one/a-very-long-level-name-of-52.data") == 53);

TEST(PakFile, BothVersionsReadNamesTypesAndBytes) {
    const std::vector<RawItem> items = {
        {"main.ini", 0, Bytes("[levels]\r\n001\r\n")},
        {"  game.txt ", 1, Bytes("hello")}, // blanks around the name are trimmed
        {"empty.dat", 0, {}},
        {"logo.png", 2, Binary()},
        {k52, 0, Bytes("52")}, // fills the whole version-1 name field
    };
    // The same items with stored offsets that point nowhere useful, 370371 for the first one. They
    // must still read correctly, so the reader cannot depend on this field.
    std::vector<RawItem> oddOffsets = items;
    for (size_t i = 0; i < oddOffsets.size(); ++i)
        oddOffsets[i].offset = int32_t(123457 * (i + 3));

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"v1 NUL padding", Version1(items, '\0')},         {"v1 blank padding", Version1(items, ' ')},
        {"v1.1 NUL padding", Version11(items, '\0')},      {"v1.1 blank padding", Version11(items, ' ')},
        {"v1.1 arbitrary offsets", Version11(oddOffsets)},
    };
    // One list serves both kinds of padding, and the blanks around "game.txt" are gone.
    const std::vector<std::string> wantNames = {"main.ini", "game.txt", "empty.dat", "logo.png", k52};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPakFilePtr pak = TPakFile::CreateFromBytes(c.bytes, "test.pak");
        // An ASSERT, because the loop below indexes Items by the expected count.
        ASSERT_EQ(pak->Items.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(pak->Items[i]->Name, wantNames[i]);
            EXPECT_EQ(pak->Items[i]->VarType, items[i].varType);
            EXPECT_EQ(pak->Items[i]->GetBinary(), items[i].data);
        }
    }
}

TEST(PakFile, BadMagicAndUnknownVersionsGiveTheGameMessages) {
    // Overwrites the four version bytes at offset 4 of a sound archive, so the version is the one
    // thing wrong with it.
    auto withVersion = [](uint32_t v) {
        auto b = Version11({{"a.txt", 1, Bytes("a")}});
        PutInt(b, 4, v);
        return b;
    };
    auto badMagic = Version1({{"a.txt", 1, Bytes("a")}});
    badMagic[0] = 'X';
    // The low half of the version is the part before the dot and the high half the part after it:
    // 0x20001 reads as 1.2 and 0xFFFF0003 as 3.65535, so both halves are unsigned. Input too short
    // to hold the four magic bytes, even none at all, gets the same message as a wrong magic.
    const struct {
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {badMagic, "TPakFile::Invalid pak file 'test.pak'"},
        {{}, "TPakFile::Invalid pak file 'test.pak'"},
        {Bytes("!PA"), "TPakFile::Invalid pak file 'test.pak'"},
        {withVersion(0x20001), "TPakFile::Unsupported pakfile version 1.2"},
        {withVersion(2), "TPakFile::Unsupported pakfile version 2.0"},
        {withVersion(0xFFFF0003), "TPakFile::Unsupported pakfile version 3.65535"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadError(c.bytes), c.message);
}

// Damaged archives raise an error naming the archive and, where one is at
// fault, the item, instead of serving zero bytes or allocating what a
// count claims.
TEST(PakFile, DamageIsReportedNotServed) {
    const std::vector<RawItem> items = {{"first.txt", 1, Bytes("first item")},
                                        {"second.txt", 1, Bytes("the second item, a bit longer")}};
    const auto v1 = Version1(items);
    const auto v11 = Version11(items);
    // A version-1 archive has a 12-byte header, and then for each item a 64-byte record directly
    // followed by its compressed block. Within the record, Size is at 56 and RealSize at 60.
    const size_t v1Second = 12 + 64 + Zlib(items[0].data).size(); // record of the second item
    // The version-0x10001 header is 20 bytes: magic, version, item count, packed table size and
    // unpacked table size, four bytes each.
    const size_t v11Table = 20;

    // Takes the archive by value, so each case damages its own copy and the originals stay whole
    // for the next one.
    auto edit = [](std::vector<uint8_t> b, auto f) {
        f(b);
        return b;
    };
    // Offsets of the version-0x10001 fields, read back from the fixture.
    plat::ByteReader r(v11);
    // Skips magic, version and count to reach the packed size of the table. The first item's block
    // begins right behind the packed table.
    r.Skip(12);
    const uint32_t packedTable = uint32_t(r.ReadInt());
    const size_t firstBlock = v11Table + packedTable;

    // The second text is 29 bytes long, so a RealSize of 31 is too much and 5 too little. A table
    // record takes 272 bytes, so two make 544 and 545 cannot be right; a count of 3 asks for a
    // record the table does not hold. The huge counts and sizes must be refused as such, not tried
    // as allocations. XOR with 0x5A is sure to change the byte it hits.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string mentions;
    } cases[] = {
        {"v1 block does not inflate", edit(v1, [&](auto& b) { b[v1Second + 64 + 3] ^= 0x5A; }),
         "'second.txt'"},
        {"v1 inflates short of RealSize", edit(v1, [&](auto& b) { PutInt(b, v1Second + 60, 31); }),
         "'second.txt'"},
        {"v1 inflates past RealSize", edit(v1, [&](auto& b) { PutInt(b, v1Second + 60, 5); }),
         "'second.txt'"},
        {"v1 Size past the end", edit(v1, [&](auto& b) { PutInt(b, v1Second + 56, 1000); }), "'second.txt'"},
        {"v1 negative Size", edit(v1, [&](auto& b) { PutInt(b, v1Second + 56, 0x80000000); }),
         "'second.txt'"},
        {"v1 absurd RealSize", edit(v1, [&](auto& b) { PutInt(b, v1Second + 60, 0x7FFFFFFF); }),
         "'second.txt'"},
        {"v1 absurd count", edit(v1, [](auto& b) { PutInt(b, 8, 0x7FFFFFFF); }), "item count"},
        {"v1.1 table does not inflate", edit(v11, [](auto& b) { b[v11Table + 4] ^= 0x5A; }), "item table"},
        {"v1.1 table size wrong", edit(v11, [](auto& b) { PutInt(b, 16, 272 * 2 + 1); }), "item table"},
        {"v1.1 table size absurd", edit(v11, [](auto& b) { PutInt(b, 16, 0xFFFFFFF0); }), "item table"},
        {"v1.1 table cut short", edit(v11, [](auto& b) { PutInt(b, 12, 0x7FFFFFFF); }), "item table"},
        {"v1.1 absurd count", edit(v11, [](auto& b) { PutInt(b, 8, 0x7FFFFFFF); }), "item count"},
        {"v1.1 count past the table", edit(v11, [](auto& b) { PutInt(b, 8, 3); }), "item count"},
        {"v1.1 block does not inflate", edit(v11, [&](auto& b) { b.at(firstBlock + 4) ^= 0x5A; }),
         "'first.txt'"},
        {"v1.1 last block cut", edit(v11, [](auto& b) { b.pop_back(); }), "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ReadError(c.bytes, "data.pak");
        // The label given to the reader has to appear in the message, so that a user with several
        // archives learns which one is broken.
        EXPECT_TRUE(message.starts_with("TPakFile::Damaged pak file 'data.pak': ")) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// The version-0x10001 table records are inside a zlib stream, so damage there
// needs a hand-made table: sizes that do not fit are refused before inflating.
TEST(PakFile, DamagedTableRecordsAreRefused) {
    // Builds a one-item archive whose table is properly compressed and whose header is right,
    // leaving the two given sizes as the only possible fault.
    auto withRecord = [](int32_t size, int32_t realSize) {
        plat::ByteWriter table;
        table.WriteInt(size);
        table.WriteInt(0);
        table.WriteInt(realSize);
        table.WriteInt(1);
        // The name field is 256 bytes here, which together with the four integers before it makes
        // the 272-byte record.
        PutName(table, "big.txt", 256, '\0');
        const auto packed = Zlib(table.Bytes());
        plat::ByteWriter w;
        // The header: magic, version, one item, then the packed and unpacked size of the table.
        for (int32_t v : {0x4B415021, 0x10001, 1, int32_t(packed.size()), int32_t(table.Bytes().size())})
            w.WriteInt(v);
        w.WriteBytes(packed.data(), packed.size());
        const auto block = Zlib(Bytes("tiny"));
        w.WriteBytes(block.data(), block.size());
        return w.Bytes();
    };
    const int32_t blockSize = int32_t(Zlib(Bytes("tiny")).size());
    // The control case: with the block's true size and the 4 bytes of "tiny" the archive is
    // accepted, so the refusals below are due to the sizes.
    EXPECT_NO_THROW(TPakFile::CreateFromBytes(withRecord(blockSize, 4), "x"));
    // Each pair spoils one size and keeps the other right, with values too large and values below
    // zero.
    for (auto [size, realSize] :
         {std::pair{blockSize, 0x7FFFFFFF}, {-1, 4}, {blockSize, -4}, {0x7FFFFFFF, 4}}) {
        const std::string message = ReadError(withRecord(size, realSize), "x");
        EXPECT_TRUE(message.starts_with("TPakFile::Damaged pak file 'x': ")) << message;
    }
}

TEST(PakFile, EveryTruncationRaisesTheArchiveError) {
    const std::vector<RawItem> items = {{"a.txt", 1, Bytes("alpha")}, {"b.bin", 0, Binary()}};
    for (const auto& whole : {Version1(items), Version11(items)}) {
        // Starts at 4 because a shorter piece has lost part of the magic and gets the "Invalid"
        // message instead. From there on each possible length is tried, up to one byte short of
        // the whole.
        for (size_t len = 4; len < whole.size(); ++len) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(len));
            EXPECT_TRUE(ReadError(cut).starts_with("TPakFile::Damaged pak file 'test.pak'")) << len;
        }
    }
}

TEST(PakFile, CreateReturnsNullForAFileThatCannotBeOpened) {
    TempFolder dir;
    // A path that cannot be opened gives null, which a caller can take as "no archive here". A
    // file that opens but holds something else raises an error.
    EXPECT_EQ(TPakFile::Create(dir / "missing.pak"), nullptr);
    EXPECT_EQ(TPakFile::Create(dir.Path()), nullptr); // a folder
    dir.Write("bad.pak", Bytes("not an archive"));
    try {
        TPakFile::Create(dir / "bad.pak");
        // Reached only when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const TPakError& e) {
        EXPECT_EQ(std::string(e.what()), "TPakFile::Invalid pak file '" + dir / "bad.pak" + "'");
    }
}

TEST(PakItem, GettersShareTheHeldBytes) {
    const auto item =
        std::make_shared<TPakItem>("x.dat", 0, std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0xE9});
    const auto bank = item->GetBank();
    // The same address, so the bank is a view of the item's bytes and not a copy.
    EXPECT_EQ(bank->data(), item->Bytes().data());
    auto stream = item->GetStream();
    // Integers are read with the lowest byte first: 78 56 34 12 becomes 0x12345678.
    EXPECT_EQ(stream->ReadInt(), 0x12345678);
    // The byte 0xE9 is turned into the two UTF-8 bytes C3 A9, so the string can be longer than the
    // data.
    EXPECT_EQ(item->GetString(), "xV4\x12\xC3\xA9"); // one Latin-1 character per byte
    EXPECT_EQ(item->ToString(), "x.dat");

    // Streams and banks keep their item alive.
    std::weak_ptr<TPakItem> weak = item;
    auto lone = std::make_shared<TPakItem>("y", 0, std::vector<uint8_t>{1, 0, 0, 0});
    weak = lone;
    auto loneStream = lone->GetStream();
    // From here on the stream is the item's sole owner. Reading still works, and the item goes
    // away together with the stream.
    lone.reset();
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(loneStream->ReadInt(), 1);
    loneStream.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(PakItem, VarTypeFromTheExtension) {
    // Upper and lower case are treated alike, and unknown or absent extensions give 0. The last
    // name has its dot in the folder part, which must not count as an extension.
    const struct {
        const char* name;
        int type;
    } cases[] = {{"a.dat", 0}, {"a.BIN", 0},    {"a.txt", 1}, {"A.TXT", 1},       {"p.png", 2},
                 {"p.jpg", 2}, {"p.tga", 2},    {"p.bmp", 2}, {"f.ttf", 3},       {"s.wav", 4},
                 {"s.Ogg", 4}, {"main.ini", 0}, {"noext", 0}, {"dir.txt/file", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PakVarTypeForName(c.name), c.type) << c.name;
}

class PakFolder : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(PakFolder, LooseFilesOverrideArchivesAndLaterArchivesWin) {
    // This archive supplies the copies that are expected to lose, plus one name found nowhere
    // else.
    dir.Write("data.pak", Version11({{"main.ini", 0, Bytes("from the archive")},
                                     {"shared.txt", 1, Bytes("from data.pak")},
                                     {"only.txt", 1, Bytes("only in data.pak")}}));
    // Read after data.pak, so its copy replaces the earlier one, although the name is spelled in
    // capitals.
    dir.Write("z.pak", Version1({{"SHARED.TXT", 1, Bytes("from z.pak")}}));
    dir.Write("MAIN.INI", "loose");
    // The archive extension is matched with its case, so this is a loose file like others, while
    // looking it up by name ignores case.
    dir.Write("x.PAK", "not opened as an archive");
    dir.Write("sub/a.txt", "in a sub-folder");
    dir.Write("sub/deeper/b.bin", "deeper");
    // A folder whose name ends in the archive extension is neither opened as an archive nor
    // searched for loose files.
    dir.Write("skip.pak/inner.txt", "below a folder named like an archive");
    TempFolder elsewhere;
    elsewhere.Write("linked.txt", "behind a link");
    // Linked folders are not followed, which also keeps a link to a parent folder from sending the
    // scan round in circles.
    std::filesystem::create_directory_symlink(elsewhere.Path(), dir / "link");

    // The detour through "sub/.." has to be resolved, as the stored path is compared with the
    // plain one.
    const TPakFileManagerPtr pak = TPakFileManager::Create(dir.Path() + "./sub/..", ".pak");
    EXPECT_EQ(pak->Path, dir.Path());
    EXPECT_EQ(pak->GetText("main.ini"), "loose");
    // The lookup ignores case, but the item keeps the spelling of the file that won.
    EXPECT_EQ(pak->GetItem("Main.Ini")->Name, "MAIN.INI");
    EXPECT_EQ(pak->GetText("shared.txt"), "from z.pak");
    EXPECT_EQ(pak->GetText("only.txt"), "only in data.pak");
    ASSERT_NE(pak->GetItem("x.PAK"), nullptr);
    EXPECT_EQ(pak->GetItem("x.pak")->Name, "x.PAK");
    EXPECT_EQ(pak->GetText("x.PAK"), "not opened as an archive");
    EXPECT_EQ(pak->GetItem("sub/a.txt")->Name, "sub/a.txt");
    EXPECT_EQ(pak->GetItem("sub/a.txt")->VarType, PAK_TYPE_TEXT);
    // Files in sub-folders are known by their path from the top folder, not by their bare name.
    EXPECT_EQ(pak->GetItem("a.txt"), nullptr);
    EXPECT_EQ(pak->GetText("SUB/DEEPER/B.BIN"), "deeper");
    EXPECT_EQ(pak->GetItem("skip.pak/inner.txt"), nullptr);
    EXPECT_EQ(pak->GetItem("link/linked.txt"), nullptr);
    // Six and not eight: main.ini and shared.txt each exist twice but take one entry.
    EXPECT_EQ(pak->Map.size(), 6u); // main.ini shared.txt only.txt x.pak sub/a.txt sub/deeper/b.bin
}

TEST_F(PakFolder, AbsentNamesGiveEmptyResults) {
    dir.Write("data.pak", Version1({{"a.txt", 1, Bytes("a")}}));
    const TPakFileManagerPtr pak = TPakFileManager::Create(dir.Path(), ".pak");
    // Getters that return an object give null and those that return a value give an empty one, so
    // callers must check the former before use.
    EXPECT_EQ(pak->GetItem("b.txt"), nullptr);
    EXPECT_TRUE(pak->GetBinary("b.txt").empty());
    EXPECT_EQ(pak->GetText("b.txt"), "");
    EXPECT_EQ(pak->GetStream("b.txt"), nullptr);
    EXPECT_EQ(pak->GetBank("b.txt"), nullptr);
    EXPECT_EQ(pak->GetBinary("A.TXT"), Bytes("a"));
    EXPECT_EQ(pak->GetStream("a.txt")->ReadByte(), 'a');
    EXPECT_EQ(pak->GetBank("a.txt")->size(), 1u);
}

TEST_F(PakFolder, TextIsDecodedByItsMark) {
    // FF FE marks UTF-16 with the low byte first. The two characters after it come out as UTF-8,
    // the second as C3 A9.
    dir.Write("data.pak", Version11({{"game.txt", 1, {0xFF, 0xFE, 'K', 0, 0xE9, 0}}}));
    // EF BB BF marks UTF-8. The mark itself must not show up in the text.
    dir.Write("tips.txt", std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'O', 'K'});
    const TPakFileManagerPtr pak = TPakFileManager::Create(dir.Path(), ".pak");
    EXPECT_EQ(pak->GetText("game.txt"), "K\xC3\xA9");
    EXPECT_EQ(pak->GetText("tips.txt"), "OK");
}

TEST_F(PakFolder, ADamagedArchiveRaisesAndReloadKeepsTheOldContents) {
    dir.Write("data.pak", Version1({{"a.txt", 1, Bytes("good")}}));
    const TPakFileManagerPtr pak = TPakFileManager::Create(dir.Path(), ".pak");
    auto bad = Version1({{"a.txt", 1, Bytes("good")}});
    // Cuts the end off the item's compressed block while the header still promises all of it.
    bad.resize(bad.size() - 2);
    dir.Write("more.pak", bad);
    try {
        // The good data.pak is still there and just the added archive is bad. The error must name
        // that one, and the contents loaded before must survive it.
        pak->Reload();
        ADD_FAILURE() << "no error";
    } catch (const TPakError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "more.pak"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pak->GetText("a.txt"), "good");
    // A new manager has no earlier contents to keep, so the same folder makes Create throw.
    EXPECT_THROW(TPakFileManager::Create(dir.Path(), ".pak"), TPakError);
}

// What cannot be read is named with its reason, before anything of it is
// held in memory; nothing falls back to the archive's copies.
TEST_F(PakFolder, WhatCannotBeReadIsNamedNotSkipped) {
    auto sparse = [](const std::string& path, uint64_t size) {
        plat::CreateFolders(std::filesystem::path(path).parent_path().string());
        { std::ofstream(path, std::ios::binary); }
        // Sets the length without writing data, so on file systems with sparse files these
        // gigabytes take up next to no disk space.
        std::filesystem::resize_file(path, size);
    };
    // The archive cap is 1073741824 bytes, and the first case is one byte over it. The loose
    // file's 2147483648 bytes are one more than a signed 32-bit integer holds, hence the 64-bit
    // type before the shift.
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
        std::string file, reason;
        bool needsPermissions;
    } cases[] = {
        {"an archive over the archive cap",
         [&](const TempFolder& d) { sparse(d / "big.pak", PAK_MAX_ARCHIVE_BYTES + 1); }, "big.pak",
         "it holds 1073741825 bytes", false},
        {"a loose file of 2 GB",
         [&](const TempFolder& d) { sparse(d / "stray/huge.bin", uint64_t(2) << 30); }, "stray/huge.bin",
         "it holds 2147483648 bytes", false},
        {"an unreadable archive",
         [](const TempFolder& d) {
             // Replaces the good data.pak of the loop below and then takes away its read
             // permission.
             d.Write("data.pak", Version1({{"b.txt", 1, Bytes("b")}}));
             ::chmod((d / "data.pak").c_str(), 0);
         },
         "data.pak", "Permission denied", true},
        {"an unreadable folder",
         [](const TempFolder& d) {
             d.Write("sub/a.txt", "override");
             ::chmod((d / "sub").c_str(), 0);
         },
         "sub", "Permission denied", true},
    };
    for (const Case& c : cases) {
        if (c.needsPermissions && ::geteuid() == 0) continue; // root reads everything
        // A folder of its own for each case, so that one fault cannot hide another. The chmod at
        // the end of the loop makes "sub" accessible again, so that its contents can be removed.
        TempFolder d;
        // The archive has its own sub/a.txt. If the unreadable folder were passed over, that copy
        // would be served in place of the loose one without a word.
        d.Write("data.pak", Version1({{"a.txt", 1, Bytes("a")}, {"sub/a.txt", 1, Bytes("archive copy")}}));
        c.make(d);
        try {
            TPakFileManager::Create(d.Path(), ".pak");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TPakError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("'" + d / c.file + "'"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << ": " << text;
        }
        ::chmod((d / "sub").c_str(), 0755);
    }
}

TEST_F(PakFolder, AMissingFolderGivesAnEmptyMap) {
    // No error here: a missing folder counts as one without files, unlike a folder that exists but
    // cannot be read.
    EXPECT_TRUE(TPakFileManager::Create(dir / "nothing-here", ".pak")->Map.empty());
}

} // namespace
