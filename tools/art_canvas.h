#pragma once
// A small software painter for the placeholder art: anti-aliased shapes,
// gradients, textures and scaled sprites over an RGBA pixmap.
#include "platform/pixmap.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1, not premultiplied
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f,
            a};
}
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float amount); // towards white
Rgba Darker(Rgba c, float amount);  // towards black
Rgba WithAlpha(Rgba c, float a);

struct Point {
    float x = 0, y = 0;
};

// Colour at a pixel centre; lets one shape take a gradient or a texture.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint Vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint Horizontal(float x0, Rgba left, float x1, Rgba right);
Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer);

// Deterministic pseudo-random numbers seeded from a picture's name.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Uniform(float lo, float hi);
    int Int(int lo, int hi); // both bounds included

private:
    uint64_t state_;
};
uint64_t HashName(const char* text, uint64_t salt = 0);
// Smooth value noise in 0..1, one lattice cell per `scale` pixels.
float Noise(float x, float y, float scale, uint32_t seed);

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }
    const plat::Pixmap& Pixels() const { return pixels_; }
    plat::Pixmap& Pixels() { return pixels_; }

    // Source-over blend of one pixel with the colour's alpha scaled by coverage.
    void Blend(int x, int y, Rgba c, float coverage);
    void Clear(Rgba c);

    // Shapes; a shape's coverage comes from its distance to the edge, so
    // edges are smooth at any size.
    void FillRect(float x, float y, float w, float h, const Paint& paint);
    void FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, const Paint& paint);
    void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void StrokeEllipse(float cx, float cy, float rx, float ry, float width, const Paint& paint);
    void FillPolygon(const std::vector<Point>& points, const Paint& paint);
    void Line(float x0, float y0, float x1, float y1, float width, const Paint& paint);

    // Every pixel's colour passes through fn (alpha kept unless fn changes it).
    void Map(const std::function<Rgba(int x, int y, Rgba)>& fn);

    // Draws a picture centred on (cx, cy), scaled, rotated (degrees,
    // clockwise), optionally mirrored, with extra alpha; bilinear sampling.
    void DrawSprite(const plat::Pixmap& sprite, float cx, float cy, float scaleX, float scaleY,
                    float angle = 0, float alpha = 1, bool mirror = false);
    // Copies another canvas in at (x, y), blending.
    void Composite(const Canvas& other, int x, int y, float alpha = 1);

private:
    // Calls cover(px, py) for each pixel of the box; cover answers 0..1.
    void Cover(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& cover,
               const Paint& paint);
    plat::Pixmap pixels_;
};

// The game treats (250, 95, 225) as transparent in loaded pictures: no pixel
// of ours may carry it by accident.
constexpr uint8_t kMaskR = 250, kMaskG = 95, kMaskB = 225;
void AvoidMaskColour(plat::Pixmap& pixmap);

// Halves a pixmap with a box filter (premultiplied), for good downscaling.
plat::Pixmap HalfSize(const plat::Pixmap& src);

} // namespace art
