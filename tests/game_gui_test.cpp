// The level interface on the real game's data: the tool bar's buttons and
// keys switching the farmer's and the farm's modes (on a recording link), the
// crops menu's slide, the tooltips' delays and texts, and the OK dialog slot.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "framework/banks.h"
#include "framework/dialog.h"
#include "framework/game.h"
#include "framework/image_load.h"
#include "framework/menu.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/gui_farm_link.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Records every call in order; the queries answer from its fields.
class TRecordingLink : public TGuiFarmLink {
public:
    // The calls stand in one string with single spaces between them, so a test that compares it
    // checks order, number and names at once.
    std::string calls;
    // Answers for the queries, set by the test. The commands leave them alone: TurnOnDigMode()
    // records "DigOn" but dig stays as it was, so a test picks the starting mode by hand.
    int dig = 0, sow = 0, del = 0, moving = 0, state = 0;

    // The space goes in only when something is already there. An empty string therefore means that
    // no command came, and "DigOff SowOff" has no blanks at its ends.
    void Add(const char* what) {
        if (!calls.empty()) calls += ' ';
        calls += what;
    }
    void TurnOffDigMode() override { Add("DigOff"); }
    void TurnOnDigMode() override { Add("DigOn"); }
    void TurnOffSowMode() override { Add("SowOff"); }
    void TurnOnDeleteMode() override { Add("DelOn"); }
    void TurnOffDeleteMode() override { Add("DelOff"); }
    void SpellModeTurnOff() override { Add("SpellOff"); }
    void TurnOffSpellPointer() override { Add("SpellPointerOff"); }
    // Carries the crop number into the record: crop 3 adds "Sow3". The temporary string lives
    // until Add returns, so its c_str() is good for the whole call.
    void ToggleSowing(int crop) override { Add(("Sow" + std::to_string(crop)).c_str()); }
    // The queries add nothing to the record. The GUI may ask as often as it likes without changing
    // an expected string.
    int DigPointerOn() override { return dig; }
    int SowPointerOn() override { return sow; }
    int DeletePointerOn() override { return del; }
    void AbortMovedObject() override { Add("Abort"); }
    void ToggleMoveMode() override { Add("ToggleMove"); }
    int IsMovingObjects() override { return moving; }
    void ToggleShop() override { Add("ToggleShop"); }
    void TurnOffShop() override { Add("ShopOff"); }
    void SpellbookTurnOn() override { Add("BookOn"); }
    void SpellbookTurnOff() override { Add("BookOff"); }
    void DisableAllClouds() override { Add("Clouds"); }
    int FarmState() override { return state; }
};

// Counts its Manage calls and answers 0 until told to close.
class TCountingDialog : public TDialog {
public:
    // Returned by each Manage call. A test keeps its own pointer to the dialog and sets this to 1
    // to close it.
    int result = 0;
    int Manage() override { return result; }
};

// Runs a TGameGUI of its own on top of a started game. The harness supplies the real data and the
// globals, while the recording link stands where the farm would be, so the tests see the GUI's
// commands without a farm acting on them.
class GameGUITest : public ::testing::Test {
protected:
    GameHarness h;
    // Shared with the GUI. Fresh() replaces the contents and not the object, so this pointer and
    // gui->farmLink go on meaning the same recorder.
    std::shared_ptr<TRecordingLink> link = std::make_shared<TRecordingLink>();
    std::unique_ptr<TGameGUI> gui;

    // The start is asserted because Fresh() needs the loaded game. The one tick runs the load, and
    // only then can a GUI be built.
    void SetUp() override {
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
        Fresh();
    }
    // Takes the log pointer away first, as the tests aim it at local vectors, then destroys the
    // GUI while the game it draws on is still running.
    void TearDown() override {
        GuiDrawLog = nullptr;
        gui.reset();
        h.Stop(0);
    }
    // Gives a test, or one row of a table, a new GUI with nothing recorded. The link is set before
    // Load and Start so that calls made there have somewhere to go, and it is wiped afterwards so
    // that they do not count.
    void Fresh() {
        gui = std::make_unique<TGameGUI>();
        gui->farmLink = link;
        gui->Load();
        gui->Start();
        *link = TRecordingLink();
        // The shared state and the mouse are globals that outlive a GUI, so a new GUI alone would
        // still see the last row's flags and clicks.
        SharedState->ClearAll();
        GameMouse->MBL = GameMouse->MBR = 0;
    }
    // The poll stands between press and release, so the press is taken in while the key is down.
    // The GUI acts on it in the Ticks call that follows.
    static void Key(int code) {
        plat::InjectKey(code, true);
        plat::PollSystem();
        plat::InjectKey(code, false);
    }
    // Advances the GUI's clicks and counters alone, without drawing, Logic() or the harness. The
    // tests count a tick as 5 ms, so 60 ticks are 300 ms.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            gui->CheckButtonClicks();
    }
};

// Checks that each tool first ends the other modes and then switches its own, in a fixed order.
// For "move" from plain play the modes go off, the clouds follow, and ToggleMove comes last; when
// already moving, Abort takes its place.
TEST_F(GameGUITest, ToolBarSwitchesModesInTheirOrder) {
    enum Start { Plain, Digging, Deleting, Moving, Spellbook };
    struct Case {
        const char* trigger; // a button name, or "key" and the code
        int key;
        Start start;
        int paused;
        const char* calls;
    };
    // Keys are given by code: 27 is Esc, 68 D, 77 M, 82 R and 83 S. Rows with a key of 0 click the
    // named button instead.
    const Case cases[] = {
        {"menu", 0, Plain, 0, "Abort DigOff SowOff DelOff SpellOff"},
        {"key", 27, Digging, 0, "Abort DigOff SowOff DelOff SpellOff"},
        {"move", 0, Plain, 0, "DigOff SowOff DelOff SpellOff Clouds ToggleMove"},
        {"key", 77, Moving, 0, "DigOff SowOff DelOff SpellOff Clouds Abort"},
        {"remove", 0, Plain, 0, "DigOff SowOff SpellOff Abort Clouds DelOn"},
        {"key", 82, Deleting, 0, "DigOff SowOff SpellOff Abort Clouds DelOff"},
        {"shop", 0, Plain, 0, "Abort DigOff SowOff DelOff SpellOff ToggleShop"},
        {"spellbook", 0, Plain, 0, "Abort DigOff SowOff DelOff SpellPointerOff BookOn"},
        {"spellbook", 0, Spellbook, 0, "Abort DigOff SowOff DelOff SpellPointerOff BookOff"},
        {"shovel", 0, Plain, 0, "Abort SowOff DelOff SpellOff DigOn"},
        {"key", 68, Digging, 0, "Abort SowOff DelOff SpellOff DigOff"},
        // The crops button aborts a move only while moving.
        {"key", 83, Plain, 0, "DigOff SowOff DelOff SpellOff"},
        {"key", 83, Moving, 0, "Abort DigOff SowOff DelOff SpellOff"},
        // Under the pause menu M, R and D are dead; S and Esc still act.
        {"key", 77, Plain, 1, ""},
        {"key", 82, Plain, 1, ""},
        {"key", 68, Digging, 1, ""},
        {"key", 83, Plain, 1, "DigOff SowOff DelOff SpellOff"},
        {"key", 27, Plain, 1, "Abort DigOff SowOff DelOff SpellOff"},
    };
    for (const Case& c : cases) {
        Fresh();
        // At most one of the three flags is 1, since a row has one start. They must be set after
        // Fresh(), which resets the link.
        link->dig = c.start == Digging;
        link->del = c.start == Deleting;
        link->moving = c.start == Moving;
        // The farm's state has to agree with the flags, as the GUI can ask for either. Digging has
        // no state in this choice: it falls through to playing and shows only in link->dig.
        link->state = c.start == Moving      ? TFarmplay::farmStateMovingObjects
                      : c.start == Spellbook ? TFarmplay::farmStateSpellbook
                      : c.start == Deleting  ? TFarmplay::farmStateDeleteItem
                                             : TFarmplay::farmStatePlaying;
        // An active game menu is what pauses the level here. It belongs to the GUI that Fresh()
        // has just built, so it is set anew for each row.
        gui->gameMenu->Active = c.paused;
        const std::string trigger = c.trigger;
        if (trigger == "key")
            Key(c.key);
        else
            gui->MainMenu->FindButton(trigger)->Clicked = 1;
        // Read after the input is given but before the tick that acts on it, so the comparison
        // below sees the toggle.
        const int wasOpen = gui->showCropsMenu;
        Ticks(1);
        const std::string what = trigger + " " + std::to_string(c.key) + " start " + std::to_string(c.start) +
                                 (c.paused ? " paused" : "");
        EXPECT_EQ(link->calls, c.calls) << what;
        // S turns the crops menu round in each of its rows, the paused one included.
        if (c.key == 83) {
            EXPECT_NE(gui->showCropsMenu, wasOpen) << what;
        }
        // A click or key acts once.
        link->calls.clear();
        // No new input comes before this tick, so a call recorded now would mean that the click or
        // key was not used up.
        Ticks(1);
        EXPECT_EQ(link->calls, "") << what << ", next tick";
    }
}

// With a lesson step active, a click on a tool that the step does not name must reach the farm as
// nothing at all, while Esc still runs its full list of calls.
TEST_F(GameGUITest, TutorialGateStopsTheToolsButNotTheMenu) {
    ASSERT_TRUE(Tutorial);
    Tutorial->Init(1); // the first message takes only the start window's "start"
    gui->MainMenu->FindButton("shovel")->Clicked = 1;
    Ticks(1);
    EXPECT_EQ(link->calls, "") << "the shovel is not this step's control";
    Key(27);
    Ticks(1);
    EXPECT_EQ(link->calls, "Abort DigOff SowOff DelOff SpellOff") << "Esc comes before the gate";
    // Tutorial is a global, so the lesson is set to 0 before the fixture goes on to take the GUI
    // down.
    Tutorial->Init(0);
}

// Follows a mouse press through the open crops menu: which crop is sown, and whether the farm may
// still see the press. In the mouse fields 1 is a new press, and the GUI leaves 2 once it has
// taken it.
TEST_F(GameGUITest, SeedButtonsAndRightClick) {
    // Belongs to the game and not to the GUI, so the reference stays good across Fresh() and the
    // seed counts have to be reset by hand.
    TGameProgress& progress = *CurrentGameProgress();
    struct Case {
        const char* button;
        int seeds, crop, shopOpen, disabled;
        const char* calls;
    };
    // The crop numbers do not follow the buttons' order on the menu: wheat is 3 and melon 6. A row
    // with seeds expects that number in "Sow" and then the shop closed.
    const Case cases[] = {
        {"btnFlower", 3, 1, 0, 0, "Sow1 ShopOff"},
        {"btnWheat", 1, 3, 0, 0, "Sow3 ShopOff"},
        {"btnMelon", 2, 6, 0, 0, "Sow6 ShopOff"},
        // No seeds: nothing switches, but the farm still never sees the click.
        {"btnCorn", 0, 4, 0, 0, ""},
        // The shop's window disables the tool bar but not the seeds.
        {"btnOrange", 5, 2, 1, 1, "Sow2 ShopOff"},
        {"btnOrange", 5, 2, 0, 1, ""},
    };
    for (const Case& c : cases) {
        Fresh();
        gui->OpenCropsMenu(0, 0);
        // 70 ticks make 350 ms. The assertion after it makes sure the slide is over, since a
        // moving menu takes no clicks.
        Ticks(70); // past the 300-ms slide
        ASSERT_FALSE(gui->cropsMenuCounter->Active);
        // Only the row's crop has seeds. A button wired to another crop would then find none and
        // record nothing.
        progress.numCrops.fill(0);
        progress.numCrops[size_t(c.crop)] = c.seeds;
        // An open shop is told to the GUI by the farm's state. This is what separates the two
        // orange rows, which both have disableButtons set.
        link->state = c.shopOpen ? TFarmplay::farmStateShop : TFarmplay::farmStatePlaying;
        SharedState->disableButtons = c.disabled;
        link->calls.clear();
        GameMouse->MBL = 1;
        // The seed button is clicked by the pointer on it.
        TButtonPtr b = gui->cropsMenu->FindButton(c.button);
        // The middle of the button, read after the slide so that it is the resting place. The hit
        // test uses Game->Mouse, while the press to be taken is in GameMouse, so both are set.
        Game->Mouse.x = int(b->x) + b->w / 2;
        Game->Mouse.y = int(b->y) + b->h / 2;
        // Down for one tick only; the next row would otherwise begin with a button already held.
        Game->Mouse.h1 = 1;
        Ticks(1);
        Game->Mouse.h1 = 0;
        EXPECT_EQ(link->calls, c.calls) << c.button;
        // Only the last row keeps 1: the bar is disabled and no shop is open, so the GUI leaves
        // the press alone. The corn row has no seeds and still ends at 2.
        EXPECT_EQ(GameMouse->MBL, c.disabled && !c.shopOpen ? 1 : 2) << c.button;
    }

    // While the menu slides, a seed click is not taken.
    Fresh();
    progress.numCrops.fill(5);
    gui->OpenCropsMenu(0, 0);
    // 10 ticks are 50 ms of the 300, so the menu is still on its way when the click comes.
    Ticks(10);
    TButtonPtr b = gui->cropsMenu->FindButton("btnFlower");
    Game->Mouse.x = int(b->x) + b->w / 2;
    Game->Mouse.y = int(b->y) + b->h / 2;
    Game->Mouse.h1 = 1;
    Ticks(1);
    Game->Mouse.h1 = 0;
    EXPECT_EQ(link->calls, "");

    // A right click closes the open menu and drops the sow pointer ...
    Fresh();
    gui->OpenCropsMenu(0, 0);
    Ticks(70);
    // Says that a seed is on the pointer. The right click then has something to drop, and this is
    // the one difference from the case below.
    link->sow = 1;
    link->calls.clear();
    GameMouse->MBR = 1;
    Ticks(1);
    EXPECT_EQ(link->calls, "SowOff");
    EXPECT_EQ(gui->showCropsMenu, 0);
    EXPECT_EQ(GameMouse->MBR, 2) << "the farm no longer sees it as new";
    // ... but without the sow pointer it is the farm's.
    Fresh();
    gui->OpenCropsMenu(0, 0);
    Ticks(70);
    link->calls.clear();
    GameMouse->MBR = 1;
    Ticks(1);
    EXPECT_EQ(link->calls, "");
    EXPECT_EQ(gui->showCropsMenu, 1);
    EXPECT_EQ(GameMouse->MBR, 1);
}

// Two ways the GUI keeps a click from going further: a flag that lasts until the button is up, and
// a dialog in the OKInput slot that stops the level while it is open.
TEST_F(GameGUITest, SelectionFlagAndOKDialogHoldTheLevel) {
    SharedState->hasJustMadeSelection = 1;
    GameMouse->MBL = 1;
    gui->Logic();
    EXPECT_EQ(SharedState->hasJustMadeSelection, 1) << "the button is still down";
    GameMouse->MBL = 0;
    gui->Logic();
    EXPECT_EQ(SharedState->hasJustMadeSelection, 0);

    auto dialog = std::make_shared<TCountingDialog>();
    // Filling the slot is enough: DoNotProcessLogic() is true at once, before any Logic() has run
    // the dialog.
    gui->OKInput = dialog;
    EXPECT_TRUE(gui->DoNotProcessLogic());
    // Manage() answers 0 here, so the dialog stays in its slot and the buttons are disabled
    // meanwhile.
    gui->Logic();
    EXPECT_EQ(SharedState->disableButtons, 1);
    EXPECT_TRUE(gui->DoNotProcessLogic()) << "still open";
    dialog->result = 1;
    // The answer is now 1. The same call empties the slot, frees the buttons and sets the
    // selection flag again.
    gui->Logic();
    EXPECT_FALSE(gui->DoNotProcessLogic());
    EXPECT_EQ(SharedState->disableButtons, 0);
    EXPECT_EQ(SharedState->hasJustMadeSelection, 1) << "the OK click reaches nothing else";
    EXPECT_EQ(Game->IgnoreEscapeKey, 1);
}

// Leaving only starts a fade out with the title screen as its destination. The second half checks
// that the score still waiting in ScoreAdder is paid in before a save.
TEST_F(GameGUITest, BackToTheTitleScreenAndMoneyKeptForTheSave) {
    gui->GoMainMenu();
    EXPECT_EQ(Game->DestinationTScreen, TitleScreenBase);
    EXPECT_TRUE(Game->GameFade.Active && Game->GameFade.Out);

    // Money still counting into the display is in the progress before the
    // saved game is written.
    TGameProgress& progress = *CurrentGameProgress();
    const int before = progress.Score;
    // The save hook works on the global GameGUI, so the fixture's GUI is lent to it for the call.
    GameGUI = std::move(gui);
    GameGUI->ScoreAdder = 40;
    ASSERT_TRUE(SaveGameHooks().BeforeSave);
    SaveGameHooks().BeforeSave();
    // The 40 move from the adder to the progress. Were the adder not cleared as well, they would
    // be counted a second time.
    EXPECT_EQ(progress.Score, before + 40);
    EXPECT_EQ(GameGUI->ScoreAdder, 0);
    // Handed back so that TearDown destroys it before the game stops.
    gui = std::move(GameGUI);
}

TEST_F(GameGUITest, NoPlankWhileFadingOutToTheGameScreen) {
    // Counts the two ends of the plank in one drawing: 2 is a whole plank, 0 is none. The log
    // pointer is set only around the call because the vector is local.
    const auto plankPieces = [&]() {
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        gui->DrawHUD();
        GuiDrawLog = nullptr;
        int n = 0;
        for (const TGuiDrawEntry& e : log)
            n += e.what == "fieldLeft" || e.what == "fieldRight";
        return n;
    };
    EXPECT_EQ(plankPieces(), 2);
    // The fade alone does not hide the plank. The same fade runs through both checks below, and
    // only the destination changes the result.
    Game->GameFade.Init(500, 1, nullptr, 1, 0);
    Game->DestinationTScreen = GameScreenBase;
    EXPECT_EQ(plankPieces(), 0) << "the next level's GUI is on its way";
    Game->DestinationTScreen = TitleScreenBase;
    EXPECT_EQ(plankPieces(), 2) << "leaving the level still shows it";
    // Game outlives this GUI, so the destination set by hand is cleared before the test ends.
    Game->DestinationTScreen = nullptr;
}

// The picture and first seed button of the crops menu as drawn now.
struct CropsMenuAt {
    // -1 stays when the piece was not drawn. The real heights tested here are all above 0, so a
    // negative value can only mean that.
    float picture = -1, seed = -1;
};
// Draws one full frame into a log and picks out the two heights. If a name came twice, the later
// entry would win.
CropsMenuAt DrawCropsMenu(TGameGUI& gui) {
    std::vector<TGuiDrawEntry> log;
    GuiDrawLog = &log;
    gui.Draw();
    GuiDrawLog = nullptr;
    CropsMenuAt at;
    for (const TGuiDrawEntry& e : log) {
        if (e.what == "cropsMenu") at.picture = e.y;
        if (e.what == "seed:first") at.seed = e.y;
    }
    return at;
}

// Checks the slide by what is drawn, at its start, middle and end, and then when it is turned
// round before it has finished.
TEST_F(GameGUITest, CropsMenuSlidesAndTurnsRound) {
    struct Case {
        int ms;
        float picture, seed;
    };
    // Picture and seeds both rise 302 pixels in 300 ms at an even speed. Half-way that is 151, so
    // 869 becomes 718 and 716 becomes 565.
    const Case opening[] = {{0, 869, 716}, {150, 718, 565}, {300, 567, 414}};
    for (const Case& c : opening) {
        Fresh();
        gui->OpenCropsMenu(0, 0);
        // 150 ms become 30 ticks; the times in the table must be multiples of 5 to come out whole.
        Ticks(c.ms / 5);
        const CropsMenuAt at = DrawCropsMenu(*gui);
        EXPECT_NEAR(at.picture, c.picture, 1) << c.ms << " ms";
        EXPECT_NEAR(at.seed, c.seed, 1) << c.ms << " ms";
    }
    // A toggle half-way turns the slide back from where it stands.
    Fresh();
    gui->OpenCropsMenu(0, 0);
    Ticks(30);
    // The menu counts as closed from this call on, though it is still seen at 718 and has its way
    // back to go.
    gui->ClickCrops();
    EXPECT_EQ(gui->showCropsMenu, 0);
    EXPECT_NEAR(DrawCropsMenu(*gui).picture, 718, 1);
    // 75 ms are a quarter of the full slide, about 75.5 pixels, so 718 goes down to 793.5.
    Ticks(15);
    EXPECT_NEAR(DrawCropsMenu(*gui).picture, 793.5, 1.5) << "closing from the middle";
    // With these the way back has taken 150 ms, as long as the menu had been opening. A full slide
    // of 300 ms from the middle would leave the counter active here.
    Ticks(15);
    EXPECT_FALSE(gui->cropsMenuCounter->Active);
    EXPECT_LT(DrawCropsMenu(*gui).picture, 0) << "closed: not drawn";
}

// The tooltip comes after a wait of 350 ms, fades in until 500 ms, and starts again when the
// pointer goes to another button.
TEST_F(GameGUITest, ToolBarTooltipWaitsAndFollowsThePointer) {
    const TButtonPtr shovel = gui->MainMenu->FindButton("shovel");
    const TButtonPtr move = gui->MainMenu->FindButton("move");
    // Draws the popups and gives the background's alpha, or 0 when no tooltip was drawn. Each call
    // is also a frame in which the GUI looks at the pointer.
    const auto tooltipAlpha = [&]() {
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        gui->DrawPopups();
        GuiDrawLog = nullptr;
        for (const TGuiDrawEntry& e : log)
            if (e.what == "TooltipUI") return e.alpha;
        return 0.0f;
    };
    // Five pixels inside the button's top left corner. GameMouse is what the tooltips follow, so
    // Game->Mouse is not touched.
    const auto hover = [&](const TButton& b) {
        GameMouse->x = int(b.x) + 5;
        GameMouse->y = int(b.y) + 5;
    };
    hover(*shovel);
    gui->DrawPopups(); // the frame that sees the pointer
    Ticks(60);         // 300 ms
    EXPECT_EQ(tooltipAlpha(), 0) << "not before 350 ms";
    // 80 ticks in all, 400 ms: past the wait but not yet at 500, so the alpha must lie between 0
    // and 1.
    Ticks(20);
    EXPECT_GT(tooltipAlpha(), 0);
    EXPECT_LT(tooltipAlpha(), 1);
    Ticks(20);
    EXPECT_FLOAT_EQ(tooltipAlpha(), 1) << "opaque at 500 ms";
    // Another button starts the delay anew.
    hover(*move);
    // This frame notices the new button and restarts the delay. Without it the ticks below would
    // still count for the shovel.
    gui->DrawPopups();
    Ticks(60);
    EXPECT_EQ(tooltipAlpha(), 0);
    Ticks(40);
    EXPECT_FLOAT_EQ(tooltipAlpha(), 1);
    // The frame does not ask for tooltips while the pointer is over the farm.
    for (int y : {26, 400, 700}) {
        // Only y changes; x stays at the move button. The tooltip was opaque just before, so
        // nothing but the pointer's height can keep it from the full frame.
        GameMouse->y = y;
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        gui->Draw();
        GuiDrawLog = nullptr;
        for (const TGuiDrawEntry& e : log)
            EXPECT_NE(e.what, "TooltipUI") << y;
    }
}

// Checks the text for each kind of popup, and then the background chosen from the text's length.
TEST_F(GameGUITest, HudTooltipTexts) {
    struct Case {
        int kind;
        const char* key;
    };
    // Crops are 1 to 13 and their big forms 101 to 113. The numbers just outside, 0, 14, 100 and
    // 114, must give an empty text.
    const Case cases[] = {{1, "CropsTooltipFlowers"},
                          {4, "CropsTooltipWatermelon"},
                          {13, "CropsTooltipIceCream"},
                          {101, "CropsTooltipBigFlower"},
                          {102, "CropsTooltipBigOrange"},
                          {113, "CropsTooltipBigIceCream"},
                          {0, nullptr},
                          {14, nullptr},
                          {100, nullptr},
                          {114, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(gui->CropPopupText(c.kind), c.key ? GameText->FindString(c.key) : "") << c.kind;

    TLevelProgress& level = *CurrentLevelProgress();
    TLevelData& data = *CurrentLevelData();
    // Five pointers to one and the same customer; only the length of the list matters for the
    // text.
    level.CustomerLeft.assign(5, std::make_shared<TCustomer>());
    EXPECT_EQ(gui->CropPopupText(500), GameText->FindString("CropsTooltipCustomers") + "5");
    struct Clock {
        int limit, left;
        const char* percent;
    };
    // A level without a limit reads as all its time left.
    const Clock clocks[] = {
        {300, 300, "100%"}, {300, 150, "50%"}, {300, 1, "1%"}, {0, 0, "100%"}, {-5, 3, "100%"}};
    // 150 of 300 gives 50%. One second of 300 is a third of a percent and still reads 1%, so the
    // clock does not show 0 while time is left. With a limit of 0 or less the time left is
    // ignored.
    for (const Clock& c : clocks) {
        data.TimeLimit = c.limit;
        level.TimeLeft = c.left;
        EXPECT_EQ(gui->CropPopupText(600), GameText->FindString("CropsTooltipClock") + c.percent) << c.limit;
    }
    level.CustomerLeft.clear();

    // 13 characters keep the narrow background, 14 take the wide one.
    const auto background = [&](int kind) {
        // Makes the popup look as if the pointer had rested on this kind. The 100 Manage calls run
        // the 500 ms counter out, so the popup is fully shown when drawn.
        gui->mouseAbovePreviousCropsButton = kind;
        gui->cropPopupCounter->Init(500, 1);
        gui->cropPopupCounter->Start();
        for (int i = 0; i < 100; ++i)
            gui->cropPopupCounter->Manage();
        std::vector<TGuiDrawEntry> log;
        GuiDrawLog = &log;
        gui->DrawCropPopup(0, kind);
        GuiDrawLog = nullptr;
        // The background is drawn before its text, so its name is the first entry.
        return log.empty() ? std::string() : log[0].what;
    };
    const auto texts = GameText;
    // A table with one text of 13 characters and one of 14, which puts the two kinds on either
    // side of the limit whatever the real texts say.
    GameText = MVGameText::FromText("[TEXT]\nCropsTooltipMilk\nthirteen char\n[TEXT]\nCropsTooltipWool\n"
                                    "fourteen chars\n",
                                    "game.txt");
    EXPECT_EQ(background(8), "TooltipUI");
    EXPECT_EQ(background(9), "TooltipCrops");
    // GameText is global, and what runs later needs the game's own texts.
    GameText = texts;
}

// Finds a missing asset here and not in play: each picture, sound and text key that is listed must
// load or be found under its name.
TEST_F(GameGUITest, EveryPictureSoundEffectAndTextResolves) {
    // Tool-bar and crops-menu buttons, plain and mouse-over, and the toggles'
    // "On" looks.
    std::vector<std::string> buttons = {"menu",          "shop",          "spellbook", "btnCrops",
                                        "btnCropsClose", "btnFlower",     "btnOrange", "btnWheat",
                                        "btnCorn",       "btnStrawberry", "btnMelon"};
    for (const char* toggle : {"move", "remove", "shovel"}) {
        buttons.push_back(toggle);
        buttons.push_back(std::string(toggle) + "On");
    }
    // 17 names, each also with "MO" for the mouse-over look, make 34 pictures to find.
    for (const std::string& b : buttons)
        for (const std::string& name : {b, b + "MO"})
            EXPECT_TRUE(LoadImageIfExists(MenuPath() + name + ".png")) << name;
    // The seed buttons stack from 414 inside the open menu's picture.
    for (const TButtonPtr& b : gui->cropsMenu->buttons)
        EXPECT_EQ(b->h, 48) << b->name;

    // Each row pairs a name with a pointer to the TImages member. The name serves only the failure
    // message; a new picture needs a row of its own.
    const struct {
        const char* name;
        MVImagePtr TImages::*field;
    } pictures[] = {{"cropsMenu", &TImages::cropsMenu},
                    {"gamemenuedge", &TImages::gamemenuedge},
                    {"TooltipUI", &TImages::TooltipUI},
                    {"TooltipCrops", &TImages::TooltipCrops},
                    {"fieldLeft", &TImages::fieldLeft},
                    {"fieldClock", &TImages::fieldClock},
                    {"fieldPlank", &TImages::fieldPlank},
                    {"fieldNext", &TImages::fieldNext},
                    {"fieldRight", &TImages::fieldRight},
                    {"fieldPlankFree", &TImages::fieldPlankFree},
                    {"clockFreemode", &TImages::clockFreemode},
                    {"clockEmpty", &TImages::clockEmpty},
                    {"clockFull", &TImages::clockFull},
                    {"clockOverlay", &TImages::clockOverlay},
                    {"clockArrow", &TImages::clockArrow},
                    {"fieldCustomer", &TImages::fieldCustomer},
                    {"fieldCustomerMO", &TImages::fieldCustomerMO},
                    {"next2", &TImages::next2},
                    {"next3", &TImages::next3},
                    {"next4", &TImages::next4},
                    {"next2MO", &TImages::next2MO},
                    {"next3MO", &TImages::next3MO},
                    {"next4MO", &TImages::next4MO},
                    {"cropsMeasure1", &TImages::cropsMeasure1},
                    {"cropsMeasure2", &TImages::cropsMeasure2},
                    {"cropsMeasureBox", &TImages::cropsMeasureBox},
                    {"gotTrophy", &TImages::gotTrophy},
                    {"check2", &TImages::check2}};
    for (const auto& p : pictures) {
        const MVImagePtr img = GameImages->*p.field;
        // Asserted because the width is asked for on the next line, which needs a picture.
        ASSERT_TRUE(img) << p.name;
        EXPECT_GT(gui::ImageW(img), 0) << p.name;
    }
    // The plank of three cards, the stack and the clock fits the screen.
    const int plank = gui::ImageW(GameImages->fieldLeft) + gui::ImageW(GameImages->fieldClock) +
                      3 * gui::ImageW(GameImages->fieldPlank) + gui::ImageW(GameImages->fieldNext) +
                      gui::ImageW(GameImages->fieldRight);
    EXPECT_LE(plank, 1024);
    // The wide background is there for the longer texts, so it has to be the wider of the two.
    EXPECT_LT(gui::ImageW(GameImages->TooltipUI), gui::ImageW(GameImages->TooltipCrops));

    for (const char* sound : {"buttonMO", "buttonclick", "move1", "field", "revealtrophy", "bonus", "stamp"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    EXPECT_TRUE(EffectHarvest);
    EXPECT_TRUE(EffectCombo);
    EXPECT_TRUE(EffectTrophy);

    std::vector<std::string> texts = {"UITooltipMove",
                                      "UITooltipRemove",
                                      "UITooltipShovel",
                                      "UITooltipCrops",
                                      "CropsTooltipCustomers",
                                      "CropsTooltipClock",
                                      "Paused",
                                      "Clock Warning 2 Minutes",
                                      "ClockYear",
                                      "Magic Full Message",
                                      "Combo Bonus"};
    // An unknown kind gives an empty text, and so does a key without an entry, so a non-empty
    // answer shows that both the kind and its key are known.
    for (int kind = 1; kind <= 13; ++kind) {
        EXPECT_NE(gui->CropPopupText(kind), "") << kind;
        EXPECT_NE(gui->CropPopupText(100 + kind), "") << 100 + kind;
    }
    for (const std::string& key : texts)
        EXPECT_NE(GameText->FindString(key), "") << key;
}

} // namespace
