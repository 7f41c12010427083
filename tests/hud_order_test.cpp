// The HUD's order side: the plank's layout, its slide-in with one bounce, the
// harvest particle that pays a line when it arrives, and the combo reward.
#include "core/image_catalogue.h"
#include "core/save_data.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"

#include <gtest/gtest.h>

namespace {

MVImagePtr Picture(int w, int h) {
    auto img = std::make_shared<MVImage>();
    img->image = std::make_shared<TGameImage>();
    img->image->w = w;
    img->image->h = h;
    return img;
}

std::shared_ptr<TCustomer> Customer(int code, int count) {
    auto c = std::make_shared<TCustomer>();
    auto l = std::make_shared<TCustomerProduct>();
    l->ContentType = code;
    l->Count = count;
    c->ProductList.push_back(l);
    return c;
}

class HudOrder : public ::testing::Test {
protected:
    TImages images;
    TGameGUI gui;
    TLevelProgress* level = nullptr;

    void SetUp() override {
        images.fieldLeft = Picture(24, 52);
        images.fieldRight = Picture(24, 52);
        images.fieldPlank = Picture(200, 52);
        images.fieldNext = Picture(90, 52);
        images.fieldClock = Picture(190, 52);
        GameImages = &images;
        CurrentSaveData = std::make_shared<TSaveData>();
        CurrentSaveData->savegame->Clear();
        CurrentSaveData->gameType = GameModeNormal;
        CurrentSaveData->savegame->GameProgress.CurrentChapter = 2;
        CurrentSaveData->savegame->GameProgress.CurrentLevel = 1;
        level = CurrentLevelProgress();
        LogicDelta = 1;
        gui.Load();
    }
    void TearDown() override {
        GameImages = nullptr;
        CurrentSaveData.reset();
    }
    void Waiting(int n) {
        level->CustomerLeft.clear();
        for (int i = 0; i < n; ++i)
            level->CustomerLeft.push_back(Customer(1, 1));
    }
};

TEST_F(HudOrder, PlankLayoutCentresThePiecesAndCards) {
    struct Case {
        const char* what;
        int mode, chapter, level, waiting;
        float width, left, cards[3], next, right;
    };
    const Case cases[] = {
        // Clockless: no clock piece; four waiting show the stack piece.
        {"relaxed, four waiting", GameModeRelaxed, 1, 1, 4, 738, 143, {167, 367, 567}, 767, 857},
        {"normal level 2, two waiting", GameModeNormal, 2, 1, 2, 638, 193, {407, 607, -1}, -1, 807},
        {"normal first level is clockless", GameModeNormal, 1, 1, 1, 248, 388, {412, -1, -1}, -1, 612},
        // Free mode always counts the clock.
        {"free mode, none waiting", GameModeFree, 1, 1, 0, 238, 393, {-1, -1, -1}, -1, 607},
    };
    for (const Case& c : cases) {
        CurrentSaveData->gameType = c.mode;
        CurrentSaveData->savegame->GameProgress.CurrentChapter = c.chapter;
        CurrentSaveData->savegame->GameProgress.CurrentLevel = c.level;
        Waiting(c.waiting);
        gui.HudNext.GotoX = -1;
        EXPECT_EQ(gui.CalculateHudLength(1, 1, 0, nullptr, -1), c.width) << c.what;
        EXPECT_EQ(gui.HudLeft.X, c.left) << c.what;
        EXPECT_EQ(gui.HudRight.X, c.right) << c.what;
        EXPECT_EQ(gui.HudNext.GotoX, c.next) << c.what;
        for (int i = 0; i < 3 && i < c.waiting; ++i) {
            EXPECT_EQ(level->CustomerLeft[size_t(i)]->X, c.cards[i]) << c.what << " card " << i;
            EXPECT_EQ(gui.SlotX(i + 1), c.cards[i]) << c.what << " slot " << i + 1;
        }
        if (c.waiting > 3) {
            EXPECT_EQ(level->CustomerLeft[3]->GotoX, -1) << "a stacked customer has no place";
        }
    }
}

TEST_F(HudOrder, SlideInBouncesOnceThenTheCardsStart) {
    Waiting(2);
    gui.UpdateHudDropPosition();
    EXPECT_EQ(gui.HudCurrentPositionX, -(638.0f / 2 + 542));
    EXPECT_EQ(level->CustomerLeft[0]->State, TCustomer::customerStateStart);
    EXPECT_EQ(level->CustomerLeft[1]->Position, 2);
    int arrivals = 0;
    float lowestAfterBounce = 0;
    for (int t = 0; t < 2000; ++t) {
        const int bounced = gui.HudBounced;
        gui.LogicHud();
        if (!bounced && gui.HudBounced) ++arrivals;
        if (gui.HudBounced) lowestAfterBounce = std::min(lowestAfterBounce, gui.HudCurrentPositionX);
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(gui.HudCurrentPositionX, 0);
    EXPECT_LT(lowestAfterBounce, -15); // it springs back about 21 pixels
    EXPECT_EQ(level->CustomerLeft[0]->State, TCustomer::customerStateNormal);
    EXPECT_EQ(level->CustomerLeft[0]->X, 407);
}

TEST_F(HudOrder, HarvestParticleLowersTheLineOnArrival) {
    struct Case {
        int count;        // owed before
        int left;         // owed after
        bool lineRemains; // an empty line goes
        int state;        // a customer without lines is stamped
    };
    for (const Case& c : {Case{2, 1, true, TCustomer::customerStateNormal},
                          Case{1, 0, false, TCustomer::customerStateFinished}}) {
        level->CustomerLeft = {Customer(1, c.count)};
        auto customer = level->CustomerLeft[0];
        customer->SetStateNormal();
        auto line = customer->ProductList[0];
        ASSERT_EQ(level->HarvestedItem(1, 600, 300), 1);
        EXPECT_EQ(line->DeleteCount, 1);
        ASSERT_EQ(gui.HarvestParticleList.size(), 1u);
        // The curve takes 1000 ms: 200 ticks.
        for (int t = 0; t < 199; ++t)
            gui.LogicHarvestParticle();
        EXPECT_EQ(line->Count, c.count) << "not there yet";
        gui.LogicHarvestParticle();
        gui.LogicHarvestParticle();
        EXPECT_EQ(line->Count, c.left);
        EXPECT_EQ(line->DeleteCount, 0);
        EXPECT_EQ(!customer->ProductList.empty(), c.lineRemains);
        EXPECT_EQ(customer->State, c.state);
        EXPECT_TRUE(gui.HarvestParticleList.empty()) << "an empty effect is dead at once";
    }
}

TEST_F(HudOrder, ComboRewardAddsItsSumWhenItReachesTheMoney) {
    gui.CreateComboParticle(700, 300, 50);
    for (int t = 0; t < 199; ++t)
        gui.LogicComboParticle();
    EXPECT_EQ(gui.ScoreAdder, 0);
    gui.LogicComboParticle();
    gui.LogicComboParticle();
    EXPECT_EQ(gui.ScoreAdder, 50);
    const int before = CurrentGameProgress()->Score;
    for (int frame = 0; frame < 60; ++frame)
        gui.DrawScore();
    // One unit a drawn frame.
    EXPECT_EQ(CurrentGameProgress()->Score, before + 50);
    EXPECT_EQ(gui.ScoreAdder, 0);
}

} // namespace
