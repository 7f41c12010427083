#pragma once
// Sprites drawn by our own code into a 32-bit pixel buffer: turned, sized,
// coloured and alpha- or light-blended, nearest texel, as SDL's renderer
// would draw them but without the temporary surface SDL's software renderer
// makes for every turned or tinted copy. Used where the frame is drawn
// straight into a window surface in memory.
#include "platform/graphics.h"

#include <cstdint>

namespace plat {

struct RasterTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0; // bytes per row
    int width = 0, height = 0;
    int rShift = 16, gShift = 8, bShift = 0;            // where each 8-bit channel sits in a pixel
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0; // half-open
};

struct RasterSource {
    const uint8_t* rgba = nullptr; // the frame's top-left pixel
    int stride = 0;                // bytes per row
    int width = 0, height = 0;
    float handleX = 0, handleY = 0;
};

// light: added (SDL's ADD blend); otherwise alpha-blended. originX/Y is
// added to every sprite's place.
void RasteriseSprites(const RasterTarget& target, const RasterSource& source, bool light, float originX,
                      float originY, const Sprite* sprites, size_t count);

} // namespace plat
