#pragma once
// A pulsing additive brightness for highlighted pictures: the picture is drawn
// normally, then again between Process1_StartGlow and Process2_EndGlow.
#include "framework/animation.h"

#include <memory>

class TDrawLayer;

class MVGlow {
public:
    // Runs from the start to the end point at the glow's speed per tick and
    // wraps back by the span; its ratio is the sine of the counter in degrees.
    TSineCounter GlowCounter;
    float Glow = 0;            // current brightness
    float GlowModifier = 0.3f; // depth of the pulse
    float lastCounter = 0;
    int numWraps = 0;
    int reverse = 1; // brightness falls as the sine rises

    // flag is accepted and has no effect.
    static std::shared_ptr<MVGlow> Create(float speed, float modifier, float startPoint, float endPoint,
                                          int flag);
    void Reset();
    // One tick, scaled by LogicDelta.
    void Logic();
    // 1 when the counter has wrapped since the previous call.
    int CheckCounter();
    void Process1_StartGlow(TDrawLayer& layer) const;
    void Process2_EndGlow(TDrawLayer& layer) const;
};
