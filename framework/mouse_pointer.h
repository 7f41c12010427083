#pragma once
// The framework's own mouse pointer: position and buttons polled per tick, a
// picture drawn at the pointer, and a list of particles its owner may run
// (the title screens' sparkles).
#include <functional>
#include <list>
#include <memory>

#include "platform/graphics.h"

struct TPointerParticle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float life = 0, maxLife = 1;
    float scale = 1, rotation = 0, spin = 0;
    int frame = 0;
};

class TMousePointer {
public:
    // Reads position and buttons from the platform.
    void UpdateCoords();
    // Clears this tick's button hits.
    void ClearMouseHit();
    // Runs the particle function, when set.
    void Manage();
    void Draw();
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
};
