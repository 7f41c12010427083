/*
 * Paints anti-aliased shapes, gradients, noise and transformed pictures into an RGBA pixmap in
 * plain software. A shape passes its box and a coverage function to Cover, which asks for the
 * coverage at each pixel centre, takes the colour from the Paint and hands both to Blend. Sprites
 * and other canvases also end in Blend, the one place where colours are composited, while Clear
 * and Map write pixels directly. Stored colours are not premultiplied; sampling and halving
 * multiply by alpha for their sums and divide it out again. The random numbers, name hash and
 * noise depend only on their inputs, so the same seed repeats the same picture.
 */
#include "tools/art_canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Clamping first keeps an out-of-range colour from wrapping round in the byte. Halves round up, so
// 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

// Coverage of a pixel from a signed distance (negative inside).
float Coverage(float distance) {
    // The edge is a ramp one pixel wide: full at -0.5, half when the edge runs through the pixel
    // centre, nothing from 0.5 on.
    return Clamp01(0.5f - distance);
}

// Signed distance to a box with half sizes hw and hh; r must not exceed either, which the callers
// ensure. With hw 10, hh 5 and r 2, a point 12 right of the centre has qx = 12 - 8 = 4 and qy =
// -3, so it lies 4 - 2 = 2 outside. The min term takes over inside, where ox and oy are both zero.
float RoundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(px - cx) - (hw - r);
    const float qy = std::fabs(py - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float EllipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    const float x = px - cx, y = py - cy;
    const float k0 = std::sqrt((x / rx) * (x / rx) + (y / ry) * (y / ry));
    const float k1 = std::sqrt((x / (rx * rx)) * (x / (rx * rx)) + (y / (ry * ry)) * (y / (ry * ry)));
    // At the centre k1 is zero and cannot be divided by; the nearest edge is the smaller radius
    // away.
    if (k1 <= 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// Colour already multiplied by its alpha, so that averaging does not let the hidden colour of
// transparent pixels bleed into the result.
struct Premul {
    float r, g, b, a;
};

Premul Fetch(const plat::Pixmap& p, int x, int y) {
    // Anything outside counts as transparent, so callers may sample past the border and picture
    // edges fade out.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {0, 0, 0, 0};
    const uint8_t* s = p.At(x, y);
    const float a = s[3] / 255.0f;
    return {s[0] / 255.0f * a, s[1] / 255.0f * a, s[2] / 255.0f * a, a};
}

} // namespace

// t is not clamped here, so the gradients clamp it before they call. Alpha is mixed along with the
// colour.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Lighter(Rgba c, float amount) {
    // The white target carries the colour's own alpha, so only the colour changes and the opacity
    // stays.
    return {Mix(c, Rgba{1, 1, 1, c.a}, amount)};
}
Rgba Darker(Rgba c, float amount) {
    return {Mix(c, Rgba{0, 0, 0, c.a}, amount)};
}
Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

Paint Solid(Rgba c) {
    return [c](float, float) { return c; };
}
Paint Vertical(float y0, Rgba top, float y1, Rgba bottom) {
    // Above y0 and below y1 the end colours continue. The lower limit on the height avoids a
    // division by zero, so equal ends give a hard step.
    return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / std::max(1e-3f, y1 - y0))); };
}
Paint Horizontal(float x0, Rgba left, float x1, Rgba right) {
    return [=](float x, float) { return Mix(left, right, Clamp01((x - x0) / std::max(1e-3f, x1 - x0))); };
}
Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return Mix(inner, outer, Clamp01(d / std::max(1e-3f, radius)));
    };
}

uint64_t Random::Next() {
    // SplitMix64: small, fast and the same on every machine.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
float Random::Uniform(float lo, float hi) {
    // The top 24 bits are kept because a float holds them exactly; divided by 2^24 they give a
    // fraction below 1.
    return lo + (hi - lo) * float(Next() >> 40) / float(1ull << 24);
}
int Random::Int(int lo, int hi) {
    // hi must not be below lo, since hi = lo - 1 would make the divisor zero. Int(3, 5) takes a
    // remainder of 0 to 2 and adds 3.
    return lo + int(Next() % uint64_t(hi - lo + 1));
}

uint64_t HashName(const char* text, uint64_t salt) {
    uint64_t h = 1469598103934665603ull ^ salt;
    for (const char* p = text; *p; ++p)
        h = (h ^ uint8_t(*p)) * 1099511628211ull;
    return h;
}

float Noise(float x, float y, float scale, uint32_t seed) {
    const auto lattice = [seed](int ix, int iy) {
        // Unsigned arithmetic lets the products wrap and accepts negative cells. The low 16 bits
        // of the mixed value become the 0 to 1 height of a lattice corner.
        uint32_t h = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    const float fx = x / scale, fy = y / scale;
    // Floor, not truncation, keeps the cells even across zero: -0.5 belongs to cell -1 at offset
    // 0.5.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - float(ix), ty = fy - float(iy);
    // Eases the offset so that the slope is zero at cell borders and no creases show; 0.25 becomes
    // about 0.16.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1),
                d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Canvas::Canvas(int width, int height) : pixels_(width, height) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    // Pixels outside the canvas are skipped, so shapes and pictures may hang over its borders.
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0) return;
    uint8_t* d = pixels_.At(x, y);
    const float da = d[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const float k = da * (1 - sa);
    // The weighted sum is divided by the new alpha because colours are stored unmultiplied. Red at
    // alpha 0.5 over blue at 0.5 gives alpha 0.75, with red 0.5 / 0.75 = 0.67 and blue 0.33. The
    // old alpha must be written last only in the sense that da was read before it changes.
    d[0] = ToByte((c.r * sa + d[0] / 255.0f * k) / oa);
    d[1] = ToByte((c.g * sa + d[1] / 255.0f * k) / oa);
    d[2] = ToByte((c.b * sa + d[2] / 255.0f * k) / oa);
    d[3] = ToByte(oa);
}

void Canvas::Clear(Rgba c) {
    for (int y = 0; y < pixels_.height; ++y)
        for (int x = 0; x < pixels_.width; ++x) {
            uint8_t* d = pixels_.At(x, y);
            // Replaces the pixel, alpha included, so a transparent colour really empties the
            // canvas where blending would leave it unchanged.
            d[0] = ToByte(c.r), d[1] = ToByte(c.g), d[2] = ToByte(c.b), d[3] = ToByte(c.a);
        }
}

void Canvas::Cover(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& cover,
                   const Paint& paint) {
    // The box grows by a pixel on each side to catch the soft edge and is then clipped to the
    // canvas.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(pixels_.width - 1, int(std::ceil(x1)) + 1);
    const int iy1 = std::min(pixels_.height - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float c = cover(px, py);
            if (c > 0) Blend(x, y, paint(px, py), c);
        }
}

void Canvas::FillRect(float x, float y, float w, float h, const Paint& paint) {
    Cover(
        x, y, x + w, y + h,
        [=](float px, float py) {
            // How far the pixel reaches past the nearer edge, limited to one. A left edge at 2.25
            // covers pixel 2 by 3 - 2.25 = 0.75. The shares of both axes are multiplied, so
            // corners soften too.
            const float cx = Clamp01(std::min(px + 0.5f - x, x + w - (px - 0.5f)));
            const float cy = Clamp01(std::min(py + 0.5f - y, y + h - (py - 0.5f)));
            return cx * cy;
        },
        paint);
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    // A radius above half the shorter side is cut down to it, which turns the shape into a pill.
    const float hw = w / 2, hh = h / 2, r = std::min({radius, hw, hh});
    Cover(
        x, y, x + w, y + h,
        [=](float px, float py) { return Coverage(RoundRectDistance(px, py, x + hw, y + hh, hw, hh, r)); },
        paint);
}

void Canvas::StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                             const Paint& paint) {
    const float hw = w / 2, hh = h / 2, r = std::min({radius, hw, hh});
    Cover(
        x, y, x + w, y + h,
        [=](float px, float py) {
            const float d = RoundRectDistance(px, py, x + hw, y + hh, hw, hh, r);
            // The band lies wholly inside the outline: the second factor removes everything deeper
            // than width. With width 3, depth 1 is fully painted and depth 5 is not painted at
            // all.
            return Coverage(d) * (1 - Coverage(d + width));
        },
        paint);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    // The distance formula divides by both radii, so an empty ellipse is dropped here.
    if (rx <= 0 || ry <= 0) return;
    Cover(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py) { return Coverage(EllipseDistance(px, py, cx, cy, rx, ry)); }, paint);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float width, const Paint& paint) {
    if (rx <= 0 || ry <= 0) return;
    Cover(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py) {
            const float d = EllipseDistance(px, py, cx, cy, rx, ry);
            return Coverage(d) * (1 - Coverage(d + width));
        },
        paint);
}

void Canvas::FillPolygon(const std::vector<Point>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const auto inside = [&points](float px, float py) {
        bool in = false;
        // j trails i by one and starts at the last point, so the outline closes itself.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Each edge crossed to the right of the sample flips the answer, so areas that overlap
            // twice become holes. The first test skips level edges, which also keeps the divisor
            // from being zero.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    Cover(
        x0, y0, x1, y1,
        [&](float px, float py) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(px - 0.375f + 0.25f * float(sx), py - 0.375f + 0.25f * float(sy));
            return float(hits) / 16.0f;
        },
        paint);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
    const float half = width / 2;
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Cover(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [=](float px, float py) {
            // t is the nearest point along the line, clamped to its ends, which makes the caps
            // round. A line of zero length has no direction and becomes a dot.
            float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
            t = Clamp01(t);
            const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            return Coverage(std::sqrt(ex * ex + ey * ey) - half);
        },
        paint);
}

void Canvas::Map(const std::function<Rgba(int x, int y, Rgba)>& fn) {
    for (int y = 0; y < pixels_.height; ++y)
        for (int x = 0; x < pixels_.width; ++x) {
            uint8_t* d = pixels_.At(x, y);
            // fn sees each pixel's stored colour, and its result is written back before the next
            // pixel is read.
            const Rgba out = fn(x, y, Rgba{d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f});
            d[0] = ToByte(out.r), d[1] = ToByte(out.g), d[2] = ToByte(out.b), d[3] = ToByte(out.a);
        }
}

void Canvas::DrawSprite(const plat::Pixmap& sprite, float cx, float cy, float scaleX, float scaleY,
                        float angle, float alpha, bool mirror) {
    if (sprite.Empty() || scaleX <= 0 || scaleY <= 0 || alpha <= 0) return;
    const float rad = angle * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float hw = sprite.width * scaleX / 2, hh = sprite.height * scaleY / 2;
    // Half the diagonal bounds the picture at any angle, so the box needs no case for the
    // rotation.
    const float ext = std::sqrt(hw * hw + hh * hh);
    const int x0 = std::max(0, int(cx - ext) - 1), x1 = std::min(Width() - 1, int(cx + ext) + 1);
    const int y0 = std::max(0, int(cy - ext) - 1), y1 = std::min(Height() - 1, int(cy + ext) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Inverse rotation into the sprite's own axes.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float u = (dx * cs + dy * sn) / scaleX + sprite.width / 2.0f;
            const float v = (-dx * sn + dy * cs) / scaleY + sprite.height / 2.0f;
            // Flips along the picture's own width, after the rotation has been undone, so
            // mirroring does not change the turning direction.
            if (mirror) u = sprite.width - u;
            if (u < -1 || v < -1 || u > sprite.width + 1 || v > sprite.height + 1) continue;
            // Pixel centres lie at halves, so the shift makes a sample on a centre use that pixel
            // alone.
            const float fu = u - 0.5f, fv = v - 0.5f;
            const int iu = int(std::floor(fu)), iv = int(std::floor(fv));
            const float tu = fu - float(iu), tv = fv - float(iv);
            const Premul a = Fetch(sprite, iu, iv), b = Fetch(sprite, iu + 1, iv);
            const Premul c = Fetch(sprite, iu, iv + 1), d = Fetch(sprite, iu + 1, iv + 1);
            const auto lerp = [&](float pa, float pb, float pc, float pd) {
                return (pa + (pb - pa) * tu) * (1 - tv) + (pc + (pd - pc) * tu) * tv;
            };
            const float pa = lerp(a.a, b.a, c.a, d.a);
            // Skips nearly clear samples, which also keeps the divisions by pa below away from
            // zero.
            if (pa <= 1e-4f) continue;
            const Rgba col{lerp(a.r, b.r, c.r, d.r) / pa, lerp(a.g, b.g, c.g, d.g) / pa,
                           lerp(a.b, b.b, c.b, d.b) / pa, pa};
            Blend(x, y, col, alpha);
        }
}

void Canvas::Composite(const Canvas& other, int x, int y, float alpha) {
    // The source must be another canvas, since blending into it while reading would feed written
    // pixels back in.
    const plat::Pixmap& src = other.Pixels();
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            const uint8_t* s = src.At(sx, sy);
            if (s[3] == 0) continue;
            Blend(x + sx, y + sy, Rgba{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, alpha);
        }
}

void AvoidMaskColour(plat::Pixmap& pixmap) {
    for (int y = 0; y < pixmap.height; ++y)
        for (int x = 0; x < pixmap.width; ++x) {
            uint8_t* p = pixmap.At(x, y);
            // Run this after the last drawing step, since any later blend could land on the mask
            // colour again. One step of green, 95 to 96, is enough to differ.
            if (p[0] == kMaskR && p[1] == kMaskG && p[2] == kMaskB) p[1] = kMaskG + 1;
        }
}

plat::Pixmap HalfSize(const plat::Pixmap& src) {
    // An odd last row or column is left out, so width 5 becomes 2, but a side of one pixel stays
    // one.
    plat::Pixmap out(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the column and the high bit the row of the 2 by 2 block.
                const Premul p = Fetch(src, x * 2 + (k & 1), y * 2 + (k >> 1));
                r += p.r, g += p.g, b += p.b, a += p.a;
            }
            uint8_t* d = out.At(x, y);
            d[3] = ToByte(a / 4);
            // Colour is divided by the summed alpha, not by 4: one opaque red pixel among three
            // clear ones stays full red, with alpha 64.
            if (a > 0) d[0] = ToByte(r / a), d[1] = ToByte(g / a), d[2] = ToByte(b / a);
        }
    return out;
}

} // namespace art
