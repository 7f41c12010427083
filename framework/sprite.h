#pragma once
// A picture with a position, a size and a name: the base of buttons and
// sliders.
#include "framework/game_image.h"

#include <string>

class TSprite {
public:
    virtual ~TSprite() = default;
    // Takes the size from the picture.
    virtual void Init() { GetSize(); }
    // The picture at (x, y) by its handle, while active.
    virtual void Draw();

    // Names are kept upper-cased.
    void SetName(const std::string& text);
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    void GetSize();
    // A pulsing brightness drawn over the picture: mode 0 ends it, any other
    // mode pulses from phase (degrees) at speed degrees a tick, up to depth
    // (0-1) of full white. start is accepted and has no effect.
    void SetGlow(int mode, float start, float speed, float phase, float depth);
    // One tick of the pulse.
    void GlowLogic();
    // The brightness added now, 0-1.
    float GlowAmount() const;

    std::string name;
    float x = 0, y = 0;
    int w = 0, h = 0;
    TGameImagePtr image;
    int active = 1;
    int GlowMode = 0;
    float GlowCounter = 0, GlowSpeed = 1, GlowDepth = 0;
};
