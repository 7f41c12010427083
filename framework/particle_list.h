#pragma once
// Simple sparks: pictures that fly with a speed and gravity, spin, scale and
// fade out. The trophy room's celebration throws them.
#include "framework/game_image.h"

#include <list>
#include <memory>

struct TParticleColor {
    int r = 255, g = 255, b = 255;
    float a = 1;
};

class TParticle {
public:
    float x = 0, y = 0;
    float xs = 0, ys = 0; // pixels per tick
    float gravity = 0;    // added to ys each tick
    float fadeLength = 0; // ticks of the fade-out
    float fadeCounter = 0;
    int lightBlend = 0;
    float rotation = 0, rotationSpeed = 0; // degrees; speed signed by direction
    float scale = 1, scaleSpeed = 0;
    float life = 0; // ticks before the fade starts
    TParticleColor color;
    TGameImagePtr image;

    // 0 once faded out.
    int Move();
    void Draw() const;
};
using TParticlePtr = std::shared_ptr<TParticle>;

class TParticleList {
public:
    // fadeLengthMs and lifeMs in ms; rotationDirection +1 or -1.
    TParticlePtr AddNew(int x, int y, TGameImagePtr image, float xSpeed, float ySpeed, float gravity,
                        float fadeLengthMs, int lightBlend, int rotationDirection, float rotationSpeed,
                        float scale, float scaleSpeed, float lifeMs);
    // One tick for every particle; the faded ones are dropped.
    void Move();
    void Draw() const;
    void Clear() { particles.clear(); }
    size_t Count() const { return particles.size(); }

    std::list<TParticlePtr> particles;
};
using TParticleListPtr = std::shared_ptr<TParticleList>;
