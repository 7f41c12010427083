// The shop in the real game: which items the campaign and the money allow,
// the tooltips, seeds refilled at once, objects bought into move mode and
// paid when placed, the peacock limit, the broom hint, the pages and their
// pop-in, closing, and the tutorial's hold on it.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/text_format.h"
#include "farm/farm_sound.h"
#include "farm_fixture.h"
#include "framework/banks.h"
#include "framework/image_load.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <set>
#include <strings.h>

namespace {

// The initialiser makes the call while the program's globals are set up, before the tests run.
const int kFarmGame = RegisterFarmGame();

// Each test starts with the shop open on the seeds page, everything unlocked and 100000 in hand.
// Tests that need other conditions call Open again with their own numbers.
class Shop : public FarmTest {
protected:
    std::vector<std::string> sounds;

    void SetUp() override {
        FarmTest::SetUp();
        // The listener captures this fixture, which is destroyed after its test, so TearDown has
        // to clear it.
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        if (LevelMessages->MessageWindow) LevelMessages->MessageWindow->Active = 0;
        // A hint already marked as shown is not raised again, so the flags are cleared for tests
        // that wait for one.
        LevelMessages->HasShownIngameMessage = {};
        LevelMessages->HasShownAllIngameMessages = 0;
        if (!GameGUI) GameGUI = std::make_unique<TGameGUI>();
        GameGUI->showCropsMenu = 0;
        Open(6, 4, 7, 100000);
    }
    void TearDown() override {
        FarmSoundListener = nullptr;
        Game->Mouse.h1 = 0;
    }
    TFarmShop& S() { return GamePlay->FarmShop; }
    // The unlock counters and the money are written before Init and the toggle, so the shop is set
    // up and opened with the values the test asks for.
    void Open(int crops, int animals, int makers, int money) {
        Progress().availableCrops = crops;
        Progress().availableAnimals = animals;
        Progress().availableMakers = makers;
        Progress().Score = money;
        S().Init();
        Farm().ToggleShop();
    }
    // Looks through the page menus and then the shop's own menu and returns the first match, or
    // null when no menu has the name.
    TButtonPtr Button(const std::string& name) {
        for (const TMenuPtr& m : {S().MenuCrops, S().MenuAnimals, S().MenuMakers, S().MenuPages, S().Menu})
            if (TButtonPtr b = m->FindButton(name)) return b;
        return nullptr;
    }
    // Points at the button, both the framework's pointer and the game's.
    void Point(const TButton& b) {
        Game->Mouse.x = GameMouse->x = int(b.x) + b.w / 2;
        Game->Mouse.y = GameMouse->y = int(b.y) + b.h / 2;
    }
    // One tick of the shop with the left button going down over the button.
    void ClickShop(const std::string& name) {
        TButtonPtr b = Button(name);
        // A failed ASSERT here leaves only this helper, so the test that called it goes on with
        // its next line.
        ASSERT_TRUE(b) << name;
        Point(*b);
        // The press lasts for one call of Logic. Left at 1, it would be seen again by the next
        // tick as another click.
        Game->Mouse.h1 = 1;
        S().Logic();
        Game->Mouse.h1 = 0;
    }
    void Page(const std::string& tab) {
        ClickShop(tab);
        ASSERT_EQ(S().CurrentPage, tab);
    }
    int Heard(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }
};

TEST_F(Shop, ItemsFollowTheUnlockCountersAndTheMoney) {
    const std::vector<std::string> all = {"shopflowers",    "shoporange",     "shopwheat",  "shopcorn",
                                          "shopstrawberry", "shopwatermelon", "shopsheep",  "shoppeacock",
                                          "shopcow",        "shopchicken",    "shopbarn",   "shopcrates",
                                          "shopwell",       "shoppowder",     "shopbroom",  "shopsweater",
                                          "shoppie",        "shopicecream",   "shopcaldron"};
    // What the lowest counters used here unlock: two crops, and the three makers that need no
    // counter at all.
    const std::set<std::string> cheapFive = {"shopflowers", "shoporange", "shopbarn", "shopcrates",
                                             "shopwell"};
    const std::set<std::string> third = {"shopflowers", "shoporange", "shopwheat", "shopsheep",
                                         "shoppeacock", "shopcow",    "shopbarn",  "shopcrates",
                                         "shopwell",    "shoppowder"};
    // The first two rows differ by one coin. At 199 the five items show a price but none can be
    // bought; at 200 the flowers and oranges can, while the barn, crates and well stay too dear.
    // In the third row 5000 covers all ten unlocked items, and in the last 20000 is just enough
    // for the cauldron.
    const struct {
        int crops, animals, makers, money;
        std::set<std::string> enabled, priced;
    } cases[] = {
        {2, 0, 0, 199, {}, cheapFive},
        {2, 0, 0, 200, {"shopflowers", "shoporange"}, cheapFive},
        {3, 3, 1, 5000, third, third},
        {6, 4, 7, 20000, std::set<std::string>(all.begin(), all.end()),
         std::set<std::string>(all.begin(), all.end())},
    };
    // Equal sizes, together with the lookup of each item's button below, keep the list above in
    // step with the shop's own table. A new item must be added to both.
    ASSERT_EQ(TFarmShop::Items().size(), all.size());
    for (const auto& c : cases) {
        Open(c.crops, c.animals, c.makers, c.money);
        for (const TFarmShop::Item& item : TFarmShop::Items()) {
            const std::string name = item.button;
            TButtonPtr b = Button(name);
            ASSERT_TRUE(b) << name;
            const std::string where = name + " at " + std::to_string(c.money);
            EXPECT_EQ(b->Disabled, c.enabled.count(name) ? 0 : 1) << where;
            // The two flags are opposites: an item that can be bought has Disabled 0 and
            // ClickDisabled 1, and one that cannot has them the other way round.
            EXPECT_EQ(b->ClickDisabled, 1 - b->Disabled) << where;
            // Showing the price depends on the unlock counters and not on the money, so flowers at
            // 199 are unlocked and yet disabled.
            EXPECT_EQ(TFarmShop::IsUnlocked(item), c.priced.count(name) > 0) << where << ": price shown";
            EXPECT_TRUE(b->imageDisabled) << name;
        }
    }
}

TEST_F(Shop, TooltipsTellLockedPoorOrTheTip) {
    // The cauldron needs maker counter 7 and costs 20000, so the first three rows move one
    // condition at a time: locked at 6, one coin short at 19999, then the item's own tip.
    const struct {
        const char* page;
        const char* button;
        int makers, money;
        const char* key;
    } cases[] = {
        {"shopmakers", "shopcaldron", 6, 100000, "ShopTipLocked"},
        {"shopmakers", "shopcaldron", 7, 19999, "ShopTipNotEnoughMoney"},
        {"shopmakers", "shopcaldron", 7, 20000, "ShopTipCaldron"},
        {"shopseeds", "shopwheat", 7, 20000, "ShopTipWheat"},
    };
    for (const auto& c : cases) {
        Open(6, 4, c.makers, c.money);
        // Open leaves the shop on the seeds page, so only the makers rows need a click on a tab.
        if (std::string(c.page) != "shopseeds") Page(c.page);
        // Off every item for a tick: the delay starts afresh.
        GameMouse->x = GameMouse->y = 5;
        S().DrawPopups();
        S().Logic();
        Point(*Button(c.button));
        float at210 = -1, at300 = -1, at150 = -1;
        // With ticks of 5 ms the samples fall near 150, 210 and 300 ms of pointing. The tooltip
        // must still be invisible at the first, barely begun at the second, below 0.2, and
        // complete at the third. DrawPopups goes before Logic in each tick, as in the tick off the
        // items.
        for (int t = 1; t <= 62; ++t) {
            S().DrawPopups();
            S().Logic();
            if (t == 30) at150 = S().TooltipAlpha();
            if (t == 43) at210 = S().TooltipAlpha();
            if (t == 61) at300 = S().TooltipAlpha();
        }
        EXPECT_EQ(S().TooltipKey(), c.key) << c.button;
        EXPECT_EQ(at150, 0.0f) << c.button;
        EXPECT_GT(at210, 0.0f) << c.button;
        EXPECT_LT(at210, 0.2f) << c.button;
        EXPECT_FLOAT_EQ(at300, 1.0f) << c.button;
    }
}

TEST_F(Shop, SeedsRefillToFifteenAndTheCropsMenuOpens) {
    // One seed short of full still costs the whole 1000, since a purchase fills the stock to 15
    // whatever it held.
    Progress().numCrops[5] = 14;
    ClickShop("shopstrawberry");
    EXPECT_EQ(Progress().numCrops[5], 15);
    EXPECT_EQ(Progress().Score, 100000 - 1000);
    EXPECT_EQ(Heard("buy"), 1);
    EXPECT_EQ(GameGUI->showCropsMenu, 1);
    ASSERT_TRUE(Farm().buyAnimation);
    EXPECT_EQ(Farm().buyAnimationText, "-$1,000");
    // The price text rises 50 pixels, from 375 to 325, over a length of 500 and starts without
    // waiting.
    EXPECT_FLOAT_EQ(Farm().buyAnimation->StartX, 970);
    EXPECT_FLOAT_EQ(Farm().buyAnimation->StartY, 375);
    EXPECT_FLOAT_EQ(Farm().buyAnimation->EndY, 325);
    EXPECT_EQ(Farm().buyAnimation->Length, 500);
    EXPECT_EQ(Farm().buyAnimation->WaitLength, 0);
    EXPECT_EQ(S().Active, 1) << "seeds keep the shop open";
    // Full: nothing is bought.
    ClickShop("shopstrawberry");
    EXPECT_EQ(Progress().Score, 100000 - 1000);
    EXPECT_EQ(Heard("buy"), 1);
}

TEST_F(Shop, ABoughtObjectIsPaidOnlyWhenPlaced) {
    // The place column chooses between a left click that puts the object down and a right click
    // that gives it back. The check column is 28 for the one row whose placing raises that hint,
    // and 0 for the rest.
    const struct {
        const char* page;
        const char* button;
        int type, price;
        bool place;
        int check;
    } cases[] = {
        {"shopanimals", "shopcow", objTypeCow, 5000, true, 0},
        {"shopanimals", "shopcow", objTypeCow, 5000, false, 0},
        {"shopanimals", "shopsheep", objTypeSheep, 1500, true, 0},
        {"shopmakers", "shopcaldron", objTypeCaldron, 20000, true, 28},
        {"shopmakers", "shoppie", objTypePieMaker, 9000, true, 0},
    };
    for (const auto& c : cases) {
        // A fresh level for each row keeps objects placed by earlier rows off the map, so the
        // counts of 1 and 0 below are exact.
        StartLevel({});
        RaisedChecks().clear();
        Open(6, 4, 7, 100000);
        Page(c.page);
        ClickShop(c.button);
        EXPECT_EQ(S().Active, 0) << c.button;
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects) << c.button;
        const TMapObjectPtr held = Farm().movedObject->objectReference;
        ASSERT_TRUE(held) << c.button;
        EXPECT_EQ(held->objType, c.type);
        EXPECT_EQ(Farm().hasBoughtAnObject, 1);
        EXPECT_EQ(Progress().Score, 100000) << "nothing paid while held";
        EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
        // The buying click leaves this flag set. It is cleared by hand so that the click on the
        // map below counts as a new one.
        SharedState->hasJustMadeSelection = 0;
        GameMouse->x = 160;
        GameMouse->y = 490;
        // The held object has to follow the pointer to the new spot before the click, because
        // CheckMouseClick places it where it then is.
        Farm().LogicMovingObjects();
        Press(160, 490, c.place ? 1 : 2);
        Farm().CheckMouseClick();
        if (c.place) {
            EXPECT_EQ(Progress().Score, 100000 - c.price) << c.button;
            EXPECT_EQ(Farm().buyAnimationText, "-" + FormatMoney(c.price));
            EXPECT_EQ(Map().GetObjectCount(c.type), 1);
        } else {
            EXPECT_EQ(Progress().Score, 100000) << "a right click takes it back unpaid";
            EXPECT_EQ(Map().GetObjectCount(c.type), 0);
        }
        // A placed cauldron brings its hint.
        EXPECT_EQ(Farm().farmState,
                  c.check && c.place ? TFarmplay::farmStateShowingMessage : TFarmplay::farmStatePlaying)
            << c.button;
        EXPECT_EQ(std::count(RaisedChecks().begin(), RaisedChecks().end(), 28), c.check ? 1 : 0);
    }
}

TEST_F(Shop, TheCowGoesWhereTheClickPutsIt) {
    Page("shopanimals");
    ClickShop("shopcow");
    GameMouse->x = 160;
    GameMouse->y = 490;
    Farm().LogicMovingObjects();
    Press(160, 490, 1);
    Farm().CheckMouseClick();
    // Pointer (160, 490) must come out as map cell (2, 15), which ties the screen position to the
    // cell the object lands on.
    const auto cows = Map().GetObjectList(objTypeCow);
    ASSERT_EQ(cows.size(), 1u);
    EXPECT_EQ(cows.begin()->second->mx, 2);
    EXPECT_EQ(cows.begin()->second->my, 15);
}

TEST_F(Shop, AThirdPeacockIsRefused) {
    // Two peacocks are put straight on the map, which is the limit, so the purchase that follows
    // would be the third.
    Map().AddObject(objTypePeacock, 5, 5, 0);
    Map().AddObject(objTypePeacock, 9, 5, 0);
    Page("shopanimals");
    ClickShop("shoppeacock");
    EXPECT_EQ(S().Active, 0);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateShowingMessage) << "the refusal is shown";
    EXPECT_FALSE(Farm().movedObject->objectReference);
    ASSERT_TRUE(LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active);
    const TMessageWindow& w = *LevelMessages->MessageWindow;
    EXPECT_EQ(w.MessageType, 1);
    EXPECT_EQ(w.MessageImage, GameImages->tips13);
    const std::string text = TipsText->FindString("Message NoMorePeacock");
    // The text holds its header and body in one string, and the header is what stands before the
    // first CR LF.
    EXPECT_EQ(w.MessageHeader, text.substr(0, text.find("\r\n")));
    EXPECT_EQ(w.MessagePositionY, 329);
    EXPECT_EQ(w.MessageIndex, 0);
    LevelMessages->MessageWindow->Hide();
    // With one on the map another may come.
    Map().RemoveObject(Map().GetObjectList(objTypePeacock).begin()->second);
    // The refusal closed the shop, so this toggle opens it again.
    Farm().ToggleShop();
    Page("shopanimals");
    ClickShop("shoppeacock");
    ASSERT_TRUE(Farm().movedObject->objectReference);
    // The price is already set while the peacock is held, although the money is taken only when it
    // is placed.
    EXPECT_EQ(Farm().buyAnimationSum, 2000);
}

TEST_F(Shop, TheFirstBroomOfAnEasyGameShowsItsHintFirst) {
    const struct {
        int mode;
        int events;
    } cases[] = {{GameModeRelaxed, 1},
                 {GameModeNormal, 1},
                 {GameModeExpert, 0},
                 {GameModeFree, 0},
                 {GameModeExtra, 0}};
    for (const auto& c : cases) {
        StartLevel({c.mode});
        RaisedChecks().clear();
        LevelMessages->HasShownIngameMessage = {};
        // Two purchases are made in each mode, and the count of hint 34 is taken after both. A
        // count of 1 in the relaxed and normal modes therefore means that the second broom did not
        // ask.
        for (int round = 0; round < 2; ++round) {
            Open(6, 4, 7, 100000);
            Page("shopmakers");
            ClickShop("shopbroom");
            // The first broom's hint buys it when its OK closes it.
            if (LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active)
                LevelMessages->MessageWindow->Hide();
            const TMapObjectPtr held = Farm().movedObject->objectReference;
            ASSERT_TRUE(held) << c.mode;
            EXPECT_EQ(held->objType, objTypeBroom);
            EXPECT_EQ(Farm().buyAnimationSum, 500);
            EXPECT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects);
            // The broom is given back so that the second round starts with nothing held.
            Farm().AbortMovedObject();
        }
        EXPECT_EQ(std::count(RaisedChecks().begin(), RaisedChecks().end(), 34), c.events)
            << "mode " << c.mode << ": only the first broom asks";
    }
}

TEST_F(Shop, AnObjectThatCannotBeMadeChangesNothing) {
    // The refusal is reported on stderr, which is captured both to check the message and to keep
    // it out of the test's output.
    testing::internal::CaptureStderr();
    S().BuyProduct(11);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("NB! Couldn't create bought object"), std::string::npos);
    EXPECT_EQ(S().Active, 1);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateShop);
    EXPECT_FALSE(Farm().movedObject->objectReference);
}

TEST_F(Shop, TabsChangeThePageAndRestartThePopIn) {
    // The shop starts on seeds, so this order makes each click a real change of page, the last one
    // back to where it began.
    for (const char* tab : {"shopanimals", "shopmakers", "shopseeds"}) {
        Page(tab);
        // The open tab uses the picture with "On" added and the other two their plain names. The
        // comparison ignores case because the stored name may be written in another case.
        EXPECT_EQ(strcasecmp(Button(tab)->pictureName.c_str(), (std::string(tab) + "On").c_str()), 0)
            << Button(tab)->pictureName;
        for (const char* other : {"shopanimals", "shopmakers", "shopseeds"})
            if (std::string(other) != tab) {
                EXPECT_EQ(strcasecmp(Button(other)->pictureName.c_str(), other), 0) << other;
            }
        // Item i shows from i x 50 ms and is full 150 ms later.
        const size_t count = TFarmShop::PageItems(S().CurrentPageKind()).size();
        for (size_t i = 0; i < count; ++i) {
            TFarmShop& shop = S();
            // The change of page is started afresh for each item. Item 2, for example, must still
            // have scale 0 after 20 ticks, which is 100 ms, and scale 1 after 31 more, just past
            // the 150 ms it takes to grow.
            shop.changedPage = 1;
            const int start = int(i) * 10; // ticks of 5 ms
            for (int t = 0; t < start; ++t)
                shop.LogicChangePage();
            // Item 0 starts at once, so there is no earlier moment at which to see it hidden.
            if (i > 0) {
                EXPECT_EQ(shop.ItemScale(int(i)), 0.0f) << tab << " item " << i;
            }
            for (int t = 0; t < 31; ++t)
                shop.LogicChangePage();
            EXPECT_FLOAT_EQ(shop.ItemScale(int(i)), 1.0f) << tab << " item " << i;
        }
    }
    // The page's name is read without regard to case.
    S().CurrentPage = "SHOPMAKERS";
    EXPECT_EQ(S().CurrentPageKind(), TFarmShop::Page::Makers);
}

TEST_F(Shop, CloseAndEscapeAndTheTutorialsHold) {
    ClickShop("shopclose");
    EXPECT_EQ(S().Active, 0);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
    Farm().ToggleShop();
    // The injected key reaches the shop only after PollSystem. It is released the same way, so the
    // key is not still down for the rest of the test.
    plat::InjectKey(plat::vk::Escape, true);
    plat::PollSystem();
    S().Logic();
    plat::InjectKey(plat::vk::Escape, false);
    plat::PollSystem();
    EXPECT_EQ(S().Active, 0) << "Esc closes";
    // An active tutorial that refuses the click holds tabs and items, but
    // not in free mode.
    for (int mode : {GameModeNormal, GameModeFree}) {
        StartLevel({mode});
        Open(6, 4, 7, 100000);
        Tutorial->Init(1);
        ClickShop("shopanimals");
        EXPECT_EQ(S().CurrentPage, mode == GameModeFree ? "shopanimals" : "shopseeds") << mode;
        // Starting from 3 makes the outcome plain: a purchase fills the stock to 15 and a held
        // click leaves 3.
        Progress().numCrops[1] = 3;
        // In the normal game the tab click was held, while in free mode it went through, so the
        // page is set directly to have the flowers on it in both.
        S().CurrentPage = "shopseeds";
        ClickShop("shopflowers");
        EXPECT_EQ(Progress().numCrops[1], mode == GameModeFree ? 15 : 3) << mode;
        // The tutorial is switched off again so that it does not go on holding clicks after this
        // round.
        Tutorial->Init(0);
    }
}

// The makers page with three machines still locked, the sweater maker too
// dear and its tooltip showing, left in the build folder to look at.
TEST_F(Shop, MakersPageScreenshot) {
    Open(6, 4, 4, 3000);
    Page("shopmakers");
    // 300 ticks are 1500 ms. Even if all nineteen items were on one page, the last would be full
    // after 18 x 50 + 150 = 1050 ms, so the picture shows no half-grown item.
    for (int t = 0; t < 300; ++t)
        S().LogicChangePage();
    Point(*Button("shopsweater"));
    for (int t = 0; t < 70; ++t) {
        S().DrawPopups();
        S().Logic();
    }
    ASSERT_EQ(S().TooltipKey(), "ShopTipNotEnoughMoney");
    EXPECT_EQ(Button("shopsweater")->Disabled, 1);
    // Being unlocked and disabled at once shows that it is the money, and not the counter, that
    // holds the sweater maker back.
    EXPECT_TRUE(TFarmShop::IsUnlocked(
        *std::find_if(TFarmShop::Items().begin(), TFarmShop::Items().end(),
                      [](const auto& i) { return std::string(i.button) == "shopsweater"; })));
    plat::ResetDrawState();
    plat::Cls();
    Farm().Draw();
    const plat::Pixmap shot = plat::GrabScreen();
    ASSERT_TRUE(plat::SavePng(shot, BuildDir() + "/shop_makers_page.png"));
}

TEST_F(Shop, EveryNameTheShopAnimalsAndMakersUseResolves) {
    // Builds the names from the same suffixes the buttons use: four looks for each tab, three for
    // each item and two for the close button. With nineteen items that makes 12 + 57 + 2 = 71
    // pictures.
    std::vector<std::string> pictures = {"shopclose", "shopcloseMO"};
    for (const char* tab : {"shopseeds", "shopanimals", "shopmakers"})
        for (const char* look : {"", "MO", "On", "OnMO"})
            pictures.push_back(std::string(tab) + look);
    for (const TFarmShop::Item& item : TFarmShop::Items())
        for (const char* look : {"", "MO", "disabled"})
            pictures.push_back(std::string(item.button) + look);
    for (const std::string& name : pictures)
        EXPECT_TRUE(LoadImageIfExists(MenuPath() + name + ".png")) << name;
    // Each row pairs a field of the image catalogue with its name, so that a picture that did not
    // load is reported by name instead of as a bare null.
    const struct {
        const char* name;
        MVImagePtr TImages::*field;
    } catalogue[] = {{"backgroundShop", &TImages::backgroundShop},
                     {"spellBookTooltip", &TImages::spellBookTooltip},
                     {"tips13", &TImages::tips13},
                     {"heart", &TImages::heart},
                     {"supplySign", &TImages::supplySign},
                     {"check", &TImages::check},
                     {"noMorePowder", &TImages::noMorePowder},
                     {"iconMelting", &TImages::iconMelting},
                     {"iconSheepWool", &TImages::iconSheepWool},
                     {"iconWheat", &TImages::iconWheat},
                     {"iconEggs", &TImages::iconEggs},
                     {"iconMilk", &TImages::iconMilk},
                     {"iconStrawberries", &TImages::iconStrawberries},
                     {"iconFlowers", &TImages::iconFlowers},
                     {"iconWool", &TImages::iconWool},
                     {"containerMilk", &TImages::containerMilk},
                     {"containerWool", &TImages::containerWool},
                     {"containerPie", &TImages::containerPie},
                     {"containerIceCream", &TImages::containerIceCream},
                     {"containerSweater", &TImages::containerSweater}};
    for (const auto& c : catalogue)
        EXPECT_TRUE(GameImages->*c.field) << c.name;
    std::vector<std::string> texts = {"Shop Header", "ShopTipLocked", "ShopTipNotEnoughMoney"};
    for (const TFarmShop::Item& item : TFarmShop::Items()) {
        texts.push_back(item.nameKey);
        texts.push_back(item.tipKey);
    }
    // An empty string is what a missing text looks like here, so each key must give something
    // else.
    for (const std::string& key : texts)
        EXPECT_NE(GameText->FindString(key), "") << key;
    EXPECT_NE(TipsText->FindString("Message NoMorePeacock"), "");
    for (const char* sound :
         {"buy", "openwindow", "buttonMO", "buttonclick", "landonmaker", "objCowFood", "objAnimalChew",
          "objSheepFood", "objSheepShave", "objSheepProduced", "objMachineWorking", "objSweaterWorking",
          "objMachineOutOfPowder", "objMachineProduced", "icewarning"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    // The tabs' click sound is not in the bank: they click silently.
    EXPECT_FALSE(SoundBank->Find("shopturnpage"));
    EXPECT_FALSE(S().MenuPages->SoundClick);
}

} // namespace
