#include "platform/sprite_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZF_SPRITE_AVX2 1
#endif

namespace plat {
namespace {

int AlphaShift(const PixelLayout& l) {
    return 48 - l.rShift - l.gShift - l.bShift; // the byte the three colours leave
}

// What one sprite does to the premultiplied texels: a factor of 0..256 per
// byte of the pixel (its colour times its alpha, and its alpha), and the byte
// of the target that is kept. Products are cut down, not rounded, as SDL's
// own blending does, so that many layers of light add up as they do there.
// What lies below keeps (whole - alpha) / 256 of itself, all of it under
// alpha 0: whole is 255 for an untinted, unfaded sprite, as SDL's own
// blending of such a copy darkens a little, else 256.
struct Blender {
    uint16_t k[4];
    int alphaByte;
    uint32_t keep;
    uint16_t whole;
};

// The texels of a run, from (u, v) in steps of (du, dv), 16.16 fixed point;
// every one of them lies inside the frame.
struct Walk {
    const uint32_t* texels;
    int32_t stride;
    int32_t u, v, du, dv;
};

// Blends runs one pixel at a time.
template <bool Light>
struct PixelBlend {
    const Blender& b;

    void operator()(uint32_t* dst, int n, Walk w) const {
        for (int i = 0; i < n; ++i, w.u += w.du, w.v += w.dv) {
            const uint32_t t = w.texels[(w.v >> 16) * w.stride + (w.u >> 16)];
            if (t == 0) continue;
            const uint32_t d = dst[i];
            unsigned s[4];
            for (int c = 0; c < 4; ++c)
                s[c] = (((t >> (8 * c)) & 255u) * b.k[c]) >> 8;
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                const unsigned dc = (d >> (8 * c)) & 255u;
                const unsigned a = s[b.alphaByte];
                const unsigned oc = Light ? dc + s[c] : s[c] + ((dc * (a ? b.whole - a : 256u)) >> 8);
                out |= std::min(oc, 255u) << (8 * c);
            }
            dst[i] = (out & ~b.keep) | (d & b.keep);
        }
    }
};

#ifdef ZF_SPRITE_AVX2
// The same eight pixels at a time: the texels gathered, the blend in 16-bit
// lanes. Gives the very pixels PixelBlend gives.
template <bool Light>
struct Avx2Blend {
    __m256i k, alphaOf, keep, whole;
    // The steps of a sprite: from a run's first pixel to each of eight, and
    // on by eight.
    __m256i laneU, laneV, stepU, stepV, stride;
    bool along;

    __attribute__((target("avx2"))) Avx2Blend(const Blender& b, int32_t du, int32_t dv, int32_t texelStride) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        laneU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du));
        laneV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv));
        stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
        stepV = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
        stride = _mm256_set1_epi32(texelStride);
        // Along one texel row, at most two texels a pixel: eight pixels read
        // from sixteen texels in a row, placed by permutes (the frames are
        // padded for the read past a row's end).
        along = dv == 0 && du > 0 && du <= 2 << 16;
        k = _mm256_setr_epi16(short(b.k[0]), short(b.k[1]), short(b.k[2]), short(b.k[3]), short(b.k[0]),
                              short(b.k[1]), short(b.k[2]), short(b.k[3]), short(b.k[0]), short(b.k[1]),
                              short(b.k[2]), short(b.k[3]), short(b.k[0]), short(b.k[1]), short(b.k[2]),
                              short(b.k[3]));
        // Each pixel's alpha word copied to its four words.
        const char a0 = char(2 * b.alphaByte), a1 = char(2 * b.alphaByte + 1);
        const char c0 = char(a0 + 8), c1 = char(a1 + 8);
        alphaOf = _mm256_setr_epi8(a0, a1, a0, a1, a0, a1, a0, a1, c0, c1, c0, c1, c0, c1, c0, c1, a0, a1, a0,
                                   a1, a0, a1, a0, a1, c0, c1, c0, c1, c0, c1, c0, c1);
        keep = _mm256_set1_epi32(int(b.keep));
        whole = _mm256_set1_epi16(short(b.whole));
    }

    __attribute__((target("avx2"))) void operator()(uint32_t* dst, int n, Walk w) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(w.u), laneU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(w.v), laneV);
        const int* texels = reinterpret_cast<const int*>(w.texels);
        const int* rowTexels = texels + (w.v >> 16) * w.stride;
        const __m256i seven = _mm256_set1_epi32(7);
        // Lane 0's place, wrapping as the lanes do past the run's end.
        uint32_t first = uint32_t(w.u);
        for (int i = 0; i < n; i += 8, first += uint32_t(w.du) * 8u) {
            const int left = n - i;
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
            __m256i t;
            if (along) {
                const int column = int32_t(first) >> 16;
                const int* from = rowTexels + column;
                const __m256i at = _mm256_sub_epi32(_mm256_srai_epi32(u, 16), _mm256_set1_epi32(column));
                const __m256i low = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), at);
                const __m256i high = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8)), at);
                t = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(at, seven)); // past n: not stored
            } else {
                const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), stride),
                                                       _mm256_srai_epi32(u, 16));
                t = _mm256_mask_i32gather_epi32(zero, texels, index, mask, 4);
            }
            u = _mm256_add_epi32(u, stepU);
            v = _mm256_add_epi32(v, stepV);
            int* row = reinterpret_cast<int*>(dst + i);
            const __m256i d = _mm256_maskload_epi32(row, mask);
            const __m256i sl = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), k), 8);
            const __m256i sh = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), k), 8);
            __m256i out;
            if constexpr (Light) {
                out = _mm256_adds_epu8(d, _mm256_packus_epi16(sl, sh));
            } else {
                const __m256i il = _mm256_sub_epi16(whole, _mm256_shuffle_epi8(sl, alphaOf));
                const __m256i ih = _mm256_sub_epi16(whole, _mm256_shuffle_epi8(sh, alphaOf));
                const __m256i ol = _mm256_add_epi16(
                    sl, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), il), 8));
                const __m256i oh = _mm256_add_epi16(
                    sh, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ih), 8));
                out = _mm256_packus_epi16(ol, oh);
            }
            // The kept byte, and whole pixels under clear texels (which a
            // whole of 255 would darken), stay as they were.
            out = _mm256_blendv_epi8(out, d, _mm256_or_si256(keep, _mm256_cmpeq_epi32(t, zero)));
            _mm256_maskstore_epi32(row, mask, out);
        }
    }
};

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The first k >= 0 with s + k * d >= t (d > 0, rd about 1 / d), or past
// when that is further.
[[gnu::always_inline]] inline int64_t FirstAtLeast(int64_t s, int64_t d, double rd, int64_t t, int64_t past) {
    if (s >= t) return 0;
    const double guess = double(t - s) * rd;
    if (guess >= double(past)) return past;
    int64_t k = int64_t(guess);
    while (s + k * d < t)
        ++k;
    while (k > 0 && s + (k - 1) * d >= t)
        --k;
    return k;
}

// Narrows [lo, hi) to the steps k with 0 <= s + k * d < m; rd is 1 / |d|.
[[gnu::always_inline]] inline void Narrow(int64_t s, int64_t d, double rd, int64_t m, int& lo, int& hi) {
    int64_t a = 0, b = 0;
    if (d == 0) {
        if (s >= 0 && s < m) return;
    } else if (d > 0) {
        a = FirstAtLeast(s, d, rd, 0, hi);
        b = FirstAtLeast(s, d, rd, m, hi);
    } else {
        a = FirstAtLeast(-s, -d, rd, 1 - m, hi);
        b = FirstAtLeast(-s, -d, rd, 1, hi);
    }
    lo = int(std::max<int64_t>(lo, a));
    hi = int(std::min<int64_t>(hi, b));
}

// To 16.16 fixed point, rounded half away from zero.
[[gnu::always_inline]] inline int32_t Fixed(double x) {
    const double f = std::clamp(x * 65536.0, -2e9, 2e9);
    return int32_t(f >= 0 ? f + 0.5 : f - 0.5);
}

// One sprite's rows: the box it covers on the screen and where each row
// starts in the frame.
struct SpriteRows {
    int x0, x1, y0, y1;
    double u, v;     // at the centre of the box's top-left pixel
    double duy, dvy; // per row down
    int32_t du, dv;  // per pixel across, 16.16
    double rdu, rdv; // 1 / |du|, 1 / |dv|
    bool upright;    // one texel row per screen row
    const int16_t* spans;
    const uint32_t* texels;
    int stride;
    int64_t uMax, vMax;
    const RasterTarget* target;
};

template <class Blend>
[[gnu::always_inline]] inline void WalkRows(const SpriteRows& r, const Blend& blend) {
    const RasterTarget& target = *r.target;
    double ur = r.u, vr = r.v;
    const int32_t uUpright = Fixed(ur); // the same on every row
    for (int y = r.y0; y < r.y1; ++y, ur += r.duy, vr += r.dvy) {
        const int32_t u0 = r.upright ? uUpright : Fixed(ur), v0 = Fixed(vr);
        int lo = 0, hi = r.x1 - r.x0;
        if (r.upright) {
            // One texel row: only its columns of this level.
            if (v0 < 0 || v0 >= r.vMax) continue;
            const int16_t* span = r.spans + 2 * (v0 >> 16);
            if (span[0] >= span[1]) continue;
            Narrow(int64_t(u0) - (int64_t(span[0]) << 16), r.du, r.rdu, int64_t(span[1] - span[0]) << 16, lo,
                   hi);
        } else {
            Narrow(u0, r.du, r.rdu, r.uMax, lo, hi);
            Narrow(v0, r.dv, r.rdv, r.vMax, lo, hi);
        }
        if (hi <= lo) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(target.pixels + size_t(y) * size_t(target.pitch));
        const Walk walk{
            r.texels, r.stride, int32_t(u0 + int64_t(lo) * r.du), int32_t(v0 + int64_t(lo) * r.dv),
            r.du,     r.dv};
        blend(row + r.x0 + lo, hi - lo, walk);
    }
}

template <bool Light>
void DrawRows(const SpriteRows& rows, const Blender& b) {
    WalkRows(rows, PixelBlend<Light>{b});
}

#ifdef ZF_SPRITE_AVX2
template <bool Light>
__attribute__((target("avx2"))) void DrawRowsAvx2(const SpriteRows& rows, const Blender& b) {
    const Avx2Blend<Light> blend(b, rows.du, rows.dv, rows.stride);
    WalkRows(rows, blend);
}
#endif

using RowsFn = void (*)(const SpriteRows&, const Blender&);

RowsFn RowsFor(bool light, RasterPath path) {
#ifdef ZF_SPRITE_AVX2
    if (path == RasterPath::Wide && HasAvx2()) return light ? &DrawRowsAvx2<true> : &DrawRowsAvx2<false>;
#endif
    return light ? &DrawRows<true> : &DrawRows<false>;
}

} // namespace

RasterPixels::RasterPixels(const Pixmap& strip, int frameW, int frameH, int frameCount, PixelLayout into)
    : layout(into), width(strip.width), height(strip.height), frameWidth(frameW), frameHeight(frameH),
      frames(frameCount) {
    const int as = AlphaShift(into);
    // Room for a read of sixteen texels from the last one.
    texels.assign(size_t(width) * size_t(height) + 16, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = strip.At(x, y);
            const uint32_t a = p[3];
            auto pre = [a](uint32_t c) { return c * a / 255; };
            texels[size_t(y) * size_t(width) + size_t(x)] =
                pre(p[0]) << into.rShift | pre(p[1]) << into.gShift | pre(p[2]) << into.bShift | a << as;
        }
    spans.assign(size_t(frames) * kLevels * size_t(frameHeight) * 2, 0);
    for (int f = 0; f < frames; ++f) {
        const uint32_t* frame = Frame(f);
        for (int level = 0; level < kLevels; ++level) {
            int16_t* out = spans.data() + (size_t(f) * kLevels + size_t(level)) * size_t(frameHeight) * 2;
            const uint32_t least = 1u << level;
            for (int y = 0; y < frameHeight; ++y) {
                const uint32_t* row = frame + size_t(y) * size_t(width);
                int first = 0, end = frameWidth;
                while (first < end && (row[first] >> as & 255u) < least)
                    ++first;
                while (end > first && (row[end - 1] >> as & 255u) < least)
                    --end;
                out[2 * y] = int16_t(first);
                out[2 * y + 1] = int16_t(end);
            }
        }
    }
}

const uint32_t* RasterPixels::Frame(int frame) const {
    const int across = std::max(1, width / std::max(1, frameWidth));
    return texels.data() + size_t(frame / across) * size_t(frameHeight) * size_t(width) +
           size_t(frame % across) * size_t(frameWidth);
}

void RasteriseSprites(const RasterTarget& target, const RasterPixels& source, int frame, float handleX,
                      float handleY, bool light, float originX, float originY, const Sprite* sprites,
                      size_t count, RasterPath path) {
    const int cx0 = std::max(target.clipX0, 0), cy0 = std::max(target.clipY0, 0);
    const int cx1 = std::min(target.clipX1, target.width), cy1 = std::min(target.clipY1, target.height);
    const int fw = source.frameWidth, fh = source.frameHeight;
    if (cx0 >= cx1 || cy0 >= cy1 || fw <= 0 || fh <= 0 || frame < 0 || frame >= source.frames) return;
    // Texel places must stay far inside 16.16 fixed point.
    if (fw > 16384 || fh > 16384) return;
    const int as = AlphaShift(target.layout);
    const RowsFn drawRows = RowsFor(light, path);
    const uint32_t* texels = source.Frame(frame);
    const int64_t uMax = int64_t(fw) << 16, vMax = int64_t(fh) << 16;
    const double w = fw, h = fh;
    for (size_t i = 0; i < count; ++i) {
        const Sprite& sp = sprites[i];
        const int alpha8 = int(std::clamp(sp.alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        if (alpha8 == 0 || !(std::fabs(sp.scale) > 1e-4f)) continue;
        Blender b{};
        b.alphaByte = as / 8;
        b.keep = 255u << as;
        const uint8_t colour[3] = {sp.r, sp.g, sp.b};
        const int shifts[3] = {target.layout.rShift, target.layout.gShift, target.layout.bShift};
        unsigned lit = 0;
        for (int c = 0; c < 3; ++c) {
            b.k[shifts[c] / 8] = uint16_t((colour[c] * alpha8 * 256 + 32512) / 65025);
            lit |= b.k[shifts[c] / 8];
        }
        const int fa = (255 * alpha8 * 256 + 32512) / 65025; // rounded as the colours are
        b.k[b.alphaByte] = uint16_t(fa);
        b.whole = sp.r == 255 && sp.g == 255 && sp.b == 255 && alpha8 == 255 ? 255 : 256;
        if (light && lit == 0) continue;
        // A texel changes a pixel only with alpha * fa of at least 256: the
        // fainter ones are skipped by the rows' spans of this level.
        const int level =
            std::min(RasterPixels::kLevels - 1, int(std::bit_width(unsigned((255 + fa) / fa))) - 1);
        const int16_t* rowSpans = source.Spans(frame, level);

        // Screen = t + R(S(local - handle)); local = handle + S^-1 R^-1 (screen - t).
        double c = 1, s = 0;
        if (sp.rotation != 0) {
            const double rad = double(sp.rotation) * M_PI / 180.0;
            c = std::cos(rad);
            s = std::sin(rad);
        }
        const double scale = sp.scale, inv = 1.0 / scale;
        const double tx = double(sp.x) + originX, ty = double(sp.y) + originY;
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
            const double ax = (lx - handleX) * scale, ay = (ly - handleY) * scale;
            const double sx = tx + ax * c - ay * s, sy = ty + ax * s + ay * c;
            minX = std::min(minX, sx), maxX = std::max(maxX, sx);
            minY = std::min(minY, sy), maxY = std::max(maxY, sy);
        }
        if (!(maxX > cx0 && minX < cx1 && maxY > cy0 && minY < cy1)) continue; // off screen (or not a number)
        const int x0 = int(std::max<double>(cx0, std::floor(minX))),
                  x1 = int(std::min<double>(cx1, std::ceil(maxX)));
        const int y0 = int(std::max<double>(cy0, std::floor(minY))),
                  y1 = int(std::min<double>(cy1, std::ceil(maxY)));
        if (x0 >= x1 || y0 >= y1) continue;
        // Texel steps per screen pixel along x and along y.
        const double dux = c * inv, dvx = -s * inv;
        const double duy = s * inv, dvy = c * inv;
        SpriteRows rows{};
        rows.x0 = x0, rows.x1 = x1, rows.y0 = y0, rows.y1 = y1;
        const double px = double(x0) + 0.5 - tx, py = double(y0) + 0.5 - ty;
        rows.u = handleX + px * dux + py * duy;
        rows.v = handleY + px * dvx + py * dvy;
        rows.duy = duy, rows.dvy = dvy;
        rows.du = Fixed(dux), rows.dv = Fixed(dvx);
        rows.rdu = rows.du ? 1.0 / std::fabs(double(rows.du)) : 0;
        rows.rdv = rows.dv ? 1.0 / std::fabs(double(rows.dv)) : 0;
        rows.upright = rows.dv == 0 && Fixed(duy) == 0;
        rows.spans = rowSpans;
        rows.texels = texels;
        rows.stride = source.width;
        rows.uMax = uMax, rows.vMax = vMax;
        rows.target = &target;
        drawRows(rows, b);
    }
}

} // namespace plat
