// The shared looks of the placeholder art and the catch-all painter.
#include "tools/art_paint.h"
#include "tools/art_rules.h"

#include <algorithm>
#include <cmath>

namespace art {

// Gives the painters their shared decoding, surfaces, shapes and canvas-wide filters, plus a
// labelled grey box for pictures with no painter of their own. Emoji strings from the drawing
// rules go through CodePoints, and RuleEmoji picks one glyph from the result for DrawEmoji.
// Panels, buttons and shapes draw onto whatever the canvas already holds, so callers work from
// back to front. Greyed, Silhouette and Tint rewrite the pixels already there and have to run
// after the drawing they should change.
std::vector<char32_t> CodePoints(const char* utf8) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t cp = *p;
        int extra = 0;
        // The highest lead byte is tested first, since 0xF0 would also pass the two lower tests.
        // For 🌱, the bytes F0 9F 8C B1 give 0, then 0x1F, 0x7CC and finally 0x1F331.
        if (*p >= 0xF0)
            cp = *p & 0x07, extra = 3;
        else if (*p >= 0xE0)
            cp = *p & 0x0F, extra = 2;
        else if (*p >= 0xC0)
            cp = *p & 0x1F, extra = 1;
        ++p;
        // Testing *p as well as the count stops a sequence cut short at the terminating null, so
        // the loop never steps past the end of the string.
        for (int k = 0; k < extra && *p; ++k, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        // Variation selectors and joiners pick no glyph of their own.
        if (cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D) continue;
        out.push_back(cp);
    }
    return out;
}

// The index wraps, so a frame number may exceed the number of glyphs: with two glyphs, frame 3
// shows the second. An empty list gives 0, which callers can test for.
char32_t RuleEmoji(const Frame& f, size_t i) {
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    return cps.empty() ? 0 : cps[i % cps.size()];
}

void SoftShadow(Canvas& c, float cx, float cy, float rx, float ry, float alpha) {
    c.FillEllipse(cx, cy, rx, ry, Radial(cx, cy, std::max(rx, ry), Hex(0x000000, alpha), Hex(0x000000, 0)));
}

void WoodPanel(Canvas& c, float x, float y, float w, float h, float radius, uint64_t seed, Rgba tone) {
    const uint32_t s = uint32_t(seed);
    // A panel 90 high would have planks of 30, clamped to 26, which makes three full planks and a
    // last strip of 12.
    const float plank = std::clamp(h / 3.0f, 12.0f, 26.0f);
    c.FillRoundRect(x, y, w, h, radius, [=](float px, float py) {
        const float band = std::floor((py - y) / plank);
        const float local = (py - y) - band * plank;
        float shade = 0.92f + 0.16f * Noise(band * 13.0f, 0, 1, s);
        // Grain: noise stretched along the planks.
        shade *= 0.88f + 0.24f * Noise(px * 0.08f, py * 1.1f + band * 40, 1.5f, s + 7);
        // With noise between 0 and 1, shade runs from about 0.81 to 1.21. Subtracting 0.8 and
        // scaling by 2.5 spreads that over almost the whole mix from dark to light.
        Rgba col =
            Mix(Darker(tone, 0.25f), Lighter(tone, 0.12f), std::clamp(shade - 0.8f, 0.0f, 1.0f) * 2.5f);
        if (local < 1.6f)
            col = Darker(tone, 0.45f); // seam between planks
        else if (local < 3.2f)
            col = Lighter(col, 0.12f); // lit plank edge
        return col;
    });
    c.StrokeRoundRect(x, y, w, h, radius, std::max(2.0f, std::min(w, h) / 28), Solid(Darker(tone, 0.55f)));
}

void ParchmentPanel(Canvas& c, float x, float y, float w, float h, float radius, uint64_t seed) {
    const float frame = std::clamp(std::min(w, h) * 0.045f, 6.0f, 16.0f);
    WoodPanel(c, x, y, w, h, radius, seed);
    const float ix = x + frame, iy = y + frame, iw = w - 2 * frame, ih = h - 2 * frame;
    // The paper takes its noise from the higher seed bits, apart from the wood's, so seeds below
    // 256 share one paper pattern.
    const uint32_t s = uint32_t(seed >> 8);
    c.FillRoundRect(ix, iy, iw, ih, std::max(2.0f, radius - frame), [=](float px, float py) {
        const float n = Noise(px, py, 28, s) * 0.6f + Noise(px, py, 7, s + 3) * 0.4f;
        // Darker towards the edges, like old paper.
        const float ex = std::min(px - ix, ix + iw - px) / (iw / 2),
                    ey = std::min(py - iy, iy + ih - py) / (ih / 2);
        // The darkening ends a quarter of the way from an edge to the middle. With an inner width
        // of 200, a point 10 in has ex 0.1 and edge 0.6.
        const float edge = 1 - std::clamp(std::min(ex, ey) * 4, 0.0f, 1.0f);
        return Darker(Mix(Hex(0xFBEFCF), Hex(0xF1DDAE), n), 0.18f * edge);
    });
    c.StrokeRoundRect(ix, iy, iw, ih, std::max(2.0f, radius - frame), 2, Solid(Hex(0x7A4E26, 0.8f)));
}

void ButtonFace(Canvas& c, float x, float y, float w, float h, Rgba base, ButtonLook look) {
    const bool over = look == ButtonLook::MouseOver || look == ButtonLook::OnMouseOver;
    const bool on = look == ButtonLook::On || look == ButtonLook::OnMouseOver;
    if (look == ButtonLook::Disabled) base = Mix(base, Hex(0x9E9E9E), 0.8f);
    if (on) base = Darker(base, 0.15f);
    if (over) base = Lighter(base, 0.28f);
    const float r = std::min(h / 2.4f, 14.0f);
    if (over) c.StrokeRoundRect(x, y, w, h, r + 1, 3, Solid(Hex(0xFFE36E)));
    // The face shrinks by 3 under the mouse to leave room for the yellow ring, and by 1 otherwise.
    const float in = over ? 3.0f : 1.0f;
    c.FillRoundRect(x + in, y + in + 1.5f, w - 2 * in, h - 2 * in, r, Solid(Hex(0x000000, 0.25f)));
    c.FillRoundRect(x + in, y + in, w - 2 * in, h - 2 * in - 1.5f, r,
                    Vertical(y, Lighter(base, 0.35f), y + h, Darker(base, 0.25f)));
    // Gloss on the upper half.
    c.FillRoundRect(
        x + in + 4, y + in + 2, w - 2 * in - 8, (h - 2 * in) * 0.42f, r * 0.8f,
        Vertical(y + in, Hex(0xFFFFFF, on ? 0.15f : 0.45f), y + in + h * 0.45f, Hex(0xFFFFFF, 0.05f)));
    c.StrokeRoundRect(x + in, y + in, w - 2 * in, h - 2 * in - 1.5f, r, 2,
                      Solid(on ? Hex(0xFFC107) : Darker(base, 0.5f)));
}

void Label(Canvas& c, const std::string& text, float cx, float cy, float size, Rgba fill, float maxWidth,
           Rgba outline) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.outline = outline;
    style.outlineWidth = std::max(1.0f, size / 11);
    style.maxWidth = maxWidth;
    DrawText(c, text, cx, cy, style);
}

// A dim of 1 gives plain grey and 0 a flat 0.35. At 0.5, white becomes 0.675.
void Greyed(Canvas& c, float dim) {
    c.Map([dim](int, int, Rgba p) {
        const float l = (0.3f * p.r + 0.59f * p.g + 0.11f * p.b) * dim + (1 - dim) * 0.35f;
        return Rgba{l, l, l, p.a};
    });
}

void Silhouette(Canvas& c, Rgba colour) {
    c.Map([colour](int, int, Rgba p) { return Rgba{colour.r, colour.g, colour.b, p.a * colour.a}; });
}

void Tint(Canvas& c, Rgba colour, float amount) {
    c.Map([=](int, int, Rgba p) {
        Rgba t = Mix(p, colour, amount);
        // Restoring alpha keeps transparent pixels transparent whatever the mix did to it.
        t.a = p.a;
        return t;
    });
}

// Ten corners lie 36 degrees apart, tips and notches in turn. The angle is that of the first tip,
// in degrees; -90 points it upwards.
void StarShape(Canvas& c, float cx, float cy, float outer, float inner, const Paint& paint, float angle) {
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2) ? inner : outer;
        const float a = (angle + float(i) * 36.0f) * 3.14159265f / 180.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.FillPolygon(pts, paint);
}

void Sparkle(Canvas& c, float cx, float cy, float size, Rgba colour) {
    c.FillEllipse(cx, cy, size * 0.6f, size * 0.6f,
                  Radial(cx, cy, size * 0.6f, WithAlpha(colour, 0.5f * colour.a), WithAlpha(colour, 0)));
    const float t = size * 0.16f;
    c.FillPolygon({{cx, cy - size},
                   {cx + t, cy - t},
                   {cx + size, cy},
                   {cx + t, cy + t},
                   {cx, cy + size},
                   {cx - t, cy + t},
                   {cx - size, cy},
                   {cx - t, cy - t}},
                  Solid(colour));
}

namespace paint {

void Placeholder(Frame& f) {
    f.canvas.FillRoundRect(1, 1, f.W() - 2, f.H() - 2, 6, Solid(Hex(0x9E9E9E)));
    f.canvas.StrokeRoundRect(1, 1, f.W() - 2, f.H() - 2, 6, 2, Solid(Hex(0x424242)));
    Label(f.canvas, f.name, f.W() / 2, f.H() / 2, 10, Hex(0xFFFFFF), f.W() - 6);
}

} // namespace paint

} // namespace art
