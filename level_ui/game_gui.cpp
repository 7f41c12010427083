#include "level_ui/game_gui.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/level_portraits.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/graphics.h"

#include <algorithm>
#include <string>

std::unique_ptr<TGameGUI> GameGUI;

namespace {

MVImagePtr Catalogue(MVImagePtr TImages::*field) {
    return GameImages ? GameImages->*field : nullptr;
}

// Sizes of a picture that may not have been drawn yet.
int ImageW(const MVImagePtr& img) {
    if (!img) return 0;
    if (!img->Loaded() && ImageDB) ImageDB->Load(*img);
    return img->image ? img->image->w : 0;
}
int ImageH(const MVImagePtr& img) {
    if (!img) return 0;
    if (!img->Loaded() && ImageDB) ImageDB->Load(*img);
    return img->image ? img->image->h : 0;
}

void DrawImage(const MVImagePtr& img, float x, float y) {
    if (img) img->Draw(x, y);
}

void PlaySound(const char* name) {
    if (!Game || !SoundBank) return;
    if (auto sound = SoundBank->Find(name)) Game->Channels.PlayGameSound(sound, nullptr, 1.0f, 0);
}

int GameType() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

// One step of a piece's horizontal move towards GotoX, with one bounce.
// Returns true when the move has just ended (the second arrival).
template <class Piece>
bool FlyStep(Piece& p) {
    if (p.GotoX == -1) return false;
    bool ended = false;
    float x = p.X;
    if (p.GotoX < p.X) {
        x = p.X - p.FlyDropIncrease * LogicDelta;
        p.FlyDropIncrease += 0.0175f;
        if (x <= p.GotoX) {
            x = p.GotoX;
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

} // namespace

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

void THudLeft::Logic() {
    RanLogic = 1;
    const bool movedLeft = GotoX != -1 && GotoX < X;
    const bool ended = FlyStep(*this);
    DrawX = X;
    DrawY = Y;
    // On a level without a clock an empty plank rises out of view.
    if (ended && movedLeft && GameGUI && IsClocklessLevel() && !GameGUI->HudLeft.LinePosition &&
        !GameGUI->HudRight.LinePosition) {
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
        if (GotoX != -1 && GotoX - X != LinePosition->EndX) LinePosition->EndX = GotoX - X;
        LinePosition->Manage();
        DrawX = X + LinePosition->GetCurrentX(1);
        DrawY = Y + LinePosition->GetCurrentY(1);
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

void THudLeft::Draw() {
    if (!RanLogic) {
        DrawX = X;
        DrawY = Y;
    }
    const float offset = GameGUI ? GameGUI->HudCurrentPositionX : 0;
    const MVImagePtr left = Catalogue(&TImages::fieldLeft);
    float x = DrawX + offset + ImageW(left) / 2.0f;
    DrawImage(left, x, DrawY);
    x += ImageW(left) / 2.0f;
    if (!IsClocklessLevel()) {
        const MVImagePtr clock = Catalogue(&TImages::fieldClock);
        x += ImageW(clock) / 2.0f;
        DrawImage(clock, x, DrawY);
        // The stand-in clock: the seconds left.
        if (const TLevelProgress* level = CurrentLevelProgress(); level && Font25)
            DrawBitmapTextLine(FormatMinutesSeconds(level->TimeLeft * 1000), x - 6, DrawY - 6, *Font25, 1);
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
    DrawImage(right, DrawX + offset + ImageW(right) / 2.0f, DrawY);
    RanLogic = 0;
}

void THudNext::Draw() {
    const TLevelProgress* level = CurrentLevelProgress();
    if (!level || level->CustomerLeft.size() <= 3) return;
    const float offset = GameGUI ? GameGUI->HudCurrentPositionX : 0;
    const MVImagePtr next = Catalogue(&TImages::fieldNext);
    const float x = X + offset + ImageW(next) / 2.0f;
    DrawImage(next, x, Y);
    // The front card of the stack: the fourth customer's face.
    if (GameImages) {
        DrawImage(Catalogue(&TImages::fieldCustomer), x + 1, Y - 12);
        DrawImage(GetCharacterImage(*GameImages, level->CustomerLeft[3]->CharacterImage), x + 1, Y - 12);
    }
}

// --- the HUD ----------------------------------------------------------------------

TGameGUI::TGameGUI() = default;

TGameGUI::~TGameGUI() {
    if (CustomerHud == this) CustomerHud = nullptr;
}

void TGameGUI::Load() {
    gameMenu = std::make_shared<TGameMenu>();
    ParticleManager = CreateParticleManager(5000);
    CustomerHud = this;
    const float y = PlankH2();
    HudLeft.Y = HudRight.Y = HudNext.Y = y;
}

void TGameGUI::Logic() {
    // A click the interface used is over once the button is up.
    if (GameMouse && GameMouse->LeftClick() == 0 && SharedState) SharedState->hasJustMadeSelection = 0;
    LogicHud();
    LogicParticles();
}

void TGameGUI::Draw() {
    DrawHUD();
    DrawParticles();
    DrawScore();
    // The round windows lie over the interface.
    if (GamePlay && GamePlay->farmplay && GamePlay->gameState == TGamePlay::GameStatePlaying)
        GamePlay->farmplay->DrawWindowsAfterGUI();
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

float TGameGUI::SlotX(int slot) {
    float x = 0;
    CalculateHudLength(0, 0, slot, &x, -1);
    return x;
}

void TGameGUI::DrawPlank(float x, float y) {
    DrawImage(Catalogue(&TImages::fieldPlank), x, y);
}

void TGameGUI::DrawStamp(float x, float y, float scale, float alpha) {
    plat::SetScale(scale, scale);
    plat::SetAlpha(alpha);
    DrawImage(Catalogue(&TImages::check2), x, y);
    plat::SetScale(1, 1);
    plat::SetAlpha(1);
}

void TGameGUI::PlayStamp() {
    PlaySound("stamp");
}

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

void TGameGUI::UpdateFreeModeHudDropPosition() {
    ++hudDrops;
    // The plank's start moves with a quest's goods, which come with the side
    // quests.
    HudDropIncrease = -0.1f;
    HudBounced = 0;
}

void TGameGUI::UpdateHudDropPosition() {
    ++hudDrops;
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
        if (!HudBounced) {
            HudCurrentPositionX = -1;
            HudDropIncrease = -0.85f;
            if (GameType() != GameModeFree) PlaySound("move1");
        }
        HudBounced = 1;
    }
    if (GameType() == GameModeFree) return;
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
static bool ParticlesRun() {
    const TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
    if (GameGUI && GameGUI->gameMenu && GameGUI->gameMenu->Active) return false;
    return !farm || farm->farmState == TFarmplay::farmStatePlaying ||
           farm->farmState == TFarmplay::farmStateAfterLevel;
}

void TGameGUI::LogicParticles() {
    if (!ParticlesRun()) return;
    UpdateParticleManager(ParticleManager);
    LogicComboParticle();
    LogicHarvestParticle();
}

void TGameGUI::CreateHarvestedParticle(float fromX, float fromY, float toX, float toY,
                                       const std::shared_ptr<TCustomer>& customer,
                                       const std::shared_ptr<TCustomerProduct>& line) {
    auto p = std::make_shared<THarvestParticle>();
    p->Customer = customer;
    p->CustomerProduct = line;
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
    hasPlayedHarvestSound = 0;
}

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
                    line->DeleteCount -= 1;
                    line->Count = std::max(0, line->Count - 1);
                    if (line->Count == 0 && p->Customer) {
                        auto& lines = p->Customer->ProductList;
                        lines.erase(std::remove(lines.begin(), lines.end(), p->CustomerProduct), lines.end());
                    }
                }
                if (p->Customer && p->Customer->ProductList.empty()) p->Customer->SetStateFinished();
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
    ComboParticleEffect = CopyEffect(EffectCombo, ParticleManager);
    if (ParticleManager) ParticleManager->addeffect(ComboParticleEffect);
    comboArrived_ = false;
}

void TGameGUI::LogicComboParticle() {
    if (ComboBezier) {
        float x = 0, y = 0;
        ComboBezier->Logic(x, y);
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

void TGameGUI::DrawHUD() {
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

void TGameGUI::DrawHUDCustomer(float x, TCustomer& customer, float y, float faceX, float faceY) {
    if (GameImages) {
        const MVImagePtr face = GetCharacterImageWithBackground(*GameImages, customer.CharacterImage);
        if (faceX != -1 && faceY != -1)
            DrawImage(face, faceX, faceY);
        else
            DrawImage(face, x - 68, y - 12);
    }
    const int n = int(customer.ProductList.size());
    float lx = x + float(36 - n * 45 / 2);
    for (const auto& line : customer.ProductList) {
        line->X = lx + 13;
        line->Y = y - 23;
        DrawImage(GetProductIcon(line->ContentType), lx - 2, y - 10);
        if (Font16) DrawBitmapTextLine(std::to_string(line->Count), lx + 12, y - 23, *Font16, 0, 0, 1);
        lx += 45;
    }
}

void TGameGUI::DrawParticles() {
    if (!ParticlesRun()) return;
    for (const auto& p : HarvestParticleList) {
        if (p->HarvestBezier && p->HarvestParticleEffect) {
            float x = 0, y = 0;
            p->HarvestBezier->GetCurrentPoint(x, y);
            p->HarvestParticleEffect->SetX(x);
            p->HarvestParticleEffect->SetY(y);
        }
    }
    if (ComboBezier && ComboParticleEffect) {
        float x = 0, y = 0;
        ComboBezier->GetCurrentPoint(x, y);
        ComboParticleEffect->SetX(x);
        ComboParticleEffect->SetY(y);
    }
    DrawParticleManager(ParticleManager);
    // The stand-in harvest particle shows the product's line icon on its way.
    for (const auto& p : HarvestParticleList) {
        if (!p->HarvestBezier || !p->CustomerProduct) continue;
        float x = 0, y = 0;
        p->HarvestBezier->GetCurrentPoint(x, y);
        DrawImage(GetProductIcon(p->CustomerProduct->ContentType), x, y);
    }
    if (ComboLineAnimation && FontPrice) {
        const float x = ComboLineAnimation->GetCurrentX(1), y = ComboLineAnimation->GetCurrentY(1);
        DrawBitmapTextLine("+$" + std::to_string(ComboSum), x, y, *FontPrice, 1, 0, 1);
    }
}

void TGameGUI::DrawScore() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    if (ScoreAdder > 0) {
        progress->Score += 1;
        ScoreAdder -= 1;
    }
    plat::SetColor(255, 255, 255);
    if (Font25) DrawBitmapTextLine(FormatMoney(progress->Score), HUD_SCORE_X, HUD_SCORE_Y, *Font25, 1);
}
