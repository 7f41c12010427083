#pragma once
// The one rule for randomised durations and counts: a draw from
// Rand(Int(v - v*f), Int(v + v*f)). The spread f is a single-precision value
// (0.2f lies a hair above 0.2), the products are taken in double precision and
// truncated toward zero, so a lower bound can come out one below the exact
// product: 12000 with 0.2 gives 9599..14400.
#include "platform/clock.h"

inline int SpreadLow(int v, float f) {
    return int(double(v) - double(v) * double(f));
}
inline int SpreadHigh(int v, float f) {
    return int(double(v) + double(v) * double(f));
}
inline int SpreadRand(int v, float f) {
    return plat::Rand(SpreadLow(v, f), SpreadHigh(v, f));
}
