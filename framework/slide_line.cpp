/*
 * Moves text lines along straight paths: each phase stores its end points here and its length in
 * the animation, whose current phase and ratio GetX and GetY turn into a position.
 */
#include "framework/slide_line.h"

#include <algorithm>

void TSlideLine::AddPhaseSpecial(float startX, float startY, float endX, float endY, float lengthMs) {
    // Both branches add one phase, so an index in Phases means the same phase in Animation.
    if (Phases.empty())
        Animation.Init(lengthMs, 1);
    else
        Animation.AddPhase(lengthMs);
    Phases.push_back({startX, startY, endX, endY});
}

float TSlideLine::GetX() const {
    if (Phases.empty()) return 0;
    const Phase& p = Phases[size_t(std::min<int>(Animation.CurrentPhase, int(Phases.size()) - 1))];
    // At inverse ratio 0.25 a move from 100 to 300 gives 150.
    return p.startX + (p.endX - p.startX) * Animation.GetRatioInv();
}

float TSlideLine::GetY() const {
    if (Phases.empty()) return 0;
    const Phase& p = Phases[size_t(std::min<int>(Animation.CurrentPhase, int(Phases.size()) - 1))];
    return p.startY + (p.endY - p.startY) * Animation.GetRatioInv();
}

TSlideLinePtr TSlideLineList::Add(const std::string& text, float startX, float startY, float endX, float endY,
                                  float lengthMs) {
    auto line = std::make_shared<TSlideLine>();
    line->Text = text;
    line->AddPhaseSpecial(startX, startY, endX, endY, lengthMs);
    Lines.push_back(line);
    return line;
}

void TSlideLineList::Start() {
    for (const auto& line : Lines)
        line->Start();
}

void TSlideLineList::Manage() {
    for (const auto& line : Lines)
        line->Manage();
}
