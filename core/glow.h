#pragma once
// A pulsing additive brightness for highlighted pictures: the picture is drawn
// normally, then again between Process1_StartGlow and Process2_EndGlow.
#include <memory>

class TDrawLayer;

class MVGlow {
public:
    // The sine counter behind the pulse: runs from StartPoint to EndPoint in
    // steps of Speed per tick and wraps back by the span; ratio is the sine of
    // the counter in degrees.
    struct TGlowCounter {
        float Counter = 0, StartPoint = 0, EndPoint = 360, Speed = 1, ratio = 0;
        void Init(float startPoint, float endPoint, float speed);
        void Manage(float logicDelta);
    };

    TGlowCounter GlowCounter;
    float Glow = 0;            // current brightness
    float GlowModifier = 0.3f; // depth of the pulse
    float lastCounter = 0;
    int numWraps = 0;
    int reverse = 1; // brightness falls as the sine rises

    // flag is accepted and has no effect.
    static std::shared_ptr<MVGlow> Create(float speed, float modifier, float startPoint, float endPoint,
                                          int flag);
    void Reset();
    void Logic(float logicDelta);
    // 1 when the counter has wrapped since the previous call.
    int CheckCounter();
    void Process1_StartGlow(TDrawLayer& layer) const;
    void Process2_EndGlow(TDrawLayer& layer) const;
};
