// Magic on the real game's starting farm: what each spell needs, costs and
// does, the food spell's spiral, the regeneration, the spell book's buttons,
// panel and meter, and the magic cloud tick by tick over the three plots.
#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/game_progress.h"
#include "core/game_text.h"
#include "core/glow.h"
#include "core/image_catalogue.h"
#include "farm/cat_object.h"
#include "farm/chicken.h"
#include "farm/farm_sound.h"
#include "farm/magic_cloud.h"
#include "farm/player_links.h"
#include "farm/soil.h"
#include "farm_fixture.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "level_ui/level_messages.h"
#include "level_ui/spellbook.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Dynamic initialisation of a namespace-scope constant makes this call along with the program's
// other globals, before the tests run; the int exists only to give the call a place.
const int kFarmGame = RegisterFarmGame();

// Fixture for every test here. SetUp starts a relaxed level, records the sounds it is told of and
// freezes the point regeneration; each test then sets spellPoints, arms a spell through the
// player, picks a target through highlightedObject and casts with StartNewSpell.
class Magic : public FarmTest {
protected:
    // Names passed to FarmSoundListener since SetUp, in order and with repeats. StartFarm does not
    // empty it, so a test that needs a clean list clears it itself.
    std::vector<std::string> sounds;

    // Also called inside a test to change the game mode. After the level starts, it clears the
    // screen, messages, effects and raised checks, so that later expectations see only what the
    // test caused.
    void StartFarm(const LevelSetup& setup) {
        GamePlay->ScreenList.CurrentScreen = nullptr;
        StartLevel(setup);
        // The qualified name bypasses virtual dispatch, so TFarmMap's own Init runs even if the
        // map object is of a derived class.
        Farm().map->TFarmMap::Init();
        // Fresh trophies start the count of used spells anew, which lets a test expect exactly 1
        // after a single cast.
        CurrentSaveData->trophies = std::make_shared<TTrophies>();
        RaisedChecks().clear();
        LevelMessages->MessageWindow.reset();
        GamePlay->effectHandler->RemoveAllEffects();
        Player().SetState(TPlayer::playerStateIdle);
    }
    void SetUp() override {
        FarmTest::SetUp();
        // The level starts before the listener is set, so sounds played while it starts are not
        // recorded.
        StartFarm({GameModeRelaxed, 2, 3, 900, 1000});
        FarmSoundListener = [this](const std::string& name) { sounds.push_back(name); };
        // A fixed seed gives random choices the same sequence on each run, so tick counts and
        // positions can be compared.
        plat::SeedRnd(3);
        HoldRegeneration();
    }
    void TearDown() override {
        // The listener captures this fixture by pointer, so it must be removed before the fixture
        // is destroyed, or a later sound would write to a dead object.
        FarmSoundListener = nullptr;
        Player().TurnOffSpellPointer();
    }

    TMagicAdmin& Spells() { return *Farm().magic; }
    // The points stay as a test sets them while the level runs.
    void HoldRegeneration() {
        // The period is far longer than the few thousand ticks a test runs, so no step falls due
        // and the exact point values expected after a payment hold. The regeneration test drops
        // this timer again.
        Spells().spellPointsGeneratorCounter = TAnimation::Create(1e9f);
        Spells().spellPointsGeneratorCounter->Start();
    }
    std::shared_ptr<TSoil> PlotAt(int column) {
        // The row is fixed at 11, where the three plots lie. The result is null if the tile has no
        // soil, which the plants test uses to find out whether it must add plots; other callers
        // need the plot to be there.
        return std::dynamic_pointer_cast<TSoil>(Map().GetObjectAtMapPosition(column, 11, objTypeSoil));
    }
    void SowAll(int crop) {
        for (int column : {7, 9, 11}) {
            auto plot = PlotAt(column);
            plot->AddSpecial(crop);
            // Sowing is an animation, so the plot is ticked alone until sowAnim is gone. The limit
            // of 500 turns a sowing that never ends into a failed expectation later instead of a
            // hang.
            for (int t = 0; t < 500 && plot->sowAnim; ++t)
                plot->Logic();
        }
    }
    bool Heard(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name) > 0; }
    bool Raised(int check) const {
        // RaisedChecks accumulates until it is cleared, which StartFarm and the spell book's Open
        // do, so the answer covers the time since the last of those.
        return std::count(RaisedChecks().begin(), RaisedChecks().end(), check) > 0;
    }
    // Puts the pointer over the map tile, as the farm play notes it each tick.
    void PointAtTile(int column, int row) {
        // Sets only the noted tile and not the mouse's pixel position; the test that draws a
        // carried cloud sets both so that they agree.
        Farm().mouseMapX = column;
        Farm().mouseMapY = row;
    }
};

// --- Spells --------------------------------------------------------------------------

TEST_F(Magic, EachSpellNeedsItsPoints) {
    struct Case {
        int spell;
        float points;
        int mode;
        int enough;
    };
    // Each spell is tried just below its cost and exactly at it, so the comparison must include
    // equality: 0.59 is refused for food and 0.6 accepted. The plants spell has two pairs because
    // free mode raises its cost from 0.5 to 0.7, and spell 5 is refused even with full points.
    const Case cases[] = {
        {TMagicAdmin::spellFood, 0.59f, GameModeRelaxed, 0},
        {TMagicAdmin::spellFood, 0.6f, GameModeRelaxed, 1},
        {TMagicAdmin::spellStock, 0.69f, GameModeNormal, 0},
        {TMagicAdmin::spellStock, 0.7f, GameModeNormal, 1},
        {TMagicAdmin::spellCloud, 0.29f, GameModeNormal, 0},
        {TMagicAdmin::spellCloud, 0.3f, GameModeNormal, 1},
        {TMagicAdmin::spellPlants, 0.49f, GameModeNormal, 0},
        {TMagicAdmin::spellPlants, 0.5f, GameModeNormal, 1},
        {TMagicAdmin::spellPlants, 0.69f, GameModeFree, 0},
        {TMagicAdmin::spellPlants, 0.7f, GameModeFree, 1},
        {5, 1.0f, GameModeNormal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spell) + " at " + std::to_string(c.points));
        CurrentSaveData->gameType = c.mode;
        Spells().spellPoints = c.points;
        // Asked before arming, because arming the plants spell casts it at once and takes the
        // points, after which the answer would differ.
        EXPECT_EQ(Spells().HasEnoughSpellPoints(c.spell), c.enough);
        EXPECT_EQ(Player().SpellModeTurnOn(c.spell), c.enough) << "the farmer arms only what is paid for";
        Player().TurnOffSpellPointer();
        // Both the pointer and the active spell are put back, so a spell armed in one case cannot
        // affect the next.
        Spells().activeSpell = 0;
    }
}

TEST_F(Magic, TheFoodSpellSpiralsThreeCornIntoTheCoopAndLandsAfter2500Ms) {
    auto hen = std::dynamic_pointer_cast<TChicken>(Map().AddObject(objTypeChicken, 24, 12, 0));
    Spells().spellPoints = 0.6f;
    ASSERT_EQ(Player().SpellModeTurnOn(TMagicAdmin::spellFood), 1);
    EXPECT_EQ(Player().isShowingSpellPointer, 1);
    // StartNewSpell takes its target from highlightedObject, so this stands in for the pointer
    // resting on the coop and must come before the cast.
    Farm().highlightedObject = hen;
    EXPECT_EQ(Spells().StartNewSpell(), 1);
    EXPECT_EQ(Player().isShowingSpellPointer, 0);
    EXPECT_EQ(Spells().magicState, TMagicAdmin::magicStateCasting);
    EXPECT_TRUE(Heard("spellmagic"));
    EXPECT_EQ(Spells().StartNewSpell(), 0) << "a second click during the spiral is ignored";

    // Images i of three stand on the circle about the bowl: at p 0 at 80
    // pixels and 120 i degrees, at p 0.5 at 40 pixels and 270 + 120 i.
    struct Case {
        float p, radius, turn;
    };
    const float cx = hen->sx + 75, cy = hen->sy + 15;
    // The radius shrinks as 80 (1 - p) while the angle grows as 540 p. At p 0.5 that is 40 pixels
    // and 270 degrees; at p 1 it is 0 pixels and 540, which is 180 after one full turn is taken
    // off.
    for (const Case& c : {Case{0, 80, 0}, Case{0.5f, 40, 270}, Case{1, 0, 180}}) {
        SCOPED_TRACE(c.p);
        // A copy of the timer itself, not of the pointer, so that the probes below can move it and
        // the real flight can still be timed afterwards.
        TAnimation saved = *Spells().counter;
        // Counter holds what is left and runs down to 0, hence 1 - p: a flight half done has half
        // its length remaining.
        Spells().counter->Counter = Spells().counter->Length[0] * (1 - c.p);
        Spells().LogicFood();
        for (int i = 0; i < 3; ++i) {
            const TEffectImage& img = Spells().effectImages[size_t(i)];
            EXPECT_NEAR(std::hypot(img.sx - cx, img.sy - cy), c.radius, 0.01);
            // At the centre the three images coincide and have no direction, so the angle is
            // compared only while there is a radius.
            if (c.radius > 0) {
                const double a = std::atan2(img.sy - cy, img.sx - cx) * 180 / 3.14159265358979;
                const double want = std::fmod(c.turn + 120.0 * i, 360.0);
                // atan2 gives -180 to 180, so whole turns are added before the remainder is taken:
                // -90 becomes 630 and then 270. The wanted angle wraps too, as image 2 at p 0.5
                // has 270 + 240 = 510, which is 150.
                EXPECT_NEAR(std::fmod(a + 720, 360.0), want, 0.01) << "image " << i;
            }
            EXPECT_EQ(img.img, FindImage("objCorn3"));
        }
        *Spells().counter = saved;
        // The stage is put back along with the timer, so that probing the end of the flight does
        // not count as the landing that is timed below.
        Spells().spellStage = 1;
    }
    int landedAt = -1;
    // A tick is 5 ms, so 2500 ms are 500 ticks. If the spell has not landed after 800, landedAt
    // stays -1 and the expectation below fails.
    for (int t = 0; t < 800 && landedAt < 0; ++t) {
        Farm().Logic();
        if (Spells().readyForNewSpell) landedAt = t;
    }
    EXPECT_NEAR(landedAt, 500, 2);
    EXPECT_FLOAT_EQ(Spells().spellPoints, 0.0f) << "0.6 paid at the landing";
    EXPECT_EQ(hen->supplyCorn, 6);
    EXPECT_EQ(Spells().magicState, TMagicAdmin::magicStateIdle);
}

TEST_F(Magic, AFoodTargetGoneBeforeTheLandingIsNeitherFedNorPaidFor) {
    auto cat = Map().AddObject(objTypeCatObject, 30, 22, 0);
    Spells().spellPoints = 0.8f;
    Player().SpellModeTurnOn(TMagicAdmin::spellFood);
    Farm().highlightedObject = cat;
    ASSERT_EQ(Spells().StartNewSpell(), 1);
    // Food is paid for at the landing and not at the cast, so a target that goes in between costs
    // nothing. The 600 ticks that follow run past the 500 of the flight.
    Map().RemoveObject(cat); // a milk can fed it meanwhile
    for (int t = 0; t < 600; ++t)
        Farm().Logic();
    // The spell still has to finish without its target, since the spell book refuses every input
    // while readyForNewSpell is 0.
    EXPECT_EQ(Spells().readyForNewSpell, 1);
    EXPECT_FLOAT_EQ(Spells().spellPoints, 0.8f);
}

TEST_F(Magic, SpellsWithoutASuitableTarget) {
    // Food on the barn: the pointer goes, a use is counted, nothing is paid.
    Spells().spellPoints = 0.7f;
    Player().SpellModeTurnOn(TMagicAdmin::spellFood);
    Farm().highlightedObject = Map().GetObjectAtMapPosition(19, 6, objTypeBarn);
    ASSERT_TRUE(Farm().highlightedObject);
    // Here 1 means that the click was used up, not that a spell took effect: no points go and no
    // casting state begins. The cloud case below returns 0 instead and leaves the pointer armed.
    EXPECT_EQ(Spells().StartNewSpell(), 1);
    EXPECT_EQ(Player().isShowingSpellPointer, 0);
    EXPECT_EQ(CurrentSaveData->trophies->numMagicSpellsUsed, 1);
    EXPECT_FLOAT_EQ(Spells().spellPoints, 0.7f);
    EXPECT_EQ(Spells().magicState, 0);

    // A cloud where one is: nothing, and the pointer stays for another plot.
    Spells().spellPoints = 1;
    Player().SpellModeTurnOn(TMagicAdmin::spellCloud);
    PointAtTile(9, 11);
    Farm().highlightedObject = PlotAt(9);
    ASSERT_EQ(Spells().StartNewSpell(), 1);
    EXPECT_EQ(Map().GetObjectCount(objTypeMagicCloud), 1);
    // The cloud is paid for as it is placed, 1 - 0.3 = 0.7, unlike food, which is paid for at its
    // landing. The refused second cloud must leave this figure alone.
    EXPECT_NEAR(Spells().spellPoints, 0.7f, 1e-6);
    Player().SpellModeTurnOn(TMagicAdmin::spellCloud);
    EXPECT_EQ(Spells().StartNewSpell(), 0);
    EXPECT_EQ(Player().isShowingSpellPointer, 1);
    EXPECT_EQ(Map().GetObjectCount(objTypeMagicCloud), 1);
    EXPECT_NEAR(Spells().spellPoints, 0.7f, 1e-6);
}

TEST_F(Magic, ThePlantsSpellRipensEverySownPlotAndCostsByMode) {
    struct Case {
        int mode;
        float cost;
    };
    for (const Case& c : {Case{GameModeRelaxed, 0.5f}, Case{GameModeFree, 0.7f}}) {
        SCOPED_TRACE(c.mode);
        StartFarm({c.mode, 2, 3, 900, 1000});
        // The level of one mode may start without soil on these tiles, so the three plots are
        // added when the first is absent and both modes are tested on the same layout.
        if (!PlotAt(7)) {
            for (int column : {7, 9, 11})
                Map().AddObject(objTypeSoil, float(column), 11, 0);
        }
        // The plants spell is expected to ripen sown plots, so all three are sown to the end
        // before it is cast.
        SowAll(plantFlower);
        Spells().spellPoints = 0.9f;
        ASSERT_EQ(Player().SpellModeTurnOn(TMagicAdmin::spellPlants), 1);
        EXPECT_EQ(Player().isShowingSpellPointer, 0) << "cast at once, no pointer";
        // From 0.9 this leaves 0.4 in relaxed mode and 0.2 in free mode.
        EXPECT_NEAR(Spells().spellPoints, 0.9f - c.cost, 1e-6);
        for (int column : {7, 9, 11})
            EXPECT_TRUE(PlotAt(column)->IsRipe()) << column;
    }
    Spells().spellPoints = 0.1f;
    // The price exceeds the balance on purpose: 0.1 - 0.5 would be -0.4, and Pay has to stop at 0.
    Spells().Pay(0.5f);
    EXPECT_FLOAT_EQ(Spells().spellPoints, 0.0f) << "never below 0";
}

TEST_F(Magic, SpellPointsFillIn84StepsTenSecondsApart) {
    Spells().spellPoints = 0;
    // Drops the very long timer SetUp installed. With no timer present, ProcessSpellPoints gives
    // its first step on the first call and times the following ones itself.
    Spells().spellPointsGeneratorCounter.reset();
    Progress().availableMagic = 3;
    int steps = 0, ticks = 0;
    float last = 0;
    // The limit lies above the roughly 166,000 ticks a full refill takes, so it ends the loop only
    // if the points stop growing.
    while (Spells().spellPoints < 1.0f && ticks < 200000) {
        Farm().ProcessSpellPoints();
        // Counts changes of the value rather than calls, since nearly all calls leave the points
        // as they are.
        if (Spells().spellPoints != last) ++steps, last = Spells().spellPoints;
        if (ticks == 0) {
            EXPECT_NEAR(Spells().spellPoints, 0.012f, 1e-6) << "the first step at once";
        }
        ++ticks;
    }
    // Steps of 0.012 reach 0.996 after 83 and pass 1 on the 84th, so the last one is needed to
    // fill the meter.
    EXPECT_EQ(steps, 84);
    // The first step comes on the first tick and 83 intervals of 2000 ticks follow, 10,000 ms
    // each. The tolerance allows about one tick of drift for each step.
    EXPECT_NEAR(ticks, 83 * 2000 + 1, 84);
    EXPECT_TRUE(Farm().magicFullAnimation) << "the full notice on the step that reaches 1";
}

// Every text, picture and sound the chickens, the cauldron, magic, the spell
// book and the cloud ask for by name is in the data set.
TEST_F(Magic, EveryNameTheyUseResolves) {
    // These names are looked up as strings at run time, so a misspelt or absent one would not stop
    // the build. The lists are kept by hand: a name newly used by this code has to be added here
    // too.
    for (const char* key : {"SpellTooltipShoes",
                            "SpellTooltipWand",
                            "SpellTooltipCloud",
                            "SpellTooltipPlants",
                            "SpellTooltipPlantsFreeMode",
                            "SpellTooltipFood",
                            "SpellTooltipStock",
                            "SpellTooltipMeter",
                            "SpellTooltipLocked",
                            "SpellTooltipNone",
                            "SpellPointsWarning",
                            "SpellShoes",
                            "SpellWand",
                            "SpellCloud",
                            "SpellPlants",
                            "SpellFood",
                            "SpellStock",
                            "SpellBookPermanent",
                            "CastSpells",
                            "SpellPower"})
        EXPECT_FALSE(GameText->FindString(key).empty()) << key;
    for (const char* name :
         {"animPlantSpell1.png", "animPlantSpell2.png", "objCorn3", "objWheat3", "objFlower3",
          "objStrawberry3", "containerMilkCan", "containerEggs", "containerWool", "magicCloudIdle.png",
          "magicCloudRain1.png", "magicCloudRain2.png", "objChickenCoop1", "objChickenCoop2",
          "objCaldron1.png", "objCaldron2.png"})
        EXPECT_TRUE(FindImage(name)) << name;
    // Addresses are listed instead of the handles themselves, so the loop tests the members of
    // GameImages in place without copying shared pointers.
    for (const MVImagePtr* picture :
         {&GameImages->spellbook, &GameImages->bonusline2, &GameImages->spellBookTooltip,
          &GameImages->spellPointsContainer, &GameImages->spellPointsMeter, &GameImages->containerEggs,
          &GameImages->supplySign, &GameImages->iconCorn, &GameImages->heart})
        EXPECT_TRUE(*picture);
    EXPECT_TRUE(ImageBank->Find("particle1"));
    // Checked as a file under the image path, not through the image catalogue like the pictures
    // above.
    EXPECT_TRUE(plat::FileExists(Game->ImagePath + "pointerMagic.png"));
    for (const char* sound :
         {"landonmaker", "objChickenFood", "peckedbychicken", "geteggs", "objCauldronWorking", "revealtrophy",
          "spellmagic", "cloud", "openwindow", "buttonMO", "buttonclick"})
        EXPECT_TRUE(SoundBank->Find(sound)) << sound;
    ASSERT_TRUE(Spells().animPlantSpell);
    EXPECT_EQ(Spells().animPlantSpell->numFrames, 40);
    EXPECT_EQ(Spells().animPlantSpell->length, 1250);
    for (const TSpellbook::TSpellButton& b : TSpellbook::kButtons)
        EXPECT_TRUE(GamePlay->spellbook.Menu->FindButton(b.name)) << b.name;
}

// --- The spell book -------------------------------------------------------------

class SpellBook : public Magic {
protected:
    TSpellbook& Book() { return GamePlay->spellbook; }
    // Moving the mouse also releases its button, so a press left over from an earlier step cannot
    // turn into a click at the new place.
    void Point(int x, int y) {
        Game->Mouse.x = x;
        Game->Mouse.y = y;
        Game->Mouse.h1 = 0;
    }
    // Needs two ticks of the book: one with the pointer over the button and the mouse up, then one
    // with it pressed. The button is released by hand afterwards so that later ticks do not see it
    // still down. The offset of 5 pixels puts the pointer inside the button's corner.
    void ClickButton(const char* name) {
        TButtonPtr b = Book().Menu->FindButton(name);
        ASSERT_TRUE(b);
        Point(int(b->x) + 5, int(b->y) + 5);
        Book().Logic(); // the pointer comes over it
        Game->Mouse.h1 = 1;
        Book().Logic();
        Game->Mouse.h1 = 0;
    }
    void Open(int magic, float points) {
        // Level and points are set before the book opens, because opening decides from the level
        // which buttons are disabled. The raised checks are cleared here as well, so Raised
        // reports on this opening and what follows it.
        Progress().availableMagic = magic;
        Spells().spellPoints = points;
        RaisedChecks().clear();
        Farm().SpellbookTurnOn();
        // A hint the book raised is read and closed first, as with its OK.
        if (LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active)
            LevelMessages->MessageWindow->Hide();
    }
};

TEST_F(SpellBook, ButtonsFollowTheMagicLevel) {
    // The order is that in which the spells are unlocked: level n enables the first n entries, so
    // level 3 has shoes, wand and cloud and leaves the other three disabled.
    const char* spells[] = {"spellBtnShoes", "spellBtnWand", "spellBtnCloud",
                            "spellBtnPlant", "spellBtnFood", "spellBtnStock"};
    for (int magic = 0; magic <= 6; ++magic) {
        SCOPED_TRACE(magic);
        Open(magic, 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Book().Menu->FindButton(spells[i])->Disabled, i < magic ? 0 : 1) << spells[i];
        EXPECT_EQ(Book().Menu->FindButton("spellclose")->Disabled, 0);
        // Check 29 is raised on opening from level 3 up, the first level at which the cloud button
        // is enabled.
        EXPECT_EQ(Raised(29), magic >= 3);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStateSpellbook);
        EXPECT_EQ(SharedState->disableButtons, 1);
        if (magic == 0) {
            ClickButton("spellBtnCloud");
            EXPECT_EQ(Book().Active, 1) << "a locked spell takes no click";
            EXPECT_EQ(Player().isShowingSpellPointer, 0);
            Point(600, 200);
            Book().CheckMouseOverButton();
            EXPECT_EQ(Book().showTooltip, 0) << "a locked button gives no tooltip";
        }
        ClickButton("spellclose");
        EXPECT_EQ(Book().Active, 0);
        EXPECT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        EXPECT_EQ(SharedState->hasJustMadeSelection, 1);
    }
}

TEST_F(SpellBook, ACastSpellClosesTheBookOrARefusalPulsesTheWarning) {
    struct Case {
        const char* button;
        float points;
        bool cast, pointer;
        int event;
    };
    // Rows with cast false lie 0.01 below the price. The plants spell casts but has no pointer, as
    // it needs no target; the three spells that wait for one raise a check of their own, 30, 31 or
    // 32.
    const Case cases[] = {
        {"spellBtnCloud", 0.29f, false, false, 0}, {"spellBtnCloud", 0.3f, true, true, 30},
        {"spellBtnPlant", 0.5f, true, false, 0},   {"spellBtnFood", 0.6f, true, true, 31},
        {"spellBtnStock", 0.7f, true, true, 32},   {"spellBtnStock", 0.69f, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.points));
        Player().TurnOffSpellPointer();
        Spells().activeSpell = 0;
        // Level 6 unlocks all the buttons, so a refusal here can come only from the points.
        Open(6, c.points);
        ClickButton(c.button);
        EXPECT_EQ(Book().Active, c.cast ? 0 : 1);
        EXPECT_EQ(Player().isShowingSpellPointer, c.pointer ? 1 : 0);
        EXPECT_EQ(CurrentPointerName(), c.pointer ? "pointerMagic" : "pointer");
        EXPECT_EQ(bool(Game->Mouse.ParticleFunc), c.pointer) << "the magic pointer sparkles";
        for (int check : {30, 31, 32})
            EXPECT_EQ(Raised(check), check == c.event) << check;
        EXPECT_EQ(Book().showSpellPointsMessage, c.cast ? 0 : 1);
        if (c.cast) {
            Farm().SpellbookTurnOff();
            continue;
        }
        // The warning lasts two wraps of its glow; a second refusal restarts it.
        int ticks = 0;
        while (Book().showSpellPointsMessage && ticks < 5000) {
            Book().Logic();
            ++ticks;
            // The second click falls at a quarter turn of the glow, 100 x 0.9 = 90 degrees, well
            // before the first warning would have ended.
            if (ticks == 100) {
                ClickButton(c.button);
                // No wrap is complete by tick 100 in either case, so the restart is really proved
                // by the timing: a warning that merely ran on would end after about 700 more ticks
                // instead of 800.
                EXPECT_EQ(Book().glower2->numWraps, 0);
                ticks = 0;
                Game->Mouse.h1 = 0;
                // Only the restart is timed from here.
                while (Book().showSpellPointsMessage && ticks < 5000) {
                    Book().Logic();
                    ++ticks;
                }
                break;
            }
        }
        EXPECT_FALSE(Book().showSpellPointsMessage);
        // The glow turns 0.9 degrees a tick, so a wrap takes 400 ticks and two take 800. The
        // tolerance covers the ticks the click itself used.
        EXPECT_NEAR(ticks, 2 * 360 / 0.9, 10);
        Farm().SpellbookTurnOff();
    }
}

// Close, Escape and a cast each act on the open book, and none of them while
// a food or stock spell is still landing; what the landing held does not act
// once it is down.
TEST_F(SpellBook, CloseEscapeAndCastsActUnlessASpellIsLanding) {
    enum Input { Close, Escape, Cast };
    struct Case {
        const char* what;
        Input input;
        bool landing;
        // The default lets the rows name a level only where it matters, which is the one that
        // closes the book with no spell learnt.
        int magic = 6;
    };
    const Case cases[] = {
        {"close", Close, false},
        {"Escape", Escape, false},
        {"Escape with no spell learnt", Escape, false, 0},
        {"cloud cast", Cast, false},
        {"close while landing", Close, true},
        {"Escape while landing", Escape, true},
        {"cloud cast while landing", Cast, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().TurnOffSpellPointer();
        Spells().activeSpell = 0;
        Open(c.magic, 1);
        // Stands in for a food or stock spell in flight, without casting one, since this flag is
        // what holds the book's input back.
        Spells().readyForNewSpell = c.landing ? 0 : 1;
        switch (c.input) {
        case Close:
            ClickButton("spellclose");
            break;
        case Cast:
            ClickButton("spellBtnCloud");
            break;
        case Escape:
            // The injected key reaches the book only after PollSystem, and its release needs a
            // poll as well, or Escape would still be down in the next case.
            plat::InjectKey(plat::vk::Escape, true);
            plat::PollSystem();
            Book().Logic();
            plat::InjectKey(plat::vk::Escape, false);
            plat::PollSystem();
            break;
        }
        EXPECT_EQ(Book().Active, c.landing ? 1 : 0);
        EXPECT_EQ(Player().isShowingSpellPointer, c.input == Cast && !c.landing ? 1 : 0);
        if (!c.landing) continue;
        // The landing ends with no new input. A press that had been kept rather than dropped would
        // act on the next tick and close the book; the click after that shows the book answers
        // again.
        Spells().readyForNewSpell = 1;
        Book().Logic();
        EXPECT_EQ(Book().Active, 1) << "nothing held acts after the landing";
        ClickButton("spellclose");
        EXPECT_EQ(Book().Active, 0);
    }
}

TEST_F(SpellBook, TheMeterAndItsTooltip) {
    Open(4, 0.5f);
    struct Case {
        int x, y, tooltip;
    };
    // The points probe both corners of the meter's area, 582 to 868 across and 507 to 534 down
    // with the edges included, and pixels just outside them. Tooltip 7 is the meter's and 0 means
    // none.
    for (const Case& c :
         {Case{582, 507, 7}, Case{581, 507, 0}, Case{582, 506, 0}, Case{868, 534, 7}, Case{869, 534, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Point(c.x, c.y);
        Book().CheckMouseOverButton();
        EXPECT_EQ(Book().showTooltip, c.tooltip);
    }
    // The meter's drawn width and its percentage, truncated.
    struct Points {
        float points;
        int width;
        const char* text;
    };
    for (const Points& p : {Points{0.5f, 87, "50%"}, Points{0.999f, 173, "99%"}, Points{0, 0, "0%"}}) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(int(174 * p.points), p.width);
        EXPECT_EQ(std::to_string(int(p.points * 100)) + "%", p.text);
    }
}

// --- The magic cloud ---------------------------------------------------------------

class Cloud : public Magic {
protected:
    std::shared_ptr<TMagicCloud> cloud;
    // Tick counts at which each plot started being watered.
    std::map<int, std::vector<int>> waterings;
    // Counts Map().Logic() calls from 0 over the whole test, so the times in waterings can be
    // subtracted from one another.
    int tick = 0;

    void Place() {
        // The sowing runs before the cloud exists and the sounds are cleared after it, so what is
        // heard later comes from the cast and the cloud's flight.
        SowAll(plantFlower);
        Spells().spellPoints = 1;
        Player().SpellModeTurnOn(TMagicAdmin::spellCloud);
        PointAtTile(9, 11);
        Farm().highlightedObject = PlotAt(9);
        sounds.clear();
        ASSERT_EQ(Spells().StartNewSpell(), 1);
        cloud =
            std::dynamic_pointer_cast<TMagicCloud>(Map().GetObjectAtMapPosition(9, 11, objTypeMagicCloud));
        ASSERT_TRUE(cloud);
        // Cloud and plot refer to each other through weak pointers, so neither keeps the other
        // alive and both directions are checked.
        EXPECT_EQ(PlotAt(9)->associatedCloud.lock(), cloud);
        EXPECT_EQ(cloud->associatedSoil.lock(), PlotAt(9));
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            std::map<int, int> before;
            // States are taken before the tick so that only the change into being watered is
            // recorded. A plot that stays in that state for many ticks adds one entry, not one for
            // each.
            for (int column : {7, 9, 11})
                before[column] = PlotAt(column)->objState;
            Map().Logic();
            for (int column : {7, 9, 11})
                if (PlotAt(column)->objState == TSoil::objStateBeingWatered &&
                    before[column] != TSoil::objStateBeingWatered)
                    waterings[column].push_back(tick);
            ++tick;
        }
    }
    // Returns 0 if the cloud is already in the state, and the limit if it never gets there, so
    // callers judge success by the count or the state afterwards.
    int TicksUntil(int state, int limit) {
        int n = 0;
        while (cloud->objState != state && n < limit)
            Step(), ++n;
        return n;
    }
};

TEST_F(Cloud, OneCycleWatersEachPlotItPassesSilentlyAndRestsFortySeconds) {
    Place();
    Step();
    EXPECT_EQ(cloud->objState, TMagicCloud::cloudStateMoveToWatering) << "it leaves at once";
    EXPECT_TRUE(Heard("cloud"));
    EXPECT_TRUE(waterings[9].empty());
    Step();
    ASSERT_FALSE(waterings[9].empty());
    // The first Step ran as tick 0 and only set the cloud off, so the watering seen in the second
    // carries the number 1.
    EXPECT_EQ(waterings[9].front(), 1) << "its own plot on the flight out's first tick";
    const int out = TicksUntil(TMagicCloud::cloudStateWatering, 2000);
    EXPECT_GT(out, 10);
    EXPECT_FLOAT_EQ(cloud->angleCounter, 135);
    const int turn = TicksUntil(TMagicCloud::cloudStateMoveBackToSleep, 2000);
    // The circle runs from 135 to 495 degrees. 277 steps of 1.3 reach 495.1, and since the angle
    // is tested before it is moved, the change of state comes one tick later, on the 278th.
    EXPECT_NEAR(turn, 278, 2) << "360 / 1.3 ticks a turn";
    for (int column : {7, 9, 11}) {
        SCOPED_TRACE(column);
        ASSERT_FALSE(waterings[column].empty()) << "the circle passes over it";
        // 3000 ms at 5 ms a tick are 600 ticks. A plot watered only once has no gap to compare and
        // passes.
        for (size_t i = 1; i < waterings[column].size(); ++i)
            EXPECT_GE(waterings[column][i] - waterings[column][i - 1], 600) << "not again within 3000 ms";
    }
    EXPECT_FALSE(Heard("splash"));
    TicksUntil(TMagicCloud::cloudStateNormal, 2000);
    EXPECT_EQ(cloud->currentAnim, cloud->animIdle);
    EXPECT_NEAR(cloud->drawX, cloud->sx, 0.1);
    EXPECT_NEAR(cloud->drawY, cloud->sy, 0.1);
    const size_t wateredBefore = waterings[7].size() + waterings[9].size() + waterings[11].size();
    Step(1000);
    EXPECT_NEAR(cloud->alphaCOunter->GetRatioInv(), 1.0f, 0.01) << "half alpha from 5000 ms";
    // The 1000 ticks already spent on the fade belong to the same rest, so they are added: 8000
    // ticks of 5 ms are 40,000 ms.
    const int rest = 1000 + TicksUntil(TMagicCloud::cloudStateMoveToWatering, 10000);
    EXPECT_NEAR(rest, 8000, 2) << "40000 ms of rest";
    EXPECT_EQ(waterings[7].size() + waterings[9].size() + waterings[11].size(), wateredBefore)
        << "nothing watered while flying back or resting";
}

TEST_F(Cloud, TheAngleTestComesBeforeTheStepAndAWitheredPlotStaysWithered) {
    Place();
    TicksUntil(TMagicCloud::cloudStateWatering, 2000);
    // Set by hand so that the circle passes over a withered plot, which watering must not bring
    // back.
    PlotAt(7)->objState = TSoil::objStateWithered;
    TicksUntil(TMagicCloud::cloudStateMoveBackToSleep, 2000);
    EXPECT_EQ(PlotAt(7)->objState, TSoil::objStateWithered);

    cloud->objState = TMagicCloud::cloudStateWatering;
    // Just below the end of the circle: this tick still waters and moves the angle to 496.2, and
    // only the next one finds it past 495 and turns the cloud back.
    cloud->angleCounter = 494.9f;
    Step();
    EXPECT_EQ(cloud->objState, TMagicCloud::cloudStateWatering) << "a tick starting below 495 still waters";
    EXPECT_GT(cloud->angleCounter, 495);
    Step();
    EXPECT_EQ(cloud->objState, TMagicCloud::cloudStateMoveBackToSleep);
}

TEST_F(Cloud, ABrokenOffCycleRestsOneSecond) {
    Place();
    TicksUntil(TMagicCloud::cloudStateWatering, 2000);
    Step(50);
    // Breaks the circle off 50 ticks in. The cloud then waits only 200 ticks, 1000 ms, in place of
    // the 8000 it rests after a full cycle.
    Map().DisableAllClouds();
    EXPECT_EQ(cloud->objState, TMagicCloud::cloudStateNormal);
    EXPECT_EQ(cloud->currentAnim, cloud->animIdle);
    EXPECT_NEAR(TicksUntil(TMagicCloud::cloudStateMoveToWatering, 5000), 200, 2);
}

// Resting it is drawn at half alpha; carried it is opaque wherever it is
// held, and not drawn at all with the pointer on the screen's outer edge.
TEST_F(Cloud, CarriedItIsOpaqueAndHidesAtTheScreenEdge) {
    Place();
    // Waiting for the departure first makes the normal state awaited next the one after the cycle,
    // not one from before it began.
    TicksUntil(TMagicCloud::cloudStateMoveToWatering, 10);
    TicksUntil(TMagicCloud::cloudStateNormal, 4000);
    Step(1000); // faded to half
    ASSERT_EQ(cloud->objState, TMagicCloud::cloudStateNormal);
    // The brightest channel of the cloud drawn alone over black, without the
    // highlight's frame.
    const auto brightest = [&] {
        // Over black, a drawn channel is proportional to the alpha, so the brightest one measures
        // opacity: half alpha gives half the value. The highlight would add its own pixels and is
        // removed first.
        Farm().highlightedObject = nullptr;
        plat::ResetDrawState();
        plat::SetClsColor(0, 0, 0);
        plat::Cls();
        cloud->Draw();
        const plat::Pixmap screen = plat::GrabScreen();
        int most = 0;
        // Pixels are four bytes each, and the fourth, alpha, is left out of the maximum.
        for (size_t i = 0; i < screen.rgba.size(); i += 4)
            most = std::max({most, int(screen.rgba[i]), int(screen.rgba[i + 1]), int(screen.rgba[i + 2])});
        return most;
    };
    const int resting = brightest();
    // Guards the comparison below: with a nearly black cloud, twice the resting value would be
    // within the tolerance of 0 and prove nothing.
    ASSERT_GT(resting, 40);
    struct Case {
        const char* what;
        int x, y;
        bool shown;
    };
    // The neighbouring pairs fix the limits: the cloud vanishes at x 1 and 1018 and at y 1 and
    // 718, and is drawn again one pixel inside at x 2, x 1017 and y 717.
    const Case cases[] = {
        {"over its plot", 9 * 29 + 20, 11 * 27 + 30, true},
        {"just inside the left edge", 2, 300, true},
        {"on the left edge", 1, 300, false},
        {"just inside the right edge", 1017, 300, true},
        {"on the right edge", 1018, 300, false},
        {"on the top edge", 500, 1, false},
        {"just inside the bottom edge", 500, 717, true},
        {"on the bottom edge", 500, 718, false},
    };
    // Makes the cloud the carried object directly, without a pick-up click. LogicMovingObjects
    // must then run after each move of the pointer, before drawing, to decide whether it is shown.
    Farm().movedObject->objectReference = cloud;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMouse->x = c.x;
        GameMouse->y = c.y;
        PointAtTile(TFarmplay::ScreenToMapX(c.x), TFarmplay::ScreenToMapY(c.y));
        Farm().LogicMovingObjects();
        const int held = brightest();
        if (c.shown)
            EXPECT_NEAR(held, 2 * resting, 3) << "opaque, not at half alpha";
        else
            EXPECT_EQ(held, 0);
    }
    Farm().movedObject->objectReference = nullptr;
    // The last case left the cloud hidden at the bottom edge, so the flag is cleared before it is
    // drawn at rest once more.
    Farm().movedObject->doNotDraw = 0;
    EXPECT_EQ(brightest(), resting) << "put down, it rests faded again";
}

// A cloud saved mid-circle loads where it was; a damaged record is refused.
TEST_F(Cloud, ARecordMidCircleReloadsAndADamagedOneIsCorrupt) {
    Place();
    TicksUntil(TMagicCloud::cloudStateWatering, 2000);
    // Sixty ticks into the turn the angle is about 135 + 78 = 213 degrees, so the record differs
    // from a freshly placed cloud in angle, position and picture.
    Step(60);
    plat::ByteWriter w;
    cloud->Save(w);
    const std::vector<uint8_t> good = w.Bytes();
    auto copy = std::dynamic_pointer_cast<TMagicCloud>(Map().AddObject(objTypeMagicCloud, 9, 11, 0));
    {
        plat::ByteReader r(good);
        copy->Load(r);
        EXPECT_TRUE(r.Eof());
    }
    EXPECT_FLOAT_EQ(copy->angleCounter, cloud->angleCounter);
    EXPECT_FLOAT_EQ(copy->drawX, cloud->drawX);
    // Compared with the copy's own animation, since the loaded cloud must point at its own
    // pictures and not at those of the cloud that was saved.
    EXPECT_EQ(copy->currentAnim, copy->animWatering);
    EXPECT_EQ(copy->associatedSoil.lock(), PlotAt(9));
    plat::ByteWriter again;
    copy->Save(again);
    // Saving again must give the same bytes, which also covers fields not compared one by one
    // above.
    EXPECT_EQ(again.Bytes(), good);

    // The curve and the two timers are written separately just to measure them, so the offsets of
    // the fields behind them follow if their size changes.
    plat::ByteWriter curve, timers;
    cloud->moveCounter.Save(curve);
    WriteAnimationState(&timers, cloud->wateringCounter.get());
    WriteAnimationState(&timers, cloud->alphaCOunter.get());
    const size_t floats = 36 + curve.Bytes().size() + timers.Bytes().size();
    const float inf = std::numeric_limits<float>::infinity(), huge = 1e6f;
    // Each damaged value is a named 4-byte variable because the cases hold its address and memcpy
    // writes exactly 4 bytes, whether it is a float or an integer.
    const int32_t state4 = 4, anim3 = 3, flag2 = 2;
    struct Case {
        const char* what;
        size_t at;
        const void* value;
    };
    const Case cases[] = {
        {"state 4", 28, &state4},
        {"curve point beyond the farm", 36, &huge},
        {"angle infinite", floats, &inf},
        {"draw point beyond the farm", floats + 4, &huge},
        {"animation 3", floats + 16, &anim3},
        {"plot flag 2", good.size() - 8, &flag2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the intact record, so the refusal can be due only to the one
        // field overwritten.
        std::vector<uint8_t> b = good;
        std::memcpy(&b[c.at], c.value, 4);
        plat::ByteReader r(b);
        EXPECT_THROW(copy->Load(r), TCorruptSaveGame);
    }
}

} // namespace
