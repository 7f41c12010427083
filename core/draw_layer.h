#pragma once
// The few 2D-layer calls the motion helpers make. Passed in, so that the
// helpers can be tested without a window; PlatformDrawLayer forwards to the
// real layer.
#include "platform/graphics.h"

class TDrawLayer {
public:
    virtual ~TDrawLayer() = default;
    virtual void SetScale(float sx, float sy) = 0;
    virtual void SetBlend(plat::Blend blend) = 0;
    virtual void SetColor(int r, int g, int b) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void DrawRect(float x, float y, float w, float h) = 0;
};

class PlatformDrawLayer final : public TDrawLayer {
public:
    void SetScale(float sx, float sy) override { plat::SetScale(sx, sy); }
    void SetBlend(plat::Blend blend) override { plat::SetBlend(blend); }
    void SetColor(int r, int g, int b) override { plat::SetColor(r, g, b); }
    void DrawLine(float x1, float y1, float x2, float y2) override { plat::DrawLine(x1, y1, x2, y2); }
    void DrawRect(float x, float y, float w, float h) override { plat::DrawRect(x, y, w, h); }
};
