#pragma once
// A line of text that moves through phases, each from a start point to an
// end point over its length, with an object attached (the high-score rows).
#include "framework/animation.h"

#include <any>
#include <list>
#include <memory>
#include <string>
#include <vector>

class TSlideLine {
public:
    void AddPhaseSpecial(float startX, float startY, float endX, float endY, float lengthMs);
    void AttachObject(std::any object) { Object = std::move(object); }
    void Start() { Animation.Start(); }
    void Manage() { Animation.Manage(); }
    // The point reached in the current phase, moving linearly.
    float GetX() const;
    float GetY() const;
    float GetRatio() const { return Animation.GetRatio(); }
    int CurrentPhase() const { return Animation.CurrentPhase; }

    struct Phase {
        float startX, startY, endX, endY;
    };
    std::string Text;
    std::vector<Phase> Phases;
    TAnimation Animation; // holds its end once the last phase is over
    std::any Object;
};
using TSlideLinePtr = std::shared_ptr<TSlideLine>;

class TSlideLineList {
public:
    // A line whose first phase runs from the start to the end point.
    TSlideLinePtr Add(const std::string& text, float startX, float startY, float endX, float endY,
                      float lengthMs);
    void Start();
    void Manage();

    std::list<TSlideLinePtr> Lines;
};
using TSlideLineListPtr = std::shared_ptr<TSlideLineList>;
