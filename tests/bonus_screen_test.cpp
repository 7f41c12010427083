// The bonus selling round as the real game runs it: reached from the
// campaign's BONUS entry, played with synthetic clicks, and left to the
// chapter map or, after a trophy, to the trophy room.
#include "core/game_globals.h"
#include "core/morvane_game.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/map_screen.h"
#include "frontend/trophy_room_screen.h"
#include "platform/input.h"
#include "support/frontend_fixture.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// Plays the bonus round inside the running game, with its screens, campaign list and sound
// channels in place. Open stores the stock and sends the campaign to the BONUS entry of a chapter,
// after which the tests confirm the start window, sell or let the clock run out, and follow the
// exit to the next screen. RunFast passes time cheaply and SellOut acts as the player. Both exits
// check that the campaign index moves by exactly one, however often ok is pressed.
class BonusScreenTest : public FrontendFixture {
protected:
    std::vector<std::string> played;

    void SetUp() override {
        FrontendFixture::SetUp();
        // Notes the key of each sound as a channel plays it. The callback captures this fixture,
        // so TearDown removes it before the base class shuts down.
        Game->Channels.OnPlay = [this](const TGameSound& s) { played.push_back(s.key); };
        std::filesystem::create_directories(BuildDir() + "/screenshots");
    }
    void TearDown() override {
        Game->Channels.OnPlay = nullptr;
        FrontendFixture::TearDown();
    }
    TBonusGame& Round() { return *BonusGameScreen->BonusGame; }
    // About n ticks, ten to a drawn frame, where nothing needs each frame.
    void RunFast(int n) {
        for (int i = 0; i < n / 10; ++i) {
            h.clock.Advance(45);
            h.Ticks(1);
        }
        h.Ticks(n % 10);
    }
    int Heard(const std::string& key) const { return int(std::count(played.begin(), played.end(), key)); }
    // The stock must be in place before the entry is opened, because the round deals it out when
    // it starts. The chapter number is also the value by which the entry is found in the list.
    void Open(int chapter, const std::array<int, 8>& stock) {
        Progress().BonusGameStock = stock;
        HandBack(IndexOf(TCurrentScreen::SCREENTYPE_BONUS, std::to_string(chapter)));
        ASSERT_TRUE(WaitFor(BonusGameScreen));
        h.Ticks(2);
    }
    void Shot(const std::string& name) { EXPECT_TRUE(h.SaveFrame(ShotPath(name))); }
    // Clicks every visitor with a sign up, as a player would, until the
    // round ends; shoots the first busy moment with three signs up.
    void SellOut(const std::string& midShot) {
        // An empty name asks for no screenshot, so the picture counts as already taken.
        bool shot = midShot.empty();
        for (int i = 0; i < 20000 && !Round().TimeOver; ++i) {
            std::vector<TBonusPerson*> up;
            // Only signs in their middle phase are clicked, those fully faded in. The pointers are
            // gathered anew in each pass, as a sale or a tick changes who holds a sign.
            for (auto& p : Round().ListPeople)
                if (p->HasSign() && p->SignAnimation->CurrentPhase == 1) up.push_back(p.get());
            bool happy = std::any_of(Round().ListPeople.begin(), Round().ListPeople.end(),
                                     [](auto& p) { return p->HappyAnimation != nullptr; });
            // The number of different price types on show, since the wanted picture has three of
            // them at once next to a happy visitor.
            std::set<int> tints;
            for (TBonusPerson* p : up)
                tints.insert(p->SignPriceType);
            if (!shot && happy && tints.size() >= 3) {
                Shot(midShot);
                shot = true;
            }
            // Until the picture is taken, selling pauses while somebody is happy and fewer than
            // three price types are up, and time moves in single ticks so that the moment is not
            // missed. With nobody happy it sells, which makes a visitor happy. Once the picture
            // exists it sells whenever a sign is up.
            if (!up.empty() && (shot || tints.size() >= 3 || !happy))
                h.Click(int(up[0]->X), int(up[0]->Y));
            else
                RunFast(up.empty() ? 10 : 1);
        }
    }
};

TEST_F(BonusScreenTest, EveryTextTheRoundDrawsResolves) {
    for (const char* key : {"Bonus Game Message", "Bonus Game Header", "Bonus Game Container Field",
                            "Bonus Game Countdown Time Field", "Bonus Game Score Field",
                            "Bonus Game Message Header", "Bonus Game Over Header", "Bonus Game Money Field",
                            "Bonus Game Time Field", "Bonus Game Round Field", "Bonus Game Total Field"})
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
}

TEST_F(BonusScreenTest, ARoundSoldOutCountsUpAndGoesOnToTheNextChapterMap) {
    Progress().Score = 2000;
    // One wool and three crops at chapter 1: wool becomes 8 + 1 + 1 = 10 because three crops make
    // one unit, and feathers stay at 8. Those 18 items are the 18 sale sounds expected below.
    Open(1, {0, 0, 1, 0, 0, 0, 0, 3});
    EXPECT_EQ(Heard("BONUSCROWD"), 1);
    EXPECT_EQ(Game->IgnoreEscapeKey, 1);
    EXPECT_EQ(Round().ListPeople.size(), 6u);
    EXPECT_EQ(Round().CountOf(TBonusGame::BONUS_GAME_CONTAINER_WOOL), 10);
    EXPECT_EQ(Round().CountOf(TBonusGame::BONUS_GAME_CONTAINER_FEATHER), 8);
    h.PressKey(plat::vk::Escape);
    EXPECT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(BonusGameScreen));
    EXPECT_EQ(Round().ShowStartMessage, 1) << "Escape does nothing here";
    Shot("bonus_start_window");

    h.PressKey(plat::vk::Return);
    EXPECT_EQ(Round().ShowStartMessage, 0);
    EXPECT_TRUE(Round().StartAnimation);
    EXPECT_EQ(MorvaneGame->MusicFileName, "bonus.ogg");
    EXPECT_EQ(BonusGameScreen->SoundChannel, nullptr) << "the crowd's loop stopped";
    RunFast(250);
    ASSERT_TRUE(Round().TimeAnimation && Round().TimeAnimation->Active);

    SellOut("bonus_mid_round");
    ASSERT_EQ(Round().ItemsLeft(), 0);
    EXPECT_GT(Round().TimeScoreAdd, 0);
    EXPECT_EQ(Heard("BONUSSALE"), 18);
    RunFast(300);
    Shot("bonus_sold_out");
    int guard = 0;
    // At most 600 passes of ten ticks, 30 s of game time, for the window to land and its lines to
    // count up.
    while (Round().FieldCounter < 4 && guard++ < 600)
        RunFast(10);
    h.Ticks(60);
    Shot("bonus_result_window");
    EXPECT_EQ(Round().TotalScore, 2000 + Round().MoneyScoreAdd + Round().TimeScoreAdd);

    // Both values are read before ok is pressed, as closing advances the index and stores the
    // score.
    const int index = Progress().ScreenListIndex;
    const int expectedMoney = Round().TotalScoreSum;
    // The key is held for a single tick and released, then 20 ticks, 100 ms, bring the screen into
    // its fade before the repeated input arrives.
    plat::InjectKey(plat::vk::Return, true);
    h.Ticks(1);
    plat::InjectKey(plat::vk::Return, false);
    h.Ticks(20);
    // Enter and a click on the button again while the screen fades out.
    h.PressKey(plat::vk::Return);
    auto ok = Round().Menu->FindButton("ok");
    h.Click(int(ok->x) + ok->w / 2, int(ok->y) + ok->h / 2);
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    EXPECT_EQ(Progress().Score, expectedMoney);
    EXPECT_EQ(Progress().BonusGameStock, (std::array<int, 8>{}));
    ASSERT_TRUE(WaitFor(MapScreen, 3000));
    EXPECT_EQ(MapScreen->CurrentChapter, 2);
    // Arriving at the map does not advance the campaign a second time.
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
}

TEST_F(BonusScreenTest, ATrophyWonLeadsThroughTheTrophyRoomBackToTheCampaignOnce) {
    // Eight of each item become twelve at chapter 6, which fills every container and wins trophy
    // 14 without a sale.
    Open(6, {8, 8, 8, 8, 8, 8, 8, 0});
    h.PressKey(plat::vk::Return);
    RunFast(250);
    // The clock runs out with nothing sold.
    Round().TimeAnimation->Counter = 2;
    h.Ticks(3);
    ASSERT_EQ(Round().TimeOver, 1);
    EXPECT_EQ(CurrentSaveData->trophies->GetTrophy(14), 1);
    ASSERT_TRUE(Round().gotTrophyBezier);
    h.Ticks(100);
    Shot("bonus_trophy_badge");
    // The badge moves 0.005 a tick, so after 100 ticks it is about halfway. The wide bounds leave
    // room for the frames around the screenshot.
    EXPECT_GT(Round().gotTrophyBezier->t, 0.3f);
    EXPECT_LT(Round().gotTrophyBezier->t, 0.7f);
    // The animation is tested for null before its phase is read. The window must also have started
    // falling and come to rest, so that ok is pressed with the result on show.
    while (!Round().TimeOverAnimation || Round().TimeOverAnimation->CurrentPhase < 5 ||
           Round().drop.doMenuFalling || !Round().hasFallenYet)
        h.Ticks(1);
    const int index = Progress().ScreenListIndex;
    h.PressKey(plat::vk::Return);
    h.PressKey(plat::vk::Return);
    ASSERT_TRUE(WaitFor(TrophyRoomScreen, 3000));
    EXPECT_EQ(TrophyRoomScreen->ReturnScreen, TTrophyRoomScreen::TrophyRoomReturnNextScreen);
    // The campaign has not moved yet. With a trophy to show, the step to the next entry is left to
    // the trophy room, which makes it when the player leaves.
    EXPECT_EQ(Progress().ScreenListIndex, index);
    // Leave once every reveal has run.
    RunFast(3000);
    h.PressKey(plat::vk::Escape);
    RunFast(400);
    EXPECT_EQ(Progress().ScreenListIndex, index + 1);
    EXPECT_NE(Game->CurrentTScreen, static_cast<TScreen*>(TrophyRoomScreen));
}

} // namespace
