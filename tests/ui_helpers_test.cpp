// Menu buttons and their picture names, menus, bitmap-text blocks, pointer
// tests and the slider, over the built pictures and fonts.
#include "core/mouse_clicks.h"
#include "core/slider.h"
#include "core/ui_helpers.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/game_harness.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh game, sound bank and mouse behind the globals that the helpers read. The
// fixture owns all three, and SliderTest below builds on the same setup.
class UiHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game comes first, because the next lines already write through the global Game
        // pointer.
        game_ = std::make_unique<TGame>();
        Game->DataPrefix = BuildDir() + "/";
        Game->ImagePath = Game->DataPrefix + "data/graphics/";
        sounds_.SetPath(Game->DataPrefix + "data/sound/");
        // Only the two sounds that the tests look up are loaded. Later lookups spell them in other
        // letter cases, such as BUTTONMO and buttonMO.
        sounds_.Load("buttonmo");
        sounds_.Load("buttonclick");
        SoundBank = &sounds_;
        GameMouse = &mouse_;
        LogicDelta = 1;
        // Drops waiting key events, so that a key injected by an earlier test cannot press a
        // button in this one.
        plat::FlushInput();
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SoundBank = nullptr;
        GameMouse = nullptr;
        game_.reset();
    }
    // Both pointers at one place, as the game's tick leaves them.
    static void PointAt(int x, int y, bool held = false, bool hit = false) {
        Game->Mouse.x = GameMouse->x = x;
        Game->Mouse.y = GameMouse->y = y;
        // held and hit are separate so that a test can show a button that is still down without a
        // new press. The menu clicks only on a new press, while the slider follows a held button.
        Game->Mouse.b1 = held ? 1 : 0;
        Game->Mouse.h1 = hit ? 1 : 0;
    }

    std::unique_ptr<TGame> game_;
    TSoundBank sounds_;
    MVMouse mouse_;
};

struct Pictures {
    std::string picture, mouseOver, name;
};

// Compares the three names and also requires both pictures to be present, so a correct name whose
// picture did not load still fails. The text in what tells which table row failed.
void ExpectNames(const TButton& b, const Pictures& want, const std::string& what) {
    EXPECT_EQ(b.pictureName, want.picture) << what;
    EXPECT_EQ(b.mouseOverName, want.mouseOver) << what;
    EXPECT_EQ(b.name, want.name) << what;
    EXPECT_NE(b.image, nullptr) << what;
    EXPECT_NE(b.imageMO, nullptr) << what;
}

// Every picture named here is loaded from the menu folder; a name the folder
// does not hold in that letter case is still found.
TEST_F(UiHelpersTest, ButtonHelpersLoadThePicturesOfTheirState) {
    auto menu = TMenu::Create("buttonMO", "buttonclick");
    // Each row holds a function instead of a finished button, so the button is created inside the
    // loop under its own label. In the expected names the chosen state adds "On", the mouse-over
    // picture then adds "MO", and the button's own name is upper-cased. The last argument of
    // AddSelectableButton decides whether a selected tab's mouse-over picture gets the "On" too.
    const struct {
        const char* what;
        std::function<TButtonPtr()> add;
        Pictures want;
    } cases[] = {
        {"toggle on", [&] { return AddOnOffButton(*menu, 1, "move"); }, {"moveOn", "moveOnMO", "MOVE"}},
        {"toggle off", [&] { return AddOnOffButton(*menu, 0, "move"); }, {"move", "moveMO", "MOVE"}},
        {"check box on",
         [&] { return AddCheckBoxButton(*menu, 1, "fullscreen"); },
         {"checkOn", "checkOnMO", "FULLSCREEN"}},
        {"check box off",
         [&] { return AddCheckBoxButton(*menu, 0, "fullscreen"); },
         {"check", "checkMO", "FULLSCREEN"}},
        {"selected tab",
         [&] { return AddSelectableButton(*menu, "shopseeds", "shopseeds", 1); },
         {"shopseedsOn", "shopseedsOnMO", "SHOPSEEDS"}},
        {"selected tab, plain mouse-over",
         [&] { return AddSelectableButton(*menu, "shopseeds", "shopseeds", 0); },
         {"shopseedsOn", "shopseedsMO", "SHOPSEEDS"}},
        {"other tab",
         [&] { return AddSelectableButton(*menu, "shopseeds", "shopanimals", 1); },
         {"shopseeds", "shopseedsMO", "SHOPSEEDS"}},
        {"selection is case-sensitive",
         [&] { return AddSelectableButton(*menu, "shopseeds", "SHOPSEEDS", 1); },
         {"shopseeds", "shopseedsMO", "SHOPSEEDS"}},
    };
    for (const auto& c : cases) {
        auto button = c.add();
        ExpectNames(*button, c.want, c.what);
        // The menu was created with "buttonMO" and "buttonclick", and every helper must hand those
        // sounds on to the button it adds.
        EXPECT_EQ(button->SoundMouseOver, SoundBank->Find("BUTTONMO")) << c.what;
        EXPECT_EQ(button->SoundClick, SoundBank->Find("BUTTONCLICK")) << c.what;
        EXPECT_EQ(button->UseMenuPath, 1) << c.what;
    }
}

TEST_F(UiHelpersTest, ReskinningKeepsTheUpperCasedNameAndTheMenusSounds) {
    auto menu = TMenu::Create("buttonMO", "buttonclick");
    auto move = AddOnOffButton(*menu, 0, "move");
    // Clearing the sound first proves that the reskin assigns it again from the menu, not that it
    // merely survived.
    move->SoundMouseOver = nullptr;
    SetOnOffButtonImages(*menu, *move, 1);
    // Reskinning builds the picture names from the stored upper-case name, so "move" now gives
    // "MOVEOn" where creation gave "moveOn".
    ExpectNames(*move, {"MOVEOn", "MOVEOnMO", "MOVE"}, "on");
    EXPECT_EQ(move->SoundMouseOver, menu->SoundMouseOver);
    SetOnOffButtonImages(*menu, *move, 0);
    ExpectNames(*move, {"MOVE", "MOVEMO", "MOVE"}, "off");

    auto check = AddCheckBoxButton(*menu, 0, "fullscreen");
    // A check box takes its pictures from the fixed word "check", so its upper-cased name does not
    // show in them.
    SetCheckBoxImages(*menu, *check, 1);
    ExpectNames(*check, {"checkOn", "checkOnMO", "FULLSCREEN"}, "check on");

    // A separate menu holds nothing but the two tabs, so that indexes 0 and 1 below are the tabs
    // in the order they were added.
    auto tabs = TMenu::Create("buttonMO", "buttonclick");
    AddSelectableButton(*tabs, "shopseeds", "shopseeds", 1);
    AddSelectableButton(*tabs, "shopanimals", "shopseeds", 1);
    // The lower-case argument must match the stored name SHOPANIMALS, so letter case does not
    // count here, unlike at creation. The call also has to take the "On" pictures away from the
    // tab that was selected before.
    UpdateSelectedButtons(*tabs, "shopanimals", 1);
    ExpectNames(*tabs->buttons[0], {"SHOPSEEDS", "SHOPSEEDSMO", "SHOPSEEDS"}, "left tab");
    ExpectNames(*tabs->buttons[1], {"SHOPANIMALSOn", "SHOPANIMALSOnMO", "SHOPANIMALS"}, "chosen tab");
    UpdateSelectedButtons(*tabs, "shopseeds", 0);
    ExpectNames(*tabs->buttons[0], {"SHOPSEEDSOn", "SHOPSEEDSMO", "SHOPSEEDS"}, "chosen, plain mouse-over");
}

TEST_F(UiHelpersTest, ASoundButtonIsCentredAt512WithTheButtonSounds) {
    auto button = CreateSoundButton("cancel", "cancelmo");
    ExpectNames(*button, {"cancel", "cancelmo", "CANCEL"}, "cancel");
    EXPECT_EQ(button->y, 512);
    // The expected place is worked out from the loaded picture's width, so the check holds for a
    // picture of another size.
    EXPECT_EQ(button->x, float((ScreenWidth - button->w) / 2));
    EXPECT_EQ(button->w2, button->w / 2);
    EXPECT_EQ(button->SoundMouseOver, SoundBank->Find("buttonMO"));
    EXPECT_EQ(button->SoundClick, SoundBank->Find("buttonclick"));
}

TEST_F(UiHelpersTest, MenusTakeClicksAndEnterAndLayTheirButtonsOut) {
    // The first button goes to (100, 200) and the next one 10 pixels below its lower edge.
    auto menu = TMenu::Create("buttonMO", "buttonclick", 100, 200, 10);
    auto ok = menu->AddNew("ok2", "ok2MO", "ok");
    auto credits = menu->AddQuick("credits", "");
    ASSERT_EQ(menu->FindButton("OK"), ok);
    ASSERT_EQ(menu->FindButton("Credits"), credits);
    // Buttons are found by their name in any letter case, but not by their picture: "ok2" is only
    // the picture of the button named "ok".
    EXPECT_EQ(menu->FindButton("ok2"), nullptr);
    EXPECT_EQ(ok->x, 100);
    EXPECT_EQ(ok->y, 200);
    EXPECT_EQ(credits->y, 200 + ok->h + 10) << "stacked gap pixels apart";
    ok->OKButton = 1;

    // The middle of the button is used so that rounding to whole pixels cannot put the pointer on
    // an edge.
    const float cx = credits->x + float(credits->w) / 2, cy = credits->y + float(credits->h) / 2;
    PointAt(int(cx), int(cy));
    // Hovering alone is not an action, so Manage answers 0 although the button knows that the
    // pointer is over it.
    EXPECT_EQ(menu->Manage(), 0);
    EXPECT_EQ(menu->MouseOver("credits"), 1);
    PointAt(int(cx), int(cy), true, true);
    EXPECT_EQ(menu->Manage(), 1);
    EXPECT_EQ(menu->Clicked("CREDITS"), 1);
    EXPECT_EQ(menu->Clicked("ok"), 0);
    // The button stays down without a new press. This Manage call must forget the earlier click,
    // or one press would act on each tick.
    PointAt(int(cx), int(cy), true, false);
    menu->Manage();
    EXPECT_EQ(menu->Clicked("credits"), 0) << "one click per press";

    credits->Disabled = 1;
    PointAt(int(cx), int(cy), true, true);
    EXPECT_EQ(menu->Manage(), 0);
    EXPECT_EQ(menu->MouseOver("credits"), 0) << "a disabled button is not managed";

    // The pointer is moved off both buttons, so the click below can only come from the key. The
    // key is already up again when Manage runs, so the press must have been remembered.
    PointAt(0, 0);
    plat::InjectKey(plat::vk::Return, true);
    plat::InjectKey(plat::vk::Return, false);
    EXPECT_EQ(menu->Manage(), 1);
    EXPECT_EQ(menu->Clicked("ok"), 1) << "Enter presses the OK button";

    // The disabled credits button still takes its place in the row. The row is centred on x 512,
    // and half a pixel of tolerance allows for rounding.
    menu->MakeRow(15);
    EXPECT_EQ(ok->y, credits->y);
    EXPECT_EQ(credits->x, ok->x + float(ok->w) + 15);
    EXPECT_NEAR((ok->x + credits->x + float(credits->w)) / 2, 512, 0.5);
    menu->SetY(510);
    EXPECT_EQ(ok->y, 510);
    EXPECT_EQ(credits->y, 510);
}

TEST_F(UiHelpersTest, MouseInRectLeavesTheEdgesOutAndMouseInBoxTakesThemIn) {
    // The points on an edge or corner, such as (10, 15) and (20, 20), tell the two functions
    // apart. Those one pixel further out, at 9 or 21, are outside for both.
    const struct {
        int x, y;
        int inRect, inBox;
    } cases[] = {
        {15, 15, 1, 1}, {10, 15, 0, 1}, {20, 15, 0, 1}, {15, 10, 0, 1}, {15, 20, 0, 1},
        {10, 10, 0, 1}, {20, 20, 0, 1}, {9, 15, 0, 0},  {21, 15, 0, 0}, {15, 21, 0, 0},
    };
    for (const auto& c : cases) {
        PointAt(c.x, c.y);
        EXPECT_EQ(MouseInRect(10, 10, 20, 20), c.inRect) << c.x << "," << c.y;
        EXPECT_EQ(MouseInBox(10, 10, 20, 20), c.inBox) << c.x << "," << c.y;
    }
    // The two read different pointers: the framework's and the game's click state.
    Game->Mouse.x = 15;
    Game->Mouse.y = 15;
    // PointAt would move both pointers together, so they are set by hand here. At x 50 the game's
    // own pointer is outside the box while the framework's stays inside.
    GameMouse->x = 50;
    EXPECT_EQ(MouseInRect(10, 10, 20, 20), 1);
    EXPECT_EQ(MouseInBox(10, 10, 20, 20), 0);

    TSprite sprite;
    // The fractions of the position are dropped: the sprite covers 10 to 20 on both axes with the
    // edges included. Without that, the pointer at (10, 10) would miss a sprite starting at 10.7.
    sprite.SetPosition(10.7f, 10.2f);
    sprite.w = sprite.h = 10;
    const struct { int x, y, over; } sprites[] = {{10, 10, 1}, {20, 20, 1}, {9, 10, 0}, {21, 15, 0}};
    for (const auto& c : sprites) {
        PointAt(c.x, c.y);
        EXPECT_EQ(MouseOverObject(&sprite), c.over) << c.x << "," << c.y;
    }
    EXPECT_EQ(MouseOverObject(nullptr), 0);
}

TEST_F(UiHelpersTest, TextBlockLinesLie25PixelsApartFromTheAlignedFirstLine) {
    // With bottom set, the last line lies at y: three lines at 400 start at 400 - 2 * 25 = 350,
    // and the block height is ignored. Otherwise the first line moves up by (lines - 1) *
    // blockHeight / 2 in whole pixels: four lines with height 25 give 3 * 25 / 2 = 37, so 363. A
    // fraction in y itself is dropped, as 400.9 shows.
    const struct {
        int lines;
        float y;
        int bottom, blockHeight;
        int firstY;
    } cases[] = {
        {3, 400, 1, 0, 350},  {3, 400, 0, 25, 375},   {3, 400, 0, 0, 400},
        {1, 400, 1, 0, 400},  {2, 400, 0, 25, 388},   {4, 400, 0, 25, 363},
        {3, 400, 1, 25, 350}, {3, 400.9f, 0, 0, 400}, {2, 400, 0, 40, 380},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBlockFirstLineY(c.lines, c.y, c.bottom, c.blockHeight), c.firstY)
            << c.lines << " lines, bottom " << c.bottom << ", height " << c.blockHeight;
}

// The block's drawing is its lines drawn one by one where the rule puts them.
TEST_F(UiHelpersTest, ATextBlockDrawsLikeItsLinesOneByOne) {
    plat::GraphicsOptions options;
    // Everything after this draws or reads the screen, so the test stops here if graphics cannot
    // be opened.
    ASSERT_TRUE(plat::Graphics(options));
    auto font = TBitmapFont::Create(BuildDir() + "/data/resources/font20");
    // Each picture starts from a reset draw state and a black screen, so two grabs are equal only
    // if the drawing itself is equal.
    auto grab = [](const std::function<void()>& draw) {
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        draw();
        return plat::GrabScreen();
    };
    // The text mixes both kinds of line break on purpose, and each must count as one break and
    // draw nothing itself.
    const std::string text = "Harvest\r\nthe wheat\nnow";
    const std::vector<std::string> lines = {"Harvest", "the wheat", "now"};
    const auto byLines = [&](float x, int firstY, int centreX, int centre) {
        return grab([&] {
            for (size_t i = 0; i < lines.size(); ++i)
                DrawBitmapTextLine(lines[i], x, float(firstY + 25 * int(i)), *font, centreX, 0, 1, centre);
        });
    };
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock(text, 300, 400, *font, 0, 1, 0, 1, 0); }).rgba,
              byLines(300, 350, 0, 0).rgba);
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock(text, 300, 400, *font, 0, 0, 1, 1, 25); }).rgba,
              byLines(300, 375, 0, 1).rgba);
    // An x of -1 asks for the middle of the screen: the lines are expected at 512 with centring on
    // x switched on.
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock(text, -1, 400, *font, 0, 0, 0, 1, 0); }).rgba,
              byLines(512, 400, 1, 0).rgba);
    // A block ending in a line break sits where the same block without it does.
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock(text + "\r\n", 300, 400, *font, 0, 1, 0, 1, 0); }).rgba,
              byLines(300, 350, 0, 0).rgba);
    // If the final break counted as a fourth line, this block would start at 363 instead of 375.
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock(text + "\n", 300, 400, *font, 0, 0, 1, 1, 25); }).rgba,
              byLines(300, 375, 0, 1).rgba);
    // Centring moves a line left by half its width.
    const int width = font->StringWidth("Harvest");
    EXPECT_EQ(grab([&] { DrawBitmapTextLine("Harvest", 300, 100, *font, 0, 0, 0, 1); }).rgba,
              grab([&] { DrawBitmapTextLine("Harvest", 300 - float(width) / 2, 100, *font); }).rgba);
    const auto blank = grab([] {});
    EXPECT_EQ(grab([&] { DrawBitmapTextBlock("", 300, 400, *font); }).rgba, blank.rgba);
    // Shows that the text does leave pixels, so the equal grabs above are not merely two empty
    // screens.
    EXPECT_NE(byLines(300, 350, 0, 0).rgba, blank.rgba);
    plat::EndGraphics();
}

// Adds a slider with a known width, so that the expected values can be worked out by hand.
class SliderTest : public UiHelpersTest {
protected:
    void SetUp() override {
        UiHelpersTest::SetUp();
        slider = MVSlider::CreateSpecial("slider", "marker", 457, 254, 5, "musicslider", 5, "slider2", -4);
        slider->w = 200; // the rule's own example
        // Set after the width, because the filled length and the knob's place are worked out from
        // the width when the value is set.
        slider->SetValue(50);
    }
    // The value after holding the button at x inside the track's height.
    int ValueAt(int x) {
        // One pixel below the top keeps the pointer on the track. The button is held without a new
        // press, which is enough to drag.
        PointAt(x, int(slider->y) + 1, true);
        EXPECT_EQ(slider->Manage(), 1) << x;
        return slider->Value;
    }
    MVSliderPtr slider;
};

TEST_F(SliderTest, CreatedAtHalfWithItsKnobAboveTheTrack) {
    EXPECT_EQ(slider->name, "MUSICSLIDER");
    EXPECT_EQ(slider->Value, 50);
    EXPECT_EQ(slider->DotY, 250);
    EXPECT_EQ(slider->active, 1);
    EXPECT_EQ(slider->image->image->HandleX(), 0) << "top-left handles";
    // The 5-pixel borders leave 200 - 10 = 190 pixels for the values, so 50 fills 5 + 95 = 100 and
    // 100 fills 195. Values outside 0 to 100 are brought back to the nearer end.
    const struct {
        int set, value, fullX;
    } cases[] = {{150, 100, 195}, {-5, 0, 5}, {0, 0, 5}, {100, 100, 195}, {50, 50, 100}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value, c.value) << c.set;
        EXPECT_EQ(slider->FullX, c.fullX) << c.set;
        // The knob's middle, not its left edge, sits at the end of the filled part.
        EXPECT_EQ(slider->DotX, int(457.0f + float(c.fullX) - float(slider->DotImage->w) / 2)) << c.set;
    }
}

TEST_F(SliderTest, TheValueFollowsThePointerBetweenTheBorders) {
    const int x = 457;
    // The value is the pointer's share of the 190 pixels between the borders, rounded to the
    // nearest whole number. At x + 6 that is 1 / 190, or 0.53 percent, which gives 1; at x + 194
    // it is 99.47, which gives 99. On a border or beyond it the value stays at the end.
    const struct {
        int px, value;
    } cases[] = {{x + 5, 0},    {x + 2, 0},   {x - 8, 0}, {x + 195, 100}, {x + 199, 100},
                 {x + 100, 50}, {x + 24, 10}, {x + 6, 1}, {x + 194, 99},  {x + 209, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(ValueAt(c.px), c.value) << "pointer at x + " << c.px - x;
    PointAt(x + 100, int(slider->y) + 1, false);
    EXPECT_EQ(slider->Manage(), 0) << "no button held";
    EXPECT_EQ(slider->MouseOver, 1);
}

TEST_F(SliderTest, ThePointerAreaReachesTenPixelsSidewaysAndBorderYUpAndDown) {
    const int x = 457, y = 254, w = 200, h = slider->h;
    const struct {
        int px, py;
        // The near edges belong to the area and the far ones do not: with x 457 and width 200 the
        // pointer counts from 447 up to 666.
        int over;
    } cases[] = {
        {x - 10, y, 1},     {x - 11, y, 0},     {x + w + 9, y, 1},      {x + w + 10, y, 0},
        {x + 50, y - 5, 1}, {x + 50, y - 6, 0}, {x + 50, y + h + 4, 1}, {x + 50, y + h + 5, 0},
    };
    for (const auto& c : cases) {
        PointAt(c.px, c.py);
        slider->Manage();
        EXPECT_EQ(slider->MouseOver, c.over) << c.px - x << "," << c.py - y;
    }
    // A slider that is not active ignores even a held button over its track.
    slider->active = 0;
    PointAt(x + 50, y, true);
    EXPECT_EQ(slider->Manage(), 0);
}

// A track no wider than its two borders has no middle: every pointer position
// sets one end instead of dividing by a zero or negative width.
TEST_F(SliderTest, ATrackNoWiderThanItsBordersSetsOnlyTheEnds) {
    // These widths leave 0, -4 and -10 pixels between the two borders. The loop walks the whole
    // pointer area, including the ten pixels on each side.
    for (int width : {10, 6, 0}) {
        slider->w = width;
        for (int px = 457 - 10; px < 457 + width + 10; ++px) {
            const int v = ValueAt(px);
            EXPECT_TRUE(v == 0 || v == 100) << "width " << width << ", x + " << px - 457 << ": " << v;
        }
    }
}

} // namespace
