// The campaign's story over two runs of the real game on one player folder,
// from the title screen with synthetic input: the first strip, the chapter
// map's zoom, the first levels and the strip after them; then, continued at
// the last strip, the high score it enters, the end and the unlocks the
// title screen stores.
#include "core/game_globals.h"
#include "core/high_scores.h"
#include "core/image_catalogue.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "platform/byte_stream.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kF10 = 121;

void ClickButton(GameHarness& h, const TButtonPtr& b) {
    ASSERT_NE(b, nullptr);
    h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
}

// Ticks until the screen is current with no fade or change under way.
bool WaitFor(GameHarness& h, TScreen* screen, int maxTicks = 3000) {
    for (int i = 0; i < maxTicks; ++i) {
        if (Game->CurrentTScreen == screen && !Game->GameFade.Active && !Game->DestinationTScreen)
            return true;
        h.Ticks(1);
    }
    return false;
}

bool WaitForLevel(GameHarness& h, const std::string& level) {
    for (int i = 0; i < 3000; ++i) {
        if (WaitFor(h, GameScreenBase, 1) && GamePlay->gameState == TGamePlay::GameStatePlaying &&
            GamePlay->beforeLevel.levelFileName == level)
            return true;
        h.Ticks(1);
    }
    return false;
}

// Enter until the window has closed: windows take keys once they stand.
void CloseWithEnter(GameHarness& h, const std::function<bool()>& open) {
    for (int i = 0; i < 400 && open(); ++i) {
        h.PressKey(plat::vk::Return);
        h.Ticks(10);
    }
    ASSERT_FALSE(open());
}

void WinWithTheWord(GameHarness& h) {
    plat::InjectText("grumbelow"); // the order complete at once
    h.Ticks(20);
    ASSERT_TRUE(GamePlay->RoundEndWindow.Active);
    CloseWithEnter(h, [] { return GamePlay->RoundEndWindow.Active != 0; });
}

// The title with its menu at rest.
void ToTitle(GameHarness& h) {
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
}

// The profile file's record, as the game reads it.
TSaveData ReadProfile(const std::string& path) {
    TSaveData data;
    const auto bytes = plat::ReadFileBytes(path);
    EXPECT_TRUE(bytes) << path;
    if (!bytes) return data;
    plat::ByteReader in(*bytes);
    EXPECT_EQ(in.ReadInt(), kSaveStartMarker);
    while (in.Remaining() > 0 && in.ReadByte() != '\n') {
    }
    ReadSaveData(in, data);
    return data;
}

TEST(StoryAcrossRuns, FromTheFirstStripToTheEndOverTwoRunsOfOneFolder) {
    const fs::path kept = fs::temp_directory_path() / ("zf-story-kept-" + std::to_string(::getpid()));
    fs::remove_all(kept);
    const std::string name = "Wren";
    int money = 0;
    {
        GameHarness h;
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        std::vector<std::string> sounds;
        Game->Channels.OnPlay = [&](const TGameSound& s) { sounds.push_back(s.key); };
        h.Ticks(2);
        plat::InjectText(name);
        h.Ticks(2);
        h.PressKey(plat::vk::Return);
        ASSERT_EQ(CurrentPlayer->Name, name);
        ToTitle(h);
        ClickButton(h, GameTitleScreen->Menu->FindButton("play"));
        h.Ticks(200);
        ClickButton(h, GameTitleScreen->btnNormal);

        // The first strip: "next" skips a scene, on its last it ends the strip.
        ASSERT_TRUE(WaitFor(h, ComicStripScreen));
        EXPECT_EQ(ComicStripScreen->ComicStripNum, 1);
        EXPECT_EQ(Game->MusicFileName, "comic.ogg");
        TComicStrip& strip = *ComicStripScreen->ComicStrip;
        ASSERT_GT(strip.StripScenes->size(), 1u);
        while (strip.StripScenes && strip.StripScenes->size() > 1) {
            ASSERT_TRUE(strip.CurrentStripScene);
            const std::string scene = strip.CurrentStripScene->Name;
            ClickButton(h, ComicStripScreen->Menu->FindButton("next"));
            h.Ticks(200);
            ASSERT_TRUE(strip.CurrentStripScene);
            EXPECT_NE(strip.CurrentStripScene->Name, scene) << "next skips a scene";
        }
        ClickButton(h, ComicStripScreen->Menu->FindButton("next"));
        EXPECT_TRUE(strip.Ended()) << "next on the last scene ends the strip";

        // The chapter 1 map: only chapter 1 reached; a click on it zooms in.
        ASSERT_TRUE(WaitFor(h, MapScreen));
        EXPECT_EQ(MapScreen->CurrentChapter, 1);
        h.Ticks(2);
        EXPECT_TRUE(MapScreen->ChapterGlow);
        EXPECT_TRUE((GameImages->*MapChapter(1).reached)->Loaded());
        for (int n = 2; n <= 8; ++n) {
            EXPECT_FALSE((GameImages->*MapChapter(n).reached)->Loaded()) << n;
            EXPECT_TRUE((GameImages->*MapChapter(n).ahead)->Loaded()) << n;
        }
        sounds.clear();
        h.Click(MapChapter(1).x, MapChapter(1).y);
        ASSERT_TRUE(MapScreen->ZoomAnimation);
        EXPECT_EQ(std::make_pair(MapScreen->ZoomToX, MapScreen->ZoomToY), std::make_pair(516.0f, 97.0f));
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ZOOM"), 1)
            << "the bank keys its sounds upper-cased";
        ASSERT_TRUE(WaitForLevel(h, "001"));

        // Levels 001 and 002 won, then the second strip with the level music faded.
        WinWithTheWord(h);
        ASSERT_TRUE(WaitForLevel(h, "002"));
        CloseWithEnter(h, [] { return GamePlay->RoundStartWindow.Active != 0; });
        h.Ticks(100);
        WinWithTheWord(h);
        ASSERT_TRUE(WaitFor(h, ComicStripScreen));
        EXPECT_EQ(ComicStripScreen->ComicStripNum, 2);
        EXPECT_EQ(Game->MusicFadeOutLength, 500.0f) << "the level music faded";
        h.Ticks(40);
        h.PressKey(plat::vk::Escape);
        EXPECT_TRUE(ComicStripScreen->ComicStrip->Ended()) << "Escape skips the strip";
        ASSERT_TRUE(WaitForLevel(h, "003"));
        EXPECT_TRUE(GamePlay->RoundStartWindow.Active);
        money = CurrentGameProgress()->Score;
        EXPECT_GT(money, 0);
        Game->Channels.OnPlay = nullptr;
        h.Stop(1);
        fs::copy(h.SharedFolder(), kept, fs::copy_options::recursive);
    }

    GameHarness h;
    fs::create_directories(h.SharedFolder());
    fs::copy(kept, h.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(kept);
    ASSERT_TRUE(h.Start());
    h.Ticks(2);
    ASSERT_EQ(CurrentPlayer->Name, name) << "the settings name the player";
    ToTitle(h);
    ASSERT_TRUE(GameTitleScreen->haveGameplaySaves);

    // Continued with F10 held, at entry 61: the last strip.
    h.HoldKey(kF10, true);
    ClickButton(h, GameTitleScreen->btnContinue);
    h.HoldKey(kF10, false);
    ASSERT_TRUE(GameTitleScreen->WarpZoneInput);
    plat::InjectText("61");
    h.Ticks(1);
    h.PressKey(plat::vk::Return);
    ASSERT_TRUE(WaitFor(h, ComicStripScreen));
    EXPECT_EQ(ComicStripScreen->ComicStripNum, 9);
    const std::string profile = h.SharedFolder() + "profiles/" + name + ".dat";
    EXPECT_EQ(ReadProfile(profile).unlockedExtraMode, 0) << "the unlocks are stored later";
    const auto table = TZindleFarmHighScoreList::Decode(
        plat::ReadFileBytes(h.SharedFolder() + "profiles/normal.hsdat").value_or(std::vector<uint8_t>{}));
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table.front().Name, name);
    EXPECT_EQ(table.front().Score, money);
    // It plays through untouched; its logic alone, tick by tick, as drawing
    // its minute of frames adds nothing here.
    const int limit = 60 * 200;
    int ticks = 0;
    while (ticks < limit && !ComicStripScreen->ComicStrip->Ended()) {
        ComicStripScreen->Logic();
        ++ticks;
    }
    EXPECT_LT(ticks, limit) << "the strip ends by itself within 60 s";

    // The end leads to the title, where the extra mode is open.
    ASSERT_TRUE(WaitFor(h, GameTitleScreen));
    const TSaveData saved = ReadProfile(profile);
    EXPECT_EQ(saved.UnlockedComicStrips[8], 1);
    EXPECT_EQ(saved.UnlockedComicStrips[9], 1);
    EXPECT_EQ(saved.unlockedExtraMode, 1);
    ToTitle(h);
    ClickButton(h, GameTitleScreen->Menu->FindButton("play"));
    h.Ticks(200);
    ASSERT_EQ(GameTitleScreen->showAskGameType, 1);
    EXPECT_EQ(GameTitleScreen->btnExtra->Disabled, 0) << "no padlock on the extra mode";
    EXPECT_TRUE(h.SaveFrame(BuildDir() + "/story_end_mode_window.png"));
    h.Stop(0);
}

} // namespace
