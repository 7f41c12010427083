// The strips: every frame differs, so each animation visibly moves (a step,
// a bob, a turn, a growing stage). A frame's place in the whole animation
// (over all its strips) drives the motion, so strips join without a jump.
#include "tools/art_paint.h"
#include "tools/art_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art::paint {

namespace {

constexpr float kTau = 6.2831853f;

// The word must be given in lower case, and it counts wherever it stands in the name.
bool Has(const std::string& name, const char* word) {
    std::string lower = name;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(word) != std::string::npos;
}

// Which way a strip looks, from words in its name.
struct Facing {
    bool left = true; // the side the creature faces
    bool up = false;  // walking away from the viewer
    bool down = false;
    bool diagonal = false;
};

// A name with "upright" sets up, clears left and is diagonal; one with only "up" keeps left at its
// default and is not.
Facing FacingOf(const std::string& name) {
    Facing f;
    f.up = Has(name, "up");
    f.down = Has(name, "down");
    if (Has(name, "right")) f.left = false;
    f.diagonal = (f.up || f.down) && (Has(name, "left") || Has(name, "right"));
    return f;
}

// Emoji that look to the right as drawn; the others look to the left.
bool LooksRight(char32_t cp) {
    return cp == U'🐦' || cp == U'🐤';
}

// Whole cycles of a motion over the animation: about one every 12 frames.
float Cycles(const Frame& f, float per = 12) {
    // Rounded to a whole number so that the last frame leads back into the first: 30 frames give 3
    // cycles, and short strips still get 1.
    return std::max(1.0f, std::round(float(f.count) / per));
}

// Three puffs a third of a cycle apart; each grows and rises while it fades, so it is invisible by
// the time it jumps back to the start. t may run past 1 but must not be negative.
void Dust(Canvas& c, float x, float y, float t, float size) {
    for (int k = 0; k < 3; ++k) {
        const float a = std::fmod(t + float(k) / 3, 1.0f);
        c.FillEllipse(x + float(k) * size * 0.3f, y - a * size * 0.4f, size * (0.2f + a * 0.3f),
                      size * (0.15f + a * 0.2f), Solid(Hex(0xD7C3A0, 0.55f * (1 - a))));
    }
}

void Note(Canvas& c, const std::string& text, float x, float y, float size, float alpha) {
    if (alpha <= 0.02f) return;
    TextStyle style;
    style.size = size;
    style.fill = Hex(0xFFFFFF, alpha);
    style.outline = Hex(0x3B2410, alpha);
    style.outlineWidth = std::max(1.5f, size / 8);
    DrawText(c, text, x, y, style);
}

// Seven overlapping puffs in a ring, and one in the middle to close the gap. The ring reaches
// about 5% beyond rx and ry, since 0.55 + 0.5 is 1.05.
void WoolCloud(Canvas& c, float cx, float cy, float rx, float ry, float alpha) {
    for (int k = 0; k < 7; ++k) {
        const float a = float(k) / 7 * kTau;
        c.FillEllipse(cx + std::cos(a) * rx * 0.55f, cy + std::sin(a) * ry * 0.5f, rx * 0.5f, ry * 0.55f,
                      Solid(Hex(0xFAFAFA, alpha)));
    }
    c.FillEllipse(cx, cy, rx * 0.7f, ry * 0.7f, Solid(Hex(0xFFFFFF, alpha)));
}

} // namespace

// Paints an animal from the rule's first emoji, with the second as an optional prop. The first
// switch on the variant turns the frame's phase into offset, angle and squash; then shadow, things
// behind, body and things in front are drawn in that order. Variants 11, 12 and 15 have no pose of
// their own and breathe like the default, but change the body or add to it further down. A rule
// without emoji leaves the frame empty.
void Creature(Frame& f) {
    Canvas& c = f.canvas;
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    if (cps.empty()) return;
    const char32_t body = cps[0];
    const char32_t prop = cps.size() > 1 ? cps[1] : 0;
    const float w = f.W(), h = f.H();
    const Facing face = FacingOf(f.name);
    // An emoji is flipped when its drawn side is not the wanted one: one drawn to the left stays
    // as it is for left and is mirrored for right, and the birds in LooksRight go the other way
    // round.
    const bool mirror = face.left == LooksRight(body);
    const float dir = face.left ? -1.0f : 1.0f;
    const float p = f.Phase(), n = Cycles(f);
    float size = std::min(w * 0.92f, h * 0.86f);
    float dx = 0, dy = 0, angle = 0, squash = 1, alpha = 1;
    const int v = f.rule.variant;
    if (face.up) size *= 0.92f;
    switch (v) {
    case 1: // walk
        // y grows downwards, so the minus lifts the body; the absolute sine gives two bobs per
        // cycle.
        dy = -std::fabs(std::sin(p * n * kTau / 2 * 2)) * h * 0.05f;
        angle = std::sin(p * n * kTau) * 4 + (face.diagonal ? (face.up ? -6.0f : 6.0f) * -dir : 0.0f);
        break;
    case 2: // run
        dy = -std::fabs(std::sin(p * n * kTau)) * h * 0.09f;
        angle = std::sin(p * n * kTau) * 7 * dir + (face.diagonal ? 8.0f * -dir : 0.0f);
        squash = 0.94f;
        break;
    case 3: // eat: the head dips to the food
        // The cosine term runs from 0 to 1 and back in each cycle, so the animal starts and ends
        // upright.
        angle = -dir * 16 * (0.5f - 0.5f * std::cos(p * n * kTau));
        dx = dir * size * 0.04f;
        break;
    case 4: // shake
    case 14:
        // At least three shakes; the second sine makes them strongest in the middle of the
        // animation and weak at both ends.
        angle = std::sin(p * kTau * std::max(3.0f, n)) * 9 * std::sin(f.Progress() * 3.14159f + 0.2f);
        break;
    case 5: // call
        squash = 1 + 0.05f * std::sin(p * kTau * 2);
        dy = -std::fabs(std::sin(p * kTau)) * h * 0.03f;
        break;
    case 6: // fly: wings beat as the body squashes
        // Two beats over the animation, between 0.75 and full height, while the body rises and
        // sinks once.
        squash = 0.75f + 0.25f * std::fabs(std::cos(p * kTau));
        dy = std::sin(p * kTau) * h * 0.06f;
        break;
    case 7: // preen
        angle = std::sin(p * kTau * 2) * 10;
        dy = std::sin(p * kTau * 4) * 1.5f;
        break;
    case 8: // laying: sitting low
        squash = 0.88f;
        break;
    case 9: // peck forwards
        dx = dir * std::max(0.0f, std::sin(p * n * kTau)) * w * 0.1f;
        angle = -dir * std::max(0.0f, std::sin(p * n * kTau)) * 22;
        break;
    case 10: // shed: a shiver
        angle = std::sin(p * kTau * 8) * 5;
        break;
    case 13: // hungry: a hop
        dy = -std::fabs(std::sin(p * n * kTau / 2 * 2)) * h * 0.1f;
        break;
    default: // idle: breathing
        squash = 1 + 0.02f * std::sin(p * kTau);
        break;
    }
    const float feet = h - 3;
    const float cx = w / 2 + dx;
    // Half the squashed height above the feet, so a squash lowers the head and leaves the feet in
    // place: size 100 at 0.88 puts the centre 44 up.
    const float cy = feet - size * squash / 2 + dy;
    // The shadow ignores dy, so a hop lifts the animal off it.
    SoftShadow(c, w / 2 + dx * 0.5f, feet - 1, size * 0.36f, std::max(2.0f, size * 0.07f));
    if (v == 2) Dust(c, w / 2 - dir * size * 0.45f, feet - 2, p * n, size * 0.5f);
    // Drawn before the body, so only the wool that reaches past the smaller shaved body shows.
    if (v == 11) { // wool grows back round a shaved sheep
        const float g = 0.35f + 0.65f * f.Progress();
        WoolCloud(c, cx + dir * size * 0.05f, cy - size * 0.02f, size * 0.42f * g + 4, size * 0.32f * g + 3,
                  0.95f);
    }
    // Variant 12 switches to the shaved look halfway through, when progress passes 0.5.
    const bool shaved = v == 11 || v == 14 || v == 15 || (v == 12 && f.Progress() > 0.5f);
    // The body gets a layer of its own because Tint works on a whole canvas and would also colour
    // the shadow and the wool.
    Canvas layer(c.Width(), c.Height());
    const float bodySize = shaved ? size * 0.82f : size;
    DrawEmoji(layer, body, cx, feet - bodySize * squash / 2 + dy, bodySize, angle, mirror, alpha, squash);
    if (face.up) Tint(layer, Hex(0x3E2723), 0.18f);
    if (shaved) Tint(layer, Hex(0xF8BBD0), 0.35f);
    c.Composite(layer, 0, 0);
    const float mouthX = cx + dir * size * 0.38f, mouthY = cy - size * 0.12f;
    switch (v) {
    case 3:
        if (prop) DrawEmoji(c, prop, cx + dir * size * 0.42f, feet - size * 0.12f, size * 0.34f);
        break;
    case 5: {
        // Two notes per animation, in time with the two pulses of the body; each drifts forwards
        // and up from the mouth and fades out.
        const float t = std::fmod(p * 2, 1.0f);
        Note(c, f.rule.label, mouthX + dir * t * size * 0.15f, mouthY - t * size * 0.3f,
             std::max(9.0f, size * (f.rule.label[0] == 'M' ? 0.2f : 0.3f)), 1 - t);
        break;
    }
    case 8: {
        // The prop stays hidden until a quarter of the way, then grows to full size at 0.875; a
        // single still frame shows it whole.
        const float g = std::clamp(f.count > 1 ? f.Progress() * 1.6f - 0.4f : 1.0f, 0.0f, 1.0f);
        if (g > 0 && prop) DrawEmoji(c, prop, cx - dir * size * 0.36f, feet - size * 0.12f, size * 0.3f * g);
        break;
    }
    case 10: { // feathers drift down round the bird
        for (int k = 0; k < 3; ++k) {
            const float t = std::fmod(p * 1.5f + float(k) / 3, 1.0f);
            DrawEmoji(c, prop ? prop : U'🪶', w * (0.25f + 0.25f * float(k)) + std::sin(t * kTau) * 6,
                      h * (0.15f + 0.7f * t), size * 0.22f, 60 + std::sin(t * kTau) * 30, false,
                      1 - t * 0.6f);
        }
        break;
    }
    case 12: { // shears snip round the sheep, tufts fall
        const float a = p * kTau * 2;
        DrawEmoji(c, prop ? prop : U'✂', cx + std::cos(a) * size * 0.35f, cy + std::sin(a) * size * 0.22f,
                  size * 0.3f, a * 57.3f);
        for (int k = 0; k < 4; ++k) {
            const float t = std::fmod(p * 3 + float(k) / 4, 1.0f);
            c.FillEllipse(cx + (float(k) - 1.5f) * size * 0.22f, cy + t * size * 0.5f, size * 0.07f,
                          size * 0.05f, Solid(Hex(0xFFFFFF, 1 - t)));
        }
        break;
    }
    case 13: {
        const float pulse = 0.8f + 0.2f * std::fabs(std::sin(p * kTau * 2));
        TextStyle style;
        style.size = std::max(12.0f, size * 0.32f) * pulse;
        style.fill = Hex(0xE53935);
        style.outline = Hex(0xFFFFFF);
        style.outlineWidth = 2;
        // An empty label falls back to an exclamation mark; the lower limit on y keeps the text
        // from leaving the top of the frame.
        DrawText(c, f.rule.label[0] ? f.rule.label : "!", cx + dir * size * 0.2f,
                 std::max(style.size * 0.6f, cy - size * 0.45f), style);
        break;
    }
    default:
        break;
    }
}

// Variant 0 stands and sways; any other walks, with the step value rising by 2 per cycle, so 20
// frames run it from 0 towards 4. Standing and working poses pass -1 as the step.
void Farmer(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Facing face = FacingOf(f.name);
    const float n = Cycles(f, 10);
    if (f.rule.variant == 0) { // standing, breathing
        const float sway = std::sin(f.Phase() * kTau) * 1.5f;
        part::FarmerFigure(c, w / 2, h - 2, h * 0.96f, -1, face.left, sway);
        return;
    }
    Canvas layer(c.Width(), c.Height());
    const float lean = face.diagonal ? (face.up ? -5.0f : 5.0f) * (face.left ? 1 : -1) : 0.0f;
    part::FarmerFigure(layer, w / 2, h - 2, h * 0.96f, f.Phase() * n * 2, face.left,
                       lean + std::sin(f.Phase() * n * kTau) * 3);
    if (face.up) Tint(layer, Hex(0x3E2723), 0.2f);
    c.Composite(layer, 0, 0);
}

// Each variant is a small scene of its own: looping motion such as stirring follows p, and one-way
// changes such as a growing plot follow g. The first emoji is the tool. Variants 3 to 5 place
// things at fixed pixels, so they fit only frames of the size they were laid out for.
void FarmerWork(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const float p = f.Phase(), g = f.Progress();
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    const char32_t tool = cps.empty() ? 0 : cps[0];
    switch (f.rule.variant) {
    case 0: { // stirring the cauldron
        part::FarmerFigure(c, w * 0.66f, h * 0.74f, h * 0.7f, -1, true, -6);
        part::CauldronPot(c, w * 0.4f, h * 0.72f, p, 0.85f);
        // Two turns on a flat ellipse, 16 by 4, so the circle looks seen from the side. The tool
        // is drawn after the pot to lie over it.
        const float a = p * kTau * 2;
        DrawEmoji(c, tool, w * 0.4f + std::cos(a) * 16, h * 0.6f + std::sin(a) * 4, 30,
                  30 + std::cos(a) * 20);
        break;
    }
    case 1: { // a puff of smoke
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) / 6 * kTau;
            const float r = 10 + g * 32;
            c.FillEllipse(w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r * 0.8f, 14 + g * 16, 12 + g * 14,
                          Solid(Hex(0xE0E0E0, 0.85f * (1 - g * 0.8f))));
        }
        DrawEmoji(c, tool, w / 2, h / 2, 40 + g * 30, 0, false, 1 - g * 0.7f);
        break;
    }
    case 2: { // waving the wand
        part::FarmerFigure(c, w * 0.45f, h - 4, h * 0.74f, -1, false, std::sin(p * kTau * 2) * 3);
        // The wand swings between -130 and 10 degrees; the position uses a - 90 because an angle
        // of 0 points straight up and y grows downwards.
        const float a = -60 + 70 * std::sin(p * kTau * 2);
        const float wx = w * 0.6f + std::cos((a - 90) / 57.3f) * 26,
                    wy = h * 0.45f + std::sin((a - 90) / 57.3f) * 26;
        DrawEmoji(c, tool, wx, wy, 40, a + 45);
        for (int k = 0; k < 4; ++k) {
            const float t = std::fmod(p * 4 + float(k) / 4, 1.0f);
            Sparkle(c, wx + 18 + t * 30 * std::cos(float(k) * 1.7f),
                    wy - 14 - t * 24 * std::sin(float(k) * 1.3f + 1), 7 * (1 - t) + 2, Hex(0xFFF59D, 1 - t));
        }
        break;
    }
    case 3: { // digging a new plot: the plot is at (62, 139) of the frame
        const float px = 62, py = 139;
        c.FillEllipse(px, py, 8 + 22 * g, 6 + 16 * g, Solid(Hex(0x8A5A34, 0.9f)));
        // One swing value drives lean, tool position and tool angle, so that they stay together.
        const float swing = std::sin(p * kTau * 3);
        part::FarmerFigure(c, 150, 160, 110, -1, true, -10 * swing);
        DrawEmoji(c, tool, 112 - swing * 10, 100 + swing * 16, 46, -40 - 40 * swing);
        for (int k = 0; k < 4; ++k) {
            const float t = std::fmod(p * 3 + float(k) / 4, 1.0f);
            c.FillEllipse(px + (float(k) - 1.5f) * 14 * t, py - 40 * std::sin(t * 3.14159f), 3.5f, 3,
                          Solid(Hex(0x6E4727, 1 - t)));
        }
        break;
    }
    case 4: { // sowing: the plot is at (27, 48) of the frame
        part::FarmerFigure(c, w * 0.74f, h - 4, h * 0.9f, -1, true, -4);
        for (int k = 0; k < 6; ++k) {
            const float t = std::fmod(p * 2 + float(k) / 6, 1.0f);
            // A seed starts at 0.62 of the width and reaches the plot's x of 27 at t = 1; the sine
            // lifts it 18 pixels midway.
            const float sx = w * 0.62f - t * (w * 0.62f - 27),
                        sy = h * 0.5f - std::sin(t * 3.14159f) * 18 + t * 10;
            c.FillEllipse(sx, sy, 3.2f, 2.6f, Solid(Hex(0xF5E2A8, 1 - t * 0.4f)));
            c.StrokeEllipse(sx, sy, 3.2f, 2.6f, 1, Solid(Hex(0x8A6428, 1 - t * 0.4f)));
        }
        if (g > 0.5f) DrawEmoji(c, tool, 27, 52, 14 * (g - 0.5f) * 2 + 4);
        break;
    }
    case 5: { // sweeping a rodent away
        const float sweep = std::sin(p * kTau * 3);
        part::FarmerFigure(c, 150, 160, 110, -1, true, -6);
        DrawEmoji(c, tool, 110 + sweep * 18, 120, 60, -60 + sweep * 20);
        // Runs from x 80 to -10, out past the left edge; skipped when the rule has no second
        // emoji.
        if (cps.size() > 1) DrawEmoji(c, cps[1], 80 - g * 90, 146, 34, 0, false, 1 - g * 0.3f);
        Dust(c, 88 + sweep * 18, 150, p * 3, 26);
        break;
    }
    case 6: { // taking the eggs from the nest
        part::FarmerFigure(c, w * 0.55f, h - 2, h * 0.9f, -1, true, -10 * std::sin(g * 3.14159f));
        // Lifted in an arc: at g = 0.5 the tool emoji is at half the height, just when the farmer
        // leans furthest.
        const float ex = w * 0.3f + g * w * 0.15f, ey = h * 0.8f - std::sin(g * 3.14159f) * h * 0.3f;
        DrawEmoji(c, tool, ex, ey, 18);
        break;
    }
    default: { // pecked by a chicken: she hops, the hen pecks
        const float hop = std::fabs(std::sin(p * kTau * 2)) * 8;
        part::FarmerFigure(c, w * 0.58f, h - 2 - hop, h * 0.9f, -1, false, std::sin(p * kTau * 4) * 6);
        DrawEmoji(c, tool, w * 0.24f, h * 0.82f, 32, std::max(0.0f, std::sin(p * kTau * 3)) * -20);
        Sparkle(c, w * 0.6f, h * 0.2f, 6 + hop * 0.4f, Hex(0xFFEB3B));
        break;
    }
    }
}

void Rain(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H(), p = f.Phase();
    if (f.rule.variant == 0) {
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, w * 0.9f);
        Sparkle(c, w * 0.78f, h * 0.25f, 5, Hex(0xE1BEE7));
        return;
    }
    // The fixed seed gives every frame the same drops, so only p moves them; a seed that changed
    // by frame would make the rain flicker.
    Random rnd(7);
    for (int k = 0; k < 16; ++k) {
        const float x = rnd.Uniform(w * 0.2f, w * 0.8f), off = rnd.Uniform(0, 1);
        const float t = std::fmod(p * 3 + off, 1.0f);
        const float y = h * 0.42f + t * h * 0.55f;
        c.Line(x, y, x - 2, y + 9, 2.2f, Solid(Hex(0x64B5F6, 0.85f * (1 - t * 0.4f))));
    }
    const float bob = std::sin(p * kTau * 2) * 3;
    DrawEmoji(c, U'☁', w / 2, h * 0.24f + bob, w * 0.78f);
    Sparkle(c, w * 0.3f + std::sin(p * kTau) * 10, h * 0.12f, 5, Hex(0xE1BEE7));
}

void Smoke(Frame& f) {
    Canvas& c = f.canvas;
    const float p = f.Phase();
    const Rgba tone = Hex(f.rule.colour);
    if (f.rule.variant == 0) {
        // The pie maker at work: its point is at (82, 106) of the frame, the
        // chimney top at (17, -60) from there.
        part::PieOven(c, 82, 106, 0.6f + 0.4f * std::sin(p * kTau * 2));
        for (int k = 0; k < 4; ++k) {
            const float t = std::fmod(p * 2 + float(k) / 4, 1.0f);
            // Starts over the chimney, at 82 + 17 = 99, and rises 34 pixels while it widens and
            // fades.
            c.FillEllipse(99 + std::sin(t * 5 + float(k)) * 6 + t * 8, 42 - t * 34, 7 + t * 12, 6 + t * 9,
                          Solid(WithAlpha(tone, 0.8f * (1 - t))));
        }
        return;
    }
    // The ice-cream maker at work: its point is at (56, 68) of the frame.
    part::IceCreamCart(c, 56, 68, 0.5f + 0.5f * std::sin(p * kTau));
    for (int k = 0; k < 5; ++k) {
        const float t = std::fmod(p + float(k) / 5, 1.0f);
        const float x = 22 + float(k) * 17 + std::sin(t * kTau) * 5, y = 40 - t * 36;
        c.FillEllipse(x, y + 4, 9 + 6 * t, 6 + 4 * t, Solid(WithAlpha(tone, 0.7f * (1 - t))));
        DrawEmoji(c, RuleEmoji(f), x, y, 14 + 4 * t, t * 90, false, 1 - t * 0.8f);
    }
}

void Cauldron(Frame& f) {
    // The pot stands with its point at (43, 70) of the frame.
    part::CauldronPot(f.canvas, 45, 62, f.Phase(), 1.0f);
}

// While drawing, the bucket value follows a quarter of a sine from 0 to 1, quick at first and slow
// at the end; when idle it only moves between 0.04 and 0.16.
void WellAnim(Frame& f) {
    const float p = f.Phase();
    if (f.rule.variant == 0) {
        // Idle: the well's point at (54, 54) of the frame; the bucket sways.
        part::WellBody(f.canvas, 54, 54, 0.1f + 0.06f * std::sin(p * kTau), p);
        return;
    }
    // Drawing water: the point at (55, 54); the bucket comes up.
    part::WellBody(f.canvas, 55, 54, std::sin(f.Progress() * 3.14159f * 0.5f), p);
}

void BarnDoors(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const float open = std::sin(f.Progress() * 3.14159f); // opens, then shuts
    c.FillRect(3, 2, w - 6, h - 4, Solid(Hex(0x2B1A12)));
    // Shut, each leaf covers half the opening; fully open it keeps 15% of that. With w = 86 it
    // goes from 40 to 6 and back.
    const float lw = (w / 2 - 3) * (1 - 0.85f * open);
    for (int leaf = 0; leaf < 2; ++leaf) {
        // The outer edges stay put, so the leaves open from the middle.
        const float x = leaf == 0 ? 3 : w - 3 - lw;
        WoodPanel(c, x, 2, lw, h - 4, 2, uint64_t(leaf) + 3, Hex(0xB03A2E));
        c.StrokeRoundRect(x + 2, 5, lw - 4, h - 10, 1, 3, Solid(Hex(0xF5F5F5)));
        c.Line(x + 4, 7, x + lw - 4, h - 7, 3, Solid(Hex(0xF5F5F5)));
        c.Line(x + lw - 4, 7, x + 4, h - 7, 3, Solid(Hex(0xF5F5F5)));
    }
}

void Weathervane(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Frame numbers stand for the vane's angle: the rooster turns round.
    const float a = f.count > 1 ? float(f.index) / float(f.count) * kTau : 0;
    // The vane seen from the side: its length shrinks with the cosine and turns negative when it
    // points the other way. With 8 frames, frame 1 gives 0.71 and frame 4 gives -1.
    const float sx = std::cos(a);
    c.Line(w / 2, h * 0.55f, w / 2, h, 3, Solid(Hex(0x424242)));
    c.Line(w / 2 - 18 * sx, h * 0.62f, w / 2 + 18 * sx, h * 0.62f, 2.5f, Solid(Hex(0x424242)));
    c.FillPolygon(
        {{w / 2 + 18 * sx, h * 0.62f - 4}, {w / 2 + 25 * sx, h * 0.62f}, {w / 2 + 18 * sx, h * 0.62f + 4}},
        Solid(Hex(0x424242)));
    const float scale = std::max(0.15f, std::fabs(sx));
    // DrawEmoji can squeeze only the height, and here the width must change, so the sprite is
    // drawn directly; s makes its larger side 38 pixels.
    const plat::Pixmap& pic = EmojiPicture(RuleEmoji(f), 40);
    if (!pic.Empty()) {
        const float s = 38.0f / float(std::max(pic.width, pic.height));
        c.DrawSprite(pic, w / 2, h * 0.32f, s * scale, s, 0, 1, sx < 0);
    }
}

void Knitting(Frame& f) {
    Canvas& c = f.canvas;
    // The sweater maker at work: its point at (58, 48) of the frame.
    part::KnittingMachine(c, 58, 48, f.Phase());
    const float g = 0.3f + 0.7f * f.Progress();
    DrawEmoji(c, U'🧥', 96, 70, 26 * g);
}

void PlantSpell(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H(), p = f.Phase(), g = f.Progress();
    c.FillEllipse(w / 2, h * 0.6f, w * 0.45f, h * 0.35f,
                  Radial(w / 2, h * 0.6f, w * 0.45f, Hex(0xE1BEE7, 0.5f * (1 - g * 0.5f)), Hex(0xE1BEE7, 0)));
    DrawEmoji(c, U'🌱', w / 2, h * 0.75f - g * 10, 16 + g * 26);
    for (int k = 0; k < 7; ++k) {
        const float a = p * kTau * 1.5f + float(k) / 7 * kTau;
        const float r = w * 0.38f * (1 - 0.5f * g);
        Sparkle(c, w / 2 + std::cos(a) * r, h * 0.55f + std::sin(a) * r * 0.6f - g * 20,
                5 + 3 * std::sin(a * 2 + 1), k % 2 ? Hex(0xFFF59D) : Hex(0xFFFFFF));
    }
}

void Fight(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Each frame has its own seed from name and index, so the scuffle jumps about from frame to
    // frame. All draws come from one sequence: adding or removing one shifts everything after it.
    Random rnd(HashName(f.name.c_str(), uint64_t(f.index)));
    for (int k = 0; k < 9; ++k) {
        const float a = float(k) / 9 * kTau + rnd.Uniform(-0.3f, 0.3f);
        c.FillEllipse(w / 2 + std::cos(a) * w * 0.22f, h / 2 + std::sin(a) * h * 0.2f,
                      w * rnd.Uniform(0.12f, 0.18f), h * rnd.Uniform(0.14f, 0.2f),
                      Solid(Hex(0xE8E0D0, 0.95f)));
    }
    c.FillEllipse(w / 2, h / 2, w * 0.28f, h * 0.3f, Solid(Hex(0xF5F0E6)));
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    for (size_t k = 0; k < cps.size(); ++k)
        DrawEmoji(c, cps[k], w / 2 + rnd.Uniform(-w * 0.25f, w * 0.25f),
                  h / 2 + rnd.Uniform(-h * 0.25f, h * 0.25f), rnd.Uniform(36, 60), rnd.Uniform(-30, 30));
    DrawEmoji(c, U'🐈', w * 0.3f + rnd.Uniform(-8, 8), h * 0.7f, 50, rnd.Uniform(-30, 30));
    DrawEmoji(c, U'🐀', w * 0.7f + rnd.Uniform(-8, 8), h * 0.3f, 44, rnd.Uniform(-30, 30), true);
}

void Feather(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    if (f.rule.variant == 0) { // lying in the grass
        SoftShadow(c, w / 2, h - 5, w * 0.4f, 3);
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, h * 1.0f, 80);
        return;
    }
    // Drifting down from the peacock, swaying, and landing at the bottom.
    const float g = f.Progress();
    const float y = 20 + g * (h - 34);
    // The sway dies out with 1 - g, so the feather lands in the middle, over the shadow that opens
    // in the last tenth.
    const float sway = std::sin(g * kTau * 2.5f) * (1 - g) * w * 0.25f;
    if (g > 0.9f) SoftShadow(c, w / 2, h - 6, 20 * (g - 0.9f) * 10, 3);
    // The angle ends at 60 + 20 = 80, the angle of the feather lying in the grass above.
    DrawEmoji(c, RuleEmoji(f), w / 2 + sway, y, 30, 60 + std::sin(g * kTau * 2.5f) * 35 * (1 - g) + g * 20);
}

} // namespace art::paint
