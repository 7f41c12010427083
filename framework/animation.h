#pragma once
// Timers of the framework. A TAnimation runs one or more phases one after the
// other; each phase counts down from its length in ticks (given in ms), so
// GetRatio falls from 1 to 0 and GetRatioInv rises from 0 to 1 during it.
#include <array>
#include <memory>

constexpr int MAX_PHASES = 50;

class TAnimation {
public:
    // One phase of lengthMs.
    static std::shared_ptr<TAnimation> Create(float lengthMs, int leaveActive = 0, int reverse = 0,
                                              int cycle = 0, int pingPong = 0);
    TAnimation() = default;

    // Back to one phase of lengthMs, stopped.
    void Init(float lengthMs, int leaveActive = 0, int reverse = 0, int cycle = 0, int pingPong = 0);
    // Adds a phase after the last one; ignored once MAX_PHASES are held.
    void AddPhase(float lengthMs);
    // Sets the length of a phase that exists.
    void SetPhaseLength(int phase, float lengthMs);
    // Back to the start of the first phase; leaves Active as it is.
    void Reset();
    // Reset, then run.
    void Start();
    void Stop() { Active = 0; }
    // One tick, scaled by LogicDelta.
    void Manage();

    // 1 at the start of the current phase, 0 at its end.
    float GetRatio() const;
    float GetRatioInv() const { return 1.0f - GetRatio(); }
    // Eased forms: a quarter sine (fast start, soft end) and a half sine.
    float GetRatioSine() const;
    float GetRatioInvSine() const;
    float GetRatioInvSine180() const;
    // Ticks left in the current phase, and in all phases from here.
    float PhaseLength(int phase) const;

    int Active = 0;
    float Counter = 0;
    int CurrentPhase = 0;
    int Cycle = 0;
    int Finished = 0;
    int LeaveActive = 0;
    int Reverse = 0;
    int PingPong = 0;
    int TotalPhases = 0;
    std::array<float, MAX_PHASES> Length{};

private:
    int direction_ = 1; // -1 while a ping-pong cycle runs backwards
};

// A counter that runs from StartPoint to EndPoint at Speed per tick and wraps
// (or stops, when run once); ratio is the sine of the counter in degrees.
class TSineCounter {
public:
    static std::shared_ptr<TSineCounter> Create(float startPoint, float endPoint, float speed,
                                                int runOnce = 0);
    void Init(float startPoint, float endPoint, float speed, int runOnce = 0);
    void Manage();

    float Counter = 0;
    float EndPoint = 360;
    float ratio = 0;
    float Speed = 1;
    float StartPoint = 0;
    int RunOnce = 0;
    int Finished = 0;
};
