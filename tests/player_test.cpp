// The farmer's work at the objects: what she does for each answer, the crate
// clicks one wand movement serves, eggs and pecks, the cauldron, her entrance,
// the pointer modes and the farmer record of the saved game.
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/save_data.h"
#include "farm/container.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "farm/soil.h"
#include "framework/logic_time.h"
#include "support/farm_fixtures.h"

#include <gtest/gtest.h>

namespace {

using P = TPlayer;

// These tests drive the farmer through clicks queued at her own feet, so that she arrives without
// walking and the work at the object can be checked by itself. Fixture objects return a preset
// action when asked and record in started each action she begins on them. Ticks() advances her and
// the container together, and the tests then read her state, her queue and the object's record.
// Map, container, farm and player are linked in SetUp(), while the save data, the sound listener
// and the farmer hooks are globals that TearDown() has to clear.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A whole step per tick, which the tick counts in these tests rely on.
        LogicDelta = 1;
        ClearMask(map);
        container.Init();
        container.player = &player;
        container.map = &map;
        farm.magic = std::make_shared<TMagicAdmin>();
        // Link() comes before Init(), after the container has been given its own player and map.
        player.Link(&map, &container, &farm);
        player.Init();
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        CurrentSaveData = std::make_shared<TSaveData>();
    }
    void TearDown() override {
        // The listener holds this fixture's address and the hooks may hold references to a test's
        // locals, so neither may outlive the test.
        FarmSoundListener = nullptr;
        FarmerUiHooks() = TFarmerUiHooks();
        CurrentSaveData = nullptr;
    }

    std::shared_ptr<FixtureObject> Object(int type, int action, int answer = 0) {
        // Each object gets the same tiles. That does not matter here, because a click names its
        // object and aims at her feet.
        auto o = AddFixture(map, type, 20, 20, 2, 2);
        o->action = action;
        o->answer = answer;
        return o;
    }
    // A click whose target is where her feet stand, so she arrives at once.
    void Click(const std::shared_ptr<TMapObject>& object, int onSign = 0) {
        // The sign flag is kept on the object and not in the queue item, so a later click on the
        // same object changes it for the earlier ones too.
        object->mouseAboveFinishedSupply = onSign;
        // sy lies above her feet by collisionModifyY, and a walk's target is where the feet go.
        player.queue->AddNew(object, int(player.sx), int(player.sy) + P::collisionModifyY);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // The farmer moves before the container in each tick.
            player.Logic();
            container.Logic();
        }
    }
    // Ticks until the test holds, at most n; false when it never did.
    bool TicksUntil(const std::function<bool()>& done, int n = 2000) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            Ticks(1);
        }
        // Tests once more after the last tick, so that a condition met by tick n still counts. One
        // that already holds at the start costs no tick.
        return done();
    }
    void FillSlots() {
        // Occupies every slot with a milk can, which leaves no room for another product.
        for (const TItemPtr& item : container.items) {
            item->contents = contentsFinishedSupply;
            item->contents2 = contents2MilkCan;
            item->itemState = itemStateInContainer;
        }
    }

    TFarmMap map;
    TContainer container;
    TFarmplay farm;
    TPlayer player;
    std::vector<std::string> sounds;
};

TEST_F(PlayerTest, WhatSheDoesForEachAnswer) {
    struct Case {
        const char* name;
        int type;
        int answer; // GetAppropriatePlayerAction
        // onSign is whether the click was on the product sign, waiting the number of finished
        // products, and slotsFull whether the container is filled first.
        int onSign, waiting, slotsFull;
        int state;
        std::vector<int> started;
        // True when the click leaves the queue at once and she is ready for the next one.
        bool dropped;
    };
    // Rows differ from a neighbour in what decides the outcome. A cow's sign with a product and a
    // free slot starts action 1, but with the slots full the click is dropped. Feeding the cow,
    // off the sign, starts action 0 even with full slots. An empty started list beside a working
    // state means that the object has not been told anything yet on arrival.
    const Case cases[] = {
        {"nothing to do", objTypeWell, 0, 0, 0, 0, P::playerStateRunning, {}, true},
        {"a product on the sign", objTypeCow, 0, 1, 1, 0, P::playerStateWaveWand, {1}, false},
        {"a product with every slot full", objTypeCow, 7, 1, 1, 1, P::playerStateRunning, {}, true},
        {"eggs on the sign", objTypeChicken, 0, 1, 1, 0, P::playerStateStealingEggs, {}, false},
        {"the barn's sign without products asks the barn",
         objTypeBarn,
         7,
         1,
         0,
         0,
         P::playerStateWaveWand,
         {1},
         false},
        {"another sign without products", objTypeCow, 7, 1, 0, 0, P::playerStateRunning, {}, true},
        {"feeding", objTypeCow, 7, 0, 0, 1, P::playerStateWaveWand, {0}, false},
        {"the cauldron takes the pair", objTypeCaldron, 2, 0, 0, 0, P::playerStateWaitAtCaldron, {3}, false},
        {"stirring", objTypeCaldron, 9, 0, 0, 0, P::playerStateStirringCaldron, {}, false},
        {"a water bucket", objTypeWell, 10, 0, 0, 0, P::playerStateWaveWand, {1}, false},
        {"shearing", objTypeSheep, 12, 0, 0, 0, P::playerStateWaveWand, {}, false},
        {"the broom", objTypeSoil, 13, 0, 0, 0, P::playerStateWaveWand, {2}, false},
        {"magic powder", objTypeMagicPowder, 14, 0, 0, 0, P::playerStateWaveWand, {2}, false},
        {"the crates", objTypeCrates, 7, 0, 0, 0, P::playerStateWaveWandAtCrates, {0}, false},
        {"an unknown answer keeps her asking", objTypeWell, 5, 0, 0, 0, P::playerStateRunning, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the slots that an earlier case may have filled.
        container.Init();
        if (c.slotsFull) FillSlots();
        auto object = Object(c.type, c.answer);
        object->finishedSupply = c.waiting;
        // The cauldron case passes this count on as the action, hence its {3}.
        player.caldronObjects = 3;
        player.queue->Clear();
        Click(object, c.onSign);
        player.SetState(P::playerStateRunning);
        // Cleared first, so that a 1 afterwards can only come from the dropped click.
        player.readyForNewAction = 0;
        // Calls the arrival step directly, without a tick, so the checks see its immediate effect.
        player.ReachedObject(*player.queue->GetFirstItem());
        EXPECT_EQ(player.playerState, c.state);
        EXPECT_EQ(object->started, c.started);
        EXPECT_EQ(player.queue->items.empty(), c.dropped);
        EXPECT_EQ(player.readyForNewAction, c.dropped ? 1 : 0);
    }
}

TEST_F(PlayerTest, AnUnknownAnswerIsAskedAgainEveryTick) {
    struct Counting : FixtureObject {
        int asked = 0;
        // Counts the question, then returns 5, an answer she has no work for.
        int GetAppropriatePlayerAction(int) override { return ++asked, 5; }
    };
    auto well = std::make_shared<Counting>();
    well->objType = objTypeWell;
    map.mapObjects["0100"] = well;
    Click(well);
    Ticks(10);
    EXPECT_EQ(player.playerState, P::playerStateRunning);
    // Ten questions in ten ticks: the first tick already ends her entrance, brings her to the
    // target and asks. The click stays queued meanwhile.
    EXPECT_EQ(well->asked, 10);
    EXPECT_EQ(player.queue->items.size(), 1u);
}

TEST_F(PlayerTest, OneWandMovementServesThreeCrateClicks) {
    auto crates = Object(objTypeCrates, 7, 1);
    auto well = Object(objTypeWell, 10);
    for (int i = 0; i < 3; ++i)
        Click(crates);
    // The well goes in behind the crate clicks, to show that merging stops at another object and
    // keeps it.
    Click(well);
    Ticks(1);
    EXPECT_EQ(player.playerState, P::playerStateWaveWandAtCrates);
    // All three clicks are served in the arrival tick, one start each.
    EXPECT_EQ(crates->started, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(player.numCratesToGet, 3);
    ASSERT_EQ(player.queue->items.size(), 2u) << "the second and third clicks are gone";
    EXPECT_EQ(player.queue->GetItemNo(1)->objectReference, well);
    // The merged clicks have to leave the object's own list as well as her queue; the click being
    // worked on remains in both.
    EXPECT_EQ(crates->activeQueueItems.size(), 1u);

    ASSERT_TRUE(TicksUntil([&] { return !well->started.empty(); }));
    EXPECT_EQ(crates->started.size(), 3u) << "one wand movement";
    EXPECT_EQ(player.playerState, P::playerStateWaveWand);
}

TEST_F(PlayerTest, AnotherObjectBetweenCrateClicksStopsTheMerge) {
    auto crates = Object(objTypeCrates, 7, 1);
    auto well = Object(objTypeWell, 0);
    Click(crates);
    // Only crate clicks that directly follow each other merge, so the well between them keeps the
    // third click for a second wand movement.
    Click(well);
    Click(crates);
    Ticks(1);
    EXPECT_EQ(crates->started, std::vector<int>{0});
    EXPECT_EQ(player.numCratesToGet, 1);
    EXPECT_EQ(player.queue->items.size(), 3u);
    ASSERT_TRUE(TicksUntil([&] { return crates->started.size() == 2; }));
    // The well had nothing for her to do and was dropped, which leaves the second crate click in
    // work.
    EXPECT_TRUE(player.queue->items.size() == 1u);
}

TEST_F(PlayerTest, EggsAndPecks) {
    auto chicken = Object(objTypeChicken, 0);
    chicken->finishedSupply = 1;
    Click(chicken, 1);
    Ticks(1);
    ASSERT_EQ(player.playerState, P::playerStateStealingEggs);
    EXPECT_EQ(sounds.back(), "geteggs");
    // The click stays queued until the steal is over, so an empty queue marks its end. The eggs
    // are taken during the steal and not at its start.
    ASSERT_TRUE(TicksUntil([&] { return player.queue->items.empty(); }));
    EXPECT_EQ(chicken->started, std::vector<int>{1}) << "she takes the eggs";

    // Pecked mid-steal: no eggs, the peck counted.
    chicken->started.clear();
    CurrentSaveData->trophies->numEggsWithoutBeingPecked = 4;
    Click(chicken, 1);
    Ticks(2);
    ASSERT_EQ(player.playerState, P::playerStateStealingEggs);
    // The peck replaces the steal: its animation runs, the count of eggs without a peck falls from
    // 4 to 0, and the click ends without action 1.
    player.StartPeckedByChicken();
    EXPECT_EQ(player.playerState, P::playerStatePeckeByChicken);
    EXPECT_EQ(player.currentAnim, player.animPeckedByChicken);
    EXPECT_EQ(CurrentSaveData->trophies->numEggsWithoutBeingPecked, 0);
    ASSERT_TRUE(TicksUntil([&] { return player.queue->items.empty(); }));
    EXPECT_TRUE(chicken->started.empty());

    // Outside a steal a peck does nothing.
    Ticks(1);
    CurrentSaveData->trophies->numEggsWithoutBeingPecked = 4;
    // She is idle here, so neither her state nor the count of 4 may change.
    player.StartPeckedByChicken();
    EXPECT_EQ(player.playerState, P::playerStateIdle);
    EXPECT_EQ(CurrentSaveData->trophies->numEggsWithoutBeingPecked, 4);
}

TEST_F(PlayerTest, WaitingAndStirringAtTheCauldron) {
    auto cauldron = Object(objTypeCaldron, 2);
    // The number of objects she brings is the action the cauldron is started with, 2 here.
    player.caldronObjects = 2;
    Click(cauldron);
    Ticks(1);
    EXPECT_EQ(player.playerState, P::playerStateWaitAtCaldron);
    EXPECT_EQ(cauldron->started, std::vector<int>{2});
    Ticks(500);
    EXPECT_EQ(player.playerState, P::playerStateWaitAtCaldron) << "the cauldron ends the wait";

    // Waiting has no time limit of its own, so the test ends it with a direct call.
    player.StartStirringCaldron();
    Ticks(1000);
    EXPECT_EQ(player.playerState, P::playerStateStirringCaldron);
    EXPECT_TRUE(player.animStirringCaldron->admin.Active) << "stirring loops";
    const float x = player.sx, y = player.sy;
    // Stopping moves her 5 left and 15 down and clears the queue at once. The state follows in the
    // next tick, so code that runs in between still sees her stirring.
    player.StopStirring();
    EXPECT_EQ(player.sx, x - 5);
    EXPECT_EQ(player.sy, y + 15);
    EXPECT_TRUE(player.queue->items.empty());
    EXPECT_EQ(player.playerState, P::playerStateStirringCaldron) << "until the next tick";
    Ticks(1);
    EXPECT_EQ(player.playerState, P::playerStateIdle);
}

TEST_F(PlayerTest, TheEntrance) {
    EXPECT_EQ(player.playerState, P::playerStateEntrance);
    EXPECT_EQ(player.sx, 324);
    EXPECT_EQ(player.sy, 400);
    Ticks(1);
    // The sound comes with the first tick and not from Init().
    EXPECT_EQ(sounds, std::vector<std::string>{"pemmyreveal"});
    EXPECT_EQ(player.playerState, P::playerStateEntrance);
    // A click during the entrance starts the walk at once.
    player.queue->AddNew(nullptr, 600, 450);
    Ticks(1);
    EXPECT_EQ(player.playerState, P::playerStateRunning);
    EXPECT_GT(player.sx, 324);

    // Without a click the smoke ends it: 1500 ms.
    player.StartEntranceState();
    EXPECT_TRUE(player.queue->items.empty());
    // 1500 ms are 300 ticks of 5 ms. She is still entering after 299 and idle after 301, which
    // leaves one tick of room on either side.
    Ticks(299);
    EXPECT_EQ(player.playerState, P::playerStateEntrance);
    Ticks(2);
    EXPECT_EQ(player.playerState, P::playerStateIdle);
}

TEST_F(PlayerTest, AWandActionWaitsOnlyForAFlightStillOnItsWay) {
    // A level's end drops the flights on their way, and a dropped one is
    // never done: hers from the last level, or the last one sent to the
    // object she works at now, which it keeps. Only a running one holds her.
    struct Case {
        const char* name;
        bool onTheObject, running;
        bool waits;
    } const cases[] = {
        {"her own from the last level", false, false, false},
        {"the object's, dropped", true, false, false},
        {"the object's, on its way", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so that no flight from the one before is still listed as
        // running.
        GamePlay = std::make_unique<TGamePlay>();
        map.mapObjects.clear();
        ClearMask(map);
        auto pie = Object(objTypePieMaker, P::playerStateStartHarvesting);
        const auto flight = std::make_shared<TEffect>();
        // A flight counts as on its way only while the effect handler lists it. Its done flag
        // alone cannot tell, since a dropped flight keeps it unset.
        if (c.running) GamePlay->effectHandler->effects.push_back(flight);
        if (c.onTheObject)
            pie->effect = flight;
        else
            player.waitForEffect = flight;
        // Clears the queue and any state left by the previous case, so the click below starts her
        // work.
        player.StartEntranceState();
        Click(pie);
        const bool done = TicksUntil([&] { return player.queue->items.empty(); });
        // TicksUntil() gives up after 2000 ticks, so false means that she was still held.
        EXPECT_EQ(!done, c.waits);
        // The work starts in each case; a running flight delays only its end.
        EXPECT_EQ(pie->started, std::vector<int>{0});
        if (c.waits) {
            flight->done = 1;
            EXPECT_TRUE(TicksUntil([&] { return player.queue->items.empty(); })) << "once it has arrived";
        }
        GamePlay.reset();
    }
}

TEST_F(PlayerTest, PointerModes) {
    std::vector<std::string> buttons;
    int shopHidden = 0;
    // Writes each button change as its name with + or -, so that a case can compare the calls and
    // their order.
    FarmerUiHooks().setToolButton = [&](const std::string& b, int on) {
        buttons.push_back(b + (on ? "+" : "-"));
    };
    FarmerUiHooks().hideShop = [&] { ++shopHidden; };
    using F = TFarmplay;
    struct Case {
        const char* name;
        // before sets up a mode and is not recorded; act is the step under test.
        std::function<void()> before;
        std::function<void()> act;
        std::string pointer;
        std::vector<std::string> buttons;
        int farmState;
        int shopHidden;
        // plant holds the number of the seed being sown, with 0 for none. The other three are
        // flags, so spell 3 also shows as 1.
        int dig, plant, spell, remove;
    };
    auto dig = [&] { player.ToggleDigMode(); };
    auto remove = [&] { player.TurnOnDeleteMode(); };
    // Some calls are made whether or not anything was on: another seed sends shovel- and remove-
    // although neither mode was active. The farm's state is treated with more care, since
    // switching delete off leaves the shop state alone when delete was not on.
    const Case cases[] = {
        {"delete on", nullptr, remove, "pointerRemove", {"remove+"}, F::farmStateDeleteItem, 0, 0, 0, 0, 1},
        {"delete off",
         remove,
         [&] { player.TurnOffDeleteMode(); },
         "pointer",
         {"remove-"},
         F::farmStatePlaying,
         0,
         0,
         0,
         0,
         0},
        {"delete off when it was not on keeps the shop",
         [&] { farm.farmState = F::farmStateShop; },
         [&] { player.TurnOffDeleteMode(); },
         "pointer",
         {"remove-"},
         F::farmStateShop,
         0,
         0,
         0,
         0,
         0},
        {"dig on leaves move mode",
         [&] { farm.farmState = F::farmStateMovingObjects; },
         dig,
         "pointerShovel",
         {"move-", "shovel+"},
         F::farmStatePlaying,
         1,
         1,
         0,
         0,
         0},
        {"dig off", dig, dig, "pointer", {"shovel-"}, F::farmStatePlaying, 0, 0, 0, 0, 0},
        {"a seed ends digging and deleting",
         [&] {
             // Delete mode puts the farm in its delete state, so the seed also has to bring it
             // back to playing.
             player.ToggleDigMode();
             player.TurnOnDeleteMode();
         },
         [&] { player.ToggleSowing(3); },
         "pointerWheat",
         {"shovel-", "remove-"},
         F::farmStatePlaying,
         1,
         0,
         3,
         0,
         0},
        {"the same seed twice ends sowing",
         [&] { player.ToggleSowing(6); },
         [&] { player.ToggleSowing(6); },
         "pointer",
         {},
         F::farmStatePlaying,
         0,
         0,
         0,
         0,
         0},
        {"another seed",
         [&] { player.ToggleSowing(6); },
         [&] { player.ToggleSowing(1); },
         "pointerFlower",
         {"shovel-", "remove-"},
         F::farmStatePlaying,
         1,
         0,
         1,
         0,
         0},
        {"a spell arms the pointer and leaves move mode",
         [&] { farm.farmState = F::farmStateMovingObjects; },
         [&] { player.SpellModeTurnOn(3); },
         "pointerMagic",
         {},
         F::farmStatePlaying,
         0,
         0,
         0,
         1,
         0},
        {"the plants spell is cast at once",
         nullptr,
         [&] { player.SpellModeTurnOn(2); },
         "pointer",
         {},
         F::farmStatePlaying,
         0,
         0,
         0,
         0,
         0},
        {"too few spell points change nothing",
         [&] {
             // Without points the spell returns 0 before it touches any mode, so the corn pointer
             // and seed 4 stay.
             farm.magic->spellPoints = 0;
             player.ToggleSowing(4);
         },
         [&] { EXPECT_EQ(player.SpellModeTurnOn(3), 0); },
         "pointerCorn",
         {},
         F::farmStatePlaying,
         0,
         0,
         4,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The modes are switched off before the farm's state is set, because switching them off
        // can change that state.
        player.TurnOffDeleteMode();
        player.TurnOffDigMode();
        player.TurnOffSowMode();
        player.SpellModeTurnOff();
        farm.farmState = F::farmStatePlaying;
        farm.magic = std::make_shared<TMagicAdmin>();
        farm.magic->spellPoints = 1;
        if (c.before) c.before();
        // Drops what the reset and the set-up step reported, so that only act is compared.
        buttons.clear();
        shopHidden = 0;
        c.act();
        EXPECT_EQ(CurrentPointerName(), c.pointer);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(farm.farmState, c.farmState);
        EXPECT_EQ(shopHidden, c.shopHidden);
        EXPECT_EQ(player.isShowingDigPointer, c.dig);
        EXPECT_EQ(player.isShowingPlantPointer, c.plant);
        EXPECT_EQ(player.isShowingSpellPointer, c.spell);
        EXPECT_EQ(player.isShowingDeletePointer, c.remove);
    }

    // The plants spell costs half a point: 1 becomes 0.5 in the call itself, without a click on
    // the field.
    farm.magic->spellPoints = 1;
    ASSERT_EQ(player.SpellModeTurnOn(2), 1);
    EXPECT_FLOAT_EQ(farm.magic->spellPoints, 0.5f) << "the plants spell is cast and paid at once";
    EXPECT_EQ(farm.magic->activeSpell, 2);
    // 0 stands for a spell still running. Switching the pointer off then leaves activeSpell at 2,
    // and clears it to 0 once the magic is ready again.
    farm.magic->readyForNewSpell = 0;
    player.SpellModeTurnOff();
    EXPECT_EQ(farm.magic->activeSpell, 2) << "a spell under way stays active";
    farm.magic->readyForNewSpell = 1;
    player.SpellModeTurnOff();
    EXPECT_EQ(farm.magic->activeSpell, 0);
}

TEST_F(PlayerTest, SheStartsBesideTheBarnAndDigsOnlyOnFreeTiles) {
    // The barn covers columns 19 to 24 and rows 6 to 11. Its left edge is at 5 + 29 * 19 = 556,
    // and row 12, just below it, begins at 18 + 27 * 12 = 342.
    AddFixture(map, objTypeBarn, 19, 6, 6, 6);
    player.SetPositionAsBarn();
    EXPECT_EQ(player.mx, 16);
    EXPECT_EQ(player.my, 9);
    EXPECT_EQ(player.sx, 556);
    EXPECT_EQ(player.sy + P::collisionModifyY, 18 + 27 * 12) << "feet on the footprint's lower edge";

    auto dug = std::make_shared<TSoil>();
    dug->objType = objTypeSoil;
    dug->mx = 2;
    dug->my = 20;
    dug->tileWidth = dug->tileHeight = 2;
    dug->digAnim = std::make_shared<MVAnimation>();
    // An active dig animation marks the plot as still being dug, which is what lets the marker lie
    // on it.
    dug->digAnim->admin.Active = 1;
    map.mapObjects["0100"] = dug;
    auto grown = AddFixture(map, objTypeSoil, 8, 20, 2, 2);
    // A point in tile (c, r): the marker covers c, c + 1 and r, r + 1.
    auto at = [](int c, int r) { return std::pair{5 + 29 * c + 20, 18 + 27 * r + 20}; };
    struct Case {
        const char* name;
        std::pair<int, int> point;
        int can;
    };
    // The blocked cases touch an object with just part of the marker: at (18, 8) its right half is
    // on the barn's column 19, and at (7, 19) its lower right tile is the grown plot's (8, 20).
    // For the last case, x 1019 is the final pixel of column 34, and the marker is held inside the
    // field instead of being refused.
    const Case cases[] = {
        {"grass", at(4, 15), 1},
        {"the barn", at(18, 8), 0},
        {"a plot still being dug", at(2, 20), 1},
        {"a grown plot", at(7, 19), 0},
        {"the field's left edge", {5, 300}, 0},
        {"below the field", {300, 720}, 0},
        {"the last column is capped", {1019, 300}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(player.CanDigAtLocation(c.point.first, c.point.second), c.can) << c.name;
    (void)grown;
}

// --- The farmer record ---------------------------------------------------------

std::vector<uint8_t> SaveOf(TPlayer& p) {
    plat::ByteWriter out;
    // Saving is not free of effects: it also sets numCratesToGet back to 0.
    p.Save(out);
    return out.Bytes();
}

TEST_F(PlayerTest, RecordBytes) {
    player.SetState(P::playerStateIdle);
    EXPECT_TRUE(MatchesGoldenBytes(SaveOf(player), "farmer_idle.bin"));

    auto cauldron = Object(objTypeCaldron, 9);
    player.caldronObjects = 3;
    Click(cauldron);
    Ticks(1 + 37); // arrives, then stirs for a while
    ASSERT_EQ(player.playerState, P::playerStateStirringCaldron);
    // A count left over from a wand movement, set to show that saving clears it.
    player.numCratesToGet = 2;
    const std::vector<uint8_t> stirring = SaveOf(player);
    EXPECT_EQ(player.numCratesToGet, 0);
    EXPECT_TRUE(MatchesGoldenBytes(stirring, "farmer_stirring.bin"));

    TPlayer loaded;
    // Init() has to come before Load(), which restores into the animations made there. No Link()
    // is needed for loading alone.
    loaded.Init();
    plat::ByteReader in(stirring);
    loaded.Load(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded.playerState, P::playerStateStirringCaldron);
    EXPECT_EQ(loaded.currentAnim, loaded.animStirringCaldron);
    EXPECT_EQ(loaded.caldronObjects, 3);
    // The animation resumes at the saved frame counter and does not start over.
    EXPECT_EQ(loaded.animStirringCaldron->admin.Counter, player.animStirringCaldron->admin.Counter);
    // Saving the loaded farmer again has to give the same bytes, so nothing in the record is lost
    // on the way.
    EXPECT_EQ(SaveOf(loaded), stirring);

    // While she waves the wand only the state is written, and loading leaves
    // her as set-up made her.
    auto well = Object(objTypeWell, 10);
    // Ends the stirring click and makes her ready, or the well would wait behind it.
    player.queue->Clear();
    player.readyForNewAction = 1;
    Click(well);
    Ticks(2);
    ASSERT_EQ(player.playerState, P::playerStateWaveWand);
    const std::vector<uint8_t> waving = SaveOf(player);
    // Four bytes are the state alone; position, timers and animation are left out.
    EXPECT_EQ(waving.size(), 4u);
    TPlayer fresh;
    fresh.Init();
    plat::ByteReader wavingIn(waving);
    fresh.Load(wavingIn);
    EXPECT_EQ(fresh.playerState, P::playerStateEntrance);
    EXPECT_EQ(fresh.sx, 324);
}

TEST_F(PlayerTest, LoadedWhileStealingWithAnEmptyQueue) {
    auto chicken = Object(objTypeChicken, 0);
    chicken->finishedSupply = 1;
    Click(chicken, 1);
    Ticks(50);
    ASSERT_EQ(player.playerState, P::playerStateStealingEggs);
    const std::vector<uint8_t> stealing = SaveOf(player);
    EXPECT_TRUE(MatchesGoldenBytes(stealing, "farmer_stealing.bin"));

    TPlayer loaded;
    // This farmer runs after loading, so she needs the map, container and farm.
    loaded.Link(&map, &container, &farm);
    loaded.Init();
    plat::ByteReader in(stealing);
    loaded.Load(in);
    ASSERT_EQ(loaded.playerState, P::playerStateStealingEggs);
    // The record does not bring back the queue, so the steal has to run out without a click to
    // finish, and she must neither crash nor stay in it.
    for (int i = 0; i < 400; ++i)
        loaded.Logic();
    EXPECT_EQ(loaded.playerState, P::playerStateIdle);
    EXPECT_EQ(chicken->started, std::vector<int>{}) << "no eggs without her click";
}

TEST_F(PlayerTest, DamagedRecords) {
    auto cauldron = Object(objTypeCaldron, 9);
    Click(cauldron);
    Ticks(5);
    ASSERT_EQ(player.playerState, P::playerStateStirringCaldron);
    const std::vector<uint8_t> good = SaveOf(player);
    // Loads into a new farmer each time. A refusal must leave her in the entrance state, so Load()
    // has to check the record before it applies it.
    auto loads = [&](const std::vector<uint8_t>& bytes) {
        TPlayer p;
        p.Init();
        plat::ByteReader in(bytes);
        try {
            p.Load(in);
        } catch (const TCorruptSaveGame&) {
            EXPECT_EQ(p.playerState, P::playerStateEntrance) << "nothing changed";
            return false;
        }
        return true;
    };
    // Cuts the record at each length from 0 to one byte short, so a missing end is noticed
    // wherever it falls.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(loads(std::vector<uint8_t>(good.begin(), good.begin() + long(n)))) << n << " bytes";
    std::vector<uint8_t> farAway = good;
    const float huge = 3e9f;
    // Offset 4 is the first value after the four-byte state. 3e9 is a valid float but beyond the
    // range of a 32-bit int.
    std::memcpy(&farAway[4], &huge, 4);
    EXPECT_FALSE(loads(farAway));
    std::vector<uint8_t> badTimer = good;
    // The flag may be 0 or 1, so 7 is refused and not read as true.
    badTimer[4 + 7 * 4] = 7; // the timer's presence flag
    EXPECT_FALSE(loads(badTimer));
    // The untouched record still loads, which shows that the refusals come from the damage.
    EXPECT_TRUE(loads(good));
}

} // namespace
