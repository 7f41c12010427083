#pragma once
// What an effects library holds: shape pictures, emitter settings and named
// effects. Definitions are read once and shared, read-only, by every copy of
// an effect.
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A particle picture: a strip of equal frames, left to right.
struct tlShape {
    std::string name;
    plat::Pixmap pixels;
    int frames = 1;
    // Made from the pixels on first draw by the drawing code.
    mutable plat::ImagePtr image;
    mutable bool imageTried = false;

    int FrameWidth() const { return frames > 0 ? pixels.width / frames : 0; }
};

enum class tlBlendMode { Alpha, Light };

struct tlColor {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const tlColor&) const = default;
};

// Times in milliseconds, distances in pixels, angles in degrees (0 points up,
// growing clockwise). A spread is "plus or minus" except `spread`, which is the
// full width of the cone of directions.
struct tlEmitterDef {
    std::shared_ptr<const tlShape> shape;
    tlBlendMode blend = tlBlendMode::Light;
    // Thousandths of a particle per second, so that emission adds up in whole
    // numbers.
    int64_t rateMilli = 0;
    int burst = 0;      // particles emitted on the first update
    int durationMs = 0; // emission time; 0 emits until softkill
    float lifeMs = 1000, lifeSpread = 0;
    float speed = 0, speedSpread = 0; // pixels per second
    float angle = 0, spread = 0;
    float gravity = 0; // pixels per second per second, downwards
    float sizeStart = 1, sizeEnd = 1, sizeSpread = 0;
    float rotation = 0, rotationSpread = 0;
    float spin = 0, spinSpread = 0; // degrees per second
    tlColor colorStart, colorEnd;
    float alphaStart = 1, alphaEnd = 1;
};

struct tlEffectDef {
    std::string name;
    std::vector<tlEmitterDef> emitters;
};
