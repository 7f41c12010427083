#pragma once
// A drawing colour with its alpha, 0-255 per channel.
#include "platform/graphics.h"

struct TColor {
    float r = 255, g = 255, b = 255;
    float a = 1;

    static TColor Create(float r, float g, float b, float a = 1) { return TColor{r, g, b, a}; }
    void ApplyNoAlpha() const { plat::SetColor(int(r), int(g), int(b)); }
    void Apply() const {
        ApplyNoAlpha();
        plat::SetAlpha(a);
    }
};
