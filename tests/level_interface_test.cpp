// The level interface in the real game: the first level of a new normal game
// played through the tool bar, the crops menu and the cards, with pictures of
// the HUD, the crops menu and the tooltips saved for a look.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/tutorial.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Creating the folder is harmless when it exists already, so each saved picture can ask for the
// path again.
std::string OutDir() {
    const std::filesystem::path dir = std::filesystem::path(BuildDir()) / "level-interface";
    std::filesystem::create_directories(dir);
    return dir.string();
}

class LevelInterface : public ::testing::Test {
protected:
    GameHarness h;
    int bounces = 0;

    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
    }
    void TearDown() override { h.Stop(0); }

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TPlayer& Farmer() { return *Farm().player; }
    TGameProgress& Progress() { return *CurrentGameProgress(); }
    TLevelProgress& Level() { return *CurrentLevelProgress(); }

    // A new normal game, started by the title screen.
    void NewNormalGame() {
        CurrentSaveData->gameType = GameModeNormal;
        GameTitleScreen->StartNewGame(1, 0);
    }
    int lastBounced = 0;
    // Counts the moments HudBounced goes from zero to set. A flag that stays up for several ticks
    // is one bounce, and a GUI that doesn't exist yet reads as zero.
    void CountBounce() {
        const int now = GameGUI ? GameGUI->HudBounced : 0;
        if (!lastBounced && now) ++bounces;
        lastBounced = now;
    }
    // Goes one tick at a time, because a bounce that came and went inside a longer run would not
    // be counted.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.Ticks(1);
            CountBounce();
        }
    }
    // Past the campaign's strips and maps into level 001, counting the
    // plank's bounces on the way.
    void TickUntilPlaying() {
        // The condition doubles as a hook: the plank may bounce while the campaign screens are
        // being passed, before Tick is used.
        h.TickPastCampaignScreens([&] {
            CountBounce();
            const bool there = Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                               GamePlay->gameState == TGamePlay::GameStatePlaying &&
                               GamePlay->beforeLevel.levelFileName == "001" &&
                               Farm().farmState == TFarmplay::farmStatePlaying;
            return there;
        });
        ASSERT_EQ(GamePlay->beforeLevel.levelFileName, "001");
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    }
    // Turns map cells of 29 x 27 pixels, starting at 5, 18, into the middle of the object. A 2 x 2
    // object at column 19, row 16 is clicked at 5 + 551 + 29 = 585 and 18 + 432 + 27 = 477. The
    // object's own position is used, so the click lands in its middle whichever of its cells was
    // asked for.
    void ClickOn(int type, int column, int row) {
        TMapObjectPtr o = Farm().map->GetObjectAtMapPosition(column, row, type);
        ASSERT_TRUE(o) << type;
        const int x = 5 + 29 * int(o->mx) + 29 * o->tileWidth / 2;
        const int y = 18 + 27 * int(o->my) + 27 * o->tileHeight / 2;
        h.Click(x, y);
    }
    void Save(const std::string& name) { ASSERT_TRUE(h.SaveFrame(OutDir() + "/" + name)); }
};

TEST_F(LevelInterface, FirstLevelThroughTheToolBarCropsMenuAndCards) {
    NewNormalGame();
    TickUntilPlaying();
    Tutorial->Init(0); // the tutorial's gate comes with its script
    ASSERT_TRUE(GameGUI);
    TGameGUI& gui = *GameGUI;
    ASSERT_TRUE(IsClocklessLevel()) << "normal mode's first level";
    Tick(600);
    EXPECT_EQ(bounces, 1) << "the plank slid in and bounced once";
    EXPECT_EQ(gui.HudCurrentPositionX, 0);
    std::vector<TGuiDrawEntry> log;
    // Entries are gathered while the pointer is set. It aims at a local vector, so it must be
    // cleared before that goes out of scope.
    GuiDrawLog = &log;
    Tick(1);
    GuiDrawLog = nullptr;
    bool clock = false;
    for (const auto& e : log)
        clock |= e.what == "fieldClock" || e.what == "clockArrow";
    EXPECT_FALSE(clock) << "no clock on a clockless level";

    // S opens the crops menu; the flower seed arms the sow pointer.
    h.PressKey(83);
    EXPECT_EQ(gui.showCropsMenu, 1);
    Tick(70);
    Save("crops_menu_open.png");
    // Looked up after the menu has had its 70 ticks, so the click uses the button's present place.
    const TButtonPtr flower = gui.cropsMenu->FindButton("btnFlower");
    ASSERT_GT(Progress().numCrops[1], 0);
    h.Click(int(flower->x) + flower->w / 2, int(flower->y) + flower->h / 2);
    EXPECT_EQ(Farmer().isShowingPlantPointer, 1);
    // A right click drops it and closes the menu.
    h.Click(500, 400, 2);
    EXPECT_EQ(Farmer().isShowingPlantPointer, 0);
    EXPECT_EQ(gui.showCropsMenu, 0);

    // The shovel's tooltip after the pointer rests on it.
    const TButtonPtr shovel = gui.MainMenu->FindButton("shovel");
    h.MoveMouse(int(shovel->x) + 10, int(shovel->y) + 10);
    Tick(120);
    Save("shovel_tooltip.png");

    // Crates, the ripe plot, the barn: the flower flies to its card.
    const int money = Progress().Score;
    const int price = Farm().GetScoreForItem(1, 0, 0);
    // Finds the first line that wants a flower. Holding the shared pointer keeps the line readable
    // even after its customer has left the queue.
    std::shared_ptr<TCustomerProduct> line;
    for (const auto& c : Level().CustomerLeft)
        for (const auto& l : c->ProductList)
            if (l->ContentType == 1 && !line) line = l;
    ASSERT_TRUE(line);
    const int owed = line->Count;
    // Gives the first ripe plot among three in row 11, or null. The cast turns both a missing
    // object and one of another type into null, so a single test covers them.
    auto ripePlot = [&]() -> std::shared_ptr<TSoil> {
        for (int column : {7, 9, 11}) {
            auto p =
                std::dynamic_pointer_cast<TSoil>(Farm().map->GetObjectAtMapPosition(column, 11, objTypeSoil));
            if (p && p->IsRipe()) return p;
        }
        return nullptr;
    };
    ClickOn(objTypeCrates, 19, 16);
    // The fixed runs of ticks between clicks give each errand time to play out before the next is
    // ordered.
    Tick(400);
    // Growth is waited for with a limit: 6000 ticks are 30 s, after which the assertion below
    // reports the missing plot.
    for (int i = 0; i < 6000 && !ripePlot(); ++i)
        Tick();
    const auto plot = ripePlot();
    ASSERT_TRUE(plot);
    ClickOn(objTypeSoil, int(plot->mx), int(plot->my));
    Tick(800);
    ClickOn(objTypeBarn, 19, 6);
    bool flew = false, shotProduct = false;
    // Ends on the tick the line goes down. On the way it notes that a particle was in the air and
    // takes one picture, 100 ticks after the first was seen.
    for (int i = 0; i < 4000 && line->Count == owed; ++i) {
        Tick();
        if (!gui.HarvestParticleList.empty()) flew = true;
        if (flew && !shotProduct) {
            Tick(100);
            Save("product_in_flight.png");
            shotProduct = true;
        }
    }
    EXPECT_TRUE(flew) << "a particle flew to the card";
    EXPECT_EQ(line->Count, owed - 1) << "the line went down on arrival";
    // The money is counted up bit by bit, so the full price is looked for after a pause.
    Tick(400);
    EXPECT_EQ(Progress().Score, money + price) << "the money counted in whole";

    // Hovering a card's product line shows its tooltip (the first customer,
    // who wanted one flower, may have left).
    std::shared_ptr<TCustomerProduct> shown;
    for (const auto& c : Level().CustomerLeft)
        for (const auto& l : c->ProductList)
            if (l->Count > 0 && !shown) shown = l;
    ASSERT_TRUE(shown);
    // Waits while the front customer is finished but still in the queue.
    for (int i = 0; i < 1000 && Level().CustomerLeft.front()->State == TCustomer::customerStateFinished; ++i)
        Tick();
    Tick(300); // the next card moves up
    GuiDrawLog = &log;
    // The log still holds the frame from the clock check, so it is emptied before tooltips are
    // looked for.
    log.clear();
    // The line's position is read after the cards have moved, because the pointer must rest on
    // where it is drawn now.
    h.MoveMouse(int(shown->X) - 10, int(shown->Y) + 10);
    Tick(120);
    GuiDrawLog = nullptr;
    bool tooltip = false;
    for (const auto& e : log)
        tooltip |= e.what == "TooltipUI" || e.what == "TooltipCrops";
    EXPECT_TRUE(tooltip) << "card product tooltip";
    Save("card_tooltip.png");

    // After the last customer the end pieces rise away.
    for (auto& c : Level().CustomerLeft)
        c->ProductList.clear();
    // Walks a copy of the queue, so that SetStateFinished may change the real one without
    // upsetting the loop.
    for (auto& c : std::vector(Level().CustomerLeft))
        c->SetStateFinished();
    for (int i = 0; i < 3000 && !Level().CustomerLeft.empty(); ++i)
        Tick();
    ASSERT_TRUE(Level().CustomerLeft.empty());
    // The resting height is noted so that the loop can stop at the first change, with a limit in
    // case the plank never moves.
    const float restY = gui.HudLeft.Y;
    for (int i = 0; i < 3000 && gui.HudLeft.Y == restY; ++i)
        Tick();
    Save("plank_risen.png");
    EXPECT_LT(gui.HudLeft.DrawY, 0) << "left piece rose out of view";
    EXPECT_LT(gui.HudRight.DrawY, 0) << "right piece rose out of view";
}

TEST_F(LevelInterface, FullHudWithClockThreeCardsAndTheStack) {
    NewNormalGame();
    TickUntilPlaying();
    Tutorial->Init(0);
    // A level with a clock and six customers waiting.
    Progress().CurrentChapter = 2;
    CurrentLevelData()->TimeLimit = 300;
    Level().TimeLeft = 200;
    auto& queue = Level().CustomerLeft;
    ASSERT_FALSE(queue.empty());
    const int faces[] = {2, 5, 7, 9, 11, 13};
    // Each row is one customer's products, and zeros pad the short rows and are skipped below. The
    // first customer therefore has three lines, the second two and the last one.
    const int products[][3] = {{1, 2, 3}, {5, 6, 0}, {8, 9, 10}, {4, 0, 0}, {7, 0, 0}, {12, 0, 0}};
    queue.clear();
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_shared<TCustomer>();
        c->CharacterImage = faces[i];
        for (int p : products[i]) {
            if (!p) continue;
            auto l = std::make_shared<TCustomerProduct>();
            l->ContentType = p;
            l->Count = 1 + i;
            c->ProductList.push_back(l);
        }
        queue.push_back(c);
    }
    // The queue was swapped without the GUI's knowledge, so its drop position is worked out again
    // before the plank is given time to settle.
    GameGUI->UpdateHudDropPosition();
    Tick(600);
    GameGUI->OpenCropsMenu(0, 0);
    Tick(80);
    // The percentage clock's tooltip.
    h.MoveMouse(int(GameGUI->HudLeft.X) + 72, 40);
    Tick(120);
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    // One tick only, because the counts below are per frame and a second frame would double them.
    Tick(1);
    GuiDrawLog = nullptr;
    Save("hud_six_customers.png");
    int cards = 0, stack = 0, pie = 0, tooltip = 0;
    for (const auto& e : log) {
        cards += e.what == "fieldPlank";
        stack += e.what == "next2";
        pie += e.what == "clockArrow";
        // rfind with position 0 tests whether the entry starts with the tooltip's text, so
        // anything drawn after it on the line doesn't matter.
        tooltip += e.what.rfind("text:" + GameText->FindString("CropsTooltipClock"), 0) == 0;
    }
    EXPECT_EQ(cards, 3) << "three cards, the rest in the stack";
    EXPECT_EQ(stack, 1) << "three behind the third";
    EXPECT_EQ(pie, 1);
    EXPECT_EQ(tooltip, 1) << "the clock's tooltip";
}

} // namespace
