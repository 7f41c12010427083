/*
 * Reads the text tables straight from the content directory and checks that they parse and hold
 * the keys listed here, without starting the game. The tests share LoadTable but no state, so they
 * can run in any order. Most checks ask only that a text is there; a few also fix its last
 * character, its length or its number of lines.
 */
#include "core/game_text.h"
#include "platform/files.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A file that cannot be read marks the test as failed but still yields an empty table, so callers
// can use the result without a null check.
std::shared_ptr<MVGameText> LoadTable(const std::string& name) {
    const std::string path = std::string(ZF_CONTENT_PAK_DIR) + "/" + name;
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) {
        ADD_FAILURE() << "cannot read " << path;
        return std::make_shared<MVGameText>();
    }
    return MVGameText::FromBytes(*bytes, name);
}

TEST(ContentTables, EveryTableParses) {
    for (const char* name : {"game.txt", "comicstrip.txt", "tips.txt", "tutorial.txt", "trophy.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(LoadTable(name));
    }
}

TEST(ContentTables, GameTextHoldsTheKeysTheCoreAsksFor) {
    auto game = LoadTable("game.txt");
    std::vector<std::string> keys = {"Could Not Create File", "Failed Save File", "Saved Screenshot Windows",
                                     "Screenshot Failed", "Move Header", "Delete Header", "Delete Message"};
    for (int i = 1; i <= 5; ++i)
        keys.push_back("Month " + std::to_string(i));
    for (int i = 1; i <= 10; ++i)
        keys.push_back("Highscore Name " + std::to_string(i));
    for (const std::string& key : keys)
        EXPECT_FALSE(game->FindString(key).empty()) << key;
    // The path follows these texts directly: an editor that strips trailing
    // blanks would glue it to the words.
    EXPECT_EQ(game->FindString("Failed Save File").back(), ' ');
    // Screenshot Failed ends in a blank for the same reason, while Could Not Create File ends in
    // an opening quote.
    EXPECT_EQ(game->FindString("Screenshot Failed").back(), ' ');
    EXPECT_EQ(game->FindString("Could Not Create File").back(), '\'');
    // High-score names are at most ten characters.
    for (int i = 1; i <= 10; ++i)
        EXPECT_LE(game->FindString("Highscore Name " + std::to_string(i)).size(), 10u);
}

TEST(ContentTables, TrophyTextHasAHeaderAndBodyForEachTrophy) {
    auto trophies = LoadTable("trophy.txt");
    EXPECT_GE(trophies->Find("Trophy Diploma").size(), 1u);
    for (int n = 1; n <= 16; ++n)
        EXPECT_GE(trophies->Find("Trophy #" + std::to_string(n)).size(), 2u) << n;
}

} // namespace
