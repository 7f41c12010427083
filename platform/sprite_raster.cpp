#include "platform/sprite_raster.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

enum class Mode { Light, Plain, Tinted };

struct Span {
    uint32_t* row;
    int first, last;
    int32_t u, v, du, dv; // 16.16 texel positions and steps
    uint32_t uMax, vMax;
    const uint8_t* texels;
    size_t stride;
    unsigned alpha, cr, cg, cb;
    int rs, gs, bs;
    uint32_t keepMask;
};

// One row of a sprite, its blend chosen at compile time.
template <Mode M>
void DrawSpan(const Span& s) {
    int32_t u = s.u, v = s.v;
    for (int x = s.first; x < s.last; ++x, u += s.du, v += s.dv) {
        // An unsigned compare also refuses what lies left of or above 0.
        if (uint32_t(u) >= s.uMax || uint32_t(v) >= s.vMax) continue;
        const uint8_t* t = s.texels + size_t(v >> 16) * s.stride + size_t(u >> 16) * 4;
        if (t[3] == 0) continue;
        const unsigned a = t[3] * s.alpha / 255;
        if (a == 0) continue;
        unsigned r = t[0], g = t[1], b = t[2];
        if constexpr (M != Mode::Plain) r = r * s.cr / 255, g = g * s.cg / 255, b = b * s.cb / 255;
        const uint32_t d = s.row[x];
        const unsigned dr = (d >> s.rs) & 255, dg = (d >> s.gs) & 255, db = (d >> s.bs) & 255;
        unsigned nr, ng, nb;
        if constexpr (M == Mode::Light) {
            nr = std::min(255u, dr + r * a / 255);
            ng = std::min(255u, dg + g * a / 255);
            nb = std::min(255u, db + b * a / 255);
        } else if constexpr (M == Mode::Plain) {
            // As SDL's blitter without tint or alpha of its own blends.
            nr = (dr * (256 - a) + r * a) >> 8;
            ng = (dg * (256 - a) + g * a) >> 8;
            nb = (db * (256 - a) + b * a) >> 8;
        } else {
            // As SDL's tinting blitters: the source weighted by its alpha over
            // what is left of the destination.
            nr = r * a / 255 + dr * (255 - a) / 255;
            ng = g * a / 255 + dg * (255 - a) / 255;
            nb = b * a / 255 + db * (255 - a) / 255;
        }
        s.row[x] = (d & s.keepMask) | nr << s.rs | ng << s.gs | nb << s.bs;
    }
}

} // namespace

void RasteriseSprites(const RasterTarget& target, const RasterSource& source, bool light, float originX,
                      float originY, const Sprite* sprites, size_t count) {
    const int cx0 = std::max(target.clipX0, 0), cy0 = std::max(target.clipY0, 0);
    const int cx1 = std::min(target.clipX1, target.width), cy1 = std::min(target.clipY1, target.height);
    if (cx0 >= cx1 || cy0 >= cy1 || source.width <= 0 || source.height <= 0) return;
    const float w = float(source.width), h = float(source.height);
    for (size_t i = 0; i < count; ++i) {
        const Sprite& sp = sprites[i];
        const unsigned alpha = unsigned(std::lround(std::clamp(sp.alpha, 0.0f, 1.0f) * 255.0f));
        if (alpha == 0 || sp.scale == 0) continue;
        // Screen = t + R(S(local - handle)); local = handle + S^-1 R^-1 (screen - t).
        const double rad = double(sp.rotation) * M_PI / 180.0;
        const float c = float(std::cos(rad)), s = float(std::sin(rad));
        const float tx = sp.x + originX, ty = sp.y + originY;
        const float inv = 1.0f / sp.scale;
        // The box round the turned rectangle.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const auto& [lx, ly] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}}) {
            const float ax = (lx - source.handleX) * sp.scale, ay = (ly - source.handleY) * sp.scale;
            const float sx = tx + ax * c - ay * s, sy = ty + ax * s + ay * c;
            minX = std::min(minX, sx), maxX = std::max(maxX, sx);
            minY = std::min(minY, sy), maxY = std::max(maxY, sy);
        }
        const int x0 = std::max(cx0, int(std::floor(minX))), x1 = std::min(cx1, int(std::ceil(maxX)));
        const int y0 = std::max(cy0, int(std::floor(minY))), y1 = std::min(cy1, int(std::ceil(maxY)));
        if (x0 >= x1 || y0 >= y1) continue;
        // Texel steps per screen pixel along x and along y.
        const float dux = c * inv, dvx = -s * inv;
        const float duy = s * inv, dvy = c * inv;
        const unsigned cr = sp.r, cg = sp.g, cb = sp.b;
        const bool plain = cr == 255 && cg == 255 && cb == 255 && alpha == 255;
        const int rs = target.rShift, gs = target.gShift, bs = target.bShift;
        const uint32_t keepMask = ~((255u << rs) | (255u << gs) | (255u << bs));
        const uint8_t* texels = source.rgba;
        const size_t stride = size_t(source.stride);
        for (int y = y0; y < y1; ++y) {
            const float py = float(y) + 0.5f - ty;
            const float px = float(x0) + 0.5f - tx;
            const float u0 = source.handleX + px * dux + py * duy;
            const float v0 = source.handleY + px * dvx + py * dvy;
            // The run of this row that falls inside the picture: 0 <= u < w
            // and 0 <= v < h, each linear in x.
            float lo = 0, hi = float(x1 - x0);
            auto inside = [&](float start, float step, float size) {
                if (step == 0) {
                    if (start < 0 || start >= size) hi = -1;
                    return;
                }
                float a0 = (0 - start) / step, a1 = (size - start) / step;
                if (a0 > a1) std::swap(a0, a1);
                lo = std::max(lo, a0);
                hi = std::min(hi, a1);
            };
            inside(u0, dux, w);
            inside(v0, dvx, h);
            if (hi <= lo) continue;
            const int first = x0 + std::max(0, int(std::floor(lo)) - 1);
            const int last = std::min(x1, x0 + int(std::ceil(hi)) + 1);
            // Texel positions in 16.16 fixed point; the ends of the run are
            // found in floating point, so each pixel is still checked.
            int32_t u = int32_t(std::lround((u0 + dux * float(first - x0)) * 65536.0f));
            int32_t v = int32_t(std::lround((v0 + dvx * float(first - x0)) * 65536.0f));
            const int32_t du = int32_t(std::lround(dux * 65536.0f)),
                          dv = int32_t(std::lround(dvx * 65536.0f));
            const uint32_t uMax = uint32_t(source.width) << 16, vMax = uint32_t(source.height) << 16;
            uint32_t* row = reinterpret_cast<uint32_t*>(target.pixels + size_t(y) * size_t(target.pitch));
            const Span span{row,    first, last, u,  v,  du, dv, uMax, vMax,    texels,
                            stride, alpha, cr,   cg, cb, rs, gs, bs,   keepMask};
            if (light)
                DrawSpan<Mode::Light>(span);
            else if (plain)
                DrawSpan<Mode::Plain>(span);
            else
                DrawSpan<Mode::Tinted>(span);
        }
    }
}

} // namespace plat
