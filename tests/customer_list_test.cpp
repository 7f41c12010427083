// The list of waiting customers through the real game: its columns, order
// lines and totals as drawn, the drop and the ways to close it, the product
// tooltip over its icons, the level standing still under it, and a level left
// with it open and continued with it open.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/trophies.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "frontend/title_screen.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/customer_list_window.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"
#include "platform/byte_stream.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::pair<int, int>>; // product code, count

// Builds one order line for each pair, in the order given. A code given twice stays two lines,
// which the totals test relies on when it expects the window to add them up.
std::shared_ptr<TCustomer> MakeCustomer(int picture, const Lines& lines) {
    auto c = std::make_shared<TCustomer>();
    c->CharacterImage = picture;
    for (const auto& [code, count] : lines) {
        auto line = std::make_shared<TCustomerProduct>();
        line->ContentType = code;
        line->Count = count;
        c->ProductList.push_back(line);
    }
    return c;
}

// What one draw of the window logged.
std::vector<TGuiDrawEntry> DrawnList() {
    // The global log pointer is aimed at this local vector for a single draw and set to null
    // before the return, so no later draw can write to a vector that is gone.
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    GamePlay->CustomerListWindow.Draw();
    GuiDrawLog = nullptr;
    return log;
}

// The index of the first entry of that name, or -1.
int Find(const std::vector<TGuiDrawEntry>& log, const std::string& what, size_t from = 0) {
    // The search starts at from and stops at the first match. Callers that index with the result
    // check for -1 first where an entry may be missing, because -1 cast to size_t is a huge index.
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].what == what) return int(i);
    return -1;
}

// Enter until the window has closed: windows take keys once they stand.
template <class Open>
void CloseWhile(GameHarness& h, Open open) {
    // Up to 400 presses, 10 ticks apart, so a window still dropping gets more chances to take the
    // key. The condition is read before each press, so no Enter is sent once the window has gone.
    for (int i = 0; i < 400 && open(); ++i) {
        h.PressKey(plat::vk::Return);
        h.Ticks(10);
    }
    // A fatal assertion leaves just this helper, not its caller. The tests wrap their way to a
    // level in ASSERT_NO_FATAL_FAILURE so that a failure in here stops them too.
    ASSERT_FALSE(open());
}

// A new game of the mode, started as the title screen starts it, played on
// with the order-complete word to the start of the level, its start window
// and start message closed; strips, maps and the trophy room are left as a player leaves them.
void PlayOnTo(GameHarness& h, int mode, const std::string& level) {
    // Each pass of the loop below waits until a level is playing, closes its opening windows, and
    // either stops at the wanted level or completes this one and goes round again. It ends at that
    // level or at a failed assertion.
    CurrentSaveData->gameType = mode;
    GameTitleScreen->StartNewGame(1, 0);
    for (;;) {
        // All four conditions are needed: the game screen can be current while a change of screen
        // or a fade is still under way, and the level must have reached its playing state as well.
        const auto playing = [] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && !Game->Fading() &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying;
        };
        // The 20000 rounds are a limit for a game that gets stuck. The current screen is looked at
        // again in each round, so a trophy room that opens on the way is left with Escape.
        for (int i = 0; i < 20000 && !playing(); ++i) {
            if (Game->CurrentTScreen == TrophyRoomScreen && !Game->DestinationTScreen && !Game->Fading())
                h.PressKey(plat::vk::Escape);
            else
                h.TickPastCampaignScreens(playing, 1);
        }
        ASSERT_TRUE(playing()) << "on the way to " << level;
        if (Tutorial) Tutorial->Init(0);
        CloseWhile(h, [] { return GamePlay->RoundStartWindow.Active != 0; });
        // Some levels open on a start message, closed with Enter as its OK.
        CloseWhile(h, [] { return LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active; });
        // The name is compared after both windows are closed, so the wanted level is handed to the
        // test ready to play, just like the ones passed through.
        if (GamePlay->beforeLevel.levelFileName == level) break;
        plat::InjectText("grumbelow"); // the order complete at once
        h.Ticks(20);
        ASSERT_TRUE(GamePlay->RoundEndWindow.Active);
        CloseWhile(h, [] { return GamePlay->RoundEndWindow.Active != 0; });
    }
    ASSERT_EQ(GamePlay->farmplay->farmState, TFarmplay::farmStatePlaying);
}

// Every test gets its own harness, started in SetUp and stopped in TearDown, and so begins with a
// freshly started game. Sounds gathers the names the farm plays, in order; a test clears it before
// the stretch it wants to check.
class CustomerList : public ::testing::Test {
protected:
    GameHarness h;
    std::vector<std::string> sounds;

    void SetUp() override {
        // The first harness message is added to the failure text; the empty check keeps the index
        // off an empty list.
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        // The listener captures this fixture, so TearDown has to take it away before the fixture
        // is destroyed.
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        h.Ticks(1);
    }
    void TearDown() override {
        // Both globals are reset before the game stops, so nothing done while stopping reaches the
        // fixture or a test's local log.
        FarmSoundListener = nullptr;
        GuiDrawLog = nullptr;
        h.Stop(0);
    }

    // These three look their object up on each call, so a test that moves on to another level does
    // not hold a reference to the old one.
    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TCustomerListWindow& List() { return GamePlay->CustomerListWindow; }
    TLevelProgress& Level() { return *CurrentLevelProgress(); }

    void PlayLevel(int mode, const std::string& level) { PlayOnTo(h, mode, level); }
    // Replaces the whole queue. Pictures run from 1 to 13 and start over: the 14th customer has i
    // = 13, and 13 % 13 + 1 gives 1.
    void Customers(int n, const Lines& lines) {
        Level().CustomerLeft.clear();
        for (int i = 0; i < n; ++i)
            Level().CustomerLeft.push_back(MakeCustomer(i % 13 + 1, lines));
    }
    // Opened and landed, the opening over.
    void OpenAndLand() {
        // Waits for the fall and the opening animation both to end, with 1000 ticks as the limit,
        // then checks that the window stands exactly at its resting height. The fixed coordinates
        // in the tests hold just there.
        List().Show();
        ASSERT_TRUE(List().Active);
        for (int i = 0; i < 1000 && (List().drop.doMenuFalling || List().ShowAnimation); ++i)
            h.Ticks(1);
        ASSERT_EQ(List().drop.fallMenuY, TWindowDrop::RestY);
    }
    void Press(int key) {
        // The key is held for exactly one tick, so the game sees it down while the drop being
        // tested hardly moves on.
        plat::InjectKey(key, true);
        h.Ticks(1);
        plat::InjectKey(key, false);
    }
    std::vector<uint8_t> TrophyBytes() {
        // Comparing the saved form covers everything the trophies write out, without the test
        // having to name each counter.
        plat::ByteWriter w;
        CurrentSaveData->trophies->Save(&w);
        return w.Bytes();
    }
    void Shot(const std::string& name) { EXPECT_TRUE(h.SaveFrame(BuildDir() + "/" + name + ".png")); }
};

TEST_F(CustomerList, ColumnsOfEightNumberedWithTheirOrders) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "001"));
    struct Case {
        int customers;
        Lines lines;
        int probe; // the customer looked at, from 1
        int x, y;  // where its row stands
    };
    const Lines one = {{5, 2}};
    const Lines three = {{5, 2}, {2, 15}, {113, 1}};
    // For customer n, x is 279 + 271 * ((n - 1) / 8) and y is 218 + 41 * ((n - 1) % 8). Number 20
    // gives 19 / 8 = 2 and 19 % 8 = 3, so 821 and 341. Numbers 8, 9, 16 and 17 test both sides of
    // a column break.
    const Case cases[] = {
        {9, one, 1, 279, 218},   {9, one, 8, 279, 505},   {9, one, 9, 550, 218},   {17, one, 16, 550, 505},
        {17, one, 17, 821, 218}, {20, one, 20, 821, 341}, {1, three, 1, 279, 218}, {4, three, 3, 279, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.customers) + " customers, #" + std::to_string(c.probe));
        Customers(c.customers, c.lines);
        OpenAndLand();
        const auto log = DrawnList();
        // The full stop is part of the search, so customer 2 is not mistaken for a count of 2.
        const int number = Find(log, "text:" + std::to_string(c.probe) + ".");
        ASSERT_GE(number, 0);
        EXPECT_EQ(log[size_t(number)].x, float(c.x - 35));
        EXPECT_EQ(log[size_t(number)].y, float(c.y - 13));
        EXPECT_EQ(log[size_t(number)].r + log[size_t(number)].g + log[size_t(number)].b, 0) << "in black";
        // A row is logged as number, face, then an icon and a count for each line. With three
        // lines the last count is at number + 7, which must exist before the entries are read.
        ASSERT_LT(size_t(number) + 1 + 2 * c.lines.size(), log.size());
        const TGuiDrawEntry& face = log[size_t(number) + 1];
        EXPECT_EQ(face.what, "customer");
        EXPECT_EQ(face.x, float(c.x + 10));
        EXPECT_EQ(face.y, float(c.y));
        for (size_t j = 0; j < c.lines.size(); ++j) {
            const TGuiDrawEntry& icon = log[size_t(number) + 2 + 2 * j];
            const TGuiDrawEntry& count = log[size_t(number) + 3 + 2 * j];
            EXPECT_EQ(icon.what, "icon");
            // The first icon is 52 right of the row's x and each further one another 52: for the
            // first column 331, 383 and 435.
            EXPECT_EQ(icon.x, float(c.x + 52 * int(j + 1)));
            EXPECT_EQ(icon.y, float(c.y));
            EXPECT_EQ(count.what, "text:" + std::to_string(c.lines[j].second));
            EXPECT_EQ(count.x, icon.x + 15);
            EXPECT_EQ(count.y, float(c.y - 13));
            EXPECT_EQ(std::make_tuple(count.r, count.g, count.b), std::make_tuple(55, 0, 0));
        }
        // The number after the last customer must be missing, which shows that the list ends where
        // the queue does.
        EXPECT_EQ(Find(log, "text:" + std::to_string(c.customers + 1) + "."), -1);
        const int title = Find(log, "text:" + GameText->FindString("CustomersLeft"));
        ASSERT_GE(title, 0);
        EXPECT_EQ(std::make_pair(log[size_t(title)].x, log[size_t(title)].y), std::make_pair(512.0f, 140.0f));
        EXPECT_EQ(List().Menu->FindButton("ok")->y, 575);
        // Closed before the next case, which fills the queue anew and shows the list again.
        h.PressKey(plat::vk::Escape);
        ASSERT_FALSE(List().Active);
    }
}

TEST_F(CustomerList, TheTotalsAreCountedOnceAtShowAndCentredAsIfSixtyWide) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "001"));
    struct Case {
        std::vector<Lines> orders;
        std::vector<std::pair<int, std::string>> totals; // icon x, count text
    };
    // Totals stand in the order in which products first appear, not by code: in the second case 5
    // comes before 2. With n kinds the first icon is at 512 - 30 * n - 5 and the next ones 65
    // apart, so two kinds give 447 and 512.
    const Case cases[] = {
        {{{{5, 2}}, {{5, 3}}}, {{477, "5"}}},
        {{{{5, 2}, {2, 1}}, {{2, 4}}}, {{447, "2"}, {512, "5"}}},
        {{{{1, 1}}, {{2, 2}}, {{3, 3}, {1, 6}}}, {{417, "7"}, {482, "2"}, {547, "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals.size());
        Level().CustomerLeft.clear();
        for (const Lines& order : c.orders)
            Level().CustomerLeft.push_back(MakeCustomer(1, order));
        OpenAndLand();
        // A line served while the list is open leaves the totals as they were.
        Level().CustomerLeft.front()->ProductList.front()->Count = 0;
        const auto log = DrawnList();
        std::vector<std::pair<int, std::string>> drawn;
        // The last customer's number marks where the search for totals may begin, as the totals
        // are drawn after the rows.
        const int last = Find(log, "text:" + std::to_string(c.orders.size()) + ".");
        ASSERT_GE(last, 0);
        // The two entries skipped are the number and the face. The icons of that customer's own
        // order are passed over by their height, since totals stand at 544.
        for (size_t i = size_t(last) + 2; i < log.size(); ++i) {
            if (log[i].what != "icon" || log[i].y != 544) continue;
            ASSERT_LT(i + 1, log.size());
            EXPECT_EQ(log[i + 1].x, log[i].x + 15);
            EXPECT_EQ(log[i + 1].y, 531);
            // Cuts off the five characters of "text:" and leaves the count.
            drawn.emplace_back(int(log[i].x), log[i + 1].what.substr(5));
        }
        // In the first case the 2 of the first order is now 0, yet the total must still read 5 and
        // not 3.
        EXPECT_EQ(drawn, c.totals);
        h.PressKey(plat::vk::Escape);
    }
}

TEST_F(CustomerList, EverythingMovesWithTheDrop) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "001"));
    Customers(3, {{5, 2}});
    List().Show();
    // Long enough to have left the top, short enough to be still falling; the next checks make
    // sure of both.
    h.Ticks(60);
    ASSERT_TRUE(List().drop.doMenuFalling);
    const float y = List().drop.fallMenuY;
    ASSERT_LT(y, 300);
    const auto log = DrawnList();
    const int first = Find(log, "text:1.");
    ASSERT_GE(first, 0);
    // The row's height is cut to a whole number before the 13 is taken off, so the test must round
    // in the same order. At rest, 384 - 166 gives the 218 of the first row.
    EXPECT_EQ(log[size_t(first)].y, float(int(y - 166) - 13));
    EXPECT_EQ(log[size_t(Find(log, "backgroundList"))].y, y);
    // The title keeps the fraction of the falling height, unlike the rows and totals, which are
    // cut to whole pixels.
    EXPECT_EQ(log[size_t(Find(log, "text:" + GameText->FindString("CustomersLeft")))].y, 140 + y - 384);
    // All three customers want the same product, so there is a single total, and it is the last
    // icon drawn.
    int total = -1; // the last icon: the totals' one kind
    for (int i = 0; i < int(log.size()); ++i)
        if (log[size_t(i)].what == "icon") total = i;
    ASSERT_GT(total, first);
    EXPECT_EQ(log[size_t(total)].y, float(int(y + 160)));
    EXPECT_FLOAT_EQ(List().Menu->FindButton("ok")->y, y + 191);
}

TEST_F(CustomerList, OkEnterOrEscapeDuringTheDropCloseAndTheNextShowDropsAgain) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "001"));
    Customers(5, {{5, 1}});
    // Way 0 clicks OK, way 1 presses Enter and way 2 presses Escape. Each pass opens the list
    // again after the one before closed it in mid-fall.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        sounds.clear();
        List().Show();
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateCustomerListWindow);
        EXPECT_EQ(SharedState->disableButtons, 1);
        h.Ticks(40);
        ASSERT_TRUE(List().drop.doMenuFalling);
        if (way == 0) {
            // The button falls with the window, so its place is read now and the click aimed at
            // its middle.
            const TButton& ok = *List().Menu->FindButton("ok");
            plat::InjectMouseMove(int(ok.x) + ok.w / 2, int(ok.y) + ok.h / 2);
            // The button goes down and is not released until after the checks, so the press alone
            // has to close the list.
            plat::InjectMouseButton(1, true);
            h.Ticks(1);
        } else {
            Press(way == 1 ? plat::vk::Return : plat::vk::Escape);
        }
        EXPECT_FALSE(List().Active);
        EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
        EXPECT_EQ(SharedState->disableButtons, 0);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        // Closing does not end the fall, so the flag is still set. The next Show must therefore
        // start the drop afresh by itself.
        EXPECT_EQ(List().drop.doMenuFalling, 1) << "left as it was";
        plat::InjectMouseButton(1, false);
        // A few ticks with the pointer still where OK was, so that a click passed on to the level
        // beneath would show up.
        h.Ticks(5);
        EXPECT_FALSE(List().Active) << "the closing click opened nothing";
        EXPECT_EQ(sounds, std::vector<std::string>{}) << "closed before it landed";
    }
    // The next opening falls from the top again and lands once.
    sounds.clear();
    List().Show();
    h.Ticks(1);
    EXPECT_EQ(List().drop.fallMenuY, TCustomerListWindow::StartY);
    // This calls Show a second time while the list is already falling; still a single landing
    // sound is expected.
    OpenAndLand();
    EXPECT_EQ(sounds, std::vector<std::string>{"windowland"});
    EXPECT_FALSE(List().ShowAnimation) << "the opening is over and dropped";
}

TEST_F(CustomerList, AnIconUnderThePointerShowsTheProductTooltip) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "001"));
    // The rows stand at 218 and 259 with icons at 331 and 383. The three kinds have their totals
    // at 417, 482 and 547, at height 544; the pointer positions below are picked from these.
    Level().CustomerLeft = {MakeCustomer(3, {{5, 2}}), MakeCustomer(4, {{2, 1}, {113, 3}})};
    OpenAndLand();
    struct Case {
        int x, y;
        int iconX; // -1: none
        int kind;
    };
    const Case cases[] = {
        {335, 215, 331, 5},                      // the first customer's wheat
        {330, 250, 331, 2},                      // the second's orange
        {390, 255, 383, 113},                    // and its big ice cream
        {420, 540, 417, 5},                      // the totals: wheat, orange, big ice cream
        {545, 540, 547, 113}, {600, 400, -1, 0}, // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        h.MoveMouse(c.x, c.y);
        // The pointer rests for 150 ticks to give the tooltip time to come up, and just the one
        // tick after that is logged.
        h.Ticks(150);
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        h.Ticks(1);
        GuiDrawLog = nullptr;
        // The value compared is the x of the icon under the pointer, with -1 when there is none.
        EXPECT_EQ(GameGUI->MouseWasOverThisButton, c.iconX);
        // Either panel picture counts as a tooltip, so the test does not depend on which one a
        // product uses.
        const bool tooltip = Find(log, "TooltipUI") >= 0 || Find(log, "TooltipCrops") >= 0;
        EXPECT_EQ(tooltip, c.iconX != -1);
        if (c.iconX == -1) continue;
        EXPECT_EQ(GameGUI->MouseOverProduct, c.kind);
        EXPECT_GE(Find(log, "text:" + GameGUI->CropPopupText(c.kind)), 0);
    }
    // A full list and its tooltip, for a look.
    Customers(17, {{5, 2}, {2, 1}, {8, 3}});
    // The list is still open from the loop and its totals were counted at Show, so it has to be
    // closed and opened again to count the 17 new customers.
    h.PressKey(plat::vk::Escape);
    OpenAndLand();
    // This is the first icon of customer 10: second column, 550 + 52 = 602, second row, 218 + 41 =
    // 259.
    h.MoveMouse(602, 258);
    h.Ticks(150);
    Shot("customer_list_17_tooltip");
}

TEST_F(CustomerList, TheLevelStandsUnderTheListAndNoTrophyCounterMoves) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(GameModeNormal, "002"));
    // Without a running clock, time standing still under the list would prove nothing.
    ASSERT_TRUE(Level().ClockTimer && Level().ClockTimer->Active);
    h.Ticks(300);
    // Taken before the list opens, so the comparison covers the opening as well as the long wait.
    const std::vector<uint8_t> trophies = TrophyBytes();
    OpenAndLand();
    const int left = Level().TimeLeft;
    const size_t waiting = Level().CustomerLeft.size();
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    h.Ticks(1);
    GuiDrawLog = nullptr;
    EXPECT_GE(Find(log, "text:" + GameText->FindString("Paused")), 0) << "the clock reads Paused";
    // At 5 ms a tick this is 15 seconds. The 400 ticks after closing are 2 seconds, enough for the
    // clock to lose at least one.
    h.Ticks(3000);
    EXPECT_EQ(Level().TimeLeft, left) << "15 s open, not a second gone";
    EXPECT_EQ(Level().CustomerLeft.size(), waiting);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateCustomerListWindow);
    EXPECT_EQ(TrophyBytes(), trophies);
    h.PressKey(plat::vk::Escape);
    h.Ticks(400);
    EXPECT_LT(Level().TimeLeft, left) << "the clock runs again";
}

TEST_F(CustomerList, FreeModeOpensNothing) {
    CurrentSaveData->gameType = GameModeFree;
    GameTitleScreen->StartNewGame(1, 0);
    // Set by hand because this test does not play on to a level. With the state at playing and
    // customers waiting, the free mode is what is left to keep the list shut.
    Farm().farmState = TFarmplay::farmStatePlaying;
    Customers(4, {{5, 1}});
    List().Show();
    EXPECT_FALSE(List().Active);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(SharedState->disableButtons, 0);
}

TEST_F(CustomerList, EveryNameTheListUsesIsInTheDataSet) {
    EXPECT_TRUE(GameImages->backgroundList);
    EXPECT_FALSE(GameText->FindString("CustomersLeft").empty());
    // Sounds are looked up by name at run time, so a missing one would not stop the build.
    for (const char* sound : {"windowland", "buttonMO", "buttonclick"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    ASSERT_TRUE(List().Menu);
    const TButtonPtr ok = List().Menu->FindButton("ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->OKButton, 1);
    EXPECT_EQ(ok->x, 452);
}

// Level 005 has a fourth customer waiting in the stack: a click on it opens
// the list, and a game left with the list open comes back with it open.
TEST(CustomerListInTheGame, TheStackOpensItAndAGameLeftWithItOpenReturnsWithIt) {
    // The process id keeps test runs side by side out of each other's folder; a folder left under
    // the same name is removed first.
    const fs::path kept = fs::temp_directory_path() / ("zf-list-kept-" + std::to_string(::getpid()));
    fs::remove_all(kept);
    {
        // The inner block ends the first game before the second harness is made. What passes
        // between the two is the copied folder.
        GameHarness h;
        ASSERT_TRUE(h.Start());
        h.Ticks(2);
        plat::InjectText("Lister");
        h.Ticks(2);
        h.PressKey(plat::vk::Return);
        ASSERT_EQ(CurrentPlayer->Name, "Lister");
        ASSERT_NO_FATAL_FAILURE(PlayOnTo(h, GameModeNormal, "005"));
        ASSERT_EQ(CurrentLevelProgress()->CustomerLeft.size(), 4u);
        h.Ticks(600); // the plank has slid in
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        h.Ticks(1);
        GuiDrawLog = nullptr;
        const int next = Find(log, "fieldNext");
        ASSERT_GE(next, 0) << "the stack is shown";
        // The place comes from the logged drawing of the stack, so the test follows it if the
        // layout moves. The click below uses the same point.
        h.MoveMouse(int(log[size_t(next)].x), int(log[size_t(next)].y) - 4);
        EXPECT_EQ(GameGUI->MouseOverNextCustomers, 1);
        h.Click(int(log[size_t(next)].x), int(log[size_t(next)].y) - 4);
        ASSERT_TRUE(GamePlay->CustomerListWindow.Active);
        EXPECT_EQ(GamePlay->farmplay->farmState, TFarmplay::farmStateCustomerListWindow);
        h.Ticks(400);
        // Emptied first, or entries from the earlier tick would be searched along with this draw.
        log.clear();
        GuiDrawLog = &log;
        GamePlay->CustomerListWindow.Draw();
        GuiDrawLog = nullptr;
        EXPECT_GE(Find(log, "text:4."), 0);
        EXPECT_EQ(Find(log, "text:5."), -1);
        h.PressKey(plat::vk::Escape);
        EXPECT_FALSE(GamePlay->CustomerListWindow.Active);
        EXPECT_EQ(GamePlay->farmplay->farmState, TFarmplay::farmStatePlaying);
        // A menu that does not exist counts as not open; the null check comes first so that Active
        // is not read through a null pointer.
        EXPECT_EQ(GameGUI->gameMenu && GameGUI->gameMenu->Active, false) << "Escape went to the list only";
        // Opened again and left by quitting, which stores the game.
        GamePlay->CustomerListWindow.Show();
        // After 50 ticks the list is open when the game is left, and nothing closes it before the
        // stop.
        h.Ticks(50);
        h.Stop(1);
        fs::copy(h.SharedFolder(), kept, fs::copy_options::recursive);
    }
    GameHarness h;
    // The saved folder has to be in place before Start, so that the second game finds the player
    // and the level when it comes up.
    fs::create_directories(h.SharedFolder());
    fs::copy(kept, h.SharedFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(kept);
    ASSERT_TRUE(h.Start());
    h.Ticks(2);
    // Escape is sent just when the intro is showing; otherwise the key would go to the title
    // screen itself.
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    h.Ticks(400);
    const TButtonPtr& cont = GameTitleScreen->btnContinue;
    h.Click(int(cont->x) + cont->w / 2, int(cont->y) + cont->h / 2);
    ASSERT_TRUE(h.TickPastCampaignScreens([] {
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && !Game->Fading() &&
               GamePlay->gameState == TGamePlay::GameStatePlaying;
    })) << (Game->CurrentTScreen == GameTitleScreen)
        << " " << GamePlay->gameState << " " << LoadingSaveGame;
    EXPECT_EQ(GamePlay->beforeLevel.levelFileName, "005");
    // Nothing here has called Show or clicked the stack in this second game, so an open list can
    // come from the stored game alone.
    EXPECT_TRUE(GamePlay->CustomerListWindow.Active);
    EXPECT_EQ(GamePlay->farmplay->farmState, TFarmplay::farmStateCustomerListWindow);
    // The restored list must also take keys and close, not merely be drawn.
    h.PressKey(plat::vk::Escape);
    EXPECT_FALSE(GamePlay->CustomerListWindow.Active);
    h.Stop(0);
}

} // namespace
