// The framework's dialogs over the built buttons and fonts: results, keys,
// typing rules, the error check, the list box's selection and double click.
#include "core/game_globals.h"
#include "framework/banks.h"
#include "framework/dialog.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "framework/player_manager.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Fixture that builds a game per test and drives dialogs without a window loop: a test sets the
// mouse or injects keys, then calls Manage(), which acts on that input and returns 0 while the
// dialog is open.
class DialogTest : public ::testing::Test {
protected:
    // The game is created first because the lines after it go through Game. The input flush and
    // Point(0, 0) come before any dialog exists, so no key or click from an earlier test is
    // waiting for the first Manage().
    void SetUp() override {
        game_ = std::make_unique<TGame>();
        Game->DataPrefix = BuildDir() + "/";
        Game->ImagePath = Game->DataPrefix + "data/graphics/";
        sounds_.SetPath(Game->DataPrefix + "data/sound/");
        sounds_.Load("buttonmo");
        sounds_.Load("buttonclick");
        SoundBank = &sounds_;
        LogicDelta = 1;
        plat::FlushInput();
        Point(0, 0);
        font_.bitmapFont = TBitmapFont::Create(Game->DataPrefix + "data/resources/font20");
    }
    // SoundBank points at a member of this fixture, so it is cleared before the fixture is
    // destroyed and the global can't dangle into the next test.
    void TearDown() override {
        plat::FlushInput();
        SoundBank = nullptr;
        game_.reset();
    }
    // Each call overwrites the hit flag too, so Point(0, 0) both moves the mouse off the buttons
    // and ends the previous click.
    static void Point(int x, int y, bool hit = false) {
        Game->Mouse.x = x;
        Game->Mouse.y = y;
        Game->Mouse.h1 = hit ? 1 : 0;
    }
    // A click on the centre of the button, as one tick sees it.
    static void ClickButton(const TMenuPtr& menu, const std::string& name) {
        auto b = menu->FindButton(name);
        // The assert leaves only this helper, not the calling test; with an unknown name no click
        // is set and the caller's own expectation fails after it.
        ASSERT_NE(b, nullptr) << name;
        Point(int(b->x) + b->w / 2, int(b->y) + b->h / 2, true);
    }
    // Sends press and release together, so the key is not left down for the next step.
    static void Hit(int key) {
        plat::InjectKey(key, true);
        plat::InjectKey(key, false);
    }
    TGameImagePtr Picture(const char* name) {
        return TGameImage::Load(Game->ImagePath + name + ".png", -1, 1);
    }

    // Members are constructed before SetUp runs, so the clock exists before the game does.
    // TearDown drops the game while the sounds and the font are still alive.
    std::unique_ptr<TGame> game_;
    TSoundBank sounds_;
    TDialogFont font_;
    FakeClock clock_;
};

TEST_F(DialogTest, OkAndYesNoGiveTheirResultsByClickAndKey) {
    struct Case {
        const char* what;
        bool yesNo;
        // The action gets the dialog because the click cases need its Menu; the key cases ignore
        // it.
        std::function<void(TDialog&)> act;
        int result;
    };
    const std::vector<Case> cases = {
        {"OK clicked", false, [](TDialog& d) { ClickButton(d.Menu, "OK"); }, 1},
        {"Enter on OK", false, [](TDialog&) { Hit(plat::vk::Return); }, 1},
        {"Esc on OK", false, [](TDialog&) { Hit(plat::vk::Escape); }, 1},
        {"Yes clicked", true, [](TDialog& d) { ClickButton(d.Menu, "Yes"); }, 1},
        {"No clicked", true, [](TDialog& d) { ClickButton(d.Menu, "No"); }, -1},
        {"Enter is Yes", true, [](TDialog&) { Hit(plat::vk::Return); }, 1},
        {"Esc is No", true, [](TDialog&) { Hit(plat::vk::Escape); }, -1},
    };
    for (const auto& c : cases) {
        TDialogPtr d;
        if (c.yesNo)
            d = TDialogYesNo::Create("Sure?", Picture("dialog"));
        else
            d = TDialogOK::Create("Saved.", Picture("dialog"));
        d->CaptionFont = font_;
        d->Start();
        // Ends the hit left by a click case; otherwise the fresh dialog could take that click in
        // the Manage() call that must return 0.
        Point(0, 0);
        EXPECT_EQ(d->Manage(), 0) << c.what << ": open and untouched";
        c.act(*d);
        EXPECT_EQ(d->Manage(), c.result) << c.what;
        EXPECT_FALSE(d->Active()) << c.what;
        // With the mouse away and no new key, Manage() must still return the stored result, so a
        // caller may read it later than the closing tick.
        Point(0, 0);
        EXPECT_EQ(d->Manage(), c.result) << c.what << ": the result stays";
        plat::FlushInput();
    }
}

TEST_F(DialogTest, OpeningFlushesTheKeyThatOpenedIt) {
    auto d = TDialogOK::Create("Saved.", Picture("dialog"));
    // The key goes in before Start(). If Start() kept it, the first Manage() would return 1, as in
    // the "Enter on OK" case above.
    plat::InjectKey(plat::vk::Return, true);
    d->Start();
    EXPECT_EQ(d->Manage(), 0);
    EXPECT_TRUE(d->Active());
}

TEST_F(DialogTest, TypingFollowsTheRules) {
    struct Case {
        const char* what;
        std::string typed;
        int extended;
        std::string want;
    };
    // Lengths count characters, not bytes: \xC3\xAB is one two-byte UTF-8 character, so with nine
    // digits it makes ten characters in eleven bytes, and the x is dropped. No case sets the limit
    // of ten; it is what a new TTextInput starts with. The literals are split after \x7F because a
    // following c would be read as part of the hex escape.
    const std::vector<Case> cases = {
        {"banned characters are dropped", "an/na:", 1, "anna"},
        {"at most ten characters", "abcdefghijkl", 1, "abcdefghij"},
        {"extended allowed", "Zo\xC3\xAB", 1, "Zo\xC3\xAB"},
        {"extended refused", "Zo\xC3\xAB", 0, "Zo"},
        {"control characters never",
         "a\tb\x7F"
         "c",
         1, "abc"},
        {"ten with a two-byte one",
         "\xC3\xAB"
         "123456789x",
         1,
         "\xC3\xAB"
         "123456789"},
    };
    for (const auto& c : cases) {
        // A new input per case, so the text typed in one case does not use up the next one's ten
        // characters.
        TTextInput input;
        input.BannedChars = "\"|*\\/:;~?<>";
        input.AllowExtendedChars = c.extended;
        plat::InjectText(c.typed);
        input.Manage();
        EXPECT_EQ(input.Text, c.want) << c.what;
    }
    TTextInput input;
    // Text is set directly, without the typing rules. Backspace must remove both bytes of the last
    // character, as taking one would leave broken UTF-8.
    input.Text = "Zo\xC3\xAB";
    input.Backspace();
    EXPECT_EQ(input.Text, "Zo") << "backspace takes a whole character";
}

TEST_F(DialogTest, TextPromptChecksTheNameAndKeepsItOnRefusal) {
    auto prompt = TDialogTextInput::Create("Enter Name", Picture("dialog2"), 10);
    // A first argument of 0 builds the menu without Cancel; the next test passes 1 to get it.
    prompt->MenuCreate(0, 10, 400);
    prompt->CaptionFont = font_;
    std::vector<std::string> checked;
    // The check returns -1 to refuse, with the reason in message, and 1 to accept. It also logs
    // each text it is given, so the end of the test can tell which Enter presses reached it.
    prompt->ErrorCheckFunc = [&](const std::string& text, std::string& message) {
        checked.push_back(text);
        if (text.empty()) {
            message = "Name Error";
            return -1;
        }
        return 1;
    };
    std::string shownError;
    // Receives the message set by the check and must hand back a started dialog, which the prompt
    // keeps in ErrorDialog until it is closed.
    prompt->ErrorDialogFunc = [&](const std::string& text) {
        shownError = text;
        auto d = TDialogOK::Create(text, Picture("dialog"));
        d->Start();
        return d;
    };
    prompt->Start();

    Hit(plat::vk::Escape);
    EXPECT_EQ(prompt->Manage(), 0) << "without Cancel, Esc does nothing";
    EXPECT_TRUE(prompt->Active());

    Hit(plat::vk::Return);
    EXPECT_EQ(prompt->Manage(), 0) << "an empty name is refused";
    EXPECT_EQ(shownError, "Name Error");
    ASSERT_NE(prompt->ErrorDialog, nullptr);
    // While ErrorDialog is set, the key goes to it and not to the prompt. The log at the end has
    // only two entries, which shows that this Enter did not run the check again.
    Hit(plat::vk::Return);
    EXPECT_EQ(prompt->Manage(), 0) << "the error dialog takes the Enter";
    EXPECT_EQ(prompt->ErrorDialog, nullptr);

    // The trailing space matters: it must stay in the text and leave the prompt open, and it
    // reaches the check untrimmed.
    plat::InjectText("anna ");
    EXPECT_EQ(prompt->Manage(), 0);
    EXPECT_EQ(prompt->TextInput.Text, "anna ") << "space types, it does not press OK";
    Hit(plat::vk::Return);
    EXPECT_EQ(prompt->Manage(), 1);
    EXPECT_EQ(checked, (std::vector<std::string>{"", "anna "}));
}

TEST_F(DialogTest, TextPromptWithCancel) {
    auto prompt = TDialogTextInput::Create("Enter Name", Picture("dialog2"), 10);
    prompt->MenuCreate(1, 10, 400);
    prompt->Start();
    Hit(plat::vk::Escape);
    EXPECT_EQ(prompt->Manage(), -1);

    // Start() reopens the same prompt after its -1. The idle Manage() lets a tick pass before the
    // click on Cancel.
    prompt->Start();
    Point(0, 0);
    prompt->Manage();
    ClickButton(prompt->Menu, "Cancel");
    EXPECT_EQ(prompt->Manage(), -1);
}

TEST_F(DialogTest, ListBoxSelectsAndReportsADoubleClickOnce) {
    auto list = TListBox::Create(10, 5, 0, 1, 500);
    list->SetupFont(font_);
    for (const char* name : {"Anna", "Bob", "Cid"})
        list->Add(name);
    // Rows are addressed through the list's own line height, so the test holds for any font size.
    const int line = list->LineHeight();
    // Clicks the middle of a row counted from 0. With a line height of 20, row 1 is hit at Y + 20
    // + 10, inside the band from Y + 20 to Y + 40.
    auto clickRow = [&](int row) {
        Point(int(list->X) + 100, int(list->Y) + row * line + line / 2, true);
        list->Manage();
    };
    EXPECT_EQ(list->Index, -1);
    EXPECT_EQ(list->Value(), "");
    clickRow(1);
    EXPECT_EQ(list->Value(), "Bob");
    EXPECT_FALSE(list->DoubleClicked);
    // The fake clock moves only when told to, so 200 ms between two clicks on one row is exact and
    // counts as a double click.
    clock_.Advance(200);
    clickRow(1);
    EXPECT_TRUE(list->DoubleClicked);
    Point(0, 0);
    list->Manage();
    EXPECT_FALSE(list->DoubleClicked) << "reported for one tick";

    clickRow(2);
    clock_.Advance(1000);
    clickRow(2);
    EXPECT_FALSE(list->DoubleClicked) << "too slow for a double click";
    // Row 7 lies below the three entries. Such a click keeps the old selection, whereas SetIndex
    // with an index out of range, below, clears it to -1.
    clickRow(7);
    EXPECT_EQ(list->Value(), "Cid") << "a click below the entries selects nothing new";
    list->SetIndex(5);
    EXPECT_EQ(list->Index, -1);
}

TEST_F(DialogTest, PlayerManagerDeleteCheck) {
    TPlayerManager manager;
    manager.ListBox = TListBox::Create(10, 5, 0, 1, 500);
    manager.MessageCannotDelete = "one player";
    manager.MessageConfirmDelete = "delete?";
    std::vector<std::string> opened;
    // Both callbacks only log what was opened. The dialogs get no picture because this test never
    // draws them.
    manager.ErrorDialogFunc = [&](const std::string& text) {
        opened.push_back("error: " + text);
        return TDialogOK::Create(text, nullptr);
    };
    manager.DialogYesNoFunc = [&](const std::string& text) {
        opened.push_back("ask: " + text);
        return TDialogYesNo::Create(text, nullptr);
    };
    manager.ListBox->Add("Anna");
    manager.DeleteProfileCheck();
    EXPECT_TRUE(opened.empty()) << "nothing selected";
    // With one entry selected the check opens the error, since the last player can't be deleted.
    // After Bob is added the selection still stands at Anna, and the same call asks for
    // confirmation.
    manager.ListBox->SetIndex(0);
    manager.DeleteProfileCheck();
    manager.ListBox->Add("Bob");
    manager.DeleteProfileCheck();
    EXPECT_EQ(opened, (std::vector<std::string>{"error: one player", "ask: delete?"}));
}

} // namespace

namespace {

// The name prompt and an error over it, drawn by the real game for a look.
TEST(DialogPicture, NamePromptOverTheTitle) {
    GameHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.Ticks(5);
    auto picture = [](const char* name) { return TGameImage::Load(Game->ImagePath + name + ".png", -1, 1); };
    TDialogFont caption;
    caption.imageFont = ImageFont20;
    caption.color = TColor::Create(55, 0, 0);
    auto prompt = TDialogTextInput::Create("Enter Name", picture("dialog2"), 10);
    prompt->CaptionFont = caption;
    prompt->CaptionY = 300;
    prompt->MenuCreate(1, 10, 400);
    prompt->Start();
    plat::InjectText("Anna");
    prompt->Manage();
    EXPECT_EQ(prompt->TextInput.Text, "Anna");
    // The title goes down first and the prompt over it, and the screen is grabbed only after both
    // are drawn.
    plat::Cls();
    Game->CurrentTScreen->Draw();
    prompt->Draw();
    const std::string folder = BuildDir() + "/screenshots";
    std::filesystem::create_directories(folder);
    // Only the writing of the PNG is checked, not its pixels; the picture is meant to be looked
    // at.
    EXPECT_TRUE(plat::SavePng(plat::GrabScreen(), folder + "/dialog_name_prompt.png"));
    harness.Stop(0);
}

} // namespace
