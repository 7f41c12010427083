// The campaign run by the real game over the built data set: a screen that
// hands back to the campaign sets the game play's state to "next screen" on
// the game screen, and the screen list takes the game to the next entry.
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "game/game_main.h"
#include "game/game_screen.h"
#include "platform/files.h"
#include "support/game_harness.h"
#include "tools/pak_writer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TScreen* AsScreen(TScreen* s) {
    return s;
}

class CampaignWalk : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1); // the loading screen, then the title screen
        ASSERT_EQ(Game->CurrentTScreen, AsScreen(GameTitleScreen));
        ASSERT_TRUE(GamePlay->ScreenList.List && GamePlay->ScreenList.List->size() > 6u);
    }
    void TearDown() override { h.Stop(); }

    TGameProgress& Progress() { return *CurrentGameProgress(); }
    const std::vector<std::shared_ptr<TCurrentScreen>>& Entries() { return *GamePlay->ScreenList.List; }
    int FirstIndex(int type, int after = 0) {
        for (size_t i = size_t(after) + 1; i < Entries().size(); ++i)
            if (Entries()[i]->ScreenType == type) return int(i);
        ADD_FAILURE() << "no entry of type " << type << " after " << after;
        return -1;
    }

    // What the title screen's new game, the chapter map's continue or a
    // comic strip's end do: the game screen is to start the campaign entry
    // at index.
    void HandBack(int index) {
        Progress().ScreenListIndex = index;
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        GamePlay->HasBeenSetToNextScreen = 0;
        Game->MusicFadeOutLength = 0;
        if (Game->CurrentTScreen != AsScreen(GameScreen)) Game->ChangeScreenTo(GameScreen);
        // The fade to the game screen and its fade-in hold the game play
        // for a while.
        for (int i = 0; i < 1000 && !GamePlay->HasBeenSetToNextScreen; ++i)
            h.Ticks(1);
        ASSERT_EQ(GamePlay->HasBeenSetToNextScreen, 1) << "the game play never asked the screen list";
    }

    // The change under way: a fade-out of no length to the destination,
    // which is current on the next tick.
    void ExpectFadeTo(TScreen* destination) {
        EXPECT_EQ(Game->DestinationTScreen, destination);
        EXPECT_TRUE(Game->GameFade.Active);
        EXPECT_EQ(Game->GameFade.Out, 1);
        h.Ticks(1);
        EXPECT_EQ(Game->CurrentTScreen, destination);
        EXPECT_EQ(Game->DestinationTScreen, nullptr);
    }
};

TEST_F(CampaignWalk, TheFirstEntryAfterTheTitleScreenIsTheFirstComicStrip) {
    const int comic = FirstIndex(TCurrentScreen::SCREENTYPE_COMIC);
    HandBack(0);
    EXPECT_EQ(Progress().ScreenListIndex, comic); // past the version entry
    EXPECT_EQ(ComicStripScreen->ComicStripNum, std::stoi(Entries()[size_t(comic)]->ScreenValue));
    EXPECT_EQ(ComicStripScreen->ReturnScreen, TComicStripScreen::ComicReturnNextScreen);
    EXPECT_EQ(Game->MusicFadeOutLength, 0.0f) << "no level was left";
    ExpectFadeTo(ComicStripScreen);
}

TEST_F(CampaignWalk, ALevelStartsOnTheGameScreenAndTheStripAfterItFadesTheMusic) {
    int level = FirstIndex(TCurrentScreen::SCREENTYPE_LEVEL);
    while (Entries()[size_t(level) + 1]->ScreenType != TCurrentScreen::SCREENTYPE_COMIC)
        level = FirstIndex(TCurrentScreen::SCREENTYPE_LEVEL, level);
    const std::string name = Entries()[size_t(level)]->ScreenValue;

    HandBack(level);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, name);
    EXPECT_EQ(GamePlay->ScreenList.GetCurrentLevelNo(), name);
    EXPECT_EQ(Game->DestinationTScreen, nullptr);
    EXPECT_FALSE(Game->GameFade.Active && Game->GameFade.Out) << "no fade-out"; // the fade-in may run on
    h.Ticks(200);
    EXPECT_EQ(Game->CurrentTScreen, AsScreen(GameScreen));

    // The round-end window's close: the next entry, from the game screen.
    HandBack(level + 1);
    EXPECT_EQ(Game->MusicFadeOutLength, float(TScreenList::DefaultFadeLength));
    ExpectFadeTo(ComicStripScreen);
}

TEST_F(CampaignWalk, MapsAndBonusRoundsGetTheirChapterAndMoney) {
    TTrophies& trophies = *CurrentSaveData->trophies;
    trophies.numMagicSpellsUsed = trophies.numPlantsDestroyedByRodents = trophies.lastItem = 7;
    Progress().Score = 4321;
    const int map = FirstIndex(TCurrentScreen::SCREENTYPE_MAP);
    HandBack(map);
    EXPECT_EQ(MapScreen->CurrentChapter, std::stoi(Entries()[size_t(map)]->ScreenValue));
    EXPECT_EQ(MapScreen->CurrentScore, 4321);
    EXPECT_EQ(trophies.numMagicSpellsUsed + trophies.numPlantsDestroyedByRodents, 0)
        << "an early chapter map";
    EXPECT_EQ(trophies.lastItem, 7);
    ExpectFadeTo(MapScreen);

    const int bonus = FirstIndex(TCurrentScreen::SCREENTYPE_BONUS);
    HandBack(bonus);
    ASSERT_TRUE(BonusGameScreen->BonusGame);
    EXPECT_EQ(BonusGameScreen->BonusGame->CrowdLevel, std::stoi(Entries()[size_t(bonus)]->ScreenValue));
    EXPECT_EQ(Game->MusicFadeOutLength, 0.0f) << "the game screen was not in a level";
    ExpectFadeTo(BonusGameScreen);
}

TEST_F(CampaignWalk, TheEndReturnsToTheTitleScreenAndContinuesFromEntrySix) {
    TTrophies& trophies = *CurrentSaveData->trophies;
    trophies.numIceCreamsInARow = trophies.numFailedOrdersInThisGame = 3;
    trophies.numBigItemsMade = trophies.totalPointsEarned = 9;
    HandBack(int(Entries().size()) - 1);
    EXPECT_EQ(Entries().back()->ScreenType, TCurrentScreen::SCREENTYPE_END);
    EXPECT_EQ(Progress().ScreenListIndex, TScreenList::EndScreenListIndex);
    EXPECT_EQ(trophies.numIceCreamsInARow + trophies.numFailedOrdersInThisGame, 0);
    EXPECT_EQ(trophies.numBigItemsMade + trophies.totalPointsEarned, 18) << "kept over games";
    ExpectFadeTo(GameTitleScreen);
}

TEST_F(CampaignWalk, FreeModeStartsItsOwnLevelWithoutTheList) {
    CurrentSaveData->gameType = 3;
    HandBack(3);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
    EXPECT_EQ(Progress().ScreenListIndex, 3);
    EXPECT_FALSE(GamePlay->ScreenList.CurrentScreen);
    EXPECT_EQ(Game->DestinationTScreen, nullptr);
}

TEST_F(CampaignWalk, TheGamePlayAsksOncePerHandBack) {
    const int bonus = FirstIndex(TCurrentScreen::SCREENTYPE_BONUS);
    HandBack(bonus);
    ExpectFadeTo(BonusGameScreen);
    // Still set to the next screen, but nothing asks again until a screen
    // hands back anew.
    Game->CurrentTScreen = GameScreen;
    h.Ticks(5);
    EXPECT_EQ(Progress().ScreenListIndex, bonus);
    EXPECT_EQ(Game->DestinationTScreen, nullptr);
}

// A data set whose archive lacks main.ini: set-up stops on the fatal road
// with the file's path.
TEST(CampaignStartup, AMissingMainIniEndsSetUp) {
    const fs::path data = fs::temp_directory_path() / ("zf-nomainini-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "data");
    fs::copy(BuildDir() + "/data/resources", data / "data" / "resources", fs::copy_options::recursive);
    fs::copy_file(BuildDir() + "/data/default.ini", data / "data" / "default.ini");
    const std::string pakPath = (data / "data" / "resources" / "data.pak").string();
    auto pak = TPakFile::Create(pakPath);
    ASSERT_TRUE(pak);
    std::vector<TPakWriterItem> items;
    for (const auto& item : pak->Items)
        if (PakLowerName(item->Name) != "main.ini")
            items.push_back({item->Name, item->VarType, item->GetBinary()});
    ASSERT_EQ(items.size() + 1, pak->Items.size());
    const auto bytes = PakWriteArchive(items, PAK_VERSION_1_1);
    ASSERT_TRUE(plat::WriteFileAtomic(pakPath, bytes));

    GameHarness h;
    TGame::DataPrefixOverride = data.string() + "/";
    EXPECT_FALSE(h.Start());
    const std::string msg = "Could not read file '" + data.string() + "/data/levels/main.ini'";
    // Shown once, by the top-level handler.
    ASSERT_EQ(h.Messages.size(), 1u);
    EXPECT_NE(h.Messages[0].find(msg), std::string::npos) << h.Messages[0];
    fs::remove_all(data);
}

} // namespace
