#pragma once
// The framework's own mouse pointer: position and buttons polled per tick, a
// picture drawn at the pointer, and a list of particles its owner may run
// (the title screens' sparkles).
#include "platform/graphics.h"

#include <functional>
#include <list>
#include <memory>

// One particle of the pointer's list. Speeds are per logic tick, times in ms.
struct TPointerParticle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float gravity = 0; // added to vy every tick
    float life = 0;    // ms lived
    float maxLife = 0; // ms; 0: no limit
    // Fading in, staying and fading out, in ms; all 0: always opaque. A
    // particle that has faded out is over.
    float fadeIn = 0, fadeStay = 0, fadeOut = 0;
    float scale = 1, scaleSpeed = 0;
    float rotation = 0, spin = 0; // degrees, degrees per tick
    int r = 255, g = 255, b = 255;
    int light = 0; // additive blending
    plat::ImagePtr image;
    int frame = 0;

    void SetFade(float inMs, float stayMs, float outMs) {
        fadeIn = inMs;
        fadeStay = stayMs;
        fadeOut = outMs;
    }
    // Opacity now, from the fades.
    float Alpha() const;
    bool Over() const;
};

class TMousePointer {
public:
    // Reads position and buttons from the platform.
    void UpdateCoords();
    // Clears this tick's button hits.
    void ClearMouseHit();
    // Runs the particle function while the pointer is shown, then moves the
    // particles one tick and drops those that are over.
    void Manage();
    // The particles (then the draw hook, when set) below the pointer.
    void Draw();
    void MoveParticles();
    void DrawParticles() const;
    void On() { visible = 1; }
    void Off() { visible = 0; }
    // 1 while any button is held.
    int GetMb() const { return b1 || b2 || b3; }

    int x = 0, y = 0;
    int b1 = 0, b2 = 0, b3 = 0; // held
    int h1 = 0, h2 = 0, h3 = 0; // hit on this tick
    int visible = 1;
    plat::ImagePtr image;
    std::list<TPointerParticle> ParticleList;
    std::function<void(TMousePointer&)> ParticleFunc;
    std::function<void(TMousePointer&)> ParticleDrawFunc;
    // Ticks to the next particle of the particle function, and the ticks
    // between two.
    float SparkleCounter = 0;
    float SparkleLength = 15;
};
