// A game saved on the way out and continued in the next run, through the real
// game from its title screen: the player's files, the level resumed where it
// was left, and a damaged saved game that gives way to a new one.
#include "core/game_globals.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void ClickButton(GameHarness& h, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

void Type(GameHarness& h, const std::string& text) {
    plat::InjectText(text);
    h.Ticks(int(text.size()) + 2);
}

// Ticks until a level of that name is being played on the game screen.
void TickUntilPlaying(GameHarness& h, const std::string& level) {
    const bool reached = h.TickPastCampaignScreens([&] {
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
               GamePlay->gameState == TGamePlay::GameStatePlaying &&
               GamePlay->beforeLevel.levelFileName == level;
    });
    ASSERT_TRUE(reached) << level;
    h.Ticks(150);
}

// Presses the key until the window has closed: a window takes its keys only
// once it has dropped in (the end window after its logo, too).
void CloseWithKey(GameHarness& h, const std::function<bool()>& open, int key) {
    for (int i = 0; i < 400 && open(); ++i) {
        h.PressKey(key);
        h.Ticks(10);
    }
    ASSERT_FALSE(open());
}

// The title with its menu at rest.
void ToTitle(GameHarness& h) {
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
}

// The player's folder kept between runs: each run has a user folder of its
// own, and only one game runs at a time.
class KeptFolder {
public:
    KeptFolder() : path_(fs::temp_directory_path() / ("zf-kept-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
    }
    ~KeptFolder() { fs::remove_all(path_); }
    void Keep(const GameHarness& from) {
        fs::remove_all(path_);
        fs::copy(from.SharedFolder(), path_, fs::copy_options::recursive);
    }
    void Restore(const GameHarness& to) const {
        fs::create_directories(to.SharedFolder());
        fs::copy(path_, to.SharedFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::path Profiles() const { return path_ / "profiles"; }

private:
    fs::path path_;
};

TEST(SaveAndResume, AGameLeftMidLevelIsContinuedWhereItWas) {
    auto first = std::make_unique<GameHarness>();
    ASSERT_TRUE(first->Start());
    first->Ticks(2);
    Type(*first, "Player");
    first->PressKey(plat::vk::Return);
    ASSERT_EQ(CurrentPlayer->Name, "Player");
    ToTitle(*first);
    ClickButton(*first, GameTitleScreen->Menu->FindButton("play"));
    first->Ticks(200);
    ClickButton(*first, GameTitleScreen->btnNormal);
    TickUntilPlaying(*first, "001");
    Type(*first, "grumbelow"); // the order complete
    ASSERT_TRUE(GamePlay->RoundEndWindow.Active);
    CloseWithKey(
        *first, [] { return GamePlay->RoundEndWindow.Active != 0; }, plat::vk::Return);
    // Levels 001 and 002 teach the game and are not stored past their start
    // windows: the game is left in level 003.
    TickUntilPlaying(*first, "002");
    CloseWithKey(
        *first, [] { return GamePlay->RoundStartWindow.Active != 0; }, plat::vk::Return);
    Type(*first, "grumbelow");
    CloseWithKey(
        *first, [] { return GamePlay->RoundEndWindow.Active != 0; }, plat::vk::Return);
    TickUntilPlaying(*first, "003");
    CloseWithKey(
        *first, [] { return GamePlay->RoundStartWindow.Active != 0; }, plat::vk::Return);
    first->Ticks(400);
    const int money = CurrentGameProgress()->Score;
    const int index = CurrentGameProgress()->ScreenListIndex;
    const int timeLeft = CurrentLevelProgress()->TimeLeft;
    ASSERT_GT(timeLeft, 0);
    first->Stop(1); // as quitting does: the game is stored on the way out
    KeptFolder kept;
    kept.Keep(*first);
    first.reset();
    EXPECT_EQ(fs::file_size(kept.Profiles() / "Player.dat"), kProfileFileSize);
    ASSERT_TRUE(fs::exists(kept.Profiles() / "Player_n.sav"));

    GameHarness second;
    kept.Restore(second);
    ASSERT_TRUE(second.Start());
    second.Ticks(2);
    EXPECT_EQ(CurrentPlayer->Name, "Player") << "the settings name the player";
    ToTitle(second);
    ASSERT_TRUE(GameTitleScreen->haveGameplaySaves);
    ClickButton(second, GameTitleScreen->btnContinue);
    TickUntilPlaying(second, "003");
    EXPECT_EQ(LoadingSaveGame, 1);
    EXPECT_FALSE(GamePlay->RoundStartWindow.Active) << "a level under way goes on without its start window";
    EXPECT_EQ(CurrentGameProgress()->Score, money);
    EXPECT_EQ(CurrentGameProgress()->ScreenListIndex, index);
    EXPECT_LE(CurrentLevelProgress()->TimeLeft, timeLeft);
    EXPECT_GE(CurrentLevelProgress()->TimeLeft, timeLeft - 3) << "the time left is kept";

    // Every truncation and every changed byte of that saved game loads or
    // takes the corrupt road, and the file is left as it was.
    const auto bytes = plat::ReadFileBytes((kept.Profiles() / "Player_n.sav").string()).value();
    const std::string path = second.SharedFolder() + "profiles/Player_n.sav";
    int corrupt = 0;
    auto loadFrom = [&](const std::vector<uint8_t>& file) {
        // A plain write: these files need no sync.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        second.Messages.clear();
        CurrentSaveData->gameType = 1;
        if (CurrentPlayer->Load() == 0) ++corrupt;
        EXPECT_EQ(plat::ReadFileBytes(path).value(), file);
    };
    for (size_t n = 0; n < bytes.size(); ++n)
        loadFrom(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
    EXPECT_EQ(corrupt, int(bytes.size())) << "every cut file is refused";
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto changed = bytes;
        changed[i] ^= 0xA5;
        loadFrom(changed);
    }
    second.Stop(0);
}

TEST(SaveAndResume, ADamagedSavedGameGivesWayToANewOne) {
    auto first = std::make_unique<GameHarness>();
    ASSERT_TRUE(first->Start());
    first->Ticks(2);
    Type(*first, "Player");
    first->PressKey(plat::vk::Return);
    CurrentSaveData->gameType = 1;
    CurrentGameProgress()->ScreenListIndex = 5;
    CurrentPlayer->Save();
    first->Stop(0);
    KeptFolder kept;
    kept.Keep(*first);
    first.reset();
    const fs::path sav = kept.Profiles() / "Player_n.sav";
    ASSERT_TRUE(fs::exists(sav));
    fs::resize_file(sav, fs::file_size(sav) / 2);
    const auto damaged = fs::file_size(sav);

    GameHarness second;
    kept.Restore(second);
    ASSERT_TRUE(second.Start());
    second.Ticks(2);
    ToTitle(second);
    ClickButton(second, GameTitleScreen->btnContinue);
    second.Ticks(5);
    ASSERT_EQ(second.Messages.size(), 1u);
    EXPECT_EQ(second.Messages[0], GameText->FindString("Corrupt Save Game"));
    EXPECT_EQ(CurrentGameProgress()->ScreenListIndex, 0) << "as if no game were under way";
    EXPECT_EQ(LoadingSaveGame, 0);
    EXPECT_EQ(fs::file_size(second.SharedFolder() + "profiles/Player_n.sav"), damaged)
        << "the file is not touched";
    second.Stop(0);
}

} // namespace
