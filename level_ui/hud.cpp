/*
 * Lays out, moves and draws the plank at the top of the play screen, with its customer cards,
 * clock and waiting stack, together with the flying harvest, combo and trophy effects and the
 * score. CalculateHudLength works out the layout; on levels LogicHud asks it for targets on each
 * step and the pieces fly there. A common offset, HudCurrentPositionX, slides the whole plank in
 * from the left. The logic methods advance the curves and pay harvest lines and combo points on
 * arrival, while the draw methods read those positions, move the particle effects along and record
 * what the mouse is over.
 */
#include "core/game_globals.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/level_portraits.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/side_quest.h"
#include "platform/graphics.h"

#include <algorithm>
#include <string>

using namespace gui;

namespace {

// One step of a piece's horizontal move towards GotoX, with one bounce.
// Returns true when the move has just ended (the second arrival).
template <class Piece>
bool FlyStep(Piece& p) {
    // A GotoX of -1 stands for no target. Otherwise FlyDropIncrease is the speed towards the
    // target, and it grows by 0.0175 a call, so the piece accelerates. A piece that already stands
    // on GotoX takes neither branch and keeps its X.
    if (p.GotoX == -1) return false;
    bool ended = false;
    float x = p.X;
    if (p.GotoX < p.X) {
        x = p.X - p.FlyDropIncrease * LogicDelta;
        p.FlyDropIncrease += 0.0175f;
        if (x <= p.GotoX) {
            x = p.GotoX;
            // The first arrival stops one pixel short and turns the speed to -0.85, which carries
            // the piece back out. At 0.0175 a call the speed needs 49 calls to turn positive
            // again, and then the second arrival ends the move. Without the one pixel gap X would
            // equal GotoX and neither branch would run the bounce.
            if (!p.FlyBounced) {
                x = p.GotoX + 1;
                p.FlyDropIncrease = -0.85f;
                p.FlyBounced = 1;
            } else {
                p.FlyBounced = 0;
                p.ResetFly();
                ended = true;
            }
        }
    } else if (p.GotoX > p.X) {
        x = p.X + p.FlyDropIncrease * LogicDelta;
        p.FlyDropIncrease += 0.0175f;
        if (x >= p.GotoX) {
            x = p.GotoX;
            if (!p.FlyBounced) {
                x = p.GotoX - 1;
                p.FlyDropIncrease = -0.85f;
                p.FlyBounced = 1;
            } else {
                p.FlyBounced = 0;
                p.ResetFly();
            }
        }
    }
    p.X = x;
    return ended;
}

// The plank lists the goods of a quest by kind: flowers, oranges, wheat,
// wool, feather, sweater, milk, corn, eggs, strawberries, pie, watermelon,
// ice cream, then the big goods in the same order.
constexpr int kPlankGoodsOrder[TQuest::NumKinds] = {0,  1,  2,  6,  9,  10, 7,  3,  8,  4,  11, 5,  12,
                                                    13, 14, 15, 19, 22, 23, 20, 16, 21, 17, 24, 18, 25};

// The side quest's quest: while it is played (playing), or any it holds.
const TQuest* RunningQuest(bool playing) {
    const TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (!farm || !farm->sideQuest || !farm->sideQuest->quest) return nullptr;
    if (playing && farm->sideQuest->questState != TSideQuest::questStatePlayingQuest) return nullptr;
    return farm->sideQuest->quest.get();
}

// Goods of the quest with a count other than 0.
int QuestGoodsShown(const TQuest& quest) {
    // The test is for not zero, the same one DrawHUDContainer uses to leave a piece out. The two
    // have to agree, or the computed width would not match the pieces drawn: counts of 3, 0 and 5
    // give 2 pieces in both.
    int n = 0;
    for (int i = 0; i < TQuest::NumKinds; ++i)
        if (quest.numGoods[size_t(i)].count != 0) ++n;
    return n;
}

} // namespace

// Tells whether the clock piece is left out. Both the layout and the drawing ask this, so the two
// stay in step. Relaxed mode has no clock, normal mode lacks it on chapter 1 level 1, and without
// a progress the mode alone decides.
bool IsClocklessLevel() {
    const int mode = GameType();
    if (mode == GameModeRelaxed) return true;
    const TGameProgress* progress = CurrentGameProgress();
    return mode == GameModeNormal && progress && progress->CurrentChapter == 1 && progress->CurrentLevel == 1;
}

// --- plank pieces -------------------------------------------------------------

void THudLeft::ResetFly() {
    FlyDropIncrease = 0.1f;
    FlyBounced = 0;
}

void THudNext::ResetFly() {
    FlyDropIncrease = 0.1f;
    FlyBounced = 0;
}

// Takes one flying step and then works out DrawX and DrawY, the place to draw. While a
// LinePosition exists its current offset is laid on top of X and Y, so the piece can rise while
// the horizontal flight goes on.
void THudLeft::Logic() {
    RanLogic = 1;
    // Has to be read before FlyStep, since at the end of the move X equals GotoX and the direction
    // can no longer be told.
    const bool movedLeft = GotoX != -1 && GotoX < X;
    const bool ended = FlyStep(*this);
    DrawX = X;
    DrawY = Y;
    // On a level without a clock an empty plank rises out of view.
    if (ended && movedLeft && GameGUI && IsClocklessLevel() && !GameGUI->HudLeft.LinePosition &&
        !GameGUI->HudRight.LinePosition) {
        // An emptying queue narrows the centred plank, so its right end is the one that travels
        // left and gets here. The test that neither end has a LinePosition keeps a rise in
        // progress from being started again.
        const TLevelProgress* level = CurrentLevelProgress();
        if (level && level->CustomerLeft.empty()) {
            for (THudLeft* piece :
                 {static_cast<THudLeft*>(&GameGUI->HudLeft), static_cast<THudLeft*>(&GameGUI->HudRight)}) {
                piece->LinePosition = std::make_shared<TLinePosition>();
                piece->LinePosition->Start(0, 0, 0, -50, 0, 500, 0, 0, 0, 1);
            }
        }
    }
    if (LinePosition) {
        // FlyStep may have moved X, and the target may have changed, since the motion began.
        // Aiming EndX at the distance still left makes X plus EndX land on GotoX: with X at 300
        // and GotoX at 280 it becomes -20.
        if (GotoX != -1 && GotoX - X != LinePosition->EndX) LinePosition->EndX = GotoX - X;
        LinePosition->Manage();
        DrawX = X + LinePosition->GetCurrentX(1);
        DrawY = Y + LinePosition->GetCurrentY(1);
        // The finished offset is folded into X and Y, and the targets are set to the same place,
        // before the motion is dropped. Without this the piece would jump back to where it stood
        // before the rise.
        if (LinePosition->IsFinished()) {
            X += LinePosition->EndX;
            Y += LinePosition->EndY;
            GotoX = DrawX = X;
            GotoY = DrawY = Y;
            LinePosition.reset();
        }
    }
}

void THudNext::Logic() {
    FlyStep(*this);
}

// Draws the left end and, to its right, the clock piece. RanLogic says whether Logic has set DrawX
// and DrawY since the last draw; if not, X and Y are taken. The flag is cleared at the end for the
// next round.
void THudLeft::Draw() {
    if (!RanLogic) {
        DrawX = X;
        DrawY = Y;
    }
    TGameGUI* gui = GameGUI.get();
    const float offset = gui ? gui->HudCurrentPositionX : 0;
    const MVImagePtr left = Catalogue(&TImages::fieldLeft);
    // X marks a left edge while pictures are placed by their centre, so half a width is added
    // before a picture and half after it. A 60 pixel left end at 200 is drawn at 230, and the
    // clock piece begins at 260.
    float x = DrawX + offset + float(ImageW(left) / 2);
    DrawPic("fieldLeft", left, x, DrawY);
    x += float(ImageW(left) / 2);
    if (!IsClocklessLevel()) {
        const MVImagePtr clock = Catalogue(&TImages::fieldClock);
        const int w = ImageW(clock);
        x += float(w / 2);
        DrawPic("fieldClock", clock, x, DrawY);
        if (gui) gui->DrawClock(x + float((w - 110) / 2), DrawY - 6);
    }
    RanLogic = 0;
}

void THudRight::Draw() {
    if (!RanLogic) {
        DrawX = X;
        DrawY = Y;
    }
    const float offset = GameGUI ? GameGUI->HudCurrentPositionX : 0;
    const MVImagePtr right = Catalogue(&TImages::fieldRight);
    DrawPic("fieldRight", right, DrawX + offset + float(ImageW(right) / 2), DrawY);
    RanLogic = 0;
}

namespace {

// One look of the waiting stack: the picture behind the front card, plain and under the mouse, and
// the shifts of both from the centre of the piece. dx moves the stack picture and frontDx the
// front card. A null name means the front card stands alone.
struct TStackLook {
    const char* name;
    MVImagePtr TImages::*plain;
    const char* hoveredName;
    MVImagePtr TImages::*hovered;
    float dx, frontDx;
};

// The stack picture by the number of customers behind the third, 1 to 5.
const TStackLook kStackLooks[5] = {
    {nullptr, nullptr, nullptr, nullptr, 0, 1},
    {"fieldCustomer", &TImages::fieldCustomer, "fieldCustomerMO", &TImages::fieldCustomerMO, 4, -1},
    {"next2", &TImages::next2, "next2MO", &TImages::next2MO, 3, -4},
    {"next3", &TImages::next3, "next3MO", &TImages::next3MO, 4, -6},
    {"next4", &TImages::next4, "next4MO", &TImages::next4MO, 3, -9},
};

} // namespace

void THudNext::Draw() {
    const TLevelProgress* level = CurrentLevelProgress();
    TGameGUI* gui = GameGUI.get();
    if (!level || !gui || level->CustomerLeft.size() <= 3) return;
    // A queue of 5 gives 2 and so the fieldCustomer look; a queue of 12 gives 9, held to 5, the
    // last entry. The size check above keeps the table index from falling below 0.
    const int extra = std::min(int(level->CustomerLeft.size()) - 3, 5);
    const MVImagePtr next = Catalogue(&TImages::fieldNext);
    const float x = X + gui->HudCurrentPositionX + float(ImageW(next) / 2);
    const float y = Y;
    DrawPic("fieldNext", next, x, y);
    const bool hovered = gui->CheckMouseOverCropPopup(1, int(x - 21), 500, int(y - 16)) != 0;
    if (hovered) {
        gui->MouseWasOverThisButton = int(x - 21);
        gui->MouseOverProduct = 500;
        gui->MouseOverNextCustomers = 1;
    }
    const TStackLook& look = kStackLooks[extra - 1];
    if (look.name) {
        if (hovered)
            DrawPic(look.hoveredName, Catalogue(look.hovered), x + look.dx, y - 12);
        else
            DrawPic(look.name, Catalogue(look.plain), x + look.dx, y - 12);
    }
    const float frontX = x + look.frontDx;
    if (!GameImages) return;
    const MVImagePtr face = GetCharacterImage(*GameImages, level->CustomerLeft[3]->CharacterImage);
    if (!face) return;
    if (hovered)
        DrawPic("fieldCustomerMO", Catalogue(&TImages::fieldCustomerMO), frontX, y - 12);
    else
        DrawPic("fieldCustomer", Catalogue(&TImages::fieldCustomer), frontX, y - 12);
    DrawPic("face", face, frontX, y - 12);
}

std::vector<std::shared_ptr<TCustomer>>* TGameGUI::CustomerLeft() {
    TLevelProgress* level = CurrentLevelProgress();
    return level ? &level->CustomerLeft : nullptr;
}

int TGameGUI::IsOrderCompleted() {
    const TLevelProgress* level = CurrentLevelProgress();
    return level ? level->IsOrderCompleted() : 1;
}

float TGameGUI::PlankW2() {
    return ImageW(Catalogue(&TImages::fieldPlank)) / 2.0f;
}

float TGameGUI::PlankH2() {
    return ImageH(Catalogue(&TImages::fieldPlank)) / 2.0f;
}

void TGameGUI::HudNextGoto(float& x, float& y) {
    x = HudNext.GotoX;
    y = HudNext.GotoY;
}

// Slots count from 1 to 3. With both switches at 0 the layout is computed without moving anything,
// and the result stays 0 when the slot has no customer.
float TGameGUI::SlotX(int slot) {
    float x = 0;
    CalculateHudLength(0, 0, slot, &x, -1);
    return x;
}

void TGameGUI::DrawPlank(float x, float y) {
    DrawPic("fieldPlank", Catalogue(&TImages::fieldPlank), x, y);
}

void TGameGUI::DrawStamp(float x, float y, float scale, float alpha) {
    plat::SetScale(scale, scale);
    plat::SetAlpha(alpha);
    DrawPic("check2", Catalogue(&TImages::check2), x, y);
    plat::SetScale(1, 1);
    plat::SetAlpha(1);
}

void TGameGUI::PlayStamp() {
    PlaySound("stamp");
}

// Computes the plank's total width and walks from its right edge to the left, taking off one piece
// after another. setGoto stores the places found as flight targets, applyNow puts the pieces on
// their targets at once, and x receives the place of the asked slot. The places are left edges
// without HudCurrentPositionX. A count of -1 means the length of the queue.
float TGameGUI::CalculateHudLength(int applyNow, int setGoto, int slot, float* x, int count) {
    std::vector<std::shared_ptr<TCustomer>>* queue = CustomerLeft();
    if (count == -1) count = queue ? int(queue->size()) : 0;
    const int cards = std::min(count, 3);
    const bool clock = GameType() == GameModeFree || !IsClocklessLevel();
    const float wLeft = float(ImageW(Catalogue(&TImages::fieldLeft)));
    const float wRight = float(ImageW(Catalogue(&TImages::fieldRight)));
    const float wPlank = float(ImageW(Catalogue(&TImages::fieldPlank)));
    const float wNext = float(ImageW(Catalogue(&TImages::fieldNext)));
    const float wClock = float(ImageW(Catalogue(&TImages::fieldClock)));
    const float w = wLeft + wRight + float(cards) * wPlank + (clock ? wClock : 0) + (count > 3 ? wNext : 0);
    // This is the right edge of a plank centred on a width of 1024. For w of 600 it is 600 + 212 =
    // 812, and once the pieces are taken off pos ends at 212.
    float pos = w + (1024 - w) / 2;
    pos -= wRight;
    if (setGoto) HudRight.GotoX = pos;
    if (applyNow) HudRight.X = HudRight.GotoX;
    if (count > 3) {
        pos -= wNext;
        if (setGoto) HudNext.GotoX = pos;
    }
    if (applyNow) HudNext.X = HudNext.GotoX;
    for (int i = cards - 1; i >= 0; --i) {
        pos -= wPlank;
        if (!queue || i >= int(queue->size())) continue;
        TCustomer& c = *(*queue)[size_t(i)];
        if (setGoto) c.GotoX = pos;
        if (applyNow) c.X = c.GotoX;
        if (slot == i + 1 && x) *x = pos;
    }
    if (clock) pos -= wClock;
    pos -= wLeft;
    if (setGoto) HudLeft.GotoX = pos;
    if (applyNow) HudLeft.X = HudLeft.GotoX;
    return w;
}

// Puts the free mode plank back to the left of the screen when the side quest holds a quest,
// whether it is being played or not. Without a quest the position stays, and just the speed and
// the bounce start over.
void TGameGUI::UpdateFreeModeHudDropPosition() {
    if (const TQuest* quest = RunningQuest(false)) {
        const float w = CalculateHudLength(1, 1, 0, nullptr, -1) +
                        float(QuestGoodsShown(*quest)) * float(ImageW(Catalogue(&TImages::fieldPlankFree)));
        // For w of 600 the offset is -842. The right edge of the centred plank, 812, then lies at
        // -30.
        HudPositionStartX = HudCurrentPositionX = -(w / 2 + 542);
    }
    HudDropIncrease = -0.1f;
    HudBounced = 0;
}

// Restarts the slide of the whole plank. The layout call sets the targets and applies them, so the
// pieces stand in their final places relative to each other and HudCurrentPositionX alone brings
// them in.
void TGameGUI::UpdateHudDropPosition() {
    const float w = CalculateHudLength(1, 1, 0, nullptr, -1);
    // The plank starts 30 pixels left of the screen.
    HudPositionStartX = HudCurrentPositionX = -(w / 2 + 542);
    HudDropIncrease = -0.1f;
    HudBounced = 0;
    if (auto* queue = CustomerLeft()) {
        for (const auto& c : *queue)
            c->SetStateStart();
    }
    HudLeft.ResetFly();
    HudNext.ResetFly();
    HudRight.ResetFly();
    UpdateCustomerPosition();
}

void TGameGUI::UpdateCustomerPosition() {
    auto* queue = CustomerLeft();
    if (!queue) return;
    for (size_t i = 0; i < queue->size() && i < 3; ++i)
        (*queue)[i]->Position = int(i) + 1;
}

void TGameGUI::LogicHud() {
    HudCurrentPositionX += HudDropIncrease * LogicDelta;
    HudDropIncrease += HudDropSpeedIncrease;
    if (HudCurrentPositionX >= 0) {
        HudCurrentPositionX = 0;
        // The first time the plank reaches 0 it is set to -1 and thrown back at -0.85. On a later
        // arrival it is held at 0 by the clamp above, which also absorbs the speed that goes on
        // building up.
        if (!HudBounced) {
            HudCurrentPositionX = -1;
            HudDropIncrease = -0.85f;
            if (GameType() != GameModeFree || RunningQuest(true)) PlaySound("move1");
        }
        HudBounced = 1;
    }
    if (GameType() == GameModeFree) return;
    // Targets are worked out afresh on each step, so a customer leaving the queue needs no extra
    // call: the width shrinks, the targets shift and the pieces fly to them.
    CalculateHudLength(0, 1, 0, nullptr, -1);
    HudLeft.Logic();
    HudNext.Logic();
    HudRight.Logic();
    if (auto* queue = CustomerLeft()) {
        // Served customers remove themselves from the queue.
        const std::vector<std::shared_ptr<TCustomer>> customers = *queue;
        for (const auto& c : customers)
            c->Logic();
    }
}

// Particles run only while the level plays or its end window shows, with the
// pause menu shut.
static bool ParticlesRun(const TGameGUI& gui) {
    const TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (gui.gameMenu && gui.gameMenu->Active) return false;
    return !farm || farm->farmState == TFarmplay::farmStatePlaying ||
           farm->farmState == TFarmplay::farmStateAfterLevel;
}

void TGameGUI::LogicParticles() {
    if (!ParticlesRun(*this)) return;
    UpdateParticleManager(ParticleManager);
    LogicComboParticle();
    LogicHarvestParticle();
}

// Starts the flight of one product to a customer's line. The particle shares ownership of the
// customer and the line, so both stay valid during the flight even if they leave their lists. The
// count on the line changes on arrival, in LogicHarvestParticle.
void TGameGUI::CreateHarvestedParticle(float fromX, float fromY, float toX, float toY,
                                       const std::shared_ptr<TCustomer>& customer,
                                       const std::shared_ptr<TCustomerProduct>& line) {
    auto p = std::make_shared<THarvestParticle>();
    p->Customer = customer;
    p->CustomerProduct = line;
    // The first control point depends on the horizontal distance. Up to 100 pixels it lies on the
    // side away from the target, which gives a short flight a visible curve; beyond that it leans
    // 150 pixels towards the target. From 500 to 460 d is 40, so the curve first swings towards
    // 600.
    const float d = fromX - toX;
    float bx = 0, by = 0;
    if (d >= -100 && d <= 0) {
        bx = fromX - 100, by = fromY + 100;
    } else if (d > 0 && d <= 100) {
        bx = fromX + 100, by = fromY + 100;
    } else if (d > 100) {
        bx = fromX - 150, by = fromY + 150;
    } else {
        bx = fromX + 150, by = fromY + 150;
    }
    const int ex = int(toX + 5), ey = int(toY + 15);
    p->HarvestBezier = std::make_unique<TBezier>();
    p->HarvestBezier->Init(int(fromX), int(fromY), int(bx), int(by), ex, ey, ex, ey, 0.005f, 0, 0, 0);
    p->HarvestParticleEffect = CopyEffect(EffectHarvest, ParticleManager);
    if (ParticleManager) ParticleManager->addeffect(p->HarvestParticleEffect);
    HarvestParticleList.push_back(p);
    // Clearing the flag lets the next arrival play the sound. Particles created together share
    // that one sound, since the first to arrive sets the flag again.
    hasPlayedHarvestSound = 0;
}

// A particle has two stages: it flies while HarvestBezier exists, then waits until its effect has
// died away before it leaves the list. The loop runs over a copy because finished particles are
// removed from HarvestParticleList on the way.
void TGameGUI::LogicHarvestParticle() {
    const auto particles = HarvestParticleList;
    for (const auto& p : particles) {
        if (p->HarvestBezier) {
            float x = 0, y = 0;
            p->HarvestBezier->Logic(x, y);
            if (p->HarvestBezier->IsFinished()) {
                // Arrived: the line is paid and the trail fades.
                if (p->HarvestParticleEffect) p->HarvestParticleEffect->softkill();
                if (!hasPlayedHarvestSound) {
                    PlaySound("field");
                    hasPlayedHarvestSound = 1;
                }
                if (TCustomerProduct* line = p->CustomerProduct.get()) {
                    // One particle stands for one unit of the line. With a Count of 2 the first
                    // arrival leaves 1, and the second leaves 0 and takes the line off the
                    // customer. The max keeps a surplus arrival from going below 0.
                    line->DeleteCount -= 1;
                    line->Count = std::max(0, line->Count - 1);
                    if (line->Count == 0 && p->Customer) {
                        auto& lines = p->Customer->ProductList;
                        lines.erase(std::remove(lines.begin(), lines.end(), p->CustomerProduct), lines.end());
                    }
                }
                if (p->Customer && p->Customer->ProductList.empty()) p->Customer->SetStateFinished();
                // Dropping the curve marks the arrival as handled; otherwise the next step would
                // pay the line again.
                p->HarvestBezier.reset();
            }
        }
        if (!p->HarvestBezier && (!p->HarvestParticleEffect || p->HarvestParticleEffect->dead())) {
            p->Customer.reset();
            p->CustomerProduct.reset();
            HarvestParticleList.remove(p);
        }
    }
}

void TGameGUI::CreateComboParticle(float x, float y, int sum) {
    ComboSum = sum;
    ComboBezier = std::make_unique<TBezier>();
    ComboBezier->Init(int(x - 50), int(y + 50), 765, 543, 665, 643, 500, 753, 0.005f, 0, 0, 0);
    PlaySound("revealtrophy");
    if (ParticleManager) ParticleManager->ClearAll();
    ComboParticleEffect = CopyEffect(EffectCombo, ParticleManager);
    if (ParticleManager) ParticleManager->addeffect(ComboParticleEffect);
    comboArrived_ = false;
}

void TGameGUI::LogicComboParticle() {
    if (ComboBezier) {
        float x = 0, y = 0;
        ComboBezier->Logic(x, y);
        // The curve stays in place until the effect has faded, so IsFinished can hold for many
        // steps. comboArrived_ makes the bonus, the sound and the rising text happen once.
        if (ComboBezier->IsFinished() && !comboArrived_) {
            comboArrived_ = true;
            if (ComboParticleEffect) ComboParticleEffect->softkill();
            ComboLineAnimation = std::make_shared<TLinePosition>();
            ComboLineAnimation->Start(ComboBezier->dx, ComboBezier->dy - 75, ComboBezier->dx,
                                      ComboBezier->dy - 150, 0, 1500, 0, 0, 0, 1);
            ScoreAdder += ComboSum;
            PlaySound("bonus");
        }
        if (comboArrived_ && (!ComboParticleEffect || ComboParticleEffect->dead())) ComboBezier.reset();
    }
    if (ComboLineAnimation) {
        ComboLineAnimation->Manage();
        if (ComboLineAnimation->IsFinished()) ComboLineAnimation.reset();
    }
}

void TGameGUI::ProcessTrophy() {
    const TTrophies* trophies = CurrentSaveData ? CurrentSaveData->trophies.get() : nullptr;
    if (trophies && trophies->checkNewTrophies) {
        gotTrophyBezier = std::make_unique<TBezier>();
        gotTrophyBezier->Init(0, -100, 40, 730, 500, 680, 512, 634, 0.005f, 0, 0, 0);
        gotTrophyCounter.reset();
        PlaySound("revealtrophy");
        if (ParticleManager) ParticleManager->ClearAll();
        TrophyParticleEffect = CopyEffect(EffectTrophy, ParticleManager);
        if (ParticleManager && TrophyParticleEffect) ParticleManager->addeffect(TrophyParticleEffect);
    }
    if (gotTrophyBezier) {
        float x = 0, y = 0;
        gotTrophyBezier->Logic(x, y);
        // gotTrophyCounter is created once at the end of the curve: a phase of 1000 in which the
        // picture stands still, then one of 500 in which DrawGotTrophy fades it. The curve is kept
        // meanwhile because it supplies the position to draw at.
        if (gotTrophyBezier->IsFinished() && !gotTrophyCounter) {
            gotTrophyCounter = TAnimation::Create(1000);
            gotTrophyCounter->AddPhase(500);
            gotTrophyCounter->Start();
            if (TrophyParticleEffect) TrophyParticleEffect->softkill();
        }
    }
    if (gotTrophyCounter) {
        gotTrophyCounter->Manage();
        if (!gotTrophyCounter->Active) {
            gotTrophyCounter.reset();
            gotTrophyBezier.reset();
        }
    }
}

void TGameGUI::DrawGotTrophy() {
    if (!gotTrophyBezier) return;
    float x = 0, y = 0;
    gotTrophyBezier->GetCurrentPoint(x, y);
    const float alpha =
        gotTrophyCounter && gotTrophyCounter->CurrentPhase == 1 ? gotTrophyCounter->GetRatio() : 1;
    Alpha(alpha);
    DrawPic("gotTrophy", Catalogue(&TImages::gotTrophy), x, y);
    Alpha(1);
    if (TrophyParticleEffect) {
        TrophyParticleEffect->SetX(x);
        TrophyParticleEffect->SetY(y);
    }
}

bool TGameGUI::ClockPaused() const {
    if (gameMenu && gameMenu->Active) return true;
    if (Game && (Game->Paused || Game->Suspended)) return true;
    const TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (!farm) return false;
    switch (farm->farmState) {
    // These are raw farmState numbers, so the list has to follow the numbering of that enum when
    // states are added or moved.
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

namespace {

// A rising text fades over its last quarter.
float RiseAlpha(const TLinePosition& motion) {
    // GetRatioInv is the part already gone. At 0.75 the text is still opaque, at 0.875 alpha is
    // 0.5 and at 1 it is 0. A motion without an animation counts as just begun.
    const float r = motion.Animation ? motion.Animation->GetRatioInv() : 0;
    return r > 0.75f ? 1 - (r - 0.75f) * 4 : 1;
}

void DrawRisingText(const std::shared_ptr<TLinePosition>& motion, const char* key, TBitmapFont* font) {
    if (!motion) return;
    Alpha(RiseAlpha(*motion));
    DrawText(Text(key), motion->GetCurrentX(1), motion->GetCurrentY(1), font, 1);
    Alpha(1);
}

// The remaining fraction of the level clock, 1 when the level has no limit.
float TimeLeftFraction() {
    const TLevelProgress* level = CurrentLevelProgress();
    const TLevelData* data = CurrentLevelData();
    if (!level || !data || data->TimeLimit <= 0) return 1;
    return float(level->TimeLeft) / float(data->TimeLimit);
}

} // namespace

// Draws the time, the warning text and the small dial at the place THudLeft::Draw passes in.
// TimeLeft counts seconds and the formatter takes milliseconds, so 90 is passed on as 90000.
void TGameGUI::DrawClock(float x, float y) {
    const bool clockless = IsClocklessLevel();
    const TLevelProgress* level = CurrentLevelProgress();
    const std::string time =
        clockless || !level ? std::string() : FormatMinutesSeconds(level->TimeLeft * 1000);
    TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (farm) {
        farm->animationClockWarningX = int(x - 36);
        farm->animationClockWarningY = int(y + float(ImageH(Catalogue(&TImages::fieldClock))) - 10);
    }
    const bool red = level && level->ClockTimer &&
                     CalcMilliSecsFromFrames(int(level->ClockTimer->Counter)) < CLOCK_REDTEXT_TIME;
    if (red)
        Colour(255, 0, 0);
    else
        Colour(255, 255, 255);
    if (!clockless) DrawText(ClockPaused() ? Text("Paused") : time, x - 6, y + 6, Font25.get(), 1);
    Colour(255, 255, 255);
    if (farm) DrawRisingText(farm->clockWarningAnimation, "Clock Warning 2 Minutes", FontPrice.get());
    if (!clockless) DrawPercentageClock(1 - TimeLeftFraction(), x - 17, y + 7);
}

void TGameGUI::DrawPercentageClock(float elapsed, float x, float y) {
    const float cx = x + HUD_PERCENTAGE_CLOCK_OFFSET_X, cy = y + HUD_PERCENTAGE_CLOCK_OFFSET_Y;
    if (GameMouse && float(GameMouse->x) > cx - 25 && float(GameMouse->x) < cx + 25 &&
        float(GameMouse->y) > cy - 20 && float(GameMouse->y) < cy + 15) {
        MouseWasOverThisButton = int(x);
        MouseOverProduct = 600;
        mouseAboveACropsButton = 600;
    }
    const float e = std::clamp(elapsed, 0.0f, 1.0f);
    // The hand sweeps half a turn: 0 gives 90 degrees, 0.5 gives 180 and 1 gives 270. The clamp
    // before it keeps other values from turning past either end.
    const float rot = 360 * (0.25f + e * 0.5f);
    const MVImagePtr empty = Catalogue(&TImages::clockEmpty), full = Catalogue(&TImages::clockFull);
    // The dial is put together from overlapping pictures, so the order counts. In the first half
    // an empty piece drawn last covers part of the turned full one; in the second half a full
    // piece at 180 degrees comes last and fills the quarter already gone.
    if (e <= 0.5f) {
        Rotation(180);
        DrawPic("clockEmpty", empty, cx - 6, cy - 14);
        Rotation(rot);
        DrawPic("clockFull", full, cx - 5, cy - 14);
        Rotation(270);
        DrawPic("clockEmpty", empty, cx - 1, cy - 14);
    } else {
        Rotation(270);
        DrawPic("clockEmpty", empty, cx - 1, cy - 14);
        Rotation(rot);
        DrawPic("clockFull", full, cx - 1, cy - 14);
        Rotation(180);
        DrawPic("clockFull", full, cx - 5, cy - 14);
    }
    Rotation(0);
    DrawPic("clockOverlay", Catalogue(&TImages::clockOverlay), cx, cy);
    Rotation(rot);
    DrawPic("clockArrow", Catalogue(&TImages::clockArrow), cx - 1, cy - 13);
    Rotation(0);
}

void TGameGUI::DrawClockFreeMode(float x, float y) {
    TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (farm) {
        farm->animationClockWarningX = int(x - 36);
        farm->animationClockWarningY = int(y + float(ImageH(Catalogue(&TImages::fieldClock))) - 10);
    }
    Colour(255, 255, 255);
    const TQuest* quest = RunningQuest(true);
    if (quest) {
        const float left = quest->currTime ? quest->currTime->GetRatio() : 0.0f;
        DrawText(ClockPaused() ? Text("Paused") : FormatMinutesSeconds(int(left * float(quest->time))), x - 6,
                 y + 6, Font25.get(), 1);
    } else if (ClockPaused()) {
        DrawText(Text("Paused"), x - 35, y + 6, Font25.get(), 1);
    } else if (const TGameProgress* progress = CurrentGameProgress()) {
        // Without a running side quest the piece shows the calendar.
        const int month = progress->currentMonth;
        const std::string name = month >= 1 && month <= int(progress->monthNames.size())
                                     ? progress->monthNames[size_t(month - 1)]
                                     : "";
        DrawText(Text("ClockYear") + std::to_string(progress->currentYear) + " - " + name, x - 35, y + 10,
                 Font16.get(), 1);
    }
    if (farm) DrawRisingText(farm->clockWarningAnimation, "Clock Warning 2 Minutes", FontPrice.get());
    if (quest && quest->time > 0) {
        const float left = quest->currTime ? quest->currTime->GetRatio() : 0.0f;
        DrawPercentageClock(1 - left * float(quest->time) / float(quest->time), x - 17, y + 7);
    }
}

// Both HUD draw methods return on this before they reset the hover fields, so those keep their
// last values during the fade.
bool FadingToGameScreen() {
    return Game && Game->GameFade.Active && Game->GameFade.Out && GameScreenBase &&
           Game->DestinationTScreen == GameScreenBase;
}

void TGameGUI::DrawHUD() {
    if (FadingToGameScreen()) return;
    MouseWasOverThisButton = -1;
    MouseOverNextCustomers = 0;
    HudLeft.Draw();
    HudNext.Draw();
    HudRight.Draw();
    if (auto* queue = CustomerLeft()) {
        // The first card lies on top.
        const std::vector<std::shared_ptr<TCustomer>> customers = *queue;
        for (auto it = customers.rbegin(); it != customers.rend(); ++it)
            (*it)->Draw();
    }
}

void TGameGUI::DrawFreeModeHUD() {
    if (FadingToGameScreen()) return;
    const TQuest* quest = RunningQuest(true);
    const int n = quest ? QuestGoodsShown(*quest) : 0;
    const int wFree = ImageW(Catalogue(&TImages::fieldPlankFree));
    const float w = CalculateHudLength(0, 0, 0, nullptr, -1) + float(n * wFree);
    const float y = float(ImageH(Catalogue(&TImages::fieldPlank)) / 2);
    MouseWasOverThisButton = -1;
    MouseOverNextCustomers = 0;
    float x = HudCurrentPositionX + float(int(1024 - w) / 2);
    const MVImagePtr left = Catalogue(&TImages::fieldLeft);
    x += float(ImageW(left) / 2);
    DrawPic("fieldLeft", left, x, y);
    x += float(ImageW(left) / 2);
    const char* clockName = quest ? "fieldClock" : "clockFreemode";
    const MVImagePtr clock = Catalogue(quest ? &TImages::fieldClock : &TImages::clockFreemode);
    const int wClock = ImageW(Catalogue(&TImages::fieldClock));
    x += float(ImageW(clock) / 2);
    DrawPic(clockName, clock, x, y);
    DrawClockFreeMode(x + float((wClock - 110) / 2), y - 6);
    x += float(ImageW(clock) / 2);
    if (quest) {
        for (int index : kPlankGoodsOrder) {
            const TQuestGood& good = TQuest::Goods[size_t(index)];
            DrawHUDContainer(Catalogue(good.icon), quest->numGoods[size_t(index)].count, x, y, good.code);
        }
    }
    const MVImagePtr right = Catalogue(&TImages::fieldRight);
    x += float(ImageW(right) / 2);
    DrawPic("fieldRight", right, x, y);
}

// x comes in as the left edge of the piece and goes out as its right edge, ready for the next one.
// A count of 0 leaves x alone, so an absent good takes no room.
void TGameGUI::DrawHUDContainer(const MVImagePtr& image, int count, float& x, float y, int product) {
    if (count == 0) return;
    const float half = float(ImageW(Catalogue(&TImages::fieldPlankFree)) / 2);
    x += half;
    if (CheckMouseOverCropPopup(count, int(x - 25), product, 5)) {
        MouseWasOverThisButton = int(x - 25);
        MouseOverProduct = product;
    }
    DrawPic("fieldPlankFree", Catalogue(&TImages::fieldPlankFree), x, y);
    DrawPic("icon", image, x - 18, y - 9);
    const std::string text = std::to_string(count);
    DrawText(text, x + 2, y - 21, Font16.get(), 0, 1);
    DrawText(text, x + 2, y - 21, Font16.get(), 0, 0);
    x += half;
}

void TGameGUI::DrawHUDCustomer(float x, TCustomer& customer, float y, float faceX, float faceY) {
    if (GameImages) {
        const MVImagePtr face = GetCharacterImageWithBackground(*GameImages, customer.CharacterImage);
        if (face) {
            if (faceX != -1 && faceY != -1)
                DrawPic("face", face, faceX, faceY);
            else
                DrawPic("face", face, x - 68, y - 12);
        }
    }
    const int n = int(customer.ProductList.size());
    // Cells of 45 pixels are centred on x + 36, so the row stays in the middle as lines disappear.
    // Two lines start at x - 9; three start at x - 31, as 135 / 2 is cut to 67.
    float lx = x + float(36 - n * 45 / 2);
    const std::vector<std::shared_ptr<TCustomerProduct>> lines = customer.ProductList;
    for (const auto& line : lines) {
        line->X = lx + 13;
        line->Y = y - 23;
        if (CheckMouseOverCropPopup(line->Count, int(lx - 12), line->ContentType, 5)) {
            MouseWasOverThisButton = int(lx - 12);
            MouseOverProduct = line->ContentType;
        }
        DrawPic("icon", GetProductIcon(line->ContentType), lx - 2, y - 10);
        const std::string count = std::to_string(line->Count);
        DrawText(count, lx + 12, y - 23, Font16.get(), 0, 1);
        DrawText(count, lx + 12, y - 23, Font16.get(), 0, 0);
        lx += 45;
    }
}

void TGameGUI::DrawParticles() {
    if (!ParticlesRun(*this)) return;
    // These two calls do not draw: they move the effects to the current points of their curves.
    // They come before DrawParticleManager so that it draws the effects at this frame's place.
    DrawHarvestParticle();
    DrawComboParticle();
    DrawParticleManager(ParticleManager);
    // The product rides along its trail, so it reads even without effects.
    for (const auto& p : HarvestParticleList) {
        if (!p->HarvestBezier || !p->CustomerProduct) continue;
        float x = 0, y = 0;
        p->HarvestBezier->GetCurrentPoint(x, y);
        DrawPic("icon", GetProductIcon(p->CustomerProduct->ContentType), x, y);
    }
    if (ComboLineAnimation) {
        Alpha(RiseAlpha(*ComboLineAnimation));
        const float x = ComboLineAnimation->GetCurrentX(1), y = ComboLineAnimation->GetCurrentY(1);
        DrawText(Text("Combo Bonus"), x, y, FontPrice.get(), 1, 1);
        DrawText(Text("Combo Bonus"), x, y, FontPrice.get(), 1, 0);
        const std::string sum = "+$" + std::to_string(ComboSum);
        DrawText(sum, x, y + 25, FontPrice.get(), 1, 1);
        DrawText(sum, x, y + 25, FontPrice.get(), 1, 0);
        Alpha(1);
    }
}

void TGameGUI::DrawHarvestParticle() {
    for (const auto& p : HarvestParticleList) {
        if (p->HarvestBezier && p->HarvestParticleEffect) {
            float x = 0, y = 0;
            p->HarvestBezier->GetCurrentPoint(x, y);
            p->HarvestParticleEffect->SetX(x);
            p->HarvestParticleEffect->SetY(y);
        }
    }
}

void TGameGUI::DrawComboParticle() {
    if (ComboBezier && ComboParticleEffect) {
        float x = 0, y = 0;
        ComboBezier->GetCurrentPoint(x, y);
        ComboParticleEffect->SetX(x);
        ComboParticleEffect->SetY(y);
    }
}

void TGameGUI::DrawScore() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    // One point moves from ScoreAdder to Score per draw, so a bonus counts up on screen; 50 points
    // take 50 draws. The sum of the two stays the same throughout.
    if (ScoreAdder > 0) {
        progress->Score += 1;
        ScoreAdder -= 1;
    }
    Colour(255, 255, 255);
    DrawText(FormatMoney(progress->Score), HUD_SCORE_X, HUD_SCORE_Y, Font25.get(), 1);
    TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (farm) DrawRisingText(farm->magicFullAnimation, "Magic Full Message", Font45.get());
    Colour(255, 255, 255);
}

// Pays what DrawScore has not yet counted up, in one go. Without a progress the rest is dropped,
// as ScoreAdder is cleared either way.
void TGameGUI::FlushScore() {
    if (ScoreAdder <= 0) return;
    if (TGameProgress* progress = CurrentGameProgress()) progress->Score += ScoreAdder;
    ScoreAdder = 0;
}

void TGameGUI::DrawCropsMeasure() {
    const TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    const float g = cropsMenuCounter->Active ? cropsMenuCounter->GetRatio() * CropsSlideDistance : 0;
    for (int crop = 1; crop <= 6; ++crop) {
        // A stock of 15 gives 23 bars and 5 gives 7, since the fraction is cut. From 16 on the
        // result is 24 or more, and then just the box is drawn.
        const int bars = int(float(progress->numCrops[size_t(crop)]) / 15.0f * 23.0f);
        if (bars < 24) {
            for (int j = 0; j < bars; ++j) {
                const float y = float(crop * 48 + 412 - 2 * j) + g;
                if (j % 2 == 0)
                    DrawPic("cropsMeasure1", Catalogue(&TImages::cropsMeasure1), 1014, y);
                else
                    DrawPic("cropsMeasure2", Catalogue(&TImages::cropsMeasure2), 1014, y);
            }
        }
        DrawPic("cropsMeasureBox", Catalogue(&TImages::cropsMeasureBox), 1014, float(crop * 48 + 390) + g);
    }
}
