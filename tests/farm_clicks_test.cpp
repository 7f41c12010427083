// Clicks on the farm in every farm state and pointer mode, move mode with
// bought objects, the delete and move questions, and a look at the delete
// question over the farm.
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "level_ui/shop.h"
#include "level_ui/spellbook.h"
#include "platform/graphics.h"

namespace {

// Drives the farm's click handling: a test sets farm state and pointer fields by hand, calls Press
// and then CheckMouseClick, and compares what changed. The effects are read from two places: the
// player's pointer fields, compared before and after, and the list of calls recorded by the map.
// The move and delete fixtures further down build on it.
class FarmClicks : public FarmTest {
protected:
    // The plant field is more than a flag: it carries the value that SowPlant is given, so a
    // pointer set to 2 shows up as "SowPlant 300,300 2". Non-zero means the mode is on.
    struct Modes {
        int dig, plant, spell, remove;
    };
    Modes ModesNow() {
        return {Player().isShowingDigPointer, Player().isShowingPlantPointer, Player().isShowingSpellPointer,
                Player().isShowingDeletePointer};
    }
    // The farmer's pointer modes the click switched off, named by the
    // operation that does it, then the calls made on the map.
    std::vector<std::string> Calls(const Modes& before) {
        // Only a change from on to off is reported; a mode switched on by the click goes unseen
        // here. The mode names come before the map's calls whatever order they really happened in,
        // so expected lists must be written in this order.
        const Modes now = ModesNow();
        std::vector<std::string> all;
        if (before.dig && !now.dig) all.push_back("ToggleDigMode");
        if (before.plant && !now.plant) all.push_back("ToggleSowing 0");
        if (before.spell && !now.spell) all.push_back("SpellModeTurnOff");
        if (before.remove && !now.remove) all.push_back("TurnOffDeleteMode");
        all.insert(all.end(), Map().calls.begin(), Map().calls.end());
        return all;
    }
    // A plot on the tile under (x, y), its growth timer at the given ratio
    // (none for a negative one).
    std::shared_ptr<TSoil> PlotAt(int x, int y, float ratio) {
        // The cast gives null if the factory builds something other than a TSoil for this type,
        // and the next lines use the result unchecked. The one added to x and y matches the
        // pointer arithmetic worked out in the move tests, so the plot lies on the tile that a
        // click at (x, y) hits.
        auto plot = std::dynamic_pointer_cast<TSoil>(Map().AddObject(
            objTypeSoil, float(TFarmplay::ScreenToMapX(x + 1)), float(TFarmplay::ScreenToMapY(y + 1)), 0));
        plot->harvestX = float(x);
        plot->harvestY = float(y);
        if (ratio >= 0) {
            plot->growth = TAnimation::Create(1000);
            plot->growth->Start();
            // Scaled by the timer's own phase length, so a ratio of 0.5 is half grown and 1.0 is
            // the end of the first phase, which the sowing tests treat as ready to sow.
            plot->growth->Counter = ratio * plot->growth->PhaseLength(0);
        } else {
            plot->growth.reset(); // the factory's empty growth timer taken away
        }
        return plot;
    }
};

// Exists only for the test table: each value is turned into one of the player's four pointer
// fields, and None leaves all four at zero.
enum Pointer { None, Dig, Sow, Spell, Delete };

// Each row is one click in a given state, with the calls, state and queue length expected after
// it. A plain walk adds one queue item, while clicks outside the field add none. A right click
// with no pointer mode on takes back the newest queued click, but only while more than one is
// waiting: two become one, and one stays one.
TEST_F(FarmClicks, EachStateButtonAndPointerMakesItsCalls) {
    const struct {
        const char* what;
        int state, button, x, y;
        Pointer pointer;
        int sows, queued; // answer of SowPlant; items queued before
        std::vector<std::string> calls;
        int stateAfter, queuedAfter;
    } cases[] = {
        {"sowing", 0, 1, 300, 300, Sow, 1, 0, {"SowPlant 300,300 2"}, 0, 0},
        {"digging", 0, 1, 300, 300, Dig, 0, 0, {"AddShovel 300,300"}, 0, 0},
        {"a walk", 0, 1, 300, 300, None, 0, 0, {}, 0, 1},
        {"below the field", 0, 1, 300, 725, None, 0, 0, {}, 0, 0},
        {"the field's left edge", 0, 1, 5, 300, None, 0, 0, {}, 0, 0},
        {"right: dig off", 0, 2, 300, 300, Dig, 0, 0, {"ToggleDigMode"}, 0, 0},
        {"right: sow off", 0, 2, 300, 300, Sow, 0, 0, {"ToggleSowing 0"}, 0, 0},
        {"right: spell off", 0, 2, 300, 300, Spell, 0, 0, {"SpellModeTurnOff"}, 0, 0},
        {"right: last click dropped", 0, 2, 300, 300, None, 0, 2, {}, 0, 1},
        {"right: the only click stays", 0, 2, 300, 300, None, 0, 1, {}, 0, 1},
        {"right: delete off", 10, 2, 300, 300, Delete, 0, 0, {"TurnOffDeleteMode"}, 0, 0},
        {"right: move mode off", 1, 2, 300, 300, None, 0, 0, {"UpdateMapLayout 1"}, 0, 0},
        {"right: shop closes", 2, 2, 300, 300, None, 0, 0, {}, 0, 0},
        {"right: spell book closes", 4, 2, 300, 300, None, 0, 0, {}, 0, 0},
        {"a left click in the shop", 2, 1, 300, 300, None, 0, 0, {}, 2, 0},
        {"delete on nothing", 10, 1, 300, 300, Delete, 0, 0, {}, 10, 0},
        {"a click in the round window", 6, 1, 300, 300, None, 0, 0, {}, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new level, because the queue lengths in the table are absolute counts
        // and pointer modes or recorded calls from the row before would spoil the comparison.
        StartLevel({});
        Farm().farmState = c.state;
        // Setting the state number does not open the window that belongs to it, so the shop and
        // the spell book are shown here for the right click to close.
        if (c.state == 2) GamePlay->FarmShop.Show();
        if (c.state == 4) GamePlay->spellbook.Show();
        Player().isShowingDigPointer = c.pointer == Dig;
        // Uses 2 rather than 1 so that the recorded SowPlant call shows the value itself was
        // passed on.
        Player().isShowingPlantPointer = c.pointer == Sow ? 2 : 0;
        Player().isShowingSpellPointer = c.pointer == Spell;
        Player().isShowingDeletePointer = c.pointer == Delete;
        Map().sowResult = c.sows;
        for (int i = 0; i < c.queued; ++i)
            Player().queue->AddNew(nullptr, 100 + i, 100);
        // Done after the set-up and before the press, because a hasJustMadeSelection left at 1
        // would make the farm ignore the click.
        SharedState->ClearAll();
        // Has to be taken after the pointers are set and before the click, or Calls would find no
        // mode going from on to off.
        const Modes before = ModesNow();
        Press(c.x, c.y, c.button);
        Farm().CheckMouseClick();
        EXPECT_EQ(Calls(before), c.calls);
        EXPECT_EQ(Farm().farmState, c.stateAfter);
        EXPECT_EQ(Player().queue->items.size(), size_t(c.queuedAfter));
    }
}

// Casting takes half a point from the one available. The empty queue shows that the same click was
// not also taken as a walk.
TEST_F(FarmClicks, ASpellClickStartsTheSpell) {
    Player().isShowingSpellPointer = 1;
    Farm().magic->activeSpell = TMagicAdmin::spellPlants;
    Farm().magic->spellPoints = 1;
    Press(300, 300, 1);
    Farm().CheckMouseClick();
    EXPECT_FLOAT_EQ(Farm().magic->spellPoints, 0.5f) << "the armed spell was cast and paid";
    EXPECT_TRUE(Player().queue->items.empty());
}

// The dig pointer is on, so an accepted left click would record "AddShovel 300,300" and an
// accepted right click would switch digging off. Both buttons are tried under each refusal, and
// neither may leave a trace.
TEST_F(FarmClicks, AClickTheInterfaceUsedOrTheTutorialRefusesDoesNothing) {
    for (int refusal = 0; refusal < 2; ++refusal) {
        StartLevel({});
        if (refusal == 0)
            SharedState->hasJustMadeSelection = 1;
        else {
            Tutorial->Init(1); // the first message takes only the start window's "start"
        }
        Player().isShowingDigPointer = 1;
        const Modes before = ModesNow();
        Press(300, 300, 1);
        Farm().CheckMouseClick();
        Press(300, 300, 2);
        Farm().CheckMouseClick();
        EXPECT_TRUE(Calls(before).empty()) << refusal;
        EXPECT_EQ(Player().isShowingDigPointer, 1);
    }
}

// The map answers 0 to SowPlant, and the farm must then judge the item this click added. The queue
// already holds one item for another growing plot, so 1 afterwards means the new item was taken
// back or never added, and 2 means it was kept. In the ignored row nothing is added, and the older
// item must not be removed in its place.
TEST_F(FarmClicks, ARefusedSowingLooksOnlyAtTheItemThisClickQueued) {
    const struct {
        const char* what;
        float ratio; // of the clicked plot's growth timer; -1 none, -2 not a plot
        int ignored;
        size_t queuedAfter;
        bool sowModeEnds;
    } cases[] = {
        {"a growing plot is not queued", 0.5f, 0, 1, false},
        {"a plot ready to sow ends sow mode", 1.0f, 0, 2, true},
        {"a plot never sown changes nothing", -1, 0, 2, false},
        {"another object ends sow mode", -2, 0, 2, true},
        {"an ignored click touches no earlier item", 0.5f, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel({});
        // An earlier click on a growing plot elsewhere.
        Player().queue->AddNew(PlotAt(100, 100, 0.5f), 100, 100);
        if (c.ignored) {
            // A magic cloud over grass: the queue ignores the click.
            Map().AddObject(objTypeMagicCloud, float(TFarmplay::ScreenToMapX(301)),
                            float(TFarmplay::ScreenToMapY(301)), 0);
        } else if (c.ratio == -2) {
            auto well = Map().AddObject(9, float(TFarmplay::ScreenToMapX(301)),
                                        float(TFarmplay::ScreenToMapY(301)), 0);
            well->harvestX = well->harvestY = 300;
        } else {
            PlotAt(300, 300, c.ratio);
        }
        // A value other than 1, so the check below also notices a mode that stays on but loses
        // what it was sowing.
        Player().isShowingPlantPointer = 3;
        Map().sowResult = 0;
        Press(300, 300, 1);
        Farm().CheckMouseClick();
        EXPECT_EQ(Player().queue->items.size(), c.queuedAfter);
        EXPECT_EQ(Player().isShowingPlantPointer, c.sowModeEnds ? 0 : 3);
        // A click taken back leaves no item on its plot.
        size_t registered = 0;
        // A queued item is also listed on the object it is meant for. Every item in this test has
        // an object, so the two totals must agree; an item removed from the queue alone would
        // leave this sum one too high.
        for (const auto& [key, object] : Map().mapObjects)
            registered += object->activeQueueItems.size();
        EXPECT_EQ(registered, c.queuedAfter);
    }
}

// Tests of carrying an object in move mode. Buying only puts the object in hand: the money is
// taken when it is placed, and a right click before that removes it from the map at no cost.
class MoveMode : public FarmClicks {
protected:
    // What the shop does on a purchase.
    TMapObjectPtr Buy(int type, int price, int tileWidth) {
        auto object = Map().AddObject(type, 0, 0, 0);
        object->tileWidth = tileWidth;
        object->SetPreviousPositions();
        // The price waits here until the object is placed; nothing is charged by this helper.
        Farm().buyAnimationSum = price;
        Farm().movedObject->objectReference = object;
        Farm().hasBoughtAnObject = 1;
        Farm().farmState = TFarmplay::farmStateMovingObjects;
        return object;
    }
};

TEST_F(MoveMode, TheMoveSwitchActsOnlyFromPlayingOrMovingAndSetsThePointer) {
    // Only 0 and 1 swap with each other; every other state must come back unchanged. Digging is
    // switched off on entering move mode, but leaving it does not touch the dig pointer.
    const struct { int from, to; } cases[] = {{0, 1}, {1, 0}, {2, 2}, {4, 4}, {6, 6}, {10, 10}, {11, 11}};
    for (const auto& c : cases) {
        StartLevel({});
        Farm().farmState = c.from;
        Player().isShowingDigPointer = 1;
        Farm().ToggleMoveMode();
        EXPECT_EQ(Farm().farmState, c.to) << c.from;
        EXPECT_EQ(Farm().IsMovingObjects(), c.to == 1 ? 1 : 0);
        EXPECT_EQ(Player().isShowingDigPointer, c.from == 0 ? 0 : 1) << "digging stops on entering";
    }
    StartLevel({});
    Farm().ToggleMoveMode();
    const plat::ImagePtr move = Game->Mouse.image;
    ASSERT_TRUE(move);
    EXPECT_EQ(move, FindImage("pointerMove")->image->image);
    Farm().ToggleMoveMode();
    EXPECT_NE(Game->Mouse.image, move);
    EXPECT_TRUE(Game->Mouse.image);
}

TEST_F(MoveMode, ABoughtObjectRightClickedAwayCostsNothing) {
    const int money = Progress().Score;
    auto object = Buy(14, 20000, 3);
    Press(500, 400, 2);
    Farm().CheckMouseClick();
    EXPECT_EQ(Map().GetObjectCount(14), 0);
    EXPECT_FALSE(Farm().movedObject->objectReference);
    EXPECT_EQ(Farm().hasBoughtAnObject, 0);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(Progress().Score, money);
}

TEST_F(MoveMode, PlacingABoughtObjectChargesOnceAndFloatsThePrice) {
    const int money = Progress().Score;
    Buy(8, 5000, 2);
    GameMouse->x = 400;
    GameMouse->y = 300;
    // Must run before the click: it moves the held object to the pointer and settles whether it
    // crashes with another, which the next check needs to be 0.
    Farm().LogicMovingObjects();
    ASSERT_EQ(Farm().crashesWithObject, 0);
    Press(400, 300, 1);
    Farm().CheckMouseClick();
    EXPECT_EQ(Progress().Score, money - 5000);
    EXPECT_EQ(Farm().buyAnimationText, "-$5,000");
    ASSERT_TRUE(Farm().buyAnimation);
    // The price starts 40 pixels above the click's y of 300 and rises another 50, to 210.
    EXPECT_FLOAT_EQ(Farm().buyAnimation->StartY, 260);
    EXPECT_FLOAT_EQ(Farm().buyAnimation->EndY, 210);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying) << "a purchase leaves move mode";
    EXPECT_FALSE(Farm().movedObject->objectReference);
    EXPECT_EQ(Map().GetObjectCount(8), 1);
    // The text rises and is gone after 500 ms.
    for (int i = 0; i < 99; ++i)
        Farm().LogicAnimations();
    // 500 ms over 100 steps makes 5 ms a step: after 99 steps 495 ms have passed and the text is
    // still there, and the next step removes it.
    EXPECT_TRUE(Farm().buyAnimation);
    Farm().LogicAnimations();
    EXPECT_FALSE(Farm().buyAnimation);
    // Moving it again later costs nothing.
    Farm().farmState = TFarmplay::farmStateMovingObjects;
    // Picked up by hand without Buy, so the purchase flag and sum are as the first placement left
    // them. A flag that stayed set would charge the price a second time.
    Farm().movedObject->objectReference = Map().mapObjects.begin()->second;
    Press(400, 300, 1);
    Farm().CheckMouseClick();
    EXPECT_EQ(Progress().Score, money - 5000);
}

// The tile under the pointer is found from 29 by 27 pixel tiles, then half the object's size,
// rounded down, is taken off. For the last row, (150 + 1 - 5) div 29 = 5 and (200 + 1 - 18) div 27
// = 6, and a size of 1 takes off nothing. The result is then held within the field so that the
// whole object fits.
TEST_F(MoveMode, TheHeldObjectIsCentredOnThePointerWithinTheField) {
    const struct {
        int x, y, tileWidth, tileHeight;
        float column, row;
    } cases[] = {
        {1019, 300, 4, 2, 31, 9}, // (1019 + 1 - 5) div 29 - 2 = 33, at most 35 - 4
        {6, 19, 2, 2, 0, 1},      // at least column 0 and row 1
        {300, 719, 3, 3, 9, 23},  // row (719 + 1 - 18) div 27 - 1 = 25, at most 26 - 3
        {150, 200, 1, 1, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        StartLevel({});
        auto object = Buy(3, 1000, c.tileWidth);
        object->tileHeight = c.tileHeight;
        GameMouse->x = c.x;
        GameMouse->y = c.y;
        Farm().LogicMovingObjects();
        EXPECT_EQ(object->mx, c.column);
        EXPECT_EQ(object->my, c.row);
        EXPECT_EQ(object->sx, Map().GetScreenPositionX(int(c.column), *object));
        EXPECT_EQ(object->sy, Map().GetScreenPositionY(int(c.row), *object));
    }
}

TEST_F(MoveMode, APeacockStandsOneTileRightOfAndBelowWhereItIsDrawn) {
    auto peacock = Buy(objTypePeacock, 500, 2);
    peacock->tileHeight = 2;
    GameMouse->x = 300;
    GameMouse->y = 300;
    Farm().LogicMovingObjects();
    // (301 - 5) div 29 - 1 = 9 and (301 - 18) div 27 - 1 = 9, each one more.
    EXPECT_EQ(peacock->mx, 10);
    EXPECT_EQ(peacock->my, 10);
    // The screen position comes from tile 9 while the stored tile is 10, so turning mx and my back
    // into screen coordinates would put a peacock one tile off.
    EXPECT_EQ(peacock->sx, Map().GetScreenPositionX(9, *peacock));
    EXPECT_EQ(peacock->sy, Map().GetScreenPositionY(9, *peacock));
    Press(300, 300, 1);
    Farm().CheckMouseClick();
    EXPECT_EQ(std::dynamic_pointer_cast<TPeacock>(peacock)->wasJustMoved, 1);
}

TEST_F(MoveMode, APlotSharingItsTileWithACloudOpensTheQuestion) {
    auto plot = Map().AddObject(objTypeSoil, 5, 5, 0);
    auto cloud = Map().AddObject(objTypeMagicCloud, 5, 5, 0);
    auto cow = Map().AddObject(3, 12, 5, 0);
    Farm().farmState = TFarmplay::farmStateMovingObjects;
    // The click works on the highlighted object, set by hand here. The point 160,160 does lie on
    // the shared tile: (161 - 5) div 29 = 5 and (161 - 18) div 27 = 5. The cow in column 12 must
    // not come into the question.
    Farm().highlightedObject = plot;
    Press(160, 160, 1);
    Farm().CheckMouseClick();
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateAskWhatToMove);
    EXPECT_EQ(Farm().askObject1, plot);
    EXPECT_EQ(Farm().askObject2, cloud);
    EXPECT_FALSE(Farm().movedObject->objectReference);

    // The right box takes the cloud.
    Farm().LogicAskWhatToMove(); // makes the cancel button
    // Cleared so that the selection flag found set below can be put down to the answer and not to
    // the click that opened the question.
    SharedState->ClearAll();
    Press(560, 400, 1);
    Farm().LogicAskWhatToMove();
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStateMovingObjects);
    EXPECT_EQ(Farm().movedObject->objectReference, cloud);
    EXPECT_EQ(SharedState->hasJustMadeSelection, 1);

    // Anything else is picked up at once.
    StartLevel({});
    Farm().farmState = TFarmplay::farmStateMovingObjects;
    Farm().highlightedObject = Map().AddObject(3, 12, 5, 0);
    Press(360, 160, 1);
    Farm().CheckMouseClick();
    EXPECT_EQ(Farm().movedObject->objectReference, Farm().highlightedObject);
    (void)cow;
}

class DeleteQuestion : public FarmClicks {
protected:
    // Goes through the real delete click instead of setting the question state directly, so the
    // position and pointer are as in play. A failed ASSERT here leaves only this helper; the
    // calling test carries on.
    void AskAbout(int type, int x, int y) {
        Map().AddObject(type, float(TFarmplay::ScreenToMapX(x)), float(TFarmplay::ScreenToMapY(y)), 0);
        Farm().farmState = TFarmplay::farmStateDeleteItem;
        Player().isShowingDeletePointer = 1;
        Press(x, y, 1);
        Farm().CheckMouseClick();
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStateAskDeleteItem);
        Farm().LogicAskDeleteItem(); // makes the buttons
        ASSERT_TRUE(Farm().btnYes && Farm().btnNo);
    }
    // The key must be polled before the question's logic can see it as held, and released and
    // polled again afterwards, or it would still be down for the next question.
    void HoldKey(int code) {
        plat::InjectKey(code, true);
        plat::PollSystem();
        Farm().LogicAskDeleteItem();
        plat::InjectKey(code, false);
        plat::PollSystem();
    }
};

// 15,000 back is three quarters of a price of 20,000. The delete pointer is already off once the
// question is open, before any answer is given.
TEST_F(DeleteQuestion, YesRefundsThreeQuartersOfThePrice) {
    const int money = Progress().Score;
    AskAbout(14, 400, 300);
    EXPECT_EQ(Farm().deletePosX, 400);
    EXPECT_EQ(Player().isShowingDeletePointer, 0);
    HoldKey('Y');
    EXPECT_EQ(Progress().Score, money + 15000);
    EXPECT_EQ(Farm().buyAnimationText, "+$15,000");
    EXPECT_EQ(Map().GetObjectCount(14), 0);
    EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
    EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
}

// With no price there is no refund and no floating text, yet Y is still accepted. The key with
// code 27 must do the same as N: return to playing and keep the object.
TEST_F(DeleteQuestion, AnObjectWithoutAPriceGoesForNothingAndNoKeepsIt) {
    const int money = Progress().Score;
    AskAbout(13, 400, 300);
    HoldKey('Y');
    EXPECT_EQ(Progress().Score, money);
    EXPECT_FALSE(Farm().buyAnimation);
    for (int key : {int('N'), 27}) {
        StartLevel({});
        AskAbout(14, 400, 300);
        HoldKey(key);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying) << key;
        EXPECT_EQ(Map().GetObjectCount(14), 1) << key;
    }
}

// The delete question over the farm's background and bottom bar, looked at
// by eye (the picture is left in the build folder).
TEST_F(DeleteQuestion, Screenshot) {
    AskAbout(14, 400, 300);
    // Draws the farm from a reset state each time, so two frames differ only by what changed in
    // the farm between them.
    const auto frame = [&] {
        plat::ResetDrawState();
        plat::Cls();
        Farm().Draw();
        return plat::GrabScreen();
    };
    const auto asked = frame();
    ASSERT_TRUE(plat::SavePng(asked, BuildDir() + "/farm_delete_question.png"));
    // Changing the state alone takes the question off the picture; the object is still on the map,
    // so the second frame is the same farm without the banner and buttons.
    Farm().farmState = TFarmplay::farmStatePlaying;
    const auto farm = frame();
    // Copies the four bytes of one pixel from the row-by-row data. There is no bounds check, so
    // the points must lie inside the frame.
    const auto pixel = [](const plat::Pixmap& p, int x, int y) {
        return std::vector<uint8_t>(p.rgba.begin() + (y * p.width + x) * 4,
                                    p.rgba.begin() + (y * p.width + x) * 4 + 4);
    };
    // Two points inside the question must change and two outside must not, which catches both a
    // question that is not drawn and one that paints over the rest of the screen.
    EXPECT_NE(pixel(asked, 512, 300), pixel(farm, 512, 300)) << "the banner";
    EXPECT_NE(pixel(asked, 440, 475), pixel(farm, 440, 475)) << "the yes button";
    EXPECT_EQ(pixel(asked, 100, 100), pixel(farm, 100, 100)) << "the grass round it";
    EXPECT_EQ(pixel(asked, 700, 745), pixel(farm, 700, 745)) << "the bottom bar";
}

} // namespace
