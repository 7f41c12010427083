/*
 * Moves one customer's card through its states and counts the units on their way to it. Logic runs
 * the handler for State each tick, with X and Y as the card's own place and DrawX and DrawY as
 * that place plus any passing offset, which Draw then shows. A finished card ends by leaving the
 * queue, and that can send the third waiting card in through the appear state and on to normal.
 * The HUD is reached through CustomerHud, which may be null, so its uses are guarded.
 */
#include "core/customer.h"

#include "framework/logic_time.h"

#include <algorithm>

TCustomerHud* CustomerHud = nullptr;

// Reserves a unit by raising DeleteCount and leaves Count alone, so a line closes once enough
// units are in flight. With Count 3 and DeleteCount 2 the call succeeds and closes the line; the
// next unit goes to a later open line of the same product, if there is one.
int TCustomer::DecreaseContainer(int contentType, float x, float y) {
    for (const auto& line : ProductList) {
        if (line->ContentType != contentType || !line->IsOpen()) continue;
        if (CustomerHud)
            CustomerHud->CreateHarvestedParticle(x - 50, y + 60, line->X, line->Y, weak_from_this().lock(),
                                                 line);
        line->DeleteCount += 1;
        return 1;
    }
    return 0;
}

bool TCustomer::HasOpenLine() const {
    return std::any_of(ProductList.begin(), ProductList.end(),
                       [](const auto& line) { return line->IsOpen(); });
}

void TCustomer::Logic() {
    RanLogic = 1;
    DrawX = X;
    DrawY = Y;
    FaceX = FaceY = -1;
    switch (State) {
    case customerStateStart:
        LogicStart();
        break;
    case customerStateNormal:
        LogicNormal(1);
        break;
    case customerStateFinished:
        // The slide to the slot goes on while the stamp plays; flag 0 skips the SetStateNormal
        // call at the end of a leftward slide, so the card stays finished.
        LogicNormal(0);
        LogicFinished();
        break;
    case customerStateAppearFromStack:
        LogicAppearFromStack();
        break;
    default:
        break;
    }
}

void TCustomer::SetStateStart() {
    State = customerStateStart;
    Y = GotoY = CustomerHud ? CustomerHud->PlankH2() : 0;
}

void TCustomer::LogicStart() {
    if (CustomerHud && CustomerHud->CurrentHudOffsetX() == 0 && CustomerHud->IsHudBounced() == 1)
        SetStateNormal();
}

void TCustomer::SetStateNormal() {
    State = customerStateNormal;
    FaceX = FaceY = -1;
    FlyDropIncrease = 0.1f;
    FlyBounced = 0;
}

void TCustomer::LogicNormal(int flag) {
    // A GotoX of -1 means no target has been set.
    if (GotoX == -1) return;
    if (GotoX < X) {
        float x = X - FlyDropIncrease * LogicDelta;
        FlyDropIncrease += 0.0175f;
        if (x <= GotoX) {
            x = GotoX;
            if (!FlyBounced) {
                // Springs back to the right, slows and comes back.
                x += 1;
                // A negative speed sends the card right. It gains 0.0175 a call, so it turns after
                // about 49 calls, some 21 units out if LogicDelta is 1, and then falls back to
                // GotoX.
                FlyDropIncrease = -0.85f;
                FlyBounced = 1;
            } else {
                FlyBounced = 0;
                if (flag) SetStateNormal();
            }
        }
        X = x;
    } else if (GotoX > X) {
        float x = X + FlyDropIncrease * LogicDelta;
        FlyDropIncrease += 0.0175f;
        if (x >= GotoX) {
            x = GotoX;
            if (!FlyBounced) {
                x -= 1;
                FlyDropIncrease = 0.85f;
                FlyBounced = 1;
            } else {
                FlyBounced = 0;
                SetStateNormal();
                if (flag) SetStateNormal();
            }
        }
        X = x;
    }
}

void TCustomer::SetStateFinished() {
    State = customerStateFinished;
    HasPlayedStampSound = 0;
    Animation = TAnimation::Create(500, 0, 0, 0, 0);
    Animation->AddPhase(500);
    Animation->Start();
}

void TCustomer::LogicFinished() {
    // This customer may leave the queue below, which may hold its last owner.
    const std::shared_ptr<TCustomer> keep = shared_from_this();
    if (Animation) {
        Animation->Manage();
        // HasPlayedStampSound lets each card try only once, while the HUD's flag is shared, so
        // cards stamped together make one sound. The flag is cleared when a stamp animation ends.
        if (Animation->CurrentPhase >= 1 && !HasPlayedStampSound) {
            HasPlayedStampSound = 1;
            if (CustomerHud && CustomerHud->StampSoundFlag() == 0 && !CustomerHud->IsOrderCompleted()) {
                CustomerHud->PlayStamp();
                CustomerHud->StampSoundFlag() = 1;
            }
        }
        if (!Animation->Active) {
            Animation.reset();
            if (CustomerHud) CustomerHud->StampSoundFlag() = 0;
            LinePosition = std::make_shared<TLinePosition>();
            LinePosition->Start(0, 0, 0, -50, 0, 500, 0, 0, 0, 1);
        }
    }
    if (LinePosition) {
        LinePosition->Manage();
        DrawX += LinePosition->GetCurrentX(1);
        DrawY += LinePosition->GetCurrentY(1);
        if (LinePosition->IsFinished()) {
            LinePosition.reset();
            if (!CustomerHud) return;
            if (auto* queue = CustomerHud->CustomerLeft()) {
                auto it = std::find(queue->begin(), queue->end(), keep);
                if (it != queue->end()) queue->erase(it);
                // Must come before the third card is sent in, because SetStateAppearFromStack
                // reads that card's Position, GotoX and GotoY.
                CustomerHud->UpdateCustomerPosition();
                // Index 2 is the third HUD slot. A queue of four shrinks to three and its last
                // card comes in; a queue of three shrinks to two and none does.
                if (queue->size() >= 3) (*queue)[2]->SetStateAppearFromStack();
            }
        }
    }
}

void TCustomer::SetStateAppearFromStack() {
    State = customerStateAppearFromStack;
    const float h2 = CustomerHud ? CustomerHud->PlankH2() : 0;
    X = CustomerHud ? CustomerHud->SlotX(Position) : 0;
    Y = 0;
    LinePosition = std::make_shared<TLinePosition>();
    LinePosition->Start(0, -50, 0, h2, 500, 500, 0, 0, 0, 1);
    // An existing face flight is kept, so the second call from LogicAppearFromStack restarts the
    // card's motion but not the face's.
    if (!FacePosition) {
        float nx = 0, ny = 0;
        if (CustomerHud) CustomerHud->HudNextGoto(nx, ny);
        FacePosition = std::make_shared<TLinePosition>();
        FacePosition->Start(nx + 44, ny - 12, GotoX + 32, GotoY - 12, 0, 1500, 0, 0, 0, 1);
    }
    CheckedPosition = 0;
}

void TCustomer::LogicAppearFromStack() {
    if (LinePosition) {
        // EndX is an offset from X, so a slot that moves during the slide changes it: X 200 and
        // GotoX 230 give 30.
        if (GotoX != -1 && GotoX - X != LinePosition->EndX) LinePosition->EndX = GotoX - X;
        if (LinePosition->Animation && LinePosition->Animation->CurrentPhase == 1 && CheckedPosition == 0) {
            SetStateAppearFromStack();
            // Set after the call, which zeroes it; otherwise the motion would restart each time
            // phase 1 was seen.
            CheckedPosition = 1;
        }
        LinePosition->Manage();
        DrawX += LinePosition->GetCurrentX(1);
        DrawY += LinePosition->GetCurrentY(1);
        if (LinePosition->IsFinished()) {
            // Folds the finished offset into X and Y before LinePosition goes, so the card stays
            // where the motion left it.
            X += LinePosition->EndX;
            Y += LinePosition->EndY;
            GotoX = DrawX = X;
            GotoY = DrawY = Y;
            LinePosition.reset();
            SetStateNormal();
        }
    }
    if (FacePosition) {
        // Unlike the card's motion, the face's runs in absolute coordinates, hence GotoX + 32
        // without subtracting X.
        if (GotoX != -1 && GotoX + 32 != FacePosition->EndX) FacePosition->EndX = GotoX + 32;
        FacePosition->Manage();
        FaceX = FacePosition->GetCurrentX(1);
        FaceY = FacePosition->GetCurrentY(1);
        if (FacePosition->IsFinished()) {
            FaceX = FaceY = -1;
            FacePosition.reset();
        }
    }
}

void TCustomer::Draw() {
    // Draw itself adds to DrawX, so a second Draw without a tick between must start from X again
    // or the card would drift by PlankW2 each time.
    if (!RanLogic) {
        DrawX = X;
        DrawY = Y;
    }
    if (Position >= 1 && Position <= 3 && CustomerHud) {
        if (State == customerStateStart) DrawX += CustomerHud->CurrentHudOffsetX();
        DrawX += CustomerHud->PlankW2();
        CustomerHud->DrawPlank(DrawX, DrawY);
        CustomerHud->DrawHUDCustomer(DrawX, *this, DrawY, FaceX, FaceY);
        if (State == customerStateFinished) {
            float scale = 1, alpha = 1;
            if (Animation && Animation->CurrentPhase == 0) {
                scale = 1 + 2 * Animation->GetRatio();
                // Alpha meets 1 without a step: a GetRatioInv of 0.1 gives 0.9, and from 0.2 on it
                // stays 1.
                if (Animation->GetRatioInv() < 0.2f) alpha = 0.8f + Animation->GetRatioInv();
            }
            CustomerHud->DrawStamp(DrawX + 21, DrawY - 9, scale, alpha);
        }
    }
    RanLogic = 0;
}
