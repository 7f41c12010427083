/*
 * Keeps time in logic ticks for phased countdowns and for a wrapping sine counter. Both advance
 * through one Manage call per tick, scaled by LogicDelta, and the ratio getters just read the
 * state it leaves. A TAnimation comes out of Init stopped, so Manage has no effect until Start
 * sets Active, whereas a TSineCounter runs straight after Init.
 */
#include "framework/animation.h"

#include "framework/logic_time.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
}

std::shared_ptr<TAnimation> TAnimation::Create(float lengthMs, int leaveActive, int reverse, int cycle,
                                               int pingPong) {
    auto a = std::make_shared<TAnimation>();
    a->Init(lengthMs, leaveActive, reverse, cycle, pingPong);
    return a;
}

void TAnimation::Init(float lengthMs, int leaveActive, int reverse, int cycle, int pingPong) {
    LeaveActive = leaveActive;
    Reverse = reverse;
    Cycle = cycle;
    PingPong = pingPong;
    TotalPhases = 0;
    Length.fill(0);
    // TotalPhases is already 0 here, so this length lands in slot 0, from which Counter is loaded
    // below.
    AddPhase(lengthMs);
    Active = 0;
    Finished = 0;
    CurrentPhase = 0;
    Counter = Length[0];
    direction_ = 1;
}

void TAnimation::AddPhase(float lengthMs) {
    if (TotalPhases >= MAX_PHASES) return;
    Length[size_t(TotalPhases++)] = std::max(0.0f, MsToTicks(lengthMs));
}

void TAnimation::SetPhaseLength(int phase, float lengthMs) {
    if (phase < 0 || phase >= TotalPhases) return;
    // A phase already running keeps its Counter. Cut from 40 to 20 ticks with 30 left, GetRatio is
    // clamped to 1 until Counter drops below 20.
    Length[size_t(phase)] = std::max(0.0f, MsToTicks(lengthMs));
}

float TAnimation::PhaseLength(int phase) const {
    return phase >= 0 && phase < TotalPhases ? Length[size_t(phase)] : 0.0f;
}

void TAnimation::Reset() {
    Finished = 0;
    direction_ = 1;
    CurrentPhase = 0;
    Counter = PhaseLength(0);
}

void TAnimation::Start() {
    Reset();
    Active = 1;
}

void TAnimation::Manage() {
    if (!Active || TotalPhases == 0) return;
    if (Finished) return; // held at its end (leave-active)
    Counter -= LogicDelta;
    // A loop, not an if: a zero-length phase must not stall a whole tick.
    int guard = 0;
    // The overshoot is carried into the next phase so that no time is lost: Counter at -3 entering
    // a 10-tick phase leaves 7. The guard limits how many phases one tick may pass through.
    while (Counter <= 0 && guard++ <= MAX_PHASES) {
        const float carry = Counter;
        const int next = CurrentPhase + direction_;
        if (next >= 0 && next < TotalPhases) {
            CurrentPhase = next;
            Counter = PhaseLength(CurrentPhase) + carry;
            continue;
        }
        if (Cycle) {
            if (PingPong && TotalPhases > 1) {
                // Turning round steps straight to the neighbour, so the end phase is not played
                // twice: three phases run 0, 1, 2, 1, 0, 1.
                direction_ = -direction_;
                CurrentPhase += direction_;
            } else {
                CurrentPhase = 0;
            }
            Counter = PhaseLength(CurrentPhase) + carry;
            // Without this exit a cycle whose single phase has zero length would go round until
            // the guard ran out.
            if (PhaseLength(CurrentPhase) <= 0) break;
            continue;
        }
        Counter = 0;
        Finished = 1;
        if (!LeaveActive) Active = 0;
        break;
    }
}

float TAnimation::GetRatio() const {
    const float len = PhaseLength(CurrentPhase);
    // A zero-length phase counts as ended, which also avoids dividing by zero.
    float r = len > 0 ? std::clamp(Counter / len, 0.0f, 1.0f) : 0.0f;
    if (Reverse) r = 1.0f - r;
    return r;
}

float TAnimation::GetRatioSine() const {
    return std::sin(GetRatio() * kPi / 2);
}
float TAnimation::GetRatioInvSine() const {
    return std::sin(GetRatioInv() * kPi / 2);
}
// Half a cosine wave, soft at both ends: 0 at the start, 0.5 halfway, 1 at the end.
float TAnimation::GetRatioInvSine180() const {
    return (1.0f - std::cos(GetRatioInv() * kPi)) / 2;
}

std::shared_ptr<TSineCounter> TSineCounter::Create(float startPoint, float endPoint, float speed,
                                                   int runOnce) {
    auto c = std::make_shared<TSineCounter>();
    c->Init(startPoint, endPoint, speed, runOnce);
    return c;
}

void TSineCounter::Init(float startPoint, float endPoint, float speed, int runOnce) {
    StartPoint = startPoint;
    EndPoint = endPoint;
    Speed = speed;
    RunOnce = runOnce;
    Finished = 0;
    Counter = startPoint;
    ratio = std::sin(Counter * kPi / 180);
}

void TSineCounter::Manage() {
    if (Finished) return;
    Counter += Speed * LogicDelta;
    const float span = EndPoint - StartPoint;
    if (Speed > 0 && Counter >= EndPoint) {
        if (RunOnce || span <= 0) {
            Counter = EndPoint;
            Finished = 1;
        } else {
            // Wrapping keeps the overshoot: from 0 to 360, a Counter of 365 becomes 5. An empty
            // span has finished above, so fmod never divides by zero.
            Counter = StartPoint + std::fmod(Counter - StartPoint, span);
        }
    } else if (Speed < 0 && Counter <= StartPoint) {
        if (RunOnce || span <= 0) {
            Counter = StartPoint;
            Finished = 1;
        } else {
            // The mirror case for negative speed: -5 gives 360 - fmod(365, 360), which is 355.
            Counter = EndPoint - std::fmod(EndPoint - Counter, span);
        }
    }
    ratio = std::sin(Counter * kPi / 180);
}
