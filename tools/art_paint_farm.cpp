// Things that stand on the farm: plots and crops, the barn, the dispensers,
// the pens, the makers, their masks, and the icons of the goods.
#include "farm/object_kinds.h"
#include "tools/art_paint.h"
#include "tools/art_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace art {

namespace part {

// Paints the farm's objects, their overlays, the walking masks and the icons of the goods. The
// helpers in part draw one object around a point or inside a box handed to them, with glow, frost
// or phase values for motion, and the painters in paint call them with resting values or the
// frame's own phase. A painter takes its size from the Frame and often chooses its drawing by
// f.rule.variant, or by the number TrailingNumber finds in the picture's name. Later shapes cover
// earlier ones, so the order of the draw calls is the depth order.
int TrailingNumber(const std::string& name) {
    // The extension goes first so that a digit in it is not taken for the picture's number. A name
    // without a dot is used whole.
    std::string stem = name.substr(0, name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
    size_t end = stem.size();
    // Letters after the number are skipped, so "crop2_wet.png" gives 2. Only the last run of
    // digits counts.
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(stem[end - 1])))
        --end;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(stem[begin - 1])))
        --begin;
    // Callers rely on -1 for a name without digits: Crop clamps it to stage 0, the trough and bowl
    // to empty, and MakerSupply takes it as not full. The digits must fit an int, as std::stoi
    // throws otherwise.
    return begin == end ? -1 : std::stoi(stem.substr(begin, end - begin));
}

// Compares the tail without regard to case, so "A.PNG" ends with ".png". The casts matter because
// std::tolower is undefined for negative char values, and the length check keeps the index from
// wrapping below zero.
bool NameEndsWith(const std::string& name, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

void Crate(Canvas& c, float x, float y, float w, float h, uint64_t seed) {
    WoodPanel(c, x, y, w, h, 2, seed, Hex(0xC8914F));
    c.Line(x + 3, y + 3, x + w - 3, y + h - 3, 3, Solid(Hex(0x7A4E26, 0.8f)));
    c.Line(x + w - 3, y + 3, x + 3, y + h - 3, 3, Solid(Hex(0x7A4E26, 0.8f)));
    // The frame is drawn after the two diagonal braces so that it covers their ends.
    c.StrokeRoundRect(x + 1, y + 1, w - 2, h - 2, 2, 3, Solid(Hex(0x8A5A2B)));
}

void CrateStack(Canvas& c, float ox, float oy, float jitter, uint64_t seed) {
    SoftShadow(c, ox + 10, oy + 30, 48, 9);
    Crate(c, ox - 32 + jitter, oy - 4, 42, 36, seed);
    Crate(c, ox + 12 - jitter, oy - 4, 42, 36, seed + 1);
    // The top crate's bottom edge is at oy - 4, exactly where the lower two begin. Taking the
    // absolute jitter lifts it on swings to either side: a jitter of -3 moves it 4.5 left and 3
    // up.
    Crate(c, ox - 12 + jitter * 1.5f, oy - 40 - std::fabs(jitter), 42, 36, seed + 2);
}

void Fence(Canvas& c, float x0, float x1, float top, float bottom, Rgba wood) {
    const float h = bottom - top;
    for (float y : {top + h * 0.22f, top + h * 0.62f})
        c.FillRoundRect(x0, y, x1 - x0, std::max(3.0f, h * 0.16f), 2,
                        Vertical(y, Lighter(wood, 0.2f), y + h * 0.16f, Darker(wood, 0.2f)));
    // At least two posts are needed, since the spacing divides by posts - 1. A fence 192 wide gets
    // int(5.6) + 1 = 6 posts whose left edges lie 37.2 apart, the last one ending exactly at x1.
    const int posts = std::max(2, int((x1 - x0) / 34) + 1);
    for (int i = 0; i < posts; ++i) {
        const float px = x0 + (x1 - x0 - 6) * float(i) / float(posts - 1);
        c.FillPolygon({{px, top + 4}, {px + 3, top}, {px + 6, top + 4}, {px + 6, bottom}, {px, bottom}},
                      Horizontal(px, Lighter(wood, 0.1f), px + 6, Darker(wood, 0.3f)));
    }
}

// Paints from back to front: chimney, dome, body, then the mouth. A glow of 0 means a cold oven,
// and larger values widen the fire.
void PieOven(Canvas& c, float ox, float oy, float glow) {
    // Object space: body x -78..40, y -60..62; chimney at 8..26 up to -60.
    SoftShadow(c, ox - 20, oy + 60, 70, 10);
    const auto brick = [=](float px, float py) {
        const float row = std::floor((py - oy) / 9);
        // Odd rows move by half a brick. Above oy the row is negative and fmod gives -1, but a
        // shift of -9 puts the joints in the same places as +9 because they repeat every 18.
        const float shift = std::fmod(row, 2.0f) * 9;
        const bool mortar =
            std::fmod(py - oy + 900, 9.0f) < 1.3f || std::fmod(px - ox + 900 + shift, 18.0f) < 1.3f;
        // Adding 900 in the joint tests keeps the fmod arguments positive, and as a multiple of
        // both 9 and 18 it leaves the pattern where it was.
        return mortar ? Hex(0xD9C7B0) : Mix(Hex(0xB5523B), Hex(0x9A3F2C), Noise(px, py, 6, 11));
    };
    c.FillRect(ox + 8, oy - 58, 18, 26, brick);
    c.FillRect(ox + 5, oy - 60, 24, 5, Solid(Hex(0x5D4037)));
    c.FillEllipse(ox - 19, oy - 22, 60, 38, brick);
    c.FillRoundRect(ox - 78, oy - 28, 118, 90, 6, brick);
    c.StrokeRoundRect(ox - 78, oy - 28, 118, 90, 6, 2, Solid(Hex(0x6D2A1C)));
    // Oven mouth, glowing while it bakes.
    c.FillEllipse(ox - 19, oy + 12, 32, 22, Solid(Hex(0x2B1A12)));
    // At glow 1 the fire has radii 32 by 19, which still fits the 32 by 22 mouth. At values near 0
    // it is a small 4 by 3 ember, so the test is what keeps a cold oven dark.
    if (glow > 0)
        c.FillEllipse(ox - 19, oy + 14, 28 * glow + 4, 16 * glow + 3,
                      Radial(ox - 19, oy + 18, 30, Hex(0xFFD54A, 0.95f), Hex(0xFF6F00, 0.2f)));
    c.StrokeEllipse(ox - 19, oy + 12, 33, 23, 3, Solid(Hex(0x5D4037)));
    DrawEmoji(c, U'🥧', ox - 19, oy - 36, 30);
    // Side counter for the finished pies.
    WoodPanel(c, ox + 38, oy + 20, 58, 10, 2, 5, Hex(0xB07A45));
    c.FillRect(ox + 44, oy + 30, 6, 32, Solid(Hex(0x7A4E26)));
    c.FillRect(ox + 86, oy + 30, 6, 32, Solid(Hex(0x7A4E26)));
}

void IceCreamCart(Canvas& c, float ox, float oy, float frost) {
    // Object space: body x -50..54, y -64..54.
    SoftShadow(c, ox + 2, oy + 52, 58, 9);
    c.FillRoundRect(ox - 50, oy - 20, 104, 70, 8, Vertical(oy - 20, Hex(0xE3F6FF), oy + 50, Hex(0x8FD3F4)));
    c.StrokeRoundRect(ox - 50, oy - 20, 104, 70, 8, 2, Solid(Hex(0x2F7EA8)));
    // Four stripes, each 12 wide with 12 between them, run from ox - 44 to ox + 40, which keeps
    // them inside the body's rounded corners.
    for (int i = 0; i < 4; ++i)
        c.FillRect(ox - 44 + float(i) * 24, oy - 12, 12, 56, Solid(Hex(0xFF8FB1, 0.55f)));
    // Glass dome with scoops.
    c.FillEllipse(ox + 2, oy - 22, 44, 40,
                  Vertical(oy - 62, Hex(0xFFFFFF, 0.75f), oy - 20, Hex(0xBFE9FF, 0.55f)));
    c.StrokeEllipse(ox + 2, oy - 22, 44, 40, 2, Solid(Hex(0x2F7EA8, 0.8f)));
    c.FillRect(ox - 46, oy - 24, 96, 6, Solid(Hex(0x2F7EA8)));
    // The scoops come after the glass so that its white tint does not wash them out.
    DrawEmoji(c, U'🍨', ox - 14, oy - 40, 28);
    DrawEmoji(c, U'🍦', ox + 18, oy - 42, 28);
    c.FillEllipse(ox - 30, oy + 50, 7, 7, Solid(Hex(0x424242)));
    c.FillEllipse(ox + 34, oy + 50, 7, 7, Solid(Hex(0x424242)));
    // Frost lies over the dome and the scoops. It is clear in the middle and reaches half the
    // frost value in opacity at the rim, so the scoops stay visible even at full frost.
    if (frost > 0)
        c.FillEllipse(ox + 2, oy - 22, 46, 42,
                      Radial(ox + 2, oy - 22, 46, Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.5f * frost)));
}

// A negative phase means the machine stands still. From 0 to 1 the wheel makes two turns and the
// needles four swings, all whole numbers, so the last frame of a loop leads back into the first.
void KnittingMachine(Canvas& c, float ox, float oy, float phase) {
    // Object space: body x -56..54, y -46..54.
    SoftShadow(c, ox, oy + 52, 58, 8);
    WoodPanel(c, ox - 56, oy + 10, 110, 14, 3, 21, Hex(0x9C6B3F));
    for (float lx : {-50.0f, 42.0f})
        c.FillRect(ox + lx, oy + 24, 7, 30, Solid(Hex(0x6D4526)));
    // Spinning wheel on the left.
    const float a = phase < 0 ? 0 : phase * 6.2831853f * 2;
    c.StrokeEllipse(ox - 26, oy - 12, 24, 24, 4, Solid(Hex(0x6D4526)));
    for (int k = 0; k < 6; ++k) {
        // The spokes are 60 degrees apart, written in radians.
        const float t = a + float(k) * 1.0471976f;
        c.Line(ox - 26, oy - 12, ox - 26 + 22 * std::cos(t), oy - 12 + 22 * std::sin(t), 2,
               Solid(Hex(0x8A5A2B)));
    }
    c.FillEllipse(ox - 26, oy - 12, 5, 5, Solid(Hex(0x4E342E)));
    c.Line(ox - 26, oy - 12, ox - 34, oy + 10, 4, Solid(Hex(0x6D4526)));
    // Needles and the yarn on the right.
    const float wobble = phase < 0 ? 0 : std::sin(phase * 6.2831853f * 4) * 6;
    DrawEmoji(c, U'🧶', ox + 26, oy - 6, 30);
    c.Line(ox + 10, oy - 36 + wobble, ox + 34, oy + 6, 3, Solid(Hex(0xB0BEC5)));
    // The second needle uses the opposite sign, so one rises by up to 6 while the other sinks.
    // Their red heads further down must use the same offsets or they come off the needles.
    c.Line(ox + 44, oy - 36 - wobble, ox + 20, oy + 6, 3, Solid(Hex(0xB0BEC5)));
    c.FillEllipse(ox + 10, oy - 36 + wobble, 3, 3, Solid(Hex(0xE53935)));
    c.FillEllipse(ox + 44, oy - 36 - wobble, 3, 3, Solid(Hex(0xE53935)));
}

// Draws the pot around its centre with every position multiplied by scale. A negative phase leaves
// out both fire and bubbles, while 0 already counts as cooking.
void CauldronPot(Canvas& c, float cx, float cy, float phase, float scale) {
    const float s = scale;
    SoftShadow(c, cx, cy + 26 * s, 40 * s, 7 * s);
    if (phase >= 0) {
        // The fire under the pot flickers.
        for (int k = 0; k < 5; ++k) {
            const float fx = cx + (float(k) - 2) * 10 * s;
            // Flame height swings between 4 and 16 times the scale, and the 1.7 per flame keeps
            // neighbours out of step. The pot is painted afterwards and hides the tips that reach
            // behind it.
            const float fh = (10 + 6 * std::sin(phase * 25 + float(k) * 1.7f)) * s;
            c.FillPolygon({{fx - 6 * s, cy + 28 * s}, {fx, cy + 28 * s - fh}, {fx + 6 * s, cy + 28 * s}},
                          Vertical(cy + 28 * s - fh, Hex(0xFFE082), cy + 28 * s, Hex(0xFF5722)));
        }
    }
    c.FillEllipse(cx, cy + 4 * s, 36 * s, 26 * s,
                  Radial(cx - 10 * s, cy - 4 * s, 44 * s, Hex(0x5A5A5A), Hex(0x151515)));
    c.FillEllipse(cx, cy - 14 * s, 34 * s, 9 * s, Solid(Hex(0x1E1E1E)));
    c.FillEllipse(cx, cy - 13 * s, 29 * s, 6.5f * s,
                  Radial(cx, cy - 13 * s, 29 * s, Hex(0x9CFF57), Hex(0x3FA62B)));
    c.StrokeEllipse(cx, cy - 14 * s, 35 * s, 10 * s, 3 * s, Solid(Hex(0x3A3A3A)));
    if (phase >= 0) {
        for (int k = 0; k < 4; ++k) {
            // Each bubble rises three times per phase, a quarter of a rise apart from the next. At
            // phase 0.25 and scale 1, bubble 2 has t = 1.25 wrapped to 0.25, so it is 11.5 up with
            // radius 4 and opacity 0.6. It fades to nothing at t = 1, which hides the jump back to
            // the start.
            const float t = std::fmod(phase * 3 + float(k) * 0.25f, 1.0f);
            const float bx = cx + (float(k) - 1.5f) * 14 * s + std::sin(t * 9 + float(k)) * 3 * s;
            const float by = cy - 14 * s - t * 46 * s;
            const float r = (3 + 4 * t) * s;
            c.FillEllipse(bx, by, r, r, Solid(Hex(0xB9FF8A, 0.8f * (1 - t))));
            c.StrokeEllipse(bx, by, r, r, 1.2f, Solid(Hex(0x2E7D32, 0.6f * (1 - t))));
        }
    }
}

void WellBody(Canvas& c, float ox, float oy, float bucket, float phase) {
    // Object space: x -50..58 (centre 4), y -50..38.
    const float cx = ox + 4;
    SoftShadow(c, cx, oy + 34, 52, 9);
    // Stone ring.
    c.FillRoundRect(cx - 40, oy - 2, 80, 38, 10, [=](float px, float py) {
        const float row = std::floor((py - oy) / 9);
        // The 90 keeps the fmod arguments positive. Every other row of stones is shifted by 7,
        // half a stone, and a negative odd row gives -7, which falls on the same joints.
        const bool joint = std::fmod(py - oy + 90, 9.0f) < 1.2f ||
                           std::fmod(px - cx + 90 + std::fmod(row, 2.0f) * 7, 14.0f) < 1.2f;
        return joint ? Hex(0x6E6E6E) : Mix(Hex(0xB8B2A7), Hex(0x8F887C), Noise(px, py, 5, 3));
    });
    c.FillEllipse(cx, oy - 2, 40, 10, Solid(Hex(0x9E978B)));
    c.FillEllipse(cx, oy - 1, 32, 7, Vertical(oy - 8, Hex(0x17415E), oy + 6, Hex(0x2D7FB0)));
    // The glint sways 6 to either side of its place and belongs to the moving well only; a
    // negative phase leaves the water still.
    if (phase >= 0)
        c.FillEllipse(cx - 8 + std::sin(phase * 6.28f) * 6, oy - 2, 6, 1.5f, Solid(Hex(0xFFFFFF, 0.6f)));
    // Posts, roof and crank.
    for (float px : {-38.0f, 32.0f})
        c.FillRect(cx + px, oy - 40, 6, 40, Solid(Hex(0x7A4E26)));
    c.FillPolygon(
        {{cx - 52, oy - 34}, {cx, oy - 52}, {cx + 52, oy - 34}, {cx + 46, oy - 28}, {cx - 46, oy - 28}},
        Vertical(oy - 52, Hex(0xC0392B), oy - 28, Hex(0x8E2A1F)));
    c.Line(cx - 34, oy - 26, cx + 34, oy - 26, 4, Solid(Hex(0x5D4037)));
    c.Line(cx + 38, oy - 26, cx + 50, oy - 18, 3, Solid(Hex(0x5D4037)));
    // Rope and bucket: bucket 0 hangs low, 1 at the top.
    const float by = oy - 4 - bucket * 16;
    c.Line(cx, oy - 26, cx, by - 8, 1.5f, Solid(Hex(0xD7B98E)));
    DrawEmoji(c, U'🪣', cx, by, 18);
}

// The feet stay the fixed point: the figure is placed half its size above feetY. A step of 0 or
// more picks the walking glyph and a negative one the standing glyph.
void FarmerFigure(Canvas& c, float cx, float feetY, float height, float step, bool facingLeft, float lean) {
    // A walking or standing person with the farmer's straw hat.
    const float size = height * 0.92f;
    // The body is highest halfway through a step: a height of 100 at step 0.5 rises by 3. The same
    // formula runs for a standing figure, so a whole number such as -1 keeps it on the ground.
    const float bob = std::fabs(std::sin(step * 3.14159265f)) * height * 0.03f;
    // The shadow leaves out the bob and so stays on the ground while the body moves.
    SoftShadow(c, cx, feetY - height * 0.02f, height * 0.22f, height * 0.05f);
    const float cy = feetY - size / 2 - bob;
    DrawEmoji(c, step >= 0 ? U'🚶' : U'🧍', cx, cy, size, lean, !facingLeft);
    const float hatX = cx + (facingLeft ? -1.0f : 1.0f) * height * 0.02f;
    // The hat hangs on cy and therefore bobs with the head. It turns half as far as the body and
    // the other way.
    DrawEmoji(c, U'👒', hatX, cy - size * 0.40f, height * 0.30f, -lean * 0.5f, !facingLeft);
}

} // namespace part

namespace paint {

namespace {

// Fit an emoji in a box with a little ground shadow.
void EmojiWithShadow(Canvas& c, char32_t cp, float cx, float cy, float size) {
    SoftShadow(c, cx, cy + size * 0.42f, size * 0.36f, size * 0.1f, 0.28f);
    DrawEmoji(c, cp, cx, cy, size);
}

} // namespace

void Icon(Frame& f) {
    Canvas& c = f.canvas;
    // The round motifs are sized by the shorter side, so they stay inside a frame that is not
    // square.
    const float w = f.W(), h = f.H(), m = std::min(w, h);
    switch (f.rule.variant) {
    case 1: // big product: a golden ring and a star
        c.FillEllipse(w / 2, h / 2, m / 2 - 0.5f, m / 2 - 0.5f,
                      Radial(w / 2, h / 2 - 3, m / 2, Hex(0xFFF3B0), Hex(0xF2B632)));
        c.StrokeEllipse(w / 2, h / 2, m / 2 - 0.5f, m / 2 - 0.5f, 1.5f, Solid(Hex(0xA66F00)));
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2 + 1, m * 0.74f);
        // The star's centre is one star radius from the top and right edges, so its circle just
        // touches both. For m = 30 that is 6 from each.
        StarShape(c, w - m * 0.2f, m * 0.2f, m * 0.2f, m * 0.09f, Solid(Hex(0xFFEB3B)));
        break;
    case 2: // thought bubble over an animal
        // The bubble sits 2 above the middle and ends at h - 6, which leaves the strip below it
        // for the small trailing bubble.
        c.FillEllipse(w / 2, h / 2 - 2, w / 2 - 1, h / 2 - 4, Solid(Hex(0xFFFFFF)));
        c.StrokeEllipse(w / 2, h / 2 - 2, w / 2 - 1, h / 2 - 4, 1.5f, Solid(Hex(0x5D4037)));
        c.FillEllipse(w * 0.3f, h - 3, 2.5f, 2.5f, Solid(Hex(0xFFFFFF)));
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2 - 2, m * 0.62f);
        break;
    case 3: // queue mark: a pin
        c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1,
                      Radial(w / 2 - 2, h / 2 - 2, w / 2, Hex(0xFFF59D), Hex(0xFFA000)));
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 1.5f, Solid(Hex(0x5D4037)));
        c.FillEllipse(w / 2, h / 2, 3, 3, Solid(Hex(0xFFFFFF)));
        break;
    case 4: // out of magic powder: sparkles behind a red "no" ring
        c.FillEllipse(w / 2, h / 2, m / 2 - 1, m / 2 - 1, Solid(Hex(0xFFFFFF, 0.85f)));
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, m * 0.6f);
        c.StrokeEllipse(w / 2, h / 2, m / 2 - 3, m / 2 - 3, 5, Solid(Hex(0xE53935)));
        // The slash reaches 0.32 of m along both axes. For m = 40 that is about 18.1 from the
        // centre, enough to meet the ring at radius 17.
        c.Line(w / 2 - m * 0.32f, h / 2 - m * 0.32f, w / 2 + m * 0.32f, h / 2 + m * 0.32f, 5,
               Solid(Hex(0xE53935)));
        break;
    default:
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, m * 0.94f);
        break;
    }
}

void CarriedItem(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const char32_t e = RuleEmoji(f);
    switch (f.rule.variant) {
    case 1: // a box holding a crop
    case 2: // a big box
    // The emptiness comes from the rule's emoji and not from this variant: with no glyph,
    // RuleEmoji gives 0 and the filling is skipped.
    case 4: // an empty box
    {
        const bool big = f.rule.variant == 2;
        SoftShadow(c, w / 2, h - 4, w * 0.42f, 4);
        if (e) {
            // The three goods are drawn before the crate, whose front then hides their lower
            // parts. The middle one sits 3 higher than its neighbours.
            for (int k = 0; k < 3; ++k)
                DrawEmoji(c, e, w / 2 + float(k - 1) * 12, h * 0.38f - float(k % 2) * 3, big ? 22 : 18);
        }
        part::Crate(c, big ? 4 : 8, h * 0.42f, big ? w - 8 : w - 16, h * 0.54f, f.seed);
        if (big) StarShape(c, w - 8, 8, 8, 3.5f, Solid(Hex(0xFFEB3B)));
        break;
    }
    case 3: // a big product
        c.FillEllipse(w / 2, h / 2, h * 0.48f, h * 0.48f,
                      Radial(w / 2, h / 2, h * 0.5f, Hex(0xFFF59D, 0.9f), Hex(0xFFC107, 0)));
        DrawEmoji(c, e, w / 2, h / 2, h * 0.92f);
        StarShape(c, w - 10, 9, 8, 3.5f, Solid(Hex(0xFFEB3B)));
        break;
    case 5: // a portion of magic powder
        c.FillPolygon(
            {{w / 2 - 13, h - 6}, {w / 2 - 9, h * 0.4f}, {w / 2 + 9, h * 0.4f}, {w / 2 + 13, h - 6}},
            Vertical(h * 0.4f, Hex(0xB39DDB), h, Hex(0x6A4FB3)));
        c.FillEllipse(w / 2, h * 0.4f, 9, 3, Solid(Hex(0x8E6FD8)));
        Sparkle(c, w / 2 - 8, h * 0.25f, 6, Hex(0xFFF59D));
        Sparkle(c, w / 2 + 9, h * 0.18f, 5, Hex(0xFFFFFF));
        break;
    default:
        EmojiWithShadow(c, e, w / 2, h / 2, h * 0.9f);
        break;
    }
}

void Soil(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const uint32_t s = uint32_t(f.seed);
    // A puddle is complete after its two ellipses and returns before the bed, furrows and specks
    // are drawn.
    if (f.rule.variant == 2) { // puddle
        c.FillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 3, Solid(Hex(0x3B8FD0, 0.55f)));
        c.FillEllipse(w / 2 - 8, h / 2 - 3, w / 5, h / 8, Solid(Hex(0xFFFFFF, 0.35f)));
        return;
    }
    // Wetness changes the colours and adds a glint at the end. The outline and furrows stay the
    // same, so a bed does not change shape when it is watered.
    const bool wet = f.rule.variant == 1;
    const Rgba earth = wet ? Hex(0x5E3A22) : Hex(0x8E6039);
    const Rgba groove = wet ? Hex(0x38210F) : Hex(0x5E3C20);
    SoftShadow(c, w / 2, h / 2 + 3, w / 2, h / 2 - 4, 0.25f);
    c.FillRoundRect(2, 5, w - 4, h - 10, 10, [=](float px, float py) {
        return Mix(Lighter(earth, 0.08f), Darker(earth, 0.12f), Noise(px, py, 5, s));
    });
    // Three furrows across the bed, each with a lit ridge below it.
    for (int k = 1; k <= 3; ++k) {
        // Dividing by 4 spaces the furrows evenly and leaves the bed's edges free. A picture 50
        // high has them at 15, 25 and 35.
        const float y = 5 + (h - 10) * float(k) / 4;
        c.Line(7, y, w - 7, y, 3, Solid(WithAlpha(groove, 0.9f)));
        c.Line(8, y + 2.5f, w - 8, y + 2.5f, 1.5f, Solid(Lighter(earth, 0.25f)));
    }
    Random rnd(f.seed);
    for (int k = 0; k < 14; ++k)
        c.FillEllipse(rnd.Uniform(8, w - 8), rnd.Uniform(9, h - 9), 1.4f, 1.1f, Solid(Lighter(earth, 0.3f)));
    c.StrokeRoundRect(2, 5, w - 4, h - 10, 10, 2, Solid(Darker(groove, 0.2f)));
    if (wet) c.FillEllipse(w * 0.35f, h * 0.32f, w * 0.14f, h * 0.05f, Solid(Hex(0xFFFFFF, 0.3f)));
}

void Crop(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const char32_t crop = RuleEmoji(f);
    // The plants stand on this line, two thirds down the picture. The emoji centres are set above
    // it by fixed pixels, so a larger frame gives more margin and not larger plants.
    const float baseY = h * 0.66f;
    // Withering is tested before the stage, so the number in the name has no effect here. Tint
    // recolours the whole canvas and has to follow the drawing.
    if (f.rule.variant == 9) { // withered
        DrawEmoji(c, U'🥀', w / 2, h / 2, h * 0.85f, 20);
        Tint(c, Hex(0x7B5B3A), 0.45f);
        return;
    }
    // Stages run from 0, just sown, to 3, ripe. A name without a number gives -1 and becomes 0,
    // and anything above 3 counts as ripe.
    const int stage = std::clamp(part::TrailingNumber(f.name), 0, 3);
    if (stage == 0) {
        for (int k = 0; k < 5; ++k)
            c.FillEllipse(12 + float(k) * 8.5f, baseY + float(k % 2) * 4, 2, 1.6f, Solid(Hex(0xE8D29A)));
        DrawEmoji(c, U'🌱', w / 2, baseY - 8, 18);
        return;
    }
    if (stage == 1) {
        DrawEmoji(c, U'🌱', w / 2 - 12, baseY - 11, 25);
        DrawEmoji(c, U'🌱', w / 2 + 12, baseY - 9, 23);
        return;
    }
    if (stage == 2) {
        DrawEmoji(c, U'🌿', w / 2, baseY - 18, 40);
        // A small picture of the crop beside the leaves already tells what is growing.
        DrawEmoji(c, crop, w / 2 + 9, baseY - 10, 17);
        return;
    }
    // Only ripe crops get this far. Variants 1, 3 and 4 draw fixed glyphs, so a new emoji in their
    // rule changes stage 2 but not the ripe picture; the default case does use it.
    switch (f.rule.variant) {
    case 1: // orange: a small tree hung with fruit
        DrawEmoji(c, U'🌳', w / 2, baseY - 24, 54);
        // Spelling out std::pair in the first entry fixes the element type, which lets the other
        // entries be plain braces.
        for (auto [dx, dy] : {std::pair{-12.f, -26.f}, {8.f, -32.f}, {14.f, -18.f}, {-4.f, -14.f}})
            DrawEmoji(c, U'🍊', w / 2 + dx, baseY + dy, 13);
        break;
    case 3: // watermelon lying in its leaves
        DrawEmoji(c, U'🍃', w / 2 - 14, baseY - 10, 20, -20);
        DrawEmoji(c, U'🍃', w / 2 + 14, baseY - 12, 20, 30);
        DrawEmoji(c, U'🍉', w / 2, baseY - 9, 40);
        break;
    case 4: // strawberries under leaves
        DrawEmoji(c, U'🌿', w / 2, baseY - 20, 40);
        DrawEmoji(c, U'🍓', w / 2 - 14, baseY - 6, 20);
        DrawEmoji(c, U'🍓', w / 2 + 13, baseY - 8, 20);
        DrawEmoji(c, U'🍓', w / 2, baseY - 2, 19);
        break;
    default: // flowers, corn, wheat: three stems
        DrawEmoji(c, crop, w / 2 - 15, baseY - 20, 34, -14);
        DrawEmoji(c, crop, w / 2 + 15, baseY - 20, 34, 14);
        // The middle stem is larger, stands higher and is drawn last, so it covers the two that
        // lean outwards.
        DrawEmoji(c, crop, w / 2, baseY - 25, 38);
        break;
    }
}

void Barn(Frame& f) {
    Canvas& c = f.canvas;
    const float ox = f.W() / 2, oy = f.H() / 2; // the barn's point on the canvas
    const uint32_t s = uint32_t(f.seed);
    // Returns a painter for one base colour, so shed and barn share the same boards. The gaps are
    // 12 apart and counted from ox; adding 300, a multiple of 12, keeps the fmod argument positive
    // without moving them.
    const auto boards = [=](Rgba base) {
        return [=](float px, float py) {
            const bool gap = std::fmod(px - ox + 300, 12.0f) < 1.2f;
            const Rgba col = Mix(base, Darker(base, 0.25f), Noise(px * 0.3f, py * 0.05f, 1, s));
            return gap ? Darker(base, 0.45f) : col;
        };
    };
    SoftShadow(c, ox - 10, oy + 96, 130, 10);
    // Lean-to shed on the right.
    c.FillRect(ox + 55, oy + 14, 70, 84, boards(Hex(0xB03A2E)));
    c.FillPolygon({{ox + 50, oy + 18}, {ox + 60, oy - 2}, {ox + 129, oy + 12}, {ox + 129, oy + 20}},
                  Vertical(oy - 2, Hex(0x6D4C41), oy + 20, Hex(0x4E342E)));
    c.FillRoundRect(ox + 78, oy + 36, 26, 22, 3, Solid(Hex(0x2E2E2E)));
    c.StrokeRoundRect(ox + 78, oy + 36, 26, 22, 3, 3, Solid(Hex(0xF5F5F5)));
    c.Line(ox + 91, oy + 36, ox + 91, oy + 58, 2, Solid(Hex(0xF5F5F5)));
    // Main barn with its gambrel roof; the ridge is where the rooster stands.
    c.FillPolygon(
        {{ox - 118, oy - 6}, {ox - 118, oy + 98}, {ox + 60, oy + 98}, {ox + 60, oy - 6}, {ox - 29, oy - 30}},
        boards(Hex(0xC0392B)));
    // The first five corners follow the top of the roof from left eave to right eave, and the last
    // five return along its underside. Changing their order would make the outline cross itself.
    c.FillPolygon({{ox - 126, oy - 4},
                   {ox - 104, oy - 30},
                   {ox - 29, oy - 44},
                   {ox + 46, oy - 30},
                   {ox + 68, oy - 4},
                   {ox + 60, oy + 2},
                   {ox + 40, oy - 22},
                   {ox - 29, oy - 34},
                   {ox - 98, oy - 22},
                   {ox - 118, oy + 2}},
                  Vertical(oy - 44, Hex(0x795548), oy, Hex(0x4E342E)));
    c.StrokeEllipse(ox - 29, oy - 14, 9, 9, 3, Solid(Hex(0xF5F5F5)));
    c.FillEllipse(ox - 29, oy - 14, 7, 7, Solid(Hex(0x3E2723)));
    // Door opening (the doors are their own pictures) with a white frame.
    c.FillRect(ox - 100, oy - 6, 104, 104, Solid(Hex(0x2B1A12)));
    c.StrokeRoundRect(ox - 103, oy - 9, 110, 108, 2, 4, Solid(Hex(0xF5F5F5)));
    c.FillRect(ox - 118, oy + 94, 178, 4, Solid(Hex(0x5D4037)));
    // A bale of hay by the shed.
    c.FillRoundRect(ox + 62, oy + 72, 40, 26, 5, Vertical(oy + 72, Hex(0xF9D56E), oy + 98, Hex(0xD9A93A)));
    c.Line(ox + 76, oy + 72, ox + 76, oy + 98, 1.5f, Solid(Hex(0xB8862B)));
    c.Line(ox + 90, oy + 72, ox + 90, oy + 98, 1.5f, Solid(Hex(0xB8862B)));
}

void BarnPart(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    if (f.rule.variant == 0) { // yard in front of the barn
        const uint32_t s = uint32_t(f.seed);
        const auto dirt = [=](float px, float py) {
            return Mix(Hex(0xC9A36B, 0.9f), Hex(0xA9824E, 0.9f), Noise(px, py, 6, s));
        };
        c.FillEllipse(w / 2, h * 0.9f, w / 2 - 2, h * 0.14f, dirt);
        // The path widens from 100 at the top to 120 at the lower edge, which makes it seem to
        // come towards the viewer. It lies left of the middle, as the door opening in Barn does.
        c.FillPolygon({{w / 2 - 102, h * 0.86f}, {w / 2 - 2, h * 0.86f}, {w / 2 + 8, h}, {w / 2 - 112, h}},
                      dirt);
        return;
    }
    // Closed doors: two leaves with white braces.
    for (int leaf = 0; leaf < 2; ++leaf) {
        // The leaves meet exactly in the middle. With w = 106 they cover 3 to 53 and 53 to 103,
        // and the seed differs by one so that their grain is not the same.
        const float x = 3 + float(leaf) * (w / 2 - 3), lw = w / 2 - 3;
        WoodPanel(c, x, 2, lw, h - 4, 2, f.seed + uint64_t(leaf), Hex(0xB03A2E));
        c.StrokeRoundRect(x + 3, 5, lw - 6, h - 10, 1, 4, Solid(Hex(0xF5F5F5)));
        c.Line(x + 5, 7, x + lw - 5, h - 7, 4, Solid(Hex(0xF5F5F5)));
        c.Line(x + lw - 5, 7, x + 5, h - 7, 4, Solid(Hex(0xF5F5F5)));
    }
}

void Well(Frame& f) {
    // The resting well: the bucket hangs low, and the phase of -1 leaves out the glint on the
    // water.
    part::WellBody(f.canvas, f.W() / 2, f.H() / 2, 0, -1);
}

void Crates(Frame& f) {
    if (f.count > 1 || f.rule.variant == 1) {
        // The shaking strip: its frame centre lies (12, -8) from the crates'
        // point, which so falls at (36, 50) of the frame.
        const float jitter = std::sin(f.Phase() * 6.2831853f) * 3;
        part::CrateStack(f.canvas, 36, 50, jitter, 7);
        return;
    }
    part::CrateStack(f.canvas, f.W() / 2, f.H() / 2, 0, 7);
}

void BroomStand(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    SoftShadow(c, w / 2, h - 6, 20, 5);
    c.FillRect(w / 2 - 3, 10, 6, h - 14, Solid(Hex(0x7A4E26)));
    c.FillRect(w / 2 - 14, h - 10, 28, 6, Solid(Hex(0x5D4037)));
    c.FillRect(w / 2 - 12, 12, 24, 4, Solid(Hex(0x5D4037)));
    DrawEmoji(c, U'🧹', w / 2 + 4, h / 2, h * 0.7f, 20);
}

void PowderBag(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    SoftShadow(c, w / 2, h - 6, 28, 6);
    c.FillPolygon({{w / 2 - 26, h - 6},
                   {w / 2 - 30, h * 0.55f},
                   {w / 2 - 14, h * 0.3f},
                   {w / 2 + 14, h * 0.3f},
                   {w / 2 + 30, h * 0.55f},
                   {w / 2 + 26, h - 6}},
                  Radial(w / 2 - 8, h * 0.5f, h * 0.6f, Hex(0xB39DDB), Hex(0x5E35B1)));
    c.FillPolygon(
        {{w / 2 - 14, h * 0.3f}, {w / 2 - 20, h * 0.14f}, {w / 2 + 20, h * 0.14f}, {w / 2 + 14, h * 0.3f}},
        Solid(Hex(0x7E57C2)));
    // The cord lies on the line where the bag and its neck meet and hides the seam between the two
    // polygons.
    c.Line(w / 2 - 15, h * 0.3f, w / 2 + 15, h * 0.3f, 4, Solid(Hex(0xFFD54A)));
    StarShape(c, w / 2, h * 0.62f, 13, 5.5f, Solid(Hex(0xFFEB3B)));
    Sparkle(c, w / 2 - 18, h * 0.12f, 7, Hex(0xFFF59D));
    Sparkle(c, w / 2 + 20, h * 0.22f, 5, Hex(0xFFFFFF));
}

void Pen(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const uint32_t s = uint32_t(f.seed);
    const auto dirt = [=](float px, float py) {
        return Mix(Hex(0xB88A55), Hex(0x9C7040), Noise(px, py, 7, s) * 0.8f + Noise(px, py, 2, s + 1) * 0.2f);
    };
    // Halving x and doubling y stretches the noise into streaks four times as wide as they are
    // high, which reads as lying straw.
    const auto straw = [=](float px, float py) {
        return Mix(Hex(0xE9C977), Hex(0xC9A24E), Noise(px * 0.5f, py * 2, 3, s));
    };
    switch (f.rule.variant) {
    case 0: // the cow in its pen (a still for the move question)
    case 1: // the cow pen's ground and back fence
    {
        // The pen's ground lies where the cow's footprint is: centre
        // (-3, 12) from the picture centre for the ground picture.
        const float gx = f.rule.variant == 1 ? w / 2 - 3 : w / 2,
                    gy = f.rule.variant == 1 ? h / 2 + 12 : h / 2;
        c.FillEllipse(gx, gy + 8, 96, 50, dirt);
        part::Fence(c, gx - 96, gx + 96, gy - 56, gy - 20, Hex(0xB07A45));
        // Here the cow stands between the two fences, so the front one is drawn after it. The
        // ground picture stops at the back fence, and PenPart supplies the front fence as a
        // picture of its own, which leaves room for an animal between the layers.
        if (f.rule.variant == 0) {
            DrawEmoji(c, U'🐄', gx + 8, gy - 4, 92);
            part::Fence(c, gx - 90, gx + 90, gy + 26, gy + 60, Hex(0xB07A45));
        }
        break;
    }
    case 2: // sheep pen: straw ground and back fence; the pen's point is at
            // (78, 66) of this picture
    {
        const float gx = 78, gy = 66;
        c.FillEllipse(gx, gy + 4, 70, 48, straw);
        part::Fence(c, gx - 72, gx + 72, gy - 56, gy - 24, Hex(0xC8914F));
        break;
    }
    default: // chicken coop: a hen house on the left and a straw run
    {
        const float fy = 34; // top of the footprint on this picture
        c.FillRoundRect(8, fy + 6, w - 16, h - fy - 10, 10, straw);
        // Hen house, its door where the nest sits.
        c.FillRect(18, 18, 74, 64, [=](float px, float py) {
            return std::fmod(py + 100, 10.0f) < 1.2f ? Hex(0x8E5B2F)
                                                     : Mix(Hex(0xE0B070), Hex(0xC8914F), Noise(px, py, 5, s));
        });
        // The roof overhangs the house by 8 on both sides, and its ridge at y = -2 lies just above
        // the top of the picture.
        c.FillPolygon({{10, 22}, {55, -2}, {100, 22}}, Vertical(0, Hex(0xC0392B), 22, Hex(0x8E2A1F)));
        c.FillRoundRect(36, 46, 34, 36, 14, Solid(Hex(0x3E2723)));
        part::Fence(c, 96, w - 10, fy - 8, fy + 18, Hex(0xD7B98E));
        break;
    }
    }
}

void PenPart(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    switch (f.rule.variant) {
    case 0: // trough: the number is the hay in it (1 empty .. 4 full)
    {
        // The names count from 1 and the fill from 0, so 1 gives level 0 and 4 gives level 3. A
        // missing number is also clamped to empty.
        const int level = std::clamp(part::TrailingNumber(f.name) - 1, 0, 3);
        c.FillPolygon({{2, 10}, {w - 2, 10}, {w - 8, h - 4}, {8, h - 4}},
                      Vertical(10, Hex(0xA8713A), h, Hex(0x6E4727)));
        c.FillRect(4, 8, w - 8, 5, Solid(Hex(0x7A4E26)));
        // Each level adds two tufts, 6.5 apart, so a full trough has six. Their tilt runs through
        // -15, 0 and 15 degrees to make the hay look loose.
        for (int k = 0; k < level * 2; ++k)
            DrawEmoji(c, RuleEmoji(f), 12 + float(k) * 6.5f, 10 - float(k % 2) * 2, 16,
                      float(k % 3) * 15 - 15);
        break;
    }
    case 1: // the cow pen's front fence
        part::Fence(c, 10, w - 20, h - 36, h - 4, Hex(0xB07A45));
        break;
    case 2: // the sheep pen's front fence (same frame as the back fence)
        part::Fence(c, 8, w - 46, 96, 124, Hex(0xC8914F));
        break;
    case 3: // the coop's front fence
        part::Fence(c, 96, w - 10, h - 22, h - 2, Hex(0xD7B98E));
        break;
    case 4: // empty nest
    case 5: // nest with eggs
        c.FillEllipse(w / 2, h / 2 + 4, w / 2 - 2, h / 2 - 5,
                      Radial(w / 2, h / 2, w / 2, Hex(0xE9C977), Hex(0xA67C2E)));
        c.FillEllipse(w / 2, h / 2 + 2, w / 2 - 9, h / 2 - 10, Solid(Hex(0x8A6428)));
        // Both nests share the drawing above, and only the eggs differ, so swapping the pictures
        // does not move the nest.
        if (f.rule.variant == 5)
            for (int k = 0; k < 3; ++k)
                DrawEmoji(c, U'🥚', w / 2 + float(k - 1) * 10, h / 2 - 2 + float(k % 2) * 2, 14);
        break;
    case 6: // feed bowl: 1 empty .. 4 full
    {
        const int level = std::clamp(part::TrailingNumber(f.name) - 1, 0, 3);
        c.FillEllipse(w / 2, h / 2 + 3, w / 2 - 1, h / 2 - 5, Solid(Hex(0x90A4AE)));
        c.FillEllipse(w / 2, h / 2, w / 2 - 4, h / 2 - 8, Solid(Hex(0x546E7A)));
        // Grains fill rows of five. A full bowl has nine, five in the first row and four in the
        // second; k / 5 is meant to be a whole-number division, as it gives the row.
        for (int k = 0; k < level * 3; ++k)
            c.FillEllipse(w / 2 - 10 + float(k % 5) * 5, h / 2 - 1 + float(k / 5) * 2, 2.5f, 2,
                          Solid(Hex(0xFFD54A)));
        break;
    }
    default: // shears hanging on the sheep pen's right post
        DrawEmoji(c, U'✂', w - 44, 34, 26, 90);
        break;
    }
}

void Maker(Frame& f) {
    Canvas& c = f.canvas;
    const float ox = f.W() / 2, oy = f.H() / 2;
    switch (f.rule.variant) {
    case 0:
        part::PieOven(c, ox, oy, 0);
        break;
    case 1:
        part::IceCreamCart(c, ox, oy, 0);
        break;
    default:
        // The -1 is the knitting machine's resting value, while the oven and the cart rest at 0.
        // Any variant other than 0 and 1 ends up here.
        part::KnittingMachine(c, ox, oy, -1);
        break;
    }
}

void MakerSupply(Frame& f) {
    Canvas& c = f.canvas;
    // Overlays drawn on the maker's own origin: spots in object space.
    struct Spot {
        float x, y;
    };
    // pie (overlay centre is the pie maker's point + (-7, -18)), ice cream
    // (+(-3, -4)); the sweater maker's supplies are small pictures of their own.
    static const Spot kSpots[] = {{-70, 52}, {-48, 56}, {14, 56}, {36, 52}, {-42, 40}, {-14, 44}};
    // The basket is drawn as full only from number 4 upwards; lower numbers, or none, show it
    // empty.
    const bool full = part::TrailingNumber(f.name) >= 4;
    const char32_t e = RuleEmoji(f);
    if (f.rule.variant == 6) {
        const float w = f.W(), h = f.H();
        c.FillEllipse(w / 2, h - 8, w / 2 - 2, 7, Solid(Hex(0x8A5A2B)));
        c.FillEllipse(w / 2, h - 10, w / 2 - 5, 4, Solid(Hex(0x5D3A1E)));
        if (full) DrawEmoji(c, e, w / 2, h / 2 - 2, h * 0.8f);
        return;
    }
    const bool pie = f.rule.variant < 4;
    // Undoes the overlay's offset to find the maker's own point again. On a 200 by 160 pie overlay
    // that point is (107, 98), so variant 2 puts its basket at (121, 154). If the overlay's
    // placement changes, these numbers must change with it.
    const float cx = f.W() / 2 + (pie ? 7.0f : 3.0f), cy = f.H() / 2 + (pie ? 18.0f : 4.0f);
    const Spot s = kSpots[f.rule.variant];
    const float x = cx + s.x, y = cy + s.y;
    // A little basket; filled it shows the ingredient.
    c.FillPolygon({{x - 11, y}, {x + 11, y}, {x + 8, y + 10}, {x - 8, y + 10}},
                  Vertical(y, Hex(0xC8914F), y + 10, Hex(0x8A5A2B)));
    c.StrokeEllipse(x, y, 11, 3, 1.5f, Solid(Hex(0x6E4727)));
    if (full) DrawEmoji(c, e, x, y - 5, 18);
}

void ProductPlank(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    c.FillRect(w / 2 - 3, h * 0.55f, 6, h * 0.45f, Solid(Hex(0x6E4727)));
    WoodPanel(c, 2, 3, w - 4, h * 0.6f, 4, f.seed, Hex(0xC8914F));
    const char32_t e = RuleEmoji(f);
    // Plank 1 is the empty sign, the other numbers show the product.
    const bool empty = part::TrailingNumber(f.name) == 1 || !e;
    if (!empty) DrawEmoji(c, e, w / 2, h * 0.32f, h * 0.5f);
}

void Mask(Frame& f) {
    // Opaque black where the farmer cannot walk, transparent elsewhere; no
    // soft edge, so the game's exact-black test takes every drawn pixel.
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Pixel centres are scaled to run from -1 to 1 across the picture, so one test fits
            // every size. In a rectangle 100 wide, column 1 is at -0.97 and stays out, while
            // column 2 at -0.95 is in.
            const float px = (float(x) + 0.5f - w / 2) / (w / 2), py = (float(y) + 0.5f - h / 2) / (h / 2);
            const bool inside = f.rule.variant == 1 ? (std::fabs(px) < 0.96f && std::fabs(py) < 0.9f)
                                                    : (px * px + py * py <= 1.0f);
            uint8_t* p = c.Pixels().At(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = inside ? 255 : 0;
        }
}

void RingMask(Frame& f) {
    const farm_kinds::TObjectKind* kind = farm_kinds::FindKindOfPicture(f.name);
    // Pictures without a known kind or without anchors get the plain mask. This return also
    // guarantees at least one point for the divisions and the ring.size() - 1 below.
    if (!kind || kind->anchors.empty()) return Mask(f);
    Canvas& c = f.canvas;
    // The canvas centre is the mask's centre: the object's point moved by the
    // mask offsets, at half size.
    std::vector<Point> ring;
    float cx = 0, cy = 0;
    for (const farm_kinds::TAnchor& a : kind->anchors) {
        // Halving as a float keeps the half pixel of an odd offset. An anchor 41 to the right of
        // the mask's point lands 20.5 right of the canvas centre.
        ring.push_back({f.W() / 2 + float(a.x - kind->maskx) / 2, f.H() / 2 + float(a.y - kind->masky) / 2});
        cx += ring.back().x;
        cy += ring.back().y;
    }
    // The middle is the average of the corners, so closely spaced anchors pull it towards them.
    cx /= float(ring.size());
    cy /= float(ring.size());
    // Pulled towards the middle by three mask pixels (six on the farm).
    constexpr float margin = 3;
    for (Point& p : ring) {
        const float dx = p.x - cx, dy = p.y - cy, d = std::sqrt(dx * dx + dy * dy);
        // Each corner moves straight towards the middle: at distance 15 the factor is 0.8 and it
        // ends at 12. Corners within the margin land on the middle itself, which avoids a division
        // by zero and keeps them from passing to the other side.
        const float k = d > margin ? (d - margin) / d : 0;
        p = {cx + dx * k, cy + dy * k};
    }
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            bool inside = false;
            // Counts the edges that cross the pixel's row to its right; an odd count means inside.
            // Starting j at the last corner includes the closing edge, so the anchors must be
            // listed in order around the outline.
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const Point &a = ring[i], &b = ring[j];
                // The first test passes only if the edge's ends lie on different sides of the row,
                // so b.y - a.y cannot be zero in the division after it.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            uint8_t* p = c.Pixels().At(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = inside ? 255 : 0;
        }
}

void Still(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H(), m = std::min(w, h);
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    // All the cases below read cps[0], so an empty list has to leave the picture blank here.
    if (cps.empty()) return;
    switch (f.rule.variant) {
    case 1: // a face holding a camera
        DrawEmoji(c, cps[0], w / 2, h * 0.42f, m * 0.8f);
        if (cps.size() > 1) DrawEmoji(c, cps[1], w / 2 + m * 0.08f, h * 0.72f, m * 0.48f, -8);
        break;
    case 2: // a sitting animal with its shadow
        SoftShadow(c, w / 2, h - 5, w * 0.38f, 4);
        DrawEmoji(c, cps[0], w / 2, h / 2, m * 0.96f);
        break;
    case 3: // a woolly sheep
    case 4: // a shaved sheep (pinkish, thin)
        SoftShadow(c, w / 2, h - 10, w * 0.36f, 6);
        DrawEmoji(c, cps[0], w / 2, h / 2 + 6, m * (f.rule.variant == 3 ? 0.86f : 0.72f));
        // The tint follows the drawing because it recolours the whole canvas, the shadow included.
        // It keeps alpha, so the background stays transparent.
        if (f.rule.variant == 4) Tint(c, Hex(0xF8BBD0), 0.35f);
        break;
    case 5: // a burst behind the first
        // The second glyph is drawn first and so lies behind. With a single glyph, 1 % 1 is 0 and
        // the burst repeats it, which keeps the index in range.
        DrawEmoji(c, cps[1 % cps.size()], w * 0.62f, h * 0.4f, m * 0.7f);
        DrawEmoji(c, cps[0], w * 0.45f, h * 0.58f, m * 0.7f, -20);
        break;
    default:
        DrawEmoji(c, cps[0], w / 2, h / 2, m * 0.9f);
        break;
    }
}

} // namespace paint

} // namespace art
