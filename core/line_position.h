#pragma once
// A timed straight move that starts after a wait: phase 0 of its timer is the
// wait, phase 1 the move.
//
// Timer is a phase timer that counts as the framework's TAnimation does
// (Create, AddPhase, Start, Manage, GetRatioInv, GetRatioInvSine180, and the
// fields Active and CurrentPhase); the game uses TLinePosition.
#include "framework/animation.h"

#include <memory>

template <class Timer>
class TLinePositionOf {
public:
    float StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int WaitLength = 0; // ms before the move
    int Length = 0;     // ms of the move
    std::shared_ptr<Timer> Animation;
    int CheckPhase = 0; // the phase during which the position moves

    void Start(float startX, float startY, float endX, float endY, int waitMs, int lengthMs, int leaveActive,
               int reverse, int cycle, int checkPhase) {
        StartX = startX;
        StartY = startY;
        EndX = endX;
        EndY = endY;
        WaitLength = waitMs;
        Length = lengthMs;
        CheckPhase = checkPhase;
        Animation = Timer::Create(waitMs, leaveActive, reverse, cycle, 0);
        Animation->AddPhase(lengthMs);
        Animation->Start();
    }

    void Manage() {
        if (Animation) Animation->Manage();
    }

    float GetCurrentX(int sine) { return Along(StartX, EndX, sine); }
    float GetCurrentY(int sine) { return Along(StartY, EndY, sine); }

    int IsFinished() const { return Animation && !Animation->Active ? 1 : 0; }

private:
    float Along(float from, float to, int sine) {
        if (!Animation || !Animation->Active || Animation->CurrentPhase != CheckPhase) return from;
        const float r = sine ? Animation->GetRatioInvSine180() : Animation->GetRatioInv();
        return from + r * (to - from);
    }
};

using TLinePosition = TLinePositionOf<TAnimation>;
