/*
 * Starts the game twice on the same user data to check that high scores survive a restart. The
 * first run must leave three files equal to the golden bytes, then saves one new result in the
 * normal table. Its data is copied aside and put in place before the second run starts, which must
 * load that entry and leave the files byte for byte the same.
 */
#include "core/game_globals.h"
#include "core/high_scores.h"
#include "platform/files.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(HighScoresAtStartup, TheThreeTablesAreWrittenOnceAndReadBackUnchanged) {
    const auto golden =
        plat::ReadFileBytes(std::string(ZF_SOURCE_DIR_DEFAULT) + "/tests/golden/default_highscores.hsdat");
    ASSERT_TRUE(golden);
    const char* const names[] = {"relaxed", "normal", "expert"};
    std::string kept;
    std::optional<std::vector<uint8_t>> normalBytes;
    {
        GameHarness h;
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        for (const char* name : names)
            EXPECT_EQ(plat::ReadFileBytes(h.SharedFolder() + "profiles/" + name + ".hsdat"), golden) << name;
        // A result of the first run, so that the second shows it read the file.
        EXPECT_EQ(HighScoresNormal->Insert("Zo\xC3\xAB", 4321), 1);
        HighScoresNormal->Save();
        normalBytes = plat::ReadFileBytes(h.SharedFolder() + "profiles/normal.hsdat");
        h.Ticks(2);
        h.Stop();
        kept = h.UserData() + "-kept";
        fs::remove_all(kept);
        fs::copy(h.UserData(), kept, fs::copy_options::recursive);
    }
    GameHarness h2;
    // fs::copy reports an error for a file that already exists at the target, so the folder is
    // emptied first. Both steps must come before Start, which reads the tables.
    fs::remove_all(h2.UserData());
    fs::copy(kept, h2.UserData(), fs::copy_options::recursive);
    fs::remove_all(kept);
    ASSERT_TRUE(h2.Start());
    ASSERT_EQ(HighScoresNormal->Entries.size(), 10u);
    EXPECT_EQ(HighScoresNormal->Entries.front().Name, "Zo\xC3\xAB");
    EXPECT_EQ(HighScoresNormal->Entries.front().Score, 4321);
    EXPECT_EQ(HighScoresRelaxed->Entries.front().Name, GameText->FindString("Highscore Name 1"));
    h2.Ticks(2);
    h2.Stop();
    EXPECT_EQ(plat::ReadFileBytes(h2.SharedFolder() + "profiles/normal.hsdat"), normalBytes);
    for (const char* name : {"relaxed", "expert"})
        EXPECT_EQ(plat::ReadFileBytes(h2.SharedFolder() + "profiles/" + name + ".hsdat"), golden) << name;
}

} // namespace
