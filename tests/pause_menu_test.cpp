// The pause menu of a level, run by the real game: its column of buttons by
// game mode, its fades and drawing, each choice carried out by the level
// interface, and the screenshot it takes.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/trophies.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "framework/banks.h"
#include "framework/dialog.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "frontend/competition_screen.h"
#include "frontend/title_screen.h"
#include "frontend/trophy_room_screen.h"
#include "game/game_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/game_menu.h"
#include "level_ui/gui_draw.h"
#include "level_ui/level_messages.h"
#include "level_ui/pause_menu_hooks.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"
#include "support/write_failures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Used for the expected darkening, which follows a quarter of a sine wave.
constexpr float kPi = 3.14159265f;

// Sets an environment variable (or unsets it for nullopt) for one scope.
class EnvVar {
public:
    // The old value is copied into a string before setenv can make getenv's pointer stale.
    // std::nullopt removes the variable, while an empty string would leave it set.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Restores the old value, or unsets the variable if it was not set when the object was made.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Not a copy: the caller's text must live as long as this object, as the literals used below
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives an empty folder for this process. The process id separates runs side by side, and
// leftovers under the same name are removed first.
std::string TempFolder(const std::string& tag) {
    const std::string path =
        (fs::temp_directory_path() / ("zf-pause-" + tag + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// Returns the first entry of that name, or null if nothing of the kind was drawn. The pointer goes
// into the log itself, so it is good until the next DrawLogged clears it.
const TGuiDrawEntry* Find(const std::vector<TGuiDrawEntry>& log, const std::string& what) {
    for (const TGuiDrawEntry& e : log)
        if (e.what == what) return &e;
    return nullptr;
}

// Mean difference per colour channel of two pictures of one size, over the
// box (x, y, w, h).
double MeanDifference(const plat::Pixmap& a, const plat::Pixmap& b, int x, int y, int w, int h) {
    // Leaves a fourth channel out of account and divides by w * h * 3, so the box must not be
    // empty and must lie inside both pictures. If one channel of each pixel differs by 30 and the
    // others match, the result is 10.
    double sum = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(a.At(px, py)[c]) - int(b.At(px, py)[c]));
    return sum / double(w * h * 3);
}

// --- the menu on its own ------------------------------------------------------------------

class PauseMenuAlone : public ::testing::Test {
protected:
    GameHarness h;
    std::vector<TGuiDrawEntry> log;

    void SetUp() override {
        // Shows the first message of a failed start as the reason, or nothing if there is none.
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
    }
    void TearDown() override {
        // The global log pointer must not outlive the fixture's own vector.
        GuiDrawLog = nullptr;
        h.Stop(0);
    }
    // Builds a menu of the test's own, apart from the one the level interface holds. The mode is
    // written to the save data before the menu is made and loaded, because the column of buttons
    // depends on it; it stays set afterwards.
    static std::unique_ptr<TGameMenu> Made(int mode) {
        CurrentSaveData->gameType = mode;
        auto menu = std::make_unique<TGameMenu>();
        menu->Load();
        return menu;
    }
    // Runs the menu's logic alone, with the rest of the game standing still. LogicDelta is set to
    // 1 so that one call counts as one tick; the division drops a part of a tick.
    static void Run(TGameMenu& menu, int ms) {
        LogicDelta = 1;
        for (int i = 0; i < ms / kMsPerTick; ++i)
            menu.Logic();
    }
    // Clears the log first, so it holds the entries of exactly one drawing, and switches the
    // logging off again afterwards.
    void DrawLogged(TGameMenu& menu) {
        log.clear();
        GuiDrawLog = &log;
        menu.Draw();
        GuiDrawLog = nullptr;
    }
};

TEST_F(PauseMenuAlone, FreeModeAddsTheCompetitionOnTopOfACentredColumnClearOfTheBanner) {
    const std::vector<std::string> campaign = {"resume",     "smalloptions", "trophyroom",
                                               "screenshot", "tips",         "backtomenu"};
    // Free mode has the same six buttons as the campaign with one more in front, seven in all.
    std::vector<std::string> free = campaign;
    free.insert(free.begin(), "competition");
    const struct {
        int mode;
        std::vector<std::string> names;
    } cases[] = {{GameModeFree, free},
                 {GameModeNormal, campaign},
                 {GameModeRelaxed, campaign},
                 {GameModeExpert, campaign}};
    // Both pictures are drawn about their middle, at y 200 and y 384, so half the height gives the
    // lower edge.
    const float bannerBottom = 200 + float(GameImages->banner->image->h) / 2;
    const float popupBottom = 384 + float(GameImages->backgroundPopup->image->h) / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto menu = Made(c.mode);
        const auto& buttons = menu->Menu->buttons;
        // Must be an ASSERT, since the loop uses the index for the expected names as well.
        ASSERT_EQ(buttons.size(), c.names.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const TButton& b = *buttons[i];
            EXPECT_EQ(b.pictureName, c.names[i]);
            EXPECT_EQ(b.ScaleOnMOMax, 1.15f);
            EXPECT_EQ(b.w, buttons[0]->w) << "one size for all";
            EXPECT_EQ(b.h, buttons[0]->h) << "one size for all";
            // 512 is the middle of the 1024 pixel wide screen.
            EXPECT_FLOAT_EQ(b.x + float(b.w) / 2, 512) << b.pictureName;
            if (i > 0) {
                // Buttons stand 10 pixels apart, so six of height h take 6h + 50 pixels and seven
                // take 7h + 60.
                EXPECT_FLOAT_EQ(b.y, buttons[i - 1]->y + float(buttons[i - 1]->h) + 10) << b.pictureName;
            }
        }
        // The column's middle must stay at 384 whatever the number of buttons, so an extra one
        // pushes the top up and the bottom down by half its height and gap. The two limits after
        // it catch a column that has grown too tall.
        const float top = buttons.front()->y, bottom = buttons.back()->y + float(buttons.back()->h);
        EXPECT_FLOAT_EQ((top + bottom) / 2, 384) << "centred on the screen";
        EXPECT_GT(top, bannerBottom) << "the banner stays clear";
        EXPECT_LT(bottom, popupBottom) << "inside the popup";
        EXPECT_EQ(menu->Active, 0);
        EXPECT_EQ(menu->orgX, -1);
    }
}

TEST_F(PauseMenuAlone, EveryNameTheMenuUsesIsInTheDataSet) {
    // An empty string counts as a missing text here.
    for (const char* key : {"Paused Header", "Saved Screenshot Windows", "Screenshot Failed"})
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
    for (const char* sound : {"buttonMO", "buttonclick", "screenshot"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    EXPECT_TRUE(GameImages->backgroundPopup && GameImages->banner);
    // Both pictures of every button, from the menu folder (a missing one is fatal).
    const auto menu = Made(GameModeFree);
    for (const TButtonPtr& b : menu->Menu->buttons) {
        EXPECT_TRUE(b->image && b->imageMO) << b->pictureName;
        // The picture for the pointer resting on a button has the same name with "MO" added, so
        // "tips" goes with "tipsMO".
        EXPECT_EQ(b->mouseOverName, b->pictureName + "MO");
    }
}

TEST_F(PauseMenuAlone, DarkeningAndOpacityFollowTheFadesAndAQuickCloseTakesTheTimeItHad) {
    const auto menu = Made(GameModeNormal);
    DrawLogged(*menu);
    EXPECT_TRUE(log.empty()) << "nothing while closed";

    // The steps build on one another: each goes on from the state the last one left, so their
    // order matters.
    struct Step {
        const char* what;
        bool hide;     // Hide first
        int ms;        // then run
        int active;    // Active afterwards
        float darken;  // the darkening's alpha
        float opacity; // the popup's alpha
    };
    // Half way through the fade the sine of 45 degrees gives about 0.707, so the darkening is 0.7
    // * 0.707, about 0.495, while the popup's opacity is simply 0.5.
    const float half = std::sin(0.5f * kPi / 2);
    // The fade-in takes 200 ms. Hidden after 100 ms, the menu needs just 100 ms to go: after 95 of
    // them 5/100 of the half opacity is left, 0.5 * 0.05 = 0.025. The closed step has -1 for both
    // alphas, which are not looked at.
    const Step steps[] = {
        {"100 ms into the fade-in", false, 100, 1, 0.7f * half, 0.5f},
        {"hidden there: half way out at once", true, 0, 1, 0.7f * half, 0.5f},
        {"95 ms of the 100 out", false, 95, 1, 0.7f * std::sin(0.025f * kPi / 2), 0.025f},
        {"closed after 100", false, 10, 0, -1, -1},
    };
    menu->Show();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Hide followed by 0 ms shows that turning round in mid-fade causes no jump: the alphas
        // are those of the step before.
        if (s.hide) menu->Hide();
        Run(*menu, s.ms);
        EXPECT_EQ(menu->Active, s.active);
        DrawLogged(*menu);
        // A closed menu must draw nothing at all, so there are no entries to compare.
        if (!s.active) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        const TGuiDrawEntry* rect = Find(log, "rect");
        const TGuiDrawEntry* popup = Find(log, "backgroundPopup");
        const TGuiDrawEntry* banner = Find(log, "banner");
        const TGuiDrawEntry* header = Find(log, "text:" + GameText->FindString("Paused Header"));
        // Guards the pointers used below; Find gives null for a part that was not drawn.
        ASSERT_TRUE(rect && popup && banner && header);
        // The background follows the sine while popup and header follow the plain ratio, hence two
        // expected values for one moment.
        EXPECT_NEAR(rect->alpha, s.darken, 0.01f);
        EXPECT_EQ(rect->r + rect->g + rect->b, 0) << "black";
        EXPECT_NEAR(popup->alpha, s.opacity, 0.01f);
        EXPECT_NEAR(header->alpha, s.opacity, 0.01f);
        EXPECT_EQ(std::make_pair(popup->x, popup->y), std::make_pair(512.0f, 384.0f));
        EXPECT_EQ(std::make_pair(banner->x, banner->y), std::make_pair(512.0f, 200.0f));
        EXPECT_EQ(std::make_pair(header->x, header->y), std::make_pair(512.0f, 174.0f));
        // Drawing during a fade gives the buttons a lower alpha for a moment; it must not stay
        // with them once Draw returns.
        EXPECT_EQ(menu->Menu->buttons[0]->alpha, 1) << "the buttons' alpha is put back";
    }

    // Opened a second time after a shortened close, to show that the quick fade-out leaves no
    // trace in the next one.
    menu->Show();
    Run(*menu, 250);
    DrawLogged(*menu);
    ASSERT_TRUE(Find(log, "rect") && Find(log, "backgroundPopup"));
    EXPECT_FLOAT_EQ(Find(log, "rect")->alpha, 0.7f) << "at rest";
    EXPECT_FLOAT_EQ(Find(log, "backgroundPopup")->alpha, 1);
    menu->Hide();
    // Still open at 195 ms and closed by 205 ms, which encloses the full 200 ms.
    Run(*menu, 195);
    EXPECT_EQ(menu->Active, 1) << "a full fade-out after a full fade-in";
    Run(*menu, 10);
    EXPECT_EQ(menu->Active, 0);
}

// --- the menu in a level ------------------------------------------------------------------

class PauseMenuInLevel : public ::testing::Test {
protected:
    // The order of these members matters. The folder comes first, then the variables that point to
    // it, and the game harness last, so that it is built with them in place and destroyed before
    // they are restored.
    std::string home = TempFolder("home");
    EnvVar homeVar{"HOME", home};
    EnvVar config{"XDG_CONFIG_HOME", std::nullopt};
    EnvVar pictures{"XDG_PICTURES_DIR", std::nullopt};
    GameHarness h;

    void SetUp() override {
        // Made before the game starts, as the screenshots are expected in this folder.
        fs::create_directories(Pictures());
        ASSERT_TRUE(h.Start()) << (h.Messages.empty() ? "" : h.Messages[0]);
        h.Ticks(1);
        // Fixes the time that goes into the name of a screenshot, so the tests can compare the
        // whole name.
        h.clock.localTime = plat::LocalDateTime{2027, 1, 1, 9, 5, 7};
    }
    void TearDown() override {
        // The game is stopped before its home folder is deleted.
        h.Stop(0);
        fs::remove_all(home);
    }

    std::string Pictures() const { return home + "/Pictures"; }
    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TGameMenu& Menu() { return *GameGUI->gameMenu; }
    int TimeLeft() { return CurrentLevelProgress()->TimeLeft; }

    // Expert mode's first level: a clock and a start window, no tutorial.
    void AtExpertLevelOne() {
        // The mode has to be set before StartNewGame, and the trophies are cleared so that the
        // tests start from the same state.
        CurrentSaveData->gameType = GameModeExpert;
        CurrentSaveData->trophies->Clear();
        GameTitleScreen->StartNewGame(1, 0);
        // Reaching the screen is not enough: no further change may be pending and the play state
        // must have been entered.
        h.TickPastCampaignScreens([&] {
            return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen &&
                   GamePlay->gameState == TGamePlay::GameStatePlaying;
        });
        ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
        // Waits out the fade, so that the tests begin on a level fully in view.
        while (Game->Fading())
            h.Ticks(1);
        ASSERT_TRUE(GamePlay->RoundStartWindow.Active);
    }
    // On past the start window, the clock running.
    void Playing() {
        // Stops pressing once the window has closed, since Escape in the running level opens the
        // pause menu. 400 is an upper limit against a window that stays.
        for (int i = 0; i < 400 && GamePlay->RoundStartWindow.Active; ++i)
            h.PressKey(plat::vk::Escape);
        h.Ticks(100);
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        // Without a running clock the later checks that the time stands still would pass for
        // nothing.
        ASSERT_TRUE(CurrentLevelProgress()->ClockTimer && CurrentLevelProgress()->ClockTimer->Active);
    }
    // Opened with Esc and faded in.
    void OpenMenu() {
        h.PressKey(plat::vk::Escape);
        ASSERT_EQ(Menu().Active, 1);
        // 60 ticks take the menu past its fade-in, so that the buttons are clicked at rest.
        h.Ticks(60);
    }
    void ClickMenuButton(const std::string& name) {
        const TButtonPtr b = Menu().Menu->FindButton(name);
        ASSERT_TRUE(b) << name;
        // Clicks the middle of the button and leaves the pointer there, which the screenshot test
        // relies on.
        h.Click(int(b->x) + b->w / 2, int(b->y) + b->h / 2);
    }
    // Whole ticks are run; a remainder of less than a tick is dropped.
    void RunMs(int ms) { h.Ticks(ms / kMsPerTick); }
    // Free mode opens on its start message: closed with its OK, as a player does.
    void CloseStartMessage() {
        // The message may come up some ticks after the level, so up to 100 are allowed. The
        // pointer is tested before Active because there may be no window yet.
        for (int i = 0; i < 100 && !(LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active);
             ++i)
            h.Ticks(1);
        ASSERT_TRUE(LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active);
        const TButtonPtr ok = LevelMessages->MessageWindow->Menu->FindButton("ok");
        ASSERT_TRUE(ok);
        h.Click(int(ok->x) + ok->w / 2, int(ok->y) + ok->h / 2);
        h.Ticks(2);
        ASSERT_FALSE(LevelMessages->MessageWindow->Active);
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    }
    // The folder gives its names in no set order; the tests here expect none or one.
    std::vector<std::string> PicturesWritten() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Pictures()))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(PauseMenuInLevel, WhileOpenTheLevelStandsAndItsSpeechIsPausedFadeOutIncluded) {
    AtExpertLevelOne();
    Playing();
    // The farmer on her way across the farm, speech playing.
    h.Click(700, 300);
    // Gives her time to set off, so that standing still under the menu can be told from not having
    // started.
    h.Ticks(20);
    TPlayer& farmer = *Farm().player;
    // Looped, so that it still plays when it is looked at.
    const auto ogg = plat::ReadFileBytes(Game->SoundPath + "applause.ogg");
    ASSERT_TRUE(ogg);
    Game->SpeechPlay(plat::LoadSound(*ogg, true));
    ASSERT_TRUE(Game->SpeechChannel);
    // The pointer is hidden beforehand, so the test can see the menu switch it on and then restore
    // the hidden state instead of leaving it visible.
    Game->Mouse.Off();

    h.PressKey(plat::vk::Escape);
    ASSERT_EQ(Menu().Active, 1);
    EXPECT_EQ(Game->Mouse.visible, 1) << "the pointer comes on";
    EXPECT_TRUE(plat::ChannelPaused(Game->SpeechChannel));
    // The reference values are taken after the menu has opened; clock and position are compared
    // exactly.
    const int timeLeft = TimeLeft();
    const float clock = CurrentLevelProgress()->ClockTimer->Counter;
    const float x = farmer.sx, y = farmer.sy;
    RunMs(1500);
    h.PressKey(plat::vk::Escape);
    EXPECT_TRUE(Menu().FadingOut());
    EXPECT_FALSE(plat::ChannelPaused(Game->SpeechChannel)) << "the speech goes on with the fade-out";
    EXPECT_EQ(Game->Mouse.visible, 0) << "hidden again, as it was";
    // Checks before each tick of the fade-out, because the level must stand still until the menu
    // is fully gone and not just until Escape is pressed.
    while (Menu().Active) {
        EXPECT_EQ(TimeLeft(), timeLeft);
        EXPECT_EQ(CurrentLevelProgress()->ClockTimer->Counter, clock);
        EXPECT_EQ(std::make_pair(farmer.sx, farmer.sy), std::make_pair(x, y));
        h.Ticks(1);
    }
    RunMs(100);
    // The float counter is used here instead of TimeLeft, as 100 ms may be too short to change a
    // whole number.
    EXPECT_NE(CurrentLevelProgress()->ClockTimer->Counter, clock) << "the clock goes on";
    EXPECT_NE(std::make_pair(farmer.sx, farmer.sy), std::make_pair(x, y)) << "she walks on";
}

TEST_F(PauseMenuInLevel, ResumeOverTheStartWindowLeavesItTheButtons) {
    AtExpertLevelOne();
    // The order is fixed: the first round needs the start window that Playing then closes for the
    // second.
    for (const bool overStartWindow : {true, false}) {
        SCOPED_TRACE(overStartWindow ? "over the start window" : "playing");
        if (!overStartWindow) Playing();
        // The tool bar's "menu" button opens the menu over a round window too.
        const TButtonPtr menuButton = GameGUI->MainMenu->FindButton("menu");
        // Clicked instead of pressing Escape, since Escape over the start window belongs to that
        // window.
        h.Click(int(menuButton->x) + menuButton->w / 2, int(menuButton->y) + menuButton->h / 2);
        ASSERT_EQ(Menu().Active, 1);
        h.Ticks(60);
        ClickMenuButton("resume");
        EXPECT_TRUE(Menu().FadingOut());
        // Over the start window the buttons beneath must stay disabled after "resume", because
        // that window is still open; in the running level they must work again.
        EXPECT_EQ(SharedState->disableButtons, overStartWindow ? 1 : 0);
        EXPECT_EQ(GamePlay->RoundStartWindow.Active, overStartWindow ? 1 : 0);
        h.Ticks(60);
        EXPECT_EQ(Menu().Active, 0);
    }
}

TEST_F(PauseMenuInLevel, AnOptionsOrTipsWindowOpenOverTheMenuHoldsIt) {
    AtExpertLevelOne();
    Playing();
    struct Double {
        int active = 0;
        std::vector<int> shows;
        int logic = 0, draws = 0, escapes = 0;
    };
    // Pairs each button with the hook it must use. The pointer to member lets one loop body
    // replace either hook.
    const struct {
        const char* button;
        TPauseWindowHook TPauseMenuHooks::*hook;
    } cases[] = {{"smalloptions", &TPauseMenuHooks::Options}, {"tips", &TPauseMenuHooks::Tips}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Double window;
        TPauseWindowHook& hook = PauseMenuHooks().*c.hook;
        // The hooks are shared by the whole program, and the lambdas below refer to the local
        // window, which ends with this round. The real hook must therefore be put back before the
        // round is over; an ASSERT directly in this loop could return too early for that.
        const TPauseWindowHook real = hook;
        hook.Show = [&](int sound) {
            window.shows.push_back(sound);
            window.active = 1;
        };
        hook.Logic = [&] {
            ++window.logic;
            // Asks for the key just as a window would, so the count shows whether the menu beneath
            // has let Escape through.
            if (window.active && KeyHitChecked(plat::vk::Escape)) ++window.escapes;
            return window.active;
        };
        // The comma counts the call and then returns the state.
        hook.Draw = [&] { return ++window.draws, window.active; };
        hook.Active = [&] { return window.active; };

        OpenMenu();
        const int timeLeft = TimeLeft();
        ClickMenuButton(c.button);
        // One entry of value 1 means that Show was called once, with sound 1.
        EXPECT_EQ(window.shows, std::vector<int>{1});
        EXPECT_EQ(Menu().Active, 1) << "the menu stays open beneath";
        // Escape and clicks are the window's; the menu and the level wait.
        h.PressKey(plat::vk::Escape);
        // "resume" lies beneath the open window; a click that reached it would start the fade-out
        // ruled out below.
        ClickMenuButton("resume");
        RunMs(1000);
        EXPECT_EQ(Menu().Active, 1);
        EXPECT_FALSE(Menu().FadingOut());
        EXPECT_EQ(TimeLeft(), timeLeft);
        EXPECT_EQ(window.escapes, 1) << "Escape reaches the window";
        // The lower limits for the second that was run show that the window is served throughout,
        // not just once on opening.
        EXPECT_GT(window.logic, 200);
        EXPECT_GT(window.draws, 100);
        window.active = 0;
        // The same key as before, now with the window closed, has to reach the menu.
        h.PressKey(plat::vk::Escape);
        EXPECT_TRUE(Menu().FadingOut()) << "the menu answers again";
        RunMs(300);
        EXPECT_EQ(Menu().Active, 0);
        // Restored at the end of the round, while the captured window still exists.
        hook = real;
    }
}

TEST_F(PauseMenuInLevel, TheTrophyRoomFadesOutAndHandsBackTheLevelAsItWas) {
    AtExpertLevelOne();
    Playing();
    OpenMenu();
    // Time and score are noted while the menu holds the level, and must be unchanged after the
    // round trip.
    const int timeLeft = TimeLeft();
    const int score = CurrentGameProgress()->Score;
    ClickMenuButton("trophyroom");
    EXPECT_EQ(Game->DestinationTScreen, static_cast<TScreen*>(TrophyRoomScreen));
    EXPECT_EQ(TrophyRoomScreen->ReturnScreen, TTrophyRoomScreen::TrophyRoomReturnGame);
    // Checked directly after the click, as the change of screen is only prepared at this point:
    // the picture and the music fade for 500 ms each.
    EXPECT_TRUE(Game->GameFade.Active && Game->GameFade.Out);
    EXPECT_EQ(Game->GameFade.Length, 500);
    EXPECT_EQ(Game->MusicFadeOutLength, 500);
    EXPECT_EQ(Menu().Active, 1) << "open while the screen fades";
    for (int i = 0; i < 400 && Game->CurrentTScreen != TrophyRoomScreen; ++i)
        h.Ticks(1);
    ASSERT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(TrophyRoomScreen));
    // Lets the room settle before Escape is used to leave it.
    h.Ticks(200);
    h.PressKey(plat::vk::Escape);
    // Waits for the screen and for the end of its fade; the menu and the level are looked at after
    // that.
    for (int i = 0; i < 400 && (Game->CurrentTScreen != GameScreenBase || Game->Fading()); ++i)
        h.Ticks(1);
    ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
    EXPECT_EQ(Menu().Active, 0) << "back to a closed menu";
    EXPECT_EQ(TimeLeft(), timeLeft);
    EXPECT_EQ(CurrentGameProgress()->Score, score);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
    // Equal values alone could also come from a clock that had stopped for good, so it must be
    // seen to move again.
    const float clock = CurrentLevelProgress()->ClockTimer->Counter;
    h.Ticks(10);
    EXPECT_NE(CurrentLevelProgress()->ClockTimer->Counter, clock) << "the clock runs again";
}

TEST_F(PauseMenuInLevel, BackToTheMenuClosesAtOnceAndReachesTheTitleScreen) {
    AtExpertLevelOne();
    Playing();
    OpenMenu();
    ClickMenuButton("backtomenu");
    // Escape and "resume" fade the menu out, whereas this choice must close it in the same click.
    EXPECT_EQ(Menu().Active, 0) << "no fade-out";
    EXPECT_EQ(Game->DestinationTScreen, TitleScreenBase);
    EXPECT_EQ(Game->MusicFadeOutLength, 500);
    for (int i = 0; i < 400 && Game->CurrentTScreen != TitleScreenBase; ++i)
        h.Ticks(1);
    EXPECT_EQ(Game->CurrentTScreen, TitleScreenBase);
}

TEST_F(PauseMenuInLevel, AScreenshotShowsThePlainFarmAndHoldsTheLevelUntilOK) {
    AtExpertLevelOne();
    Playing();
    // The farm as the picture must show it, the plank at rest, the pointer
    // away in a corner: no menu, and later no pointer and nothing lit under
    // it.
    for (int i = 0; i < 2000 && GameGUI->HudCurrentPositionX != 0; ++i)
        h.Ticks(1);
    // Parked away from the buttons, so that the reference picture has neither the pointer nor a
    // highlight where they would be looked for later.
    plat::InjectMouseMove(1015, 300);
    h.Ticks(200);
    // The reference is taken before the menu opens and compared with the saved picture afterwards.
    const plat::Pixmap plain = plat::GrabScreen();
    OpenMenu();
    const TButtonPtr shot = Menu().Menu->FindButton("screenshot");
    // Remembered because the pointer still rests there when the picture is taken, so a pointer or
    // highlight left in it would be found around this point.
    const int px = int(shot->x) + shot->w / 2, py = int(shot->y) + shot->h / 2;
    ClickMenuButton("screenshot");
    EXPECT_EQ(GameGUI->takeTheScreenshot, 1);
    EXPECT_EQ(Game->Mouse.visible, 0) << "no pointer in the picture";
    EXPECT_TRUE(Menu().FadingOut());
    // Taken at the start of the fade-out, so the later comparison covers the fade, the wait and
    // the dialog.
    const int timeLeft = TimeLeft();
    while (Menu().Active)
        h.Ticks(1);
    // Nothing is written 90 ms after the fade-out and one file exists by 110 ms, which encloses
    // the wait of 100 ms.
    RunMs(90);
    EXPECT_TRUE(PicturesWritten().empty()) << "100 ms after the fade-out";
    RunMs(20);
    const std::string name = "Zindle Farm - 2027-01-01 090507 screenshot.jpg";
    ASSERT_EQ(PicturesWritten(), std::vector<std::string>{name});
    const auto bytes = plat::ReadFileBytes(Pictures() + "/" + name);
    ASSERT_TRUE(bytes);
    const auto picture = plat::DecodeImage(std::span<const uint8_t>(bytes->data(), bytes->size()));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1024);
    ASSERT_EQ(picture->height, 768);
    // JPEG loses detail, so a small mean difference is allowed; a menu or darkening left in the
    // picture would lie well above it.
    EXPECT_LT(MeanDifference(*picture, plain, 0, 0, 1024, 768), 4) << "no menu, no darkening";
    // Measured again over a small box, because the mean of the whole picture would hide a pointer:
    // 60 by 60 pixels are under half a percent of 1024 by 768, so a difference of 100 there would
    // add less than 0.5.
    EXPECT_LT(MeanDifference(*picture, plain, px - 30, py - 30, 60, 60), 6) << "no pointer, no highlight";

    ASSERT_TRUE(GameGUI->OKInput);
    EXPECT_EQ(GameGUI->OKInput->Caption, GameText->FindString("Saved Screenshot Windows"));
    EXPECT_EQ(Game->Mouse.visible, 1) << "the pointer is back for OK";
    RunMs(1000);
    EXPECT_EQ(TimeLeft(), timeLeft) << "the level waits for OK";
    h.PressKey(plat::vk::Return);
    EXPECT_FALSE(GameGUI->OKInput);
    // Slightly over a second, so that the whole-numbered TimeLeft has dropped by the end.
    RunMs(1100);
    EXPECT_LT(TimeLeft(), timeLeft);
}

TEST_F(PauseMenuInLevel, AnUnwritableFolderIsReportedAndWritesNothing) {
    AtExpertLevelOne();
    Playing();
    OpenMenu();
    ClickMenuButton("screenshot");
    {
        // Read-only, and full as a disk, which holds root too.
        fs::permissions(Pictures(), fs::perms::owner_read | fs::perms::owner_exec);
        // Root may write in spite of the permission bits, so the writes themselves are made to
        // fail as well. The 400 ms cover the fade-out and the wait, so that the attempt falls
        // inside this scope.
        FailingWrites full(FailingWrites::Write);
        RunMs(400);
    }
    // The folder gets its rights back, so that TearDown can delete it.
    fs::permissions(Pictures(), fs::perms::owner_all);
    EXPECT_TRUE(PicturesWritten().empty());
    ASSERT_TRUE(GameGUI->OKInput);
    const std::string caption = GameGUI->OKInput->Caption;
    // The message is the failure text followed directly by the full path that could not be
    // written.
    EXPECT_EQ(caption, GameText->FindString("Screenshot Failed") + Pictures() + "/" +
                           "Zindle Farm - 2027-01-01 090507 screenshot.jpg");
    // The two outcomes share one dialog, so the text for success must not appear in it as well.
    EXPECT_EQ(caption.find(GameText->FindString("Saved Screenshot Windows")), std::string::npos);
    EXPECT_EQ(Game->Mouse.visible, 1);
    h.PressKey(plat::vk::Return);
    EXPECT_FALSE(GameGUI->OKInput);
}

// Pictures to look at: the free-mode menu mid-fade and at rest, the picture
// it writes and the dialog that announces it.
TEST_F(PauseMenuInLevel, PicturesOfTheFreeModeMenuAndItsScreenshot) {
    // Kept in the build folder and not in the temporary home, which TearDown deletes.
    const std::string shots = BuildDir() + "/screenshots/";
    fs::create_directories(shots);
    CurrentSaveData->gameType = GameModeFree;
    GameTitleScreen->StartNewGame(1, 0);
    h.TickPastCampaignScreens([&] {
        // The end of the fade is part of the condition here, so no separate loop is needed.
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && !Game->Fading() &&
               GamePlay->gameState == TGamePlay::GameStatePlaying;
    });
    ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
    CloseStartMessage();
    RunMs(1500);
    h.PressKey(plat::vk::Escape);
    ASSERT_EQ(Menu().Active, 1);
    ASSERT_EQ(Menu().Menu->buttons.size(), 7u);
    // 90 of the 200 ms catch the menu a little short of half way in.
    RunMs(90);
    EXPECT_TRUE(h.SaveFrame(shots + "pause_menu_mid_fade.png"));
    // Brings the menu to rest before the pointer moves onto the column's middle line.
    RunMs(300);
    h.MoveMouse(512, 300);
    RunMs(300);
    EXPECT_TRUE(h.SaveFrame(shots + "pause_menu_free_mode.png"));
    ClickMenuButton("screenshot");
    RunMs(400);
    ASSERT_TRUE(GameGUI->OKInput);
    EXPECT_TRUE(h.SaveFrame(shots + "pause_menu_screenshot_dialog.png"));
    const auto written = PicturesWritten();
    // Asserted before written[0] is used, which would be out of range if nothing had been saved.
    ASSERT_EQ(written.size(), 1u);
    const auto picture = plat::LoadPixmapFile(Pictures() + "/" + written[0]);
    ASSERT_TRUE(picture);
    // Saved once more as PNG beside the captured frames, so the four pictures can be compared by
    // eye.
    EXPECT_TRUE(plat::SavePng(*picture, shots + "pause_menu_written_screenshot.png"));
}

TEST_F(PauseMenuInLevel, FreeModesCompetitionFadesOutAndHandsBackTheLevel) {
    // This choice exists in free mode alone, so the test starts its own game instead of using
    // AtExpertLevelOne.
    CurrentSaveData->gameType = GameModeFree;
    GameTitleScreen->StartNewGame(1, 0);
    h.TickPastCampaignScreens([&] {
        return Game->CurrentTScreen == GameScreenBase && !Game->DestinationTScreen && !Game->Fading() &&
               GamePlay->gameState == TGamePlay::GameStatePlaying;
    });
    ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
    // The start message has to go first; the helper also checks that the farm is playing, so that
    // Escape opens the menu.
    CloseStartMessage();
    OpenMenu();
    ClickMenuButton("competition");
    // As with the trophy room, the click sets the destination and starts the 500 ms fades, while
    // the current screen and the open menu stay until the fade is done.
    EXPECT_EQ(Game->DestinationTScreen, static_cast<TScreen*>(CompetitionScreen));
    EXPECT_TRUE(Game->GameFade.Active && Game->GameFade.Out);
    EXPECT_EQ(Game->GameFade.Length, 500);
    EXPECT_EQ(Game->MusicFadeOutLength, 500);
    EXPECT_EQ(Menu().Active, 1) << "open while the screen fades";
    // Waits for the fade-in to end as well, so that Escape meets a screen that is fully there.
    for (int i = 0; i < 400 && (Game->CurrentTScreen != CompetitionScreen || Game->Fading()); ++i)
        h.Ticks(1);
    ASSERT_EQ(Game->CurrentTScreen, static_cast<TScreen*>(CompetitionScreen));
    h.PressKey(plat::vk::Escape);
    for (int i = 0; i < 400 && (Game->CurrentTScreen != GameScreenBase || Game->Fading()); ++i)
        h.Ticks(1);
    ASSERT_EQ(Game->CurrentTScreen, GameScreenBase);
    // The menu was still open when the level was left, so its being closed on return has to be
    // checked.
    EXPECT_EQ(Menu().Active, 0);
    EXPECT_EQ(GamePlay->gameState, TGamePlay::GameStatePlaying);
}

} // namespace
