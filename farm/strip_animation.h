#pragma once
// Frame animations over registered strips, numbered through all strips, for
// the figures that build their own (the cat, the rodents).
#include "core/image_db.h"

#include <string>
#include <vector>

// count frames over lengthMs across the strips; none when the first strip is
// not registered.
inline MVAnimationPtr MakeStripAnimation(const std::vector<std::string>& strips, int count, int lengthMs,
                                         int cycle) {
    if (strips.empty()) return nullptr;
    MVImagePtr first = FindImage(strips[0]);
    if (!first) return nullptr;
    MVAnimationPtr anim = first->AddAnimation({}, count, float(lengthMs) / 1000.0f, int(strips.size()));
    for (size_t i = 1; i < strips.size(); ++i)
        anim->AddAnimationImage(FindImage(strips[i]));
    anim->admin.Cycle = cycle;
    return anim;
}
