// The game part of a saved game: the chain of level sections between their
// markers, read back in the same order; a wrong marker is only reported.
#include "core/corrupt_save.h"
#include "core/save_data.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each section writes its own tag; reading checks it comes back in order.
class GameplayChain : public ::testing::Test {
protected:
    // The hooks append to these in the order they are called, so comparing the whole vector checks
    // both which sections ran and their order.
    std::vector<std::string> read, printed;
    // Looked up through the fixture each time HasPlayer is called, so a test can change it after
    // SetUp.
    bool hasPlayer = true;

    void SetUp() override {
        CurrentSaveData = std::make_shared<TSaveData>();
        CurrentSaveData->gameType = 1;
        TGameplaySections& s = GameplaySections();
        // The hooks live in one shared object; starting from a default one keeps those of an
        // earlier test out.
        s = TGameplaySections{};
        // Each section's data is a single four-byte tag, which makes the offsets in the saved
        // bytes easy to work out.
        auto writer = [](int tag) { return [tag](plat::ByteWriter& w) { w.WriteInt(tag); }; };
        // A section read from the wrong place finds another number and logs, say, "wrong map"
        // instead of "map", so a shift in the layout shows up in the read list.
        auto reader = [this](const char* name, int tag) {
            return [this, name, tag](plat::ByteReader& r) {
                const int got = r.ReadInt();
                read.push_back(got == tag ? name : std::string("wrong ") + name);
            };
        };
        s.HasPlayer = [this] { return hasPlayer; };
        s.SavePlayer = writer(1);
        s.SaveMap = writer(2);
        s.SaveFarmplay = writer(3);
        s.SaveTutorial = writer(4);
        s.SaveLevelMessages = writer(5);
        s.LoadPlayer = reader("player", 1);
        s.LoadMap = reader("map", 2);
        s.LoadFarmplay = reader("farmplay", 3);
        s.LoadTutorial = reader("tutorial", 4);
        s.LoadLevelMessages = reader("messages", 5);
        s.InitFarmplay = [this] { read.push_back("init"); };
        // Only index 3 has a level, so "level 004" in the log shows that the saved ScreenListIndex
        // was used to find it.
        s.LevelEntryAt = [](int index) { return index == 3 ? std::string("004") : std::string(); };
        s.LoadLevel = [this](TLevelData& data, const std::string& name) {
            read.push_back("level " + name);
            data.TimeLimit = 77;
        };
        s.Print = [this](const std::string& text) { printed.push_back(text); };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they must go before it is destroyed.
        GameplaySections() = TGameplaySections{};
        CurrentSaveData.reset();
    }
    std::vector<uint8_t> Saved(int screenListIndex) {
        TSaveGame& game = *CurrentSaveData->savegame;
        game.GameProgress.ScreenListIndex = screenListIndex;
        game.LevelProgress->TimeLeft = 42;
        plat::ByteWriter w;
        game.SaveGameplay(w);
        return w.Bytes();
    }
    // Reads four bytes, lowest first: 2A 00 00 00 gives 42. Each byte is widened to unsigned
    // before the shift, so the top one cannot overflow a signed int. The caller must make sure
    // that offset + 4 lies within the data.
    static int32_t IntAt(const std::vector<uint8_t>& b, size_t offset) {
        return int32_t(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
                       uint32_t(b[offset + 3]) << 24);
    }
};

TEST_F(GameplayChain, SectionsLieBetweenTheirMarkersAndReadBackInOrder) {
    const std::vector<uint8_t> bytes = Saved(3);
    const size_t progress = TGameProgress::RecordSize;
    EXPECT_EQ(IntAt(bytes, progress), TSaveGame::MarkerLevelProgress);
    // Level progress: time left, no clock, no customers.
    EXPECT_EQ(IntAt(bytes, progress + 4), 42);
    // Skips the four-byte marker and the three four-byte values of the level progress.
    const size_t afterLevel = progress + 4 + 12;
    // Every marker is followed by its section's tag. The player section has one more number, the
    // first 1, which says that a player follows. The last marker closes the chain with nothing
    // after it.
    const int32_t expected[] = {22222222, 1, 1, 33333333, 2, 44444444, 3, 55555555, 4, 66666666, 5, 77777777};
    // Fatal on purpose: the loop below would read past the end of shorter data.
    ASSERT_EQ(bytes.size(), afterLevel + sizeof expected);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(IntAt(bytes, afterLevel + 4 * i), expected[i]) << i;

    auto loaded = std::make_shared<TSaveGame>();
    loaded->Clear();
    plat::ByteReader r(bytes);
    loaded->LoadGameplay(r);
    EXPECT_EQ(read, (std::vector<std::string>{"init", "level 004", "player", "map", "farmplay", "tutorial",
                                              "messages"}));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(loaded->LevelProgress->TimeLeft, 42);
    EXPECT_EQ(loaded->LevelData->TimeLimit, 77);
    // The closing marker has to be consumed too, or four bytes would remain.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(LoadingSaveGame, 1);
}

// For game type 1 a ScreenListIndex of 0 ends the data after the progress record, with no marker
// behind it.
TEST_F(GameplayChain, NoLevelUnderWayWritesOnlyTheProgress) {
    EXPECT_EQ(Saved(0).size(), size_t(TGameProgress::RecordSize));
    CurrentSaveData->gameType = 3; // free mode always has its level
    EXPECT_GT(Saved(0).size(), size_t(TGameProgress::RecordSize));
}

TEST_F(GameplayChain, AFarmerlessLevelAndAWrongMarkerReadOn) {
    hasPlayer = false;
    std::vector<uint8_t> bytes = Saved(3);
    // The map's marker damaged: reported as "f3", reading goes on.
    const size_t mapMarker = TGameProgress::RecordSize + 16 + 8;
    ASSERT_EQ(IntAt(bytes, mapMarker), TSaveGame::MarkerMap);
    // Inverting the lowest byte is sure to change the marker, while its length and so the place of
    // the following data stay the same.
    bytes[mapMarker] ^= 0xFF;
    auto loaded = std::make_shared<TSaveGame>();
    loaded->Clear();
    plat::ByteReader r(bytes);
    loaded->LoadGameplay(r);
    EXPECT_EQ(printed, (std::vector<std::string>{"f3"}));
    // The map is still read correctly after its bad marker, and "player" is missing because the
    // saved data says there is none.
    EXPECT_EQ(read, (std::vector<std::string>{"init", "level 004", "map", "farmplay", "tutorial", "messages"}));
}

TEST_F(GameplayChain, ASavedGameCutShortIsCorrupt) {
    const std::vector<uint8_t> bytes = Saved(3);
    // The cuts fall near the start, two bytes into the first marker and one byte before the end,
    // so even a missing last byte of the closing marker must be noticed.
    for (size_t cut : {size_t(10), size_t(TGameProgress::RecordSize + 2), bytes.size() - 1}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        auto loaded = std::make_shared<TSaveGame>();
        loaded->Clear();
        plat::ByteReader r(part);
        EXPECT_THROW(loaded->LoadGameplay(r), TCorruptSaveGame) << cut;
    }
}

} // namespace
