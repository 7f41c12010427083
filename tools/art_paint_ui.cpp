// Windows, the HUD plank, buttons, bars, pointers, speech bubbles,
// portraits, trophies and the comic figures.
#include "tools/art_paint.h"
#include "tools/art_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::paint {

namespace {

// A full turn in radians; ray k of n stands at k / n of it. The y axis points down here, so angles
// run from the right edge towards the bottom.
constexpr float kTau = 6.2831853f;

// The state comes from the end of the art's name. CardStack is the one painter that asks; Button
// reads f.look instead, and Badge and Portrait have a variant for it.
bool Hovered(const Frame& f) {
    return part::NameEndsWith(f.name, "mo");
}

// One face per character number, the same in portraits and customer cards;
// 1 is the heroine.
char32_t CharacterFace(int number) {
    // Must keep 13 entries, in step with the 13 in the return below and with the colour table,
    // since both are indexed the same way.
    static const char32_t kFaces[] = {U'👧', U'👩',    U'👨',    U'👵', U'👴', U'🧔', U'👱',
                                      U'👸', U'🤠', U'🧓', U'👲', U'👳', U'🧕'};
    // Raising the number to 1 first keeps the index from going negative, so 0 gives the heroine
    // too. Higher numbers wrap: 14 gives (14 - 1) % 13 = 0, the first face again.
    return kFaces[(std::max(1, number) - 1) % 13];
}

// Uses the same clamping and wrapping as CharacterFace, so one number gives a matching face and
// background in Portrait and in Face.
Rgba CharacterColour(int number) {
    static const uint32_t kColours[] = {0x81C784, 0xF48FB1, 0x64B5F6, 0xCE93D8, 0xFFB74D, 0x4DB6AC, 0xFFF176,
                                        0xBA68C8, 0xA1887F, 0x90A4AE, 0xE57373, 0x7986CB, 0x4DD0E1};
    return Hex(kColours[(std::max(1, number) - 1) % 13]);
}

} // namespace

// The rule's variant picks the look, and a variant without a case gets the plain parchment. Each
// branch paints back to front, so the order of its calls decides what covers what.
void Window(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    switch (f.rule.variant) {
    case 1: { // the shop: a market stall with a striped awning
        // The parchment starts at y = 30 and goes down first, so the awning, which reaches to y =
        // 54, hides its top edge.
        ParchmentPanel(c, 2, 30, w - 4, h - 32, 18, f.seed);
        const int scallops = 12;
        // The stripes share the width left by a 10 pixel margin on each side: w = 260 gives 240 /
        // 12 = 20 pixels each. With an even count the first stripe is red and the last white.
        const float sw = (w - 20) / scallops;
        for (int i = 0; i < scallops; ++i) {
            const Rgba col = i % 2 ? Hex(0xFFFFFF) : Hex(0xD84335);
            const float x = 10 + float(i) * sw;
            c.FillRect(x, 4, sw, 40, Solid(col));
            // The ellipse is centred on the stripe's lower end at y = 44. Its upper half vanishes
            // in the stripe of the same colour and its lower half hangs down as the scallop.
            c.FillEllipse(x + sw / 2, 44, sw / 2, 10, Solid(col));
        }
        // The rail comes after the stripes because it has to cover their square tops at y = 4.
        c.FillRoundRect(4, 0, w - 8, 10, 4, Solid(Hex(0x8E2A1F)));
        c.StrokeRoundRect(10, 4, w - 20, 40, 2, 1.5f, Solid(Hex(0x8E2A1F, 0.6f)));
        break;
    }
    case 2: { // the customer list: a notepad with ruled lines
        WoodPanel(c, 2, 2, w - 4, h - 4, 16, f.seed);
        c.FillRoundRect(16, 16, w - 32, h - 32, 8, Solid(Hex(0xFFFDF4)));
        // The rules start below a heading area and stop short of the lower rim. For h = 200 they
        // fall at 70, 100, 130 and 160; a window of 100 pixels or less gets none.
        for (float y = 70; y < h - 30; y += 30)
            c.Line(28, y, w - 28, y, 1, Solid(Hex(0x90CAF9, 0.7f)));
        c.Line(60, 20, 60, h - 20, 1.5f, Solid(Hex(0xEF9A9A, 0.8f)));
        c.StrokeRoundRect(16, 16, w - 32, h - 32, 8, 2, Solid(Hex(0x7A4E26, 0.8f)));
        break;
    }
    case 3: // a long parchment strip
        // The corner radius follows half the height up to a limit of 24, so a strip 30 pixels high
        // gets round ends of 15 while a tall one keeps ordinary corners.
        ParchmentPanel(c, 1, 1, w - 2, h - 2, std::min(h / 2, 24.0f), f.seed);
        break;
    case 4: // an inset panel inside a window
        c.FillRoundRect(2, 2, w - 4, h - 4, 14, Solid(Hex(0xE8D3A2, 0.85f)));
        c.StrokeRoundRect(2, 2, w - 4, h - 4, 14, 3, Solid(Hex(0x8A5A2B)));
        c.StrokeRoundRect(8, 8, w - 16, h - 16, 10, 1.5f, Solid(Hex(0xFFFFFF, 0.6f)));
        break;
    default:
        ParchmentPanel(c, 2, 2, w - 4, h - 4, 22, f.seed);
        break;
    }
}

void WoodPiece(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    switch (f.rule.variant) {
    case 1: { // the crops menu: a column of six seed slots, 48 pixels apart
        // The panel starts at y = 2 but is h high, so its lower edge falls 2 pixels past the
        // canvas and the column shows no closed bottom.
        WoodPanel(c, 4, 2, w - 8, h, 12, f.seed);
        for (int k = 0; k < 6; ++k) {
            // This y is the middle of a slot, not its top: 27, 75, 123 and so on to 267. Each slot
            // is 40 high, which leaves 8 pixels of wood between neighbours. The last one ends at y
            // = 287.
            const float y = 27 + float(k) * 48;
            c.FillRoundRect(8, y - 20, 36, 40, 8, Solid(Hex(0x3E2723, 0.45f)));
        }
        break;
    }
    case 2: // the supply sign: a board on a post
        // The post starts at 0.7 of the height, a little above the board's lower edge, and is
        // painted first so that the board hides the joint.
        c.FillRect(w / 2 - 3, h * 0.7f, 6, h * 0.3f, Solid(Hex(0x6E4727)));
        WoodPanel(c, 2, 2, w - 4, h * 0.74f, 8, f.seed, Hex(0xD6A266));
        c.StrokeRoundRect(6, 6, w - 12, h * 0.74f - 8, 6, 1.5f, Solid(Hex(0xFFFFFF, 0.4f)));
        break;
    default: // the end piece of the tool bar next to the crops menu
        WoodPanel(c, 0, 2, w, h - 2, 10, f.seed);
        c.FillEllipse(12, 14, 3, 3, Solid(Hex(0x5D4037)));
        c.FillEllipse(w - 12, 14, 3, 3, Solid(Hex(0x5D4037)));
        break;
    }
}

// The pieces are meant to sit side by side as one plank. They share the plank colour, the top at y
// = 4 and the height h - 10; change these in every case together or the joints will show.
void HudCard(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba plank = Hex(0xB98046);
    switch (f.rule.variant) {
    case 0: // one customer's card on the plank: face at the left, goods beside
        // The wood runs 6 pixels past both sides with square corners, so the panel's own side
        // edges fall outside the canvas and no seam is drawn between neighbouring pieces.
        WoodPanel(c, -6, 4, w + 12, h - 10, 0, f.seed, plank);
        c.FillRoundRect(6, 6, w - 12, h - 14, 8, Solid(Hex(0xFFF6E0)));
        c.StrokeRoundRect(6, 6, w - 12, h - 14, 8, 2, Solid(Hex(0x8A5A2B)));
        // This is just the backing for the face; neither the face nor the goods are painted here.
        c.FillEllipse(32, 22, 19, 17, Solid(Hex(0xF1DDAE)));
        c.Line(56, 10, 56, h - 12, 1, Solid(Hex(0x8A5A2B, 0.4f)));
        break;
    case 1: // left end, with a rope
    case 2: // right end
    {
        const bool left = f.rule.variant == 1;
        // The outer end stays on the canvas with its rounded corners while the inner end runs 12
        // pixels over. The left piece spans 2 to w + 12, the right piece -12 to w - 2.
        WoodPanel(c, left ? 2 : -12, 4, w + 10, h - 10, 10, f.seed, plank);
        c.Line(w / 2, 0, w / 2, 10, 3, Solid(Hex(0xD7B98E)));
        c.FillEllipse(w / 2, 12, 3, 3, Solid(Hex(0x4E342E)));
        break;
    }
    case 3: // the piece under the waiting-customer stack
    case 6: // one good of a free-mode quest
        WoodPanel(c, -6, 4, w + 12, h - 10, 0, f.seed, plank);
        c.FillRoundRect(6, 8, w - 12, h - 18, 6, Solid(Hex(0x5D3A1E, 0.35f)));
        break;
    default: // the clock piece: a dial socket and a plate for the time
    {
        WoodPanel(c, -6, 4, w + 12, h - 10, 0, f.seed, plank);
        // Dial and plate are both placed from the middle, so they keep their distance at any
        // width. For w = 160 the socket spans 13 to 53 and the plate 82 to 148.
        const float dialX = w / 2 - 47;
        c.FillEllipse(dialX, 21, 20, 18, Solid(Hex(0x4E342E, 0.6f)));
        c.FillRoundRect(w / 2 + 2, 6, 66, 28, 8, Solid(Hex(0x3E2723, 0.85f)));
        c.StrokeRoundRect(w / 2 + 2, 6, 66, 28, 8, 2, Solid(Hex(0xD7B98E)));
        // Variant 5 fills the socket with the rule's emoji; the other variants that land here
        // leave it empty.
        if (f.rule.variant == 5) DrawEmoji(c, RuleEmoji(f), dialX, 21, 30);
        break;
    }
    }
}

void CardStack(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Variant 1 is a single card whatever the name says. Otherwise the number in the name is the
    // count, held to 2 to 4, so a 7 still draws four cards.
    const int cards = f.rule.variant == 1 ? 1 : std::clamp(part::TrailingNumber(f.name), 2, 4);
    const Rgba paper = Hex(f.rule.colour);
    // Each extra card costs 4 pixels of width and 3 of height, so the whole fan fits the canvas.
    // With w = 60 and three cards a card is 48 wide; they start at 2, 6 and 10, and the last ends
    // at 58.
    const float cw = w - float(cards - 1) * 4 - 4, ch = h - float(cards - 1) * 3 - 4;
    // Counts down so that card 0, the front one at the lower left, is painted last. The cards
    // behind step up and to the right and get 12 percent darker each, which keeps them apart.
    for (int k = cards - 1; k >= 0; --k) {
        const float x = 2 + float(k) * 4, y = 2 + float(cards - 1 - k) * 3;
        c.FillRoundRect(x, y, cw, ch, 6, Solid(k == 0 ? paper : Darker(paper, 0.12f * float(k))));
        c.StrokeRoundRect(x, y, cw, ch, 6, Hovered(f) ? 2.5f : 1.5f,
                          Solid(Hovered(f) ? Hex(0xFF8F00) : Hex(0x8A5A2B)));
    }
}

void Tooltip(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba paper = Hex(f.rule.colour);
    switch (f.rule.variant) {
    case 1: // a large tooltip panel
        // The shadow has the panel's size but sits 1 pixel right and 3 down, so a thin dark edge
        // shows at the right and bottom once the panel covers the rest.
        c.FillRoundRect(3, 5, w - 6, h - 8, 14, Solid(Hex(0x000000, 0.25f)));
        c.FillRoundRect(2, 2, w - 6, h - 8, 14, Vertical(0, Lighter(paper, 0.4f), h, paper));
        c.StrokeRoundRect(2, 2, w - 6, h - 8, 14, 3, Solid(Hex(0x8A5A2B)));
        c.StrokeRoundRect(8, 8, w - 18, h - 20, 9, 1, Solid(Hex(0x8A5A2B, 0.45f)));
        break;
    case 2: // a price sign on a stick (the game tints it)
        // The stick goes first so that the board hides its upper end.
        c.FillRect(w / 2 - 2, h * 0.7f, 4, h * 0.3f, Solid(Hex(0xD7CCC8)));
        c.FillRoundRect(2, 2, w - 4, h * 0.74f, 8, Solid(paper));
        c.StrokeRoundRect(2, 2, w - 4, h * 0.74f, 8, 2, Solid(Hex(0x9E9E9E)));
        break;
    case 3: // a selection highlight
        c.FillRoundRect(1, 1, w - 2, h - 2, 8, Solid(WithAlpha(paper, 0.45f)));
        c.StrokeRoundRect(1, 1, w - 2, h - 2, 8, 2, Solid(Hex(0xFFA000)));
        break;
    default:
        c.FillRoundRect(2, 3, w - 4, h - 5, 10, Solid(Hex(0x000000, 0.22f)));
        c.FillRoundRect(1, 1, w - 4, h - 5, 10, Solid(paper));
        c.StrokeRoundRect(1, 1, w - 4, h - 5, 10, 2, Solid(Hex(0x8A5A2B)));
        break;
    }
}

void Banner(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba red = Hex(f.rule.colour);
    // Folded ends behind, then the band.
    for (int side = 0; side < 2; ++side) {
        // The right end mirrors the left. The fifth point, 16 pixels inward at about mid-height,
        // cuts the notch of a swallowtail into the outer edge.
        const float x0 = side == 0 ? 2 : w - 2, x1 = side == 0 ? 60 : w - 60;
        c.FillPolygon({{x0, h * 0.3f},
                       {x1, h * 0.3f},
                       {x1, h - 4},
                       {x0, h - 4},
                       {x0 + (side == 0 ? 16 : -16), h * 0.65f}},
                      Solid(Darker(red, 0.3f)));
    }
    // The band spans 40 to w - 40 and the ends reach in to 60 and w - 60, so it covers 20 pixels
    // of each end. The ends start lower and run on to h - 4, which is why they seem to hang behind
    // it.
    c.FillRoundRect(40, 4, w - 80, h * 0.74f, 6,
                    Vertical(4, Lighter(red, 0.2f), h * 0.78f, Darker(red, 0.1f)));
    c.StrokeRoundRect(46, 9, w - 92, h * 0.74f - 10, 4, 1.5f, Solid(Hex(0xFFD54A, 0.8f)));
}

void Separator(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    c.FillRoundRect(0, 0, w, h, h / 2, [=](float x, float) {
        // Distance to the nearer end, measured in 15 percents of the width. For w = 200 the line
        // fades in over 30 pixels: half opaque at x = 15, full from x = 30. The clamp holds the
        // middle at 1.
        const float edge = std::min(x, w - x) / (w * 0.15f);
        return WithAlpha(col, std::clamp(edge, 0.0f, 1.0f));
    });
}

// Variants 1 and 2 add a backing under the lettering; other variants get the bare words. The text
// follows the backing in every case, so it stays on top.
void BigText(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    if (f.rule.variant == 1) { // on a dark plate
        c.FillRoundRect(4, 4, w - 8, h - 8, 20, Solid(Hex(0x000000, 0.55f)));
        c.StrokeRoundRect(4, 4, w - 8, h - 8, 20, 3, Solid(Hex(0xFFFFFF, 0.7f)));
    }
    if (f.rule.variant == 2) { // a burst of rays and stars behind
        for (int k = 0; k < 16; ++k) {
            const float a = float(k) / 16 * kTau;
            // Each ray is a thin wedge, 0.18 radians wide out of a spacing of about 0.39, so the
            // gaps are slightly wider than the rays. It reaches w from the centre, but the
            // gradient is clear from w / 2 on, so its blunt end never shows.
            c.FillPolygon({{w / 2, h / 2},
                           {w / 2 + std::cos(a - 0.09f) * w, h / 2 + std::sin(a - 0.09f) * w},
                           {w / 2 + std::cos(a + 0.09f) * w, h / 2 + std::sin(a + 0.09f) * w}},
                          Radial(w / 2, h / 2, w / 2, Hex(0xFFF59D, 0.55f), Hex(0xFFF59D, 0)));
        }
        // Five icons at 12, 31, 50, 69 and 88 percent of the width. Even ones sit near the bottom
        // and odd ones near the top, which leaves the middle free for the text.
        for (int k = 0; k < 5; ++k)
            DrawEmoji(c, RuleEmoji(f), w * (0.12f + 0.19f * float(k)), h * (k % 2 ? 0.18f : 0.84f), 34,
                      float(k) * 12);
    }
    TextStyle style;
    style.size = h * 0.5f;
    style.fill = Hex(f.rule.colour);
    style.outline = Hex(0x3B2410);
    // The outline grows with the text but keeps at least 3 pixels; the proportional width takes
    // over above a height of about 67.
    style.outlineWidth = std::max(3.0f, h * 0.045f);
    style.maxWidth = w - 30;
    // Copied after the sizes are set, so that the shadow's letters match the real ones exactly.
    // Fill and outline then get one colour, and it must be drawn before the text.
    TextStyle shadow = style;
    shadow.fill = Hex(0x000000, 0.4f);
    shadow.outline = Hex(0x000000, 0.4f);
    DrawText(c, f.rule.label, w / 2 + 4, h / 2 + 5, shadow);
    DrawText(c, f.rule.label, w / 2, h / 2, style);
}

void ClockPiece(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    switch (f.rule.variant) {
    case 0: // half a disc, turned by the game to show the time gone
    case 1:
        // The shape is the full disc, but pixels in the right half get zero alpha. This keeps the
        // half disc centred on the canvas, so turning it about the centre keeps it within the
        // dial.
        c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, [=](float x, float) {
            return x < w / 2 ? col : Rgba{0, 0, 0, 0};
        });
        break;
    case 2: // the dial's ring with its hour marks
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 3, Solid(col));
        // Marks lie 30 degrees apart, starting at the right. Those with k divisible by 3, at the
        // right, bottom, left and top, are twice as thick.
        for (int k = 0; k < 12; ++k) {
            const float a = float(k) / 12 * kTau;
            c.Line(w / 2 + std::cos(a) * (w / 2 - 6), h / 2 + std::sin(a) * (h / 2 - 6),
                   w / 2 + std::cos(a) * (w / 2 - 3), h / 2 + std::sin(a) * (h / 2 - 3), k % 3 ? 1.0f : 2.0f,
                   Solid(col));
        }
        c.FillEllipse(w / 2, h / 2, 2.5f, 2.5f, Solid(col));
        break;
    default: // the hand
        // The tip is at the top centre, the widest part at 30 percent of the height, and the tail
        // narrows to 40 percent of the width.
        c.FillPolygon({{w / 2, 0}, {w, h * 0.3f}, {w * 0.7f, h}, {w * 0.3f, h}, {0, h * 0.3f}}, Solid(col));
        break;
    }
}

void Bar(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    if (f.rule.variant == 1) { // the empty groove
        c.FillRoundRect(1, 1, w - 2, h - 2, h / 2,
                        Vertical(0, Hex(0x3E2723, 0.85f), h, Hex(0x6D4C41, 0.85f)));
        c.StrokeRoundRect(1, 1, w - 2, h - 2, h / 2, 2, Solid(Hex(0xD7B98E)));
        return;
    }
    c.FillRoundRect(1, 1, w - 2, h - 2, h / 2, [=](float x, float y) {
        // Points with equal x + y share a shade, so the stripes slant at 45 degrees, 10 pixels
        // wide in every 24. The 400 shifts the pattern: 400 mod 24 is 16, so the first stripe
        // starts where x + y = 8.
        const bool stripe = std::fmod(x + y + 400, 24.0f) < 10;
        const Rgba base = Mix(Lighter(col, 0.35f), Darker(col, 0.2f), y / h);
        return stripe ? Lighter(base, 0.15f) : base;
    });
    // The gloss lies over the fill but under the rim, so the rim stays a clean dark line.
    c.FillRoundRect(6, 3, w - 12, h * 0.3f, h * 0.15f, Solid(Hex(0xFFFFFF, 0.35f)));
    c.StrokeRoundRect(1, 1, w - 2, h - 2, h / 2, 2, Solid(Darker(col, 0.45f)));
}

void Slider(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    if (f.rule.variant == 2) { // the knob
        c.FillRoundRect(2, 1, w - 4, h - 3, 6, Vertical(0, Lighter(col, 0.35f), h, Darker(col, 0.25f)));
        c.StrokeRoundRect(2, 1, w - 4, h - 3, 6, 2, Solid(Hex(0x5D4037)));
        // Three grip lines, 5 pixels apart around the middle of the knob.
        for (int k = -1; k <= 1; ++k)
            c.Line(6, h / 2 + float(k) * 5, w - 6, h / 2 + float(k) * 5, 1.2f, Solid(Hex(0x5D4037, 0.6f)));
        return;
    }
    // A radius of half the height makes both ends round. Variant 1 gets a shaded fill, the other
    // tracks a flat and slightly transparent one.
    c.FillRoundRect(1, 2, w - 2, h - 4, (h - 4) / 2,
                    f.rule.variant == 1 ? Vertical(2, Lighter(col, 0.3f), h, Darker(col, 0.2f))
                                        : Solid(WithAlpha(col, 0.85f)));
    c.StrokeRoundRect(1, 2, w - 2, h - 4, (h - 4) / 2, 1.5f, Solid(Hex(0x3E2723)));
}

// The wand and the arrow point with the top-left corner, the tool pointer with its centre. The
// click point therefore depends on the variant, and moving a shape here moves it away from that
// point.
void Pointer(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    switch (f.rule.variant) {
    case 1: // the magic pointer: the wand's tip at the top-left corner
        DrawEmoji(c, RuleEmoji(f), w * 0.55f, h * 0.55f, w * 0.9f, -90);
        Sparkle(c, 5, 5, 5, Hex(0xFFF59D));
        break;
    case 2: // a tool pointer: centred icon on a round backing
        c.FillEllipse(w / 2, h / 2 + 1, w / 2 - 2, h / 2 - 2, Solid(Hex(0x000000, 0.25f)));
        c.FillEllipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, Solid(Hex(0xFFFFFF, 0.8f)));
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, w * 0.72f);
        break;
    default: // the arrow: its tip at the top-left corner
    {
        // These are fixed pixels, not shares of w and h. With its shadow the arrow reaches x = 21
        // and y = 30, so a smaller canvas would cut it off.
        const std::vector<Point> arrow = {{1, 1}, {1, 24}, {7, 18}, {11, 28}, {15, 26}, {11, 17}, {19, 17}};
        std::vector<Point> shadow;
        for (Point p : arrow)
            shadow.push_back({p.x + 2, p.y + 2});
        c.FillPolygon(shadow, Solid(Hex(0x000000, 0.3f)));
        c.FillPolygon(arrow, Solid(Hex(0x2B1A0E)));
        // The coloured inside is its own list of points, set inside the dark shape so that a rim
        // remains. A change to the arrow above has to be repeated here.
        std::vector<Point> inner = {{3, 5},      {3, 20},    {7.5f, 15.5f}, {11.5f, 25},
                                    {13, 24.3f}, {9.2f, 15}, {15, 15}};
        c.FillPolygon(inner, Solid(Hex(f.rule.colour)));
        break;
    }
    }
}

void Bubble(Frame& f) {
    // The speech bubble is built from these pieces around a white rectangle;
    // each piece is white inside with a brown rim on its outer side.
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba rim = Hex(0x3B2410), fill = Hex(0xFFFFFF);
    const int v = f.rule.variant;
    if (v < 4) {
        // Corner: a quarter of a rounded frame; the rim runs 2 pixels in.
        const bool right = v == 1 || v == 3, bottom = v >= 2;
        // The circle's centre lies 4 pixels from the tile's inner edges, the ones that face the
        // white rectangle. The circle runs past those edges, so just its outer part lands on the
        // tile.
        const float cx = right ? 4.0f : w - 4, cy = bottom ? 4.0f : h - 4;
        const float r = 10;
        c.FillEllipse(cx, cy, r, r, Solid(rim));
        c.FillEllipse(cx, cy, r - 2, r - 2, Solid(fill));
        return;
    }
    if (v == 4 || v == 5) { // top and bottom edge tiles
        const bool top = v == 4;
        // The white part leaves out the 2 pixel strip on the outer side, which the rim then fills.
        // A top tile has its rim at y = 0 to 2, a bottom tile at h - 2 to h.
        c.FillRect(0, top ? 2 : 0, w, h - 2, Solid(fill));
        c.FillRect(0, top ? 0 : h - 2, w, 2, Solid(rim));
        return;
    }
    if (v == 6 || v == 7) { // left and right edge tiles
        const bool left = v == 6;
        // Unlike the top and bottom tiles, these leave the outermost column clear. The white runs
        // under the rim here, so the rim has to be painted second.
        c.FillRect(left ? 1 : 0, 0, w - 1, h, Solid(fill));
        c.FillRect(left ? 1 : w - 3, 0, 2, h, Solid(rim));
        return;
    }
    // The arrow under the bubble, pointing down-left or down-right.
    const bool toLeft = v == 8;
    const std::vector<Point> tip = toLeft ? std::vector<Point>{{2, 0}, {w - 2, 0}, {3, h - 1}}
                                          : std::vector<Point>{{2, 0}, {w - 2, 0}, {w - 3, h - 1}};
    c.FillPolygon(tip, Solid(rim));
    // The white triangle also starts at y = 0, so no rim crosses the top and the arrow opens into
    // the bubble. Its tip ends 5 pixels above the dark one, which leaves the rim at the point.
    const std::vector<Point> inner = toLeft ? std::vector<Point>{{5, 0}, {w - 6, 0}, {5, h - 6}}
                                            : std::vector<Point>{{5, 0}, {w - 6, 0}, {w - 6, h - 6}};
    c.FillPolygon(inner, Solid(fill));
}

void Arrow(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    const bool up = f.rule.variant == 0;
    std::vector<Point> shape = {{w / 2, 2},         {w - 2, h * 0.48f}, {w * 0.68f, h * 0.48f},
                                {w * 0.68f, h - 2}, {w * 0.32f, h - 2}, {w * 0.32f, h * 0.48f},
                                {2, h * 0.48f}};
    // The shape is built pointing up and flipped for every variant but 0: the tip at y = 2 moves
    // to h - 2. The x values can stay, as the arrow is symmetrical.
    if (!up)
        for (Point& p : shape)
            p.y = h - p.y;
    std::vector<Point> outline;
    c.FillPolygon(shape, Solid(Hex(0x5D3A00)));
    std::vector<Point> inner;
    // Shrinks the shape towards the canvas centre, so the dark one beneath shows as a rim. With w
    // = 50 the corner at x = 48 moves to 25 + 23 * 0.82, about 44.
    for (Point p : shape)
        inner.push_back({w / 2 + (p.x - w / 2) * 0.82f, h / 2 + (p.y - h / 2) * 0.86f});
    c.FillPolygon(inner, Vertical(0, Lighter(col, 0.4f), h, Darker(col, 0.1f)));
}

// Both kinds are white and ignore the rule's colour. The soft dot fades to nothing at its edge, so
// it shows no outline.
void Particle(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    if (f.rule.variant == 0) {
        Sparkle(c, w / 2, h / 2, w * 0.48f, Hex(0xFFFFFF));
    } else {
        c.FillEllipse(w / 2, h / 2, w / 2, h / 2,
                      Radial(w / 2, h / 2, w / 2, Hex(0xFFFFFF, 1), Hex(0xFFFFFF, 0)));
    }
}

// The variant picks the kind of button and f.look its state. OnMouseOver means switched on and
// hovered at once, so the cases that show both test for each separately.
void Button(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba base = Hex(f.rule.colour);
    const ButtonLook look = f.look;
    const bool disabled = look == ButtonLook::Disabled;
    const char32_t e = RuleEmoji(f);
    switch (f.rule.variant) {
    case 1: // an icon button
        ButtonFace(c, 0, 0, w, h, base, look);
        DrawEmoji(c, e, w / 2, h / 2 - 1, std::min(w, h) * 0.6f);
        break;
    case 2: // icon and text
        ButtonFace(c, 0, 0, w, h, base, look);
        DrawEmoji(c, e, h * 0.62f, h / 2 - 1, h * 0.62f);
        // The text is centred to the right of the middle to make room for the icon. For 200 by 40
        // the icon covers about 12 to 37 and the text may take 144 pixels around x = 112, that is
        // 40 to 184.
        Label(c, f.rule.label, w / 2 + h * 0.3f, h / 2, h * 0.42f, Hex(0xFFFFFF), w - h * 1.4f);
        break;
    case 3: // a tile of the shop or the spell book
    {
        // The tile reacts to hovering alone; being switched on makes no difference to it.
        const bool over = look == ButtonLook::MouseOver || look == ButtonLook::OnMouseOver;
        c.FillRoundRect(2, 4, w - 4, h - 6, 14, Solid(Hex(0x000000, 0.25f)));
        c.FillRoundRect(2, 2, w - 4, h - 6, 14,
                        Radial(w / 2, h * 0.4f, w * 0.7f, Lighter(base, over ? 0.6f : 0.45f), base));
        c.StrokeRoundRect(2, 2, w - 4, h - 6, 14, over ? 4.0f : 2.5f,
                          Solid(over ? Hex(0xFFB300) : Darker(base, 0.5f)));
        DrawEmoji(c, e, w / 2, h * 0.46f, std::min(w, h) * 0.66f);
        break;
    }
    case 4: // a page tab
    {
        const bool on = look == ButtonLook::On || look == ButtonLook::OnMouseOver;
        const bool over = look == ButtonLook::MouseOver || look == ButtonLook::OnMouseOver;
        Rgba tab = on ? Hex(0xFFF3D6) : Hex(0xD7B98E);
        if (over) tab = Lighter(tab, 0.3f);
        // The tab is 10 pixels higher than the canvas, so its rounded lower corners and bottom
        // line fall outside and it looks joined to the page below.
        c.FillRoundRect(2, 2, w - 4, h + 10, 12, Vertical(0, Lighter(tab, 0.2f), h, tab));
        c.StrokeRoundRect(2, 2, w - 4, h + 10, 12, on ? 3.0f : 2.0f,
                          Solid(on ? Hex(0x8A5A2B) : Hex(0xA0764A)));
        // A tab may have no emoji. The code is then 0, no icon is drawn and the label below goes
        // back to the middle instead of shifting by a quarter of the height.
        if (e) DrawEmoji(c, e, h * 0.6f, h / 2 + 1, h * 0.56f);
        Label(c, f.rule.label, w / 2 + (e ? h * 0.25f : 0), h / 2 + 1, h * 0.42f,
              on ? Hex(0x5D3A1E) : Hex(0xFFFFFF), w - h * 1.4f, on ? Hex(0xFFFFFF, 0.8f) : Hex(0x5D3A1E));
        break;
    }
    case 5: // a check box
    {
        const bool on = look == ButtonLook::On || look == ButtonLook::OnMouseOver;
        const bool over = look == ButtonLook::MouseOver || look == ButtonLook::OnMouseOver;
        c.FillRoundRect(2, 2, w - 4, h - 4, 6, Solid(over ? Hex(0xFFF8E1) : Hex(0xFFFFFF)));
        c.StrokeRoundRect(2, 2, w - 4, h - 4, 6, over ? 3.0f : 2.0f,
                          Solid(over ? Hex(0xFFA000) : Hex(0x5D3A1E)));
        // The mark depends on the on state alone, while hovering changes just the box, so a
        // hovered box still shows whether it is ticked.
        if (on) DrawEmoji(c, e, w / 2, h / 2, w * 0.72f);
        break;
    }
    case 6: // a seed packet of the crops menu
    {
        const bool over = look == ButtonLook::MouseOver;
        c.FillRoundRect(4, 3, w - 8, h - 5, 5, Vertical(0, Lighter(base, over ? 0.6f : 0.35f), h, base));
        c.StrokeRoundRect(4, 3, w - 8, h - 5, 5, over ? 3.0f : 2.0f,
                          Solid(over ? Hex(0xFFB300) : Darker(base, 0.5f)));
        c.FillRect(4, 8, w - 8, 3, Solid(Darker(base, 0.3f)));
        DrawEmoji(c, e, w / 2, h / 2 + 3, w * 0.58f);
        break;
    }
    default: // a text button
        ButtonFace(c, 0, 0, w, h, base, look);
        Label(c, f.rule.label, w / 2, h / 2, h * 0.44f, Hex(0xFFFFFF), w - 16);
        break;
    }
    // Done after the switch so that face, icon and label fade together, whichever variant drew
    // them. The second pass takes every pixel to 80 percent of its alpha, so an opaque one ends at
    // 0.8.
    if (disabled) {
        Greyed(c, 0.6f);
        c.Map([](int, int, Rgba p) { return Rgba{p.r, p.g, p.b, p.a * 0.8f}; });
    }
}

void Portrait(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Just the first 11 characters are searched, so anything after the character number, such as a
    // mood, can't be taken for it. A name with a longer or shorter stem needs another length here.
    const int number = std::max(1, part::TrailingNumber(f.name.substr(0, 11)));
    const bool happy = f.rule.variant == 1;
    const Rgba bg = CharacterColour(number);
    c.FillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2,
                  Radial(w / 2, h * 0.4f, w * 0.6f, Lighter(bg, happy ? 0.6f : 0.35f), bg));
    c.StrokeEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 4, Solid(happy ? Hex(0xFFC107) : Hex(0x8A5A2B)));
    DrawEmoji(c, CharacterFace(number), w / 2, h / 2 + 3, w * 0.66f);
    // The heart and sparkle come last because they overlap the rim.
    if (happy) {
        DrawEmoji(c, U'💖', w * 0.82f, h * 0.2f, w * 0.24f, 12);
        Sparkle(c, w * 0.18f, h * 0.22f, w * 0.08f, Hex(0xFFFFFF));
    }
}

void Face(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Works as in Portrait, but these names carry their number within the first 10 characters.
    const int number = std::max(1, part::TrailingNumber(f.name.substr(0, 10)));
    if (f.rule.variant == 1) {
        c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, Solid(CharacterColour(number)));
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 2, Solid(Hex(0x8A5A2B)));
        DrawEmoji(c, CharacterFace(number), w / 2, h / 2 + 1, w * 0.7f);
        return;
    }
    DrawEmoji(c, CharacterFace(number), w / 2, h / 2, w * 0.9f);
}

void Trophy(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    static const char32_t kTrophies[] = {U'🏆', U'🥇', U'🥈', U'🥉', U'🏅', U'🎖', U'👑',    U'⭐',
                                         U'🌟', U'💎',    U'🏵', U'🎀',    U'🌻',    U'🐄',    U'🧺', U'🏆'};
    // The clamp keeps number - 1 inside the 16 entries of the table. Entries 1 and 16 share a
    // picture, so there the number on the plate tells them apart.
    const int number = std::clamp(part::TrailingNumber(f.name.substr(0, 8)), 1, 16);
    // Seeded with the trophy's number instead of f.seed, so the earned and the dark variant ask
    // for the same wood.
    WoodPanel(c, 10, h - 20, w - 20, 16, 3, uint64_t(number), Hex(0x6D4C41));
    c.FillRoundRect(w / 2 - 12, h - 17, 24, 10, 2, Solid(Hex(0xFFD54A)));
    // The size is limited by the room above the plank. For 80 by 100 it is min(80, 78) * 0.92,
    // about 72, which centred at y = 42 ends near 78, just above the plank at 80.
    DrawEmoji(c, kTrophies[number - 1], w / 2, h * 0.42f, std::min(w, h - 22) * 0.92f);
    Label(c, std::to_string(number), w / 2, h - 12, 9, Hex(0x3E2723), 0, Hex(0xFFFFFF, 0));
    // Has to be the last step, since it darkens what is already on the canvas, plank and number
    // included.
    if (f.rule.variant == 1) Silhouette(c, Hex(0x2B2B2B, 0.55f));
}

void Badge(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    switch (f.rule.variant) {
    case 0: // a visitor's round plate
    case 1: // hovered
    {
        const bool over = f.rule.variant == 1;
        // The glow fills the whole canvas and the plate stops 8 pixels short of it, so the glow
        // shows as a ring around the plate.
        if (over)
            c.FillEllipse(w / 2, h / 2, w / 2, h / 2,
                          Radial(w / 2, h / 2, w / 2, Hex(0xFFF59D, 0.8f), Hex(0xFFC107, 0)));
        c.FillEllipse(w / 2, h / 2, w / 2 - 8, h / 2 - 8,
                      Radial(w / 2, h * 0.4f, w / 2, Lighter(col, 0.4f), col));
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 8, h / 2 - 8, over ? 5.0f : 4.0f,
                        Solid(over ? Hex(0xFF8F00) : Hex(0x8A5A2B)));
        break;
    }
    case 2: // the trophy medallion
        // Twelve lobes form the scalloped edge. They reach 0.36 + 0.12 = 0.48 of the width and the
        // disc painted over them reaches 0.4, so just their outer bulges remain.
        for (int k = 0; k < 12; ++k) {
            const float a = float(k) / 12 * kTau;
            c.FillEllipse(w / 2 + std::cos(a) * w * 0.36f, h / 2 + std::sin(a) * h * 0.36f, w * 0.12f,
                          h * 0.12f, Solid(Darker(col, 0.1f)));
        }
        c.FillEllipse(w / 2, h / 2, w * 0.4f, h * 0.4f,
                      Radial(w / 2, h * 0.4f, w * 0.4f, Lighter(col, 0.5f), col));
        c.StrokeEllipse(w / 2, h / 2, w * 0.4f, h * 0.4f, 3, Solid(Hex(0xA66F00)));
        DrawEmoji(c, RuleEmoji(f), w / 2, h / 2, w * 0.5f);
        break;
    default: // a red stamp
    {
        c.StrokeRoundRect(3, 3, w - 6, h - 6, 10, 3, Solid(WithAlpha(col, 0.9f)));
        TextStyle style;
        style.size = h * 0.38f;
        style.fill = WithAlpha(col, 0.9f);
        style.maxWidth = w - 12;
        DrawText(c, f.rule.label, w / 2, h / 2, style);
        break;
    }
    }
}

void SpellBook(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    c.FillRoundRect(4, 10, w - 8, h - 14, 24, Vertical(0, Hex(0x7B3F99), h, Hex(0x4A235A)));
    c.StrokeRoundRect(4, 10, w - 8, h - 14, 24, 3, Solid(Hex(0xFFD54A)));
    for (int page = 0; page < 2; ++page) {
        // Both pages are w / 2 - 26 wide and leave an 8 pixel gap in the middle. For w = 400 they
        // are 174 wide and start at 22 and 204.
        const float x = page == 0 ? 22.0f : w / 2 + 4, pw = w / 2 - 26;
        // Adding the page number gives each page its own pattern of blotches.
        const uint32_t s = uint32_t(f.seed) + uint32_t(page);
        c.FillRoundRect(x, 22, pw, h - 44, 12, [=](float px, float py) {
            // 0 at the spine and 1 at the outer edge, which is why the two pages measure from
            // opposite sides. Times 5 and clamped, it limits the shadow to the inner fifth: 22
            // percent darker at the spine, 11 percent halfway, then none.
            const float toSpine = page == 0 ? (x + pw - px) / pw : (px - x) / pw;
            return Darker(Mix(Hex(0xFBEFCF), Hex(0xF1DDAE), Noise(px, py, 24, s)),
                          0.22f * (1 - std::clamp(toSpine * 5, 0.0f, 1.0f)));
        });
        c.StrokeRoundRect(x + 10, 32, pw - 20, h - 64, 8, 1.5f, Solid(Hex(0x9C6BFF, 0.35f)));
    }
    // The spine fills the gap between the pages exactly, from w / 2 - 4 to w / 2 + 4.
    c.FillRect(w / 2 - 4, 18, 8, h - 36, Solid(Hex(0x3E1F4D)));
    for (auto [x, y] : {std::pair{60.f, 60.f}, {w - 60.f, 60.f}, {60.f, h - 60.f}, {w - 60.f, h - 60.f}})
        Sparkle(c, x, y, 9, Hex(0xC9A0FF, 0.7f));
}

void Meter(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba col = Hex(f.rule.colour);
    switch (f.rule.variant) {
    case 0: // the spell-point meter's frame, open in the middle
        // The frame is made of strokes alone, so the middle stays transparent and a fill can show
        // through it.
        c.StrokeRoundRect(2, 2, w - 4, h - 4, 12, 6, Solid(col));
        c.StrokeRoundRect(6, 6, w - 12, h - 12, 9, 1.5f, Solid(Hex(0xFFD54A)));
        break;
    case 1: // the meter's fill
        c.FillRoundRect(0, 0, w, h, 8, [=](float x, float y) {
            const Rgba base = Mix(Lighter(col, 0.4f), Darker(col, 0.2f), y / h);
            return std::fmod(x + 300, 20.0f) < 3 ? Lighter(base, 0.2f) : base;
        });
        // The sparkles stand at fixed places from x = 14 to 154 and do not scale with w.
        for (int k = 0; k < 6; ++k)
            Sparkle(c, 14 + float(k) * 28, h * (k % 2 ? 0.35f : 0.65f), 5, Hex(0xFFFFFF, 0.8f));
        break;
    case 2: // the seed measure's frame
        c.StrokeRoundRect(1, 1, w - 2, h - 2, 3, 1.5f, Solid(col));
        break;
    default: // one bar of the seed measure
        c.FillRect(0, 0, w, h, Solid(col));
        break;
    }
}

void ComicFigure(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // The first code point is the head and an optional second one sits on top of it. With an empty
    // string the body is drawn without a head.
    const std::vector<char32_t> cps = CodePoints(f.rule.emoji);
    const int pose = std::max(1, part::TrailingNumber(f.name));
    const Rgba cloth = Hex(f.rule.colour);
    // The comic scenes draw a talking figure's mouth picture at a fixed
    // offset from the figure's centre; the face is placed so that its mouth
    // lies there.
    struct MouthAt {
        const char* prefix;
        float x, y;
    };
    static const MouthAt kMouths[] = {{"comicplayer", -5, -134},  {"comicmother", -31, -139},
                                      {"comicfather", -21, -167}, {"comicwizard", 7, -126},
                                      {"comicevil", -12, -143},   {"comicmayor", 14, -96},
                                      {"comicworker", -121, -117}};
    MouthAt mouth{"", 0, -130};
    // The test succeeds just for names that begin with the prefix. No prefix in the table begins
    // another, so at most one matches; an unlisted figure keeps the default, 130 above the centre.
    for (const MouthAt& m : kMouths)
        if (f.name.rfind(m.prefix, 0) == 0) mouth = m;
    const float headSize = 124;
    // Works back from the mouth: it lies 0.24 of the head size, about 30 pixels, below the head's
    // centre. For comicplayer at h = 400 the mouth is at y = 66, so the head's centre is near 36.
    // Changing headSize or the 0.24 moves the face off the mouth pictures.
    const float headX = w / 2 + mouth.x, headY = h / 2 + mouth.y - headSize * 0.24f;
    const float bodyTop = headY + headSize * 0.42f, bodyW = headSize * 1.05f;
    // Legs and boots, then a rounded coat, then arms in the pose of the
    // number (angles outward from hanging down; past 90 the arm is raised).
    const float coatBottom = bodyTop + (h - bodyTop) * 0.62f;
    for (float side : {-1.0f, 1.0f}) {
        // The legs start 20 pixels up under the coat and end at h - 30, 10 pixels inside the
        // boots. They are painted first so that the coat and boots hide both ends.
        c.FillRoundRect(headX + side * bodyW * 0.2f - 15, coatBottom - 20, 30, h - 30 - coatBottom + 20, 10,
                        Solid(Hex(0x455A64)));
        c.FillRoundRect(headX + side * bodyW * 0.2f - 20, h - 40, 40, 30, 10, Solid(Hex(0x3E2723)));
    }
    c.FillRoundRect(headX - bodyW / 2, bodyTop, bodyW, coatBottom - bodyTop, 36,
                    Vertical(bodyTop, Lighter(cloth, 0.2f), coatBottom, Darker(cloth, 0.25f)));
    c.StrokeRoundRect(headX - bodyW / 2, bodyTop, bodyW, coatBottom - bodyTop, 36, 3,
                      Solid(Darker(cloth, 0.5f)));
    // Each row is a pose with the angle of the left and the right arm as seen by the viewer. Pose
    // 1 takes row 1, so the left arm hangs at 40 degrees and the right is raised to 160; pose 5
    // wraps to row 0.
    static const float kArms[5][2] = {{15, 20}, {40, 160}, {150, 30}, {25, 95}, {100, 15}};
    const float armLen = (coatBottom - bodyTop) * 0.62f;
    for (int side = 0; side < 2; ++side) {
        const float dir = side ? 1.0f : -1.0f;
        const float sx = headX + dir * bodyW * 0.4f, sy = bodyTop + 24;
        const float a = kArms[pose % 5][side] * 3.14159f / 180;
        // The sine carries the hand outward and the cosine downward. At 160 degrees the cosine is
        // about -0.94, so the hand ends up almost a full arm's length above the shoulder.
        const float ex = sx + dir * std::sin(a) * armLen, ey = sy + std::cos(a) * armLen;
        c.Line(sx, sy, ex, ey, 24, Solid(Darker(cloth, 0.12f)));
        c.FillEllipse(ex, ey, 13, 13, Solid(Hex(0xFFCC80)));
    }
    // The head covers the coat's collar, so it follows the body. Its tilt also comes from the
    // pose: 0 for pose 1, 5 for pose 2, -5 for pose 3, then round again.
    if (!cps.empty()) DrawEmoji(c, cps[0], headX, headY, headSize, float((pose % 3) - 1) * 5);
    if (cps.size() > 1) DrawEmoji(c, cps[1], headX, headY - headSize * 0.55f, headSize * 0.6f);
}

void Mouth(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // Numbers 1, 2 and 3 give closed, half and open, and 4 starts over. A number below 1 counts as
    // 1, a closed mouth.
    const int shape = std::max(1, part::TrailingNumber(f.name)) % 3; // 1 closed, 2 half, 0 open
    if (shape == 1) {
        c.Line(w * 0.25f, h / 2, w * 0.75f, h / 2, 3, Solid(Hex(0x5D1F1A)));
    } else {
        const float open = shape == 2 ? 0.25f : 0.42f;
        c.FillEllipse(w / 2, h / 2, w * 0.3f, h * open, Solid(Hex(0x5D1F1A)));
        // The tongue spans from the middle of the mouth to 90 percent of the way down. For h = 40
        // and an open mouth it runs from 20 to about 35, and the mouth ends near 37, so a dark
        // edge stays below it.
        c.FillEllipse(w / 2, h / 2 + h * open * 0.45f, w * 0.18f, h * open * 0.45f, Solid(Hex(0xE57373)));
    }
}

} // namespace art::paint
