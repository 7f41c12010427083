#pragma once
// A phase timer that counts as the framework's does, for tests of code that
// is written against it: each phase counts down from its length in ticks
// (5 ms each); GetRatioInv rises from 0 to 1 over a phase; a timer that runs
// out becomes inactive unless leave-active holds it at its end.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

class TestAnimation {
public:
    bool Active = false;
    int CurrentPhase = 0;
    float Counter = 0;
    std::vector<float> Length;
    int LeaveActive = 0;

    static std::shared_ptr<TestAnimation> Create(int ms, int leaveActive, int /*reverse*/, int /*cycle*/,
                                                 int /*pingPong*/) {
        auto a = std::make_shared<TestAnimation>();
        a->LeaveActive = leaveActive;
        a->AddPhase(ms);
        return a;
    }
    void AddPhase(int ms) { Length.push_back(float(ms / 5)); }
    void Start() {
        Active = true;
        CurrentPhase = 0;
        Counter = Length[0];
        SkipEmptyPhases();
    }
    void Manage() {
        if (!Active) return;
        if (LeaveActive && CurrentPhase == int(Length.size()) - 1 && Counter <= 0) return;
        Counter -= 1;
        if (Counter <= 0) {
            if (CurrentPhase + 1 < int(Length.size())) {
                ++CurrentPhase;
                Counter = Length[size_t(CurrentPhase)];
                SkipEmptyPhases();
            } else if (LeaveActive) {
                Counter = 0;
            } else {
                Active = false;
            }
        }
    }
    float GetRatioInv() const {
        const float len = Length[size_t(CurrentPhase)];
        return len <= 0 ? 1.0f : 1.0f - Counter / len;
    }
    float GetRatioInvSine180() const {
        return 0.5f - 0.5f * std::cos(GetRatioInv() * std::numbers::pi_v<float>);
    }

private:
    void SkipEmptyPhases() {
        while (Counter <= 0 && CurrentPhase + 1 < int(Length.size())) {
            ++CurrentPhase;
            Counter = Length[size_t(CurrentPhase)];
        }
    }
};
