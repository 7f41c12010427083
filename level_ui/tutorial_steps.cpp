// The lesson's steps: how long each bubble stays, which action ends it, what
// glows or is pointed at, and which clicks the game takes meanwhile.
#include "core/draw_layer.h"
#include "core/game_progress.h"
#include "core/image_catalogue.h"
#include "core/level_progress.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/shop.h"
#include "level_ui/tutorial.h"
#include "platform/graphics.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Null until GamePlay and its farmplay both exist. The helpers built on it pass that on as null, 0
// or -1, so a step's condition can be polled at such times and simply fails.
TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

int FarmState() {
    TFarmplay* f = Farm();
    return f ? f->farmState : -1;
}

bool Fading() {
    return Game && Game->Fading();
}

TContainer* Box() {
    TFarmplay* f = Farm();
    return f ? f->container.get() : nullptr;
}

TPlayer* Farmer() {
    TFarmplay* f = Farm();
    return f ? f->player.get() : nullptr;
}

TMapObjectPtr ObjectAt(int c, int r) {
    TFarmplay* f = Farm();
    return f && f->map ? f->map->GetObjectAtMapPosition(c, r, -1) : nullptr;
}

// Gives 0 for an empty tile and for an object that is not soil, because the cast fails there. The
// steps compare with 1 or 2, so neither case can end them.
int PlantAt(int c, int r) {
    const auto* soil = dynamic_cast<const TSoil*>(ObjectAt(c, r).get());
    return soil ? soil->plant : 0;
}

int Sowing() {
    TPlayer* p = Farmer();
    return p ? p->isShowingPlantPointer : 0;
}

int Digging() {
    TPlayer* p = Farmer();
    return p ? p->isShowingDigPointer : 0;
}

// An empty slot gives 0. The slot is not range-checked, so it must be a valid index into items;
// the step table passes 0 to 2.
int SlotHolds(int slot, int contents2) {
    TContainer* c = Box();
    return c && c->items[size_t(slot)] && c->items[size_t(slot)]->contents2 == contents2;
}

// The -1 without a level keeps step 6, which waits for 3, and step 18, which waits for 0, from
// ending by mistake.
int FlowersLeft() {
    TLevelProgress* level = CurrentLevelProgress();
    return level ? level->GetProductLeft(1, 1) : -1;
}

bool CropsMenuOpen() {
    return GameGUI && GameGUI->showCropsMenu;
}

// The controls the steps name.
enum class Ctl { Crops, Flower, Orange, Shovel, Shop, ShopOrange, ShopClose, Start };

// Looks the button up afresh on each call. The result is null while its menu or the button is
// absent, and both users, GlowTheButton and CheckMouseClick, accept that.
TButtonPtr Control(Ctl c) {
    const auto in = [](const TMenuPtr& menu, const char* name) {
        return menu ? menu->FindButton(name) : nullptr;
    };
    switch (c) {
    case Ctl::Crops:
        return GameGUI ? GameGUI->btnCrops : nullptr;
    case Ctl::Flower:
        return GameGUI ? in(GameGUI->cropsMenu, "btnFlower") : nullptr;
    case Ctl::Orange:
        return GameGUI ? in(GameGUI->cropsMenu, "btnOrange") : nullptr;
    case Ctl::Shovel:
        return GameGUI ? in(GameGUI->MainMenu, "shovel") : nullptr;
    case Ctl::Shop:
        return GameGUI ? in(GameGUI->MainMenu, "shop") : nullptr;
    case Ctl::ShopOrange:
        return GamePlay ? in(GamePlay->FarmShop.MenuCrops, "shoporange") : nullptr;
    case Ctl::ShopClose:
        return GamePlay ? in(GamePlay->FarmShop.Menu, "shopclose") : nullptr;
    case Ctl::Start:
        return GamePlay ? in(GamePlay->RoundStartWindow.Menu, "start") : nullptr;
    }
    return nullptr;
}

// --- the step table -------------------------------------------------------------------

using Condition = bool (*)();
using EveryTick = void (*)();

// One row of the script. Whether done is set decides the kind of step, and with it which of the
// other fields LogicMessage reads.
struct TStep {
    int showMs;     // action: the least wait; timed: how long the bubble shows
    int fadeMs;     // timed steps only
    Condition done; // nullptr: a timed step
    int afterMs;    // action steps: the delay before the next step; -1 at once
    EveryTick keep; // what the step holds in place every tick
};

// Runs every tick of a sowing step, including the delay after the action. ToggleSowing is a
// toggle, so it is called only when the pointer shows something other than this crop.
void KeepSowing(int crop) {
    TFarmplay* f = Farm();
    TPlayer* p = Farmer();
    if (!f || !p || p->isShowingPlantPointer == crop) return;
    p->ToggleSowing(crop);
    f->TurnOffShop();
}

// Puts sowing back to digging: a moved object is dropped and the sow, delete and spell modes go
// off before dig mode comes on. While the dig pointer shows, the early return leaves everything
// alone.
void KeepDigging() {
    TFarmplay* f = Farm();
    TPlayer* p = Farmer();
    if (!f || !p || p->isShowingDigPointer) return;
    f->AbortMovedObject();
    p->TurnOffSowMode();
    p->TurnOffDeleteMode();
    p->SpellModeTurnOff();
    p->TurnOnDigMode();
}

// Fills the afterMs column of timed steps, where it is not read: LogicMessage returns before it
// gets to that field.
constexpr int kTimed = 0;

// Indexed by step number - 1.
const TStep kSteps[] = {
    /*1*/ {1000, 0, [] { return FarmState() == TFarmplay::farmStatePlaying && !Fading(); }, 500, nullptr},
    /*2*/ {6000, 1000, nullptr, kTimed, nullptr},
    /*3*/ {5000, 0, [] { return Box() && Box()->GetEmptyBox() != -1; }, 500, nullptr},
    /*4*/ {10000, 1000, nullptr, kTimed, nullptr},
    /*5*/ {2000, 0, [] { return Box() && Box()->HasBoxWithContents(boxQueryFlower) != 0; }, 500, nullptr},
    /*6*/ {5000, 0, [] { return FlowersLeft() == 3; }, 500, nullptr},
    /*7*/ {2000, 1000, nullptr, kTimed, nullptr},
    /*8*/ {7000, 1000, nullptr, kTimed, nullptr},
    /*9*/ {2000, 0, [] { return CropsMenuOpen(); }, 500, nullptr},
    /*10*/ {1000, 0, [] { return Sowing() == 1; }, 500, nullptr},
    /*11*/ {1000, 0, [] { return PlantAt(9, 11) == 1; }, 500, [] { KeepSowing(1); }},
    /*12*/ {500, 0, [] { return PlantAt(11, 11) == 1; }, 500, [] { KeepSowing(1); }},
    /*13*/ {1000, 0, [] { return !CropsMenuOpen(); }, 500, nullptr},
    /*14*/ {3000, 0, [] { return Box() && Box()->AreAllSpacesEmpty() != 0; }, 500, nullptr},
    /*15*/ {0, 0, [] { return SlotHolds(0, 1) != 0; }, 500, nullptr},
    /*16*/ {0, 0, [] { return SlotHolds(1, 1) != 0; }, 500, nullptr},
    /*17*/ {0, 0, [] { return SlotHolds(2, 1) != 0; }, 500, nullptr},
    /*18*/ {3000, 0, [] { return FlowersLeft() == 0; }, 500, nullptr},
    /*19*/ {11000, 1000, nullptr, kTimed, nullptr},
    /*20*/ {2000, 0, [] { return Digging() != 0; }, 500, nullptr},
    /*21*/ {500, 0, [] { return ObjectAt(1, 11) != nullptr; }, 500, [] { KeepDigging(); }},
    /*22*/ {500, 0, [] { return ObjectAt(3, 11) != nullptr; }, 500, [] { KeepDigging(); }},
    /*23*/ {500, 0, [] { return ObjectAt(5, 11) != nullptr; }, 500, [] { KeepDigging(); }},
    /*24*/ {1000, 0, [] { return Digging() == 0; }, 500, nullptr},
    /*25*/
    {3000, 0, [] { return FarmState() == TFarmplay::farmStateShop && GamePlay && !Fading(); }, 500, nullptr},
    /*26*/
    {1000, 0,
     [] {
         // Exactly 15 ends the step; any other count, or no progress at all, keeps it waiting.
         const TGameProgress* p = CurrentGameProgress();
         return p && p->numCrops[2] == 15;
     },
     500, nullptr},
    /*27*/ {500, 0, [] { return FarmState() == TFarmplay::farmStatePlaying; }, 0, nullptr},
    /*28*/ {1000, 0, [] { return Sowing() == 2; }, 500, nullptr},
    /*29*/ {1000, 0, [] { return PlantAt(1, 11) == 2; }, 500, [] { KeepSowing(2); }},
    /*30*/ {500, 0, [] { return PlantAt(3, 11) == 2; }, 500, [] { KeepSowing(2); }},
    /*31*/ {500, 0, [] { return PlantAt(5, 11) == 2; }, 500, [] { KeepSowing(2); }},
    /*32*/ {1000, 0, [] { return !CropsMenuOpen(); }, 500, nullptr},
    /*33*/ {3000, 0, [] { return Box() && Box()->AreAllSpacesEmpty() != 0; }, 500, nullptr},
    /*34*/ {0, 0, [] { return SlotHolds(0, 2) != 0; }, 500, nullptr},
    /*35*/ {0, 0, [] { return SlotHolds(1, 2) != 0; }, 500, nullptr},
    /*36*/ {0, 0, [] { return SlotHolds(2, 2) != 0; }, 500, nullptr},
    /*37*/
    {2000, 0,
     [] {
         TFarmplay* f = Farm();
         return f && f->IsOrderCompleted() != 0;
     },
     -1, nullptr},
    /*38*/ {2000, 0, [] { return FarmState() == TFarmplay::farmStatePlaying; }, 0, nullptr},
    /*39*/ {4000, 1000, nullptr, kTimed, nullptr},
    /*40*/ {2000, 1000, nullptr, kTimed, nullptr},
    /*41*/ {12000, 1000, nullptr, kTimed, nullptr},
    /*42*/ {7000, 1000, nullptr, kTimed, nullptr},
    /*43*/ {2000, 0, nullptr, kTimed, nullptr},
};
constexpr int kStepCount = int(std::size(kSteps));
// A row is found by its position, so one left out or added would shift every later step away from
// its number in kGraphics and kGates. LogicMessage also treats step 43 by number.
static_assert(std::size(kSteps) == 43);

// --- the step graphics ---------------------------------------------------------------

struct TTile {
    // The -1 default lets an empty {} in kGraphics mean no glowing tile.
    int c = -1, r = -1;
};

// What one step draws besides its bubble. The parts are independent: step 21 has an arrow and a
// soil picture but no glowing tile or button.
struct TGraphics {
    int step;
    TTile glow;           // c -1: none
    int button;           // -1 none, else a Ctl
    float arrowX, arrowY; // arrowX < 0: none
    float soilX, soilY;   // soilX < 0: none
};

// Has to be negative, since Ctl::Crops is 0 and a valid button.
constexpr int kNone = -1;
constexpr int B(Ctl c) {
    return int(c);
}

// Rows carry their step number, so their order is free and steps that share a tile can stand
// together. Steps 1, 2, 4, 7, 8, 19 and 38 to 43 have no row and draw no extra graphics.
constexpr TGraphics kGraphics[] = {
    {3, {19, 16}, kNone, -1, 0, -1, 0},
    {14, {19, 16}, kNone, -1, 0, -1, 0},
    {33, {19, 16}, kNone, -1, 0, -1, 0},
    {5, {7, 11}, kNone, -1, 0, -1, 0},
    {15, {7, 11}, kNone, -1, 0, -1, 0},
    {6, {19, 6}, kNone, -1, 0, -1, 0},
    {18, {19, 6}, kNone, -1, 0, -1, 0},
    {9, {}, B(Ctl::Crops), -1, 0, -1, 0},
    {13, {}, B(Ctl::Crops), -1, 0, -1, 0},
    {10, {}, B(Ctl::Flower), -1, 0, -1, 0},
    {11, {9, 11}, kNone, -1, 0, -1, 0},
    {12, {11, 11}, kNone, 357, 265, -1, 0},
    {16, {9, 11}, kNone, 292, 260, -1, 0},
    {17, {11, 11}, kNone, 352, 260, -1, 0},
    {20, {}, B(Ctl::Shovel), -1, 0, -1, 0},
    {21, {}, kNone, 62, 260, 63, 332},
    {22, {}, kNone, 122, 260, 121, 332},
    {23, {}, kNone, 182, 260, 179, 332},
    {24, {}, B(Ctl::Shovel), 932, 660, -1, 0},
    {25, {}, B(Ctl::Shop), -1, 0, -1, 0},
    {26, {}, B(Ctl::ShopOrange), 492, 120, -1, 0},
    {27, {}, B(Ctl::ShopClose), 767, 515, -1, 0},
    {28, {}, B(Ctl::Orange), -1, 0, -1, 0},
    {29, {1, 11}, kNone, 62, 260, -1, 0},
    {34, {1, 11}, kNone, 62, 260, -1, 0},
    {30, {3, 11}, kNone, 122, 260, -1, 0},
    {35, {3, 11}, kNone, 122, 260, -1, 0},
    {31, {5, 11}, kNone, 182, 260, -1, 0},
    {36, {5, 11}, kNone, 182, 260, -1, 0},
    {32, {}, B(Ctl::Crops), 987, 660, -1, 0},
    {37, {19, 6}, kNone, 682, 135, -1, 0},
};

const TGraphics* GraphicsOf(int step) {
    for (const TGraphics& g : kGraphics)
        if (g.step == step) return &g;
    return nullptr;
}

// --- the gate ------------------------------------------------------------------------

struct TGate {
    // An initializer_list only refers to its numbers. They live as long as kGates because they are
    // written in its own initializer; copying a row does not copy them.
    std::initializer_list<int> steps;
    bool everything;
    std::initializer_list<Ctl> controls;
    std::initializer_list<TTile> objects; // the pointer over the object on the tile
    std::initializer_list<TTile> places;  // the pointer's own map tile
};

// Each step stands in at most one row, and the first match decides. Steps 2, 4, 7, 8, 19 and 39 to
// 41 are in none, so CheckMouseClick refuses every click during them.
const TGate kGates[] = {
    {{1, 38}, false, {Ctl::Start}, {}, {}},
    {{3, 14, 33}, false, {}, {{19, 16}}, {}},
    {{5}, false, {}, {{7, 11}}, {}},
    {{6, 18, 37}, false, {}, {{19, 6}}, {}},
    {{9, 13, 32}, false, {Ctl::Crops}, {}, {}},
    {{10}, false, {Ctl::Crops, Ctl::Flower}, {}, {}},
    {{11, 12}, false, {Ctl::Crops, Ctl::Flower}, {{9, 11}, {11, 11}}, {}},
    {{15, 16, 17}, false, {}, {{7, 11}, {9, 11}, {11, 11}, {19, 6}}, {}},
    {{20, 24}, false, {Ctl::Shovel}, {}, {}},
    {{21, 22, 23}, false, {Ctl::Shovel}, {}, {{1, 11}, {3, 11}, {5, 11}}},
    {{25}, false, {Ctl::Shop}, {}, {}},
    {{26}, false, {Ctl::Shop, Ctl::ShopOrange}, {}, {}},
    {{27}, false, {Ctl::ShopClose}, {}, {}},
    {{28}, false, {Ctl::Crops, Ctl::Orange}, {}, {}},
    {{29, 30, 31}, false, {Ctl::Crops, Ctl::Orange}, {{1, 11}, {3, 11}, {5, 11}}, {}},
    {{34, 35, 36}, false, {}, {{1, 11}, {3, 11}, {5, 11}, {19, 6}}, {}},
    {{42, 43}, true, {}, {}, {}},
};

} // namespace

// --- timing ---------------------------------------------------------------------------

void TTutorial::LogicWaitCheck(int ms) {
    // The timer is made on the first call and then reused, so ms counts only on the call that
    // creates it.
    if (!WaitCheckAnimation) {
        WaitCheckAnimation = TAnimation::Create(float(ms));
        WaitCheckAnimation->Start();
    }
    WaitCheckAnimation->Manage();
}

int TTutorial::LogicWaitForAction(int ms) {
    // Once the action is done only the closing delay runs. Returning 0 keeps LogicMessage from
    // testing the condition again, which would start the delay anew every tick.
    if (FinishedActionAnimation) {
        LogicFinishedActionAnimation();
        return 0;
    }
    LogicWaitCheck(ms);
    // Stays 1 on every tick after the wait, so an action that comes late is still noticed.
    return WaitCheckAnimation && !WaitCheckAnimation->Active ? 1 : 0;
}

// Fades the bubble, unless it is fading already, and starts the delay before the next step. Even
// at 0 ms, as in steps 27 and 38, NextBubble comes on a later tick, through
// LogicFinishedActionAnimation.
void TTutorial::StartFinishedActionAnimation(int ms) {
    if (CurrentMessage && CurrentMessage->Bubble && !CurrentMessage->Bubble->BeganFadingOut)
        CurrentMessage->Bubble->FadeOut();
    FinishedActionAnimation = TAnimation::Create(float(ms));
    FinishedActionAnimation->Start();
}

void TTutorial::LogicFinishedActionAnimation() {
    if (!FinishedActionAnimation) return;
    FinishedActionAnimation->Manage();
    if (FinishedActionAnimation->Active) return;
    // Cleared before NextBubble, so that the next step does not find an old delay and take its own
    // action as already done.
    FinishedActionAnimation = nullptr;
    NextBubble();
}

// Runs a timed step in two phases, showing and fading. Step 2 shows for 6000 ms, fades for 1000 ms
// and moves on after 7000 ms. Returns 1 only on the tick that calls NextBubble.
int TTutorial::LogicWait(int showMs, int fadeMs) {
    if (!MessageAnimation) {
        MessageAnimation = TAnimation::Create(float(showMs));
        MessageAnimation->AddPhase(float(fadeMs));
        MessageAnimation->Start();
    }
    MessageAnimation->Manage();
    if (MessageAnimation->Active && MessageAnimation->CurrentPhase == 0) {
        DrawMessage = 1;
    } else {
        DrawMessage = 0;
        // This branch runs on every tick of the fade; MessageFaded and BeganFadingOut make sure
        // FadeOut starts just once.
        if (!MessageFaded && CurrentMessage && CurrentMessage->Bubble &&
            !CurrentMessage->Bubble->BeganFadingOut)
            CurrentMessage->Bubble->FadeOut();
        MessageFaded = 1;
    }
    if (MessageAnimation->Active) return 0;
    NextBubble();
    return 1;
}

// One tick of the current step: first keep, then either the timed wait or the wait for an action.
// An index outside 1 to 43 does nothing, which also guards the table lookup.
void TTutorial::LogicMessage() {
    const int step = CurrentMessageIndex;
    if (step < 1 || step > kStepCount) return;
    const TStep& s = kSteps[size_t(step - 1)];
    if (s.keep) s.keep();
    if (!s.done) {
        if (step == 43) {
            // The music rises from a third back to its old volume.
            if (!MessageAnimation || (MessageAnimation->Active && MessageAnimation->CurrentPhase == 0)) {
                // -1 means the volume was never lowered, so there is nothing to raise. On the
                // step's first tick MessageAnimation does not exist yet, and the rise begins on
                // the next one.
                const int o = OldMusicVolume;
                if (o != -1 && Game && MessageAnimation) {
                    // For an old volume of 100, o / 3 is 33 in whole numbers; at a ratio of 0.5
                    // the result is int(33 + 33.5) = 66.
                    const int v = int(float(o / 3) + MessageAnimation->GetRatioInv() * float(o - o / 3));
                    // Many ticks round to the same whole volume, so it is set only when it
                    // changes.
                    if (v != Game->MusicVolume) {
                        Game->MusicSetVolume(v, 0);
                        if (v > 0) Game->MusicOn();
                    }
                }
            }
            // Copied first because LogicWait may call NextBubble before the volume is restored
            // below.
            const int old = OldMusicVolume;
            if (LogicWait(s.showMs, s.fadeMs) && old != -1 && Game) {
                // Sets the exact old volume at the end, since the rounded rise can stop just short
                // of it. The -1 below then marks it as restored.
                Game->MusicSetVolume(old, 0);
                if (Game->MusicVolume > 0) Game->MusicOn();
                OldMusicVolume = -1;
            }
            return;
        }
        LogicWait(s.showMs, s.fadeMs);
        return;
    }
    // The condition is asked only after the least wait and must hold at that moment. In step 10,
    // sowing chosen after 200 ms counts once 1000 ms have passed, and is missed if it was switched
    // off again by then.
    if (!LogicWaitForAction(s.showMs) || !s.done()) return;
    // Step 37 takes this path: it moves on in the same tick, without the fade or the delay.
    if (s.afterMs < 0)
        NextBubble();
    else
        StartFinishedActionAnimation(s.afterMs);
}

// --- graphics -------------------------------------------------------------------------

void TTutorial::GlowTheButton(const TButtonPtr& button) {
    // Called on every draw, but SetGlow runs once, for the first button found. A null button is
    // not remembered, so one whose menu appears later still gets its glow.
    if (GlowButton || !button) return;
    GlowButton = button;
    button->SetGlow(3, 0, 1.0f, 0, 0.5f);
}

// The path is fixed when the animation is created; x and y of later calls have no effect while it
// exists. Direction 1 moves 15 pixels up, any other value 15 down: step 12 goes from y 265 to 280.
void TTutorial::DrawArrowAnimation(const MVImagePtr& image, float x, float y, int direction) {
    if (!ArrowAnimation) {
        ArrowAnimation = std::make_shared<TLinePosition>();
        ArrowAnimation->Start(x, y, x, direction == 1 ? y - 15 : y + 15, 0, 1000, 0, 0, 0, 1);
    }
    gui::DrawPic("tutorial:arrow", image, ArrowAnimation->GetCurrentX(0), ArrowAnimation->GetCurrentY(0));
}

void TTutorial::DrawMessageGraphics() {
    const TGraphics* g = GraphicsOf(CurrentMessageIndex);
    if (!g) return;
    if (g->glow.c >= 0 && !GlowObjectSet) {
        GlowObject = ObjectAt(g->glow.c, g->glow.r);
        // Set even when the tile was empty, so the object is looked up once and not on every draw.
        GlowObjectSet = 1;
    }
    if (g->button != kNone) GlowTheButton(Control(Ctl(g->button)));
    if (g->soilX >= 0 && Glow) {
        const MVImagePtr soil = FindImage("objSoil");
        // The soil picture has to be drawn between the two Glow calls, which share this layer.
        PlatformDrawLayer layer;
        Glow->Process1_StartGlow(layer);
        gui::DrawPic("tutorial:soil", soil, g->soilX, g->soilY);
        Glow->Process2_EndGlow(layer);
    }
    if (g->arrowX >= 0) DrawArrowAnimation(gui::Catalogue(&TImages::arrowDown), g->arrowX, g->arrowY, 2);
}

void TTutorial::DrawObject(int tileX, int tileY) {
    if (TMapObjectPtr o = ObjectAt(tileX, tileY)) o->Draw();
}

// --- the gate --------------------------------------------------------------------------

int TTutorial::CheckMouseClickOverObject(int tileX, int tileY) {
    TMapObjectPtr o = ObjectAt(tileX, tileY);
    return o && o->IsMouseAboveThisObjectMapPosition() ? 1 : 0;
}

// Tests the pointer's own tile, whatever stands there. Steps 21 to 23 need this, because they wait
// for an object to appear on a tile that may still be empty.
int TTutorial::CheckMouseClickOverMapPosition(int tileX, int tileY, int w, int h) {
    if (!GameMouse) return 0;
    const int c = TFarmplay::ScreenToAverageX(GameMouse->x),
              r = TFarmplay::ScreenToAverageY(GameMouse->y - 7);
    // The right and lower edges are excluded, and a width or height below 1 counts as 1. With
    // tileX 3 and w 1 only column 3 passes.
    return c >= tileX && c < tileX + std::max(1, w) && r >= tileY && r < tileY + std::max(1, h) ? 1 : 0;
}

// Looks only at where the pointer is. One hit among the controls, objects or places of the step's
// row is enough.
int TTutorial::CheckMouseClick() {
    const int step = CurrentMessageIndex;
    for (const TGate& gate : kGates) {
        if (std::find(gate.steps.begin(), gate.steps.end(), step) == gate.steps.end()) continue;
        if (gate.everything) return 1;
        for (Ctl c : gate.controls) {
            // The start button counts only while its window is active, even if the pointer is over
            // the place where it lies.
            if (c == Ctl::Start && !(GamePlay && GamePlay->RoundStartWindow.Active)) continue;
            TButtonPtr b = Control(c);
            if (b && MouseOverObject(b.get())) return 1;
        }
        for (const TTile& t : gate.objects)
            if (CheckMouseClickOverObject(t.c, t.r)) return 1;
        for (const TTile& t : gate.places)
            if (CheckMouseClickOverMapPosition(t.c, t.r, 1, 1)) return 1;
        // The row has been found and nothing in it was hit, so the remaining rows are not
        // searched.
        return 0;
    }
    return 0;
}
