#pragma once
// Sprites drawn by our own code into a 32-bit pixel buffer: turned, sized,
// coloured and alpha- or light-blended, nearest texel, as SDL's renderer
// would draw them but without the temporary surface SDL's software renderer
// makes for every turned or tinted copy. Used where the frame is drawn
// straight into a window surface in memory.
#include "platform/graphics.h"

#include <cstdint>
#include <vector>

namespace plat {

// Where each 8-bit channel sits in a 32-bit pixel; the fourth byte is kept.
struct PixelLayout {
    int rShift = 16, gShift = 8, bShift = 0;
    bool operator==(const PixelLayout&) const = default;
};

struct RasterTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0; // bytes per row
    int width = 0, height = 0;
    PixelLayout layout;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0; // half-open
};

// A picture's frames made ready for blending into one layout: colours
// premultiplied by their alpha, the alpha in the fourth byte (so a fully
// transparent texel is 0), and for every row of every frame the columns that
// hold texels of at least 1, 2, 4 ... 128 alpha, so that a faint sprite skips
// what could not change a pixel.
struct RasterPixels {
    static constexpr int kLevels = 8;
    PixelLayout layout;
    int width = 0, height = 0; // of the whole strip
    int frameWidth = 0, frameHeight = 0, frames = 0;
    std::vector<uint32_t> texels;
    std::vector<int16_t> spans; // (first, end) per (frame, level, row)

    RasterPixels(const Pixmap& strip, int frameW, int frameH, int frameCount, PixelLayout into);
    const uint32_t* Frame(int frame) const;
    const int16_t* Spans(int frame, int level) const {
        return spans.data() + (size_t(frame) * kLevels + size_t(level)) * size_t(frameHeight) * 2;
    }
};

// Wide blends eight pixels at a time where the processor can (AVX2), with
// the very pixels of the plain loop of PixelByPixel.
enum class RasterPath { Wide, PixelByPixel };

// light: added (SDL's ADD blend); otherwise alpha-blended. originX/Y is
// added to every sprite's place.
void RasteriseSprites(const RasterTarget& target, const RasterPixels& source, int frame, float handleX,
                      float handleY, bool light, float originX, float originY, const Sprite* sprites,
                      size_t count, RasterPath path = RasterPath::Wide);

} // namespace plat
