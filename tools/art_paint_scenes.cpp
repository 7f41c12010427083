// Large pictures: the farm field and tool bar, the chapter map, the trophy
// room, the title screen, comic backgrounds, logos, tips and credits.
#include "tools/art_paint.h"
#include "tools/art_rules.h"
#include "tools/credits_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::paint {

namespace {

// Each painter outside the inner namespace fills the canvas of one Frame, working from back to
// front, so later calls cover earlier ones and their order matters. The frame's seed feeds the
// noise and the random placement, and several painters use the rule's variant to choose between
// forms of a picture. The painters keep no state and do not call one another. Some still have to
// agree on numbers: trees must follow the same ridge formula as the hills, and many positions are
// fixed pixels that do not scale with the canvas.
constexpr float kTau = 6.2831853f;

// The size is a scale, not a width: the puffs reach from 0.87 size left of cx to 0.88 size right
// of it, so a cloud of size 100 is about 175 wide.
void Cloud(Canvas& c, float cx, float cy, float size, float alpha) {
    const struct {
        float x, y, r;
    } puffs[] = {{-0.55f, 0.1f, 0.32f},
                 {-0.2f, -0.15f, 0.42f},
                 {0.25f, -0.1f, 0.38f},
                 {0.6f, 0.12f, 0.28f},
                 {0, 0.15f, 0.4f}};
    // All the shadows go down before any white puff. In a single loop, the shadow of a later puff
    // would smear over the white of an earlier one; this way it shows only as a rim along the
    // underside.
    for (const auto& p : puffs)
        c.FillEllipse(cx + p.x * size, cy + p.y * size + size * 0.06f, p.r * size, p.r * size * 0.8f,
                      Solid(Hex(0xB8C7D6, alpha * 0.6f)));
    // The gradient is anchored to the cloud's cy rather than to each puff's own centre, so the
    // shading runs on across overlapping puffs and they read as one body.
    for (const auto& p : puffs)
        c.FillEllipse(
            cx + p.x * size, cy + p.y * size, p.r * size, p.r * size * 0.8f,
            Vertical(cy - size * 0.5f, Hex(0xFFFFFF, alpha), cy + size * 0.4f, Hex(0xE8F1FA, alpha)));
}

// Gives the y of the ridge at x, where smaller is higher. The weights 0.6 and 0.4 add up to 1, so
// the result stays within base plus or minus amp: base 490 and amp 40 give 450 to 530. The wave
// divides x in radians, so a full swing takes about 6.28 times wave, some 1005 pixels for 160.
float HillLine(float x, float base, float amp, float wave, float phase) {
    return base -
           amp * (0.6f * std::sin(x / wave + phase) + 0.4f * std::sin(x / (wave * 0.43f) + phase * 1.7f));
}

// Paints three ridges from far to near, each over the last. The top argument is only a reference
// height: the far ridge swings round top + 60 and, with amp 40, can rise to top + 20. Pixels above
// the ridges are left as they were.
void Hills(Canvas& c, uint32_t seed, float top) {
    const float w = float(c.Width()), h = float(c.Height());
    const struct {
        float base, amp, wave;
        uint32_t light, dark;
    } layers[] = {{top + 60, 40, 160, 0x9CCF7A, 0x7CB85A},
                  {top + 130, 50, 120, 0x7CC25A, 0x5FA845},
                  {top + 220, 35, 200, 0x5FA845, 0x4A8F36}};
    int i = 0;
    for (const auto& l : layers) {
        // The phase takes i before the increment, so the far layer uses seed % 100 * 0.1 + 0.
        // TitleHills repeats that sum to stand trees on this ridge, so a change here must be made
        // there too.
        const float phase = float(seed % 100) * 0.1f + float(i++);
        c.Map([&](int x, int y, Rgba p) {
            const float ridge = HillLine(float(x), l.base, l.amp, l.wave, phase);
            // Above the ridge the pixel goes back unchanged, alpha included, which keeps the sky
            // or an empty background visible between layers.
            if (float(y) < ridge) return p;
            // The colour runs from light at the ridge to dark 120 pixels below it and stays dark
            // from there down; 60 pixels down it is half of each.
            const float d = std::clamp((float(y) - ridge) / 120, 0.0f, 1.0f);
            Rgba g = Mix(Hex(l.light), Hex(l.dark), d);
            g = Mix(g, Darker(g, 0.2f), Noise(float(x), float(y), 18, seed + uint32_t(i)) * 0.5f);
            const float aa = std::clamp(float(y) + 1 - ridge, 0.0f, 1.0f);
            Rgba out = Mix(p, g, aa);
            out.a = std::max(p.a, aa);
            return out;
        });
    }
    (void)w;
    (void)h;
}

} // namespace

void FarmField(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const uint32_t s = uint32_t(f.seed);
    c.Map([&](int x, int y, Rgba) {
        const float fx = float(x), fy = float(y);
        Rgba g = Mix(Hex(0x86C95F), Hex(0x69AF4B), fy / h);
        // Slanted mowing stripes: each 96 pixel period has 48 lighter and 48 darker, and the
        // pattern moves one pixel left for every two rows down.
        const float stripe = std::fmod(fx + fy * 0.5f + 2000, 96.0f) < 48 ? 0.03f : -0.02f;
        const float n = Noise(fx, fy, 60, s) * 0.08f + Noise(fx, fy, 9, s + 1) * 0.06f + stripe;
        // The value 0.07 is the neutral point, and the distance from it is the strength of the
        // change, so there is no jump where lighter meets darker. With both noises at 0.5, a light
        // stripe gives 0.10 and lightens by 0.03, while a dark one gives 0.05 and darkens by 0.02.
        g = n > 0.07f ? Lighter(g, (n - 0.07f)) : Darker(g, 0.07f - n);
        return Rgba{g.r, g.g, g.b, 1};
    });
    // Tufts and daisies draw from this one generator in turn. A tuft takes three numbers, so the
    // daisies start after 4200 of them, and changing the count of tufts or the draws in that loop
    // moves the daisies as well.
    Random rnd(f.seed);
    for (int k = 0; k < 1400; ++k) { // tufts of grass
        const float x = rnd.Uniform(0, w), y = rnd.Uniform(20, h);
        const float len = rnd.Uniform(3, 6);
        c.Line(x, y, x - 1.5f, y - len, 1.2f, Solid(Hex(0x4E8F36, 0.7f)));
        c.Line(x + 1.5f, y, x + 2.5f, y - len * 0.8f, 1.2f, Solid(Hex(0x5FA845, 0.7f)));
    }
    for (int k = 0; k < 90; ++k) { // daisies
        const float x = rnd.Uniform(10, w - 10), y = rnd.Uniform(30, h - 6);
        for (int p = 0; p < 5; ++p) {
            const float a = float(p) / 5 * kTau;
            c.FillEllipse(x + std::cos(a) * 2.2f, y + std::sin(a) * 2.2f, 1.6f, 1.6f,
                          Solid(Hex(0xFFFFFF, 0.9f)));
        }
        c.FillEllipse(x, y, 1.3f, 1.3f, Solid(Hex(0xFFD54A)));
    }
    // A hedge frames the field: along the top under the HUD and down the sides.
    for (float x = -10; x < w + 20; x += 22) {
        // For noise between 0 and 1 the radius is 14 to 22, so clumps set 22 apart overlap and
        // leave no gaps in the hedge.
        const float r = 14 + Noise(x, 0, 30, s + 5) * 8;
        c.FillEllipse(x, 6, r, r * 0.8f, Radial(x - 4, 0, r, Hex(0x4E9A36), Hex(0x2F6B22)));
    }
    for (float y = 0; y < h; y += 20)
        for (float x : {-2.0f, w + 2})
            c.FillEllipse(x, y, 8, 12, Radial(x, y, 10, Hex(0x4E9A36), Hex(0x2F6B22)));
    // A wooden fence round the tile field (x 5-1019, y 18-719): a rail fence
    // along the top, and posts and a rail down each side.
    const Rgba wood = Hex(0xB07A45);
    part::Fence(c, 0, w, 1, 17, wood);
    // Drawn after the hedge so that the posts cover most of it. On a canvas 1024 wide the right
    // post fills x 1019 to 1024, just outside the tile field.
    for (float x : {0.0f, w - 5}) {
        c.FillRect(x, 0, 5, h, Vertical(0, Lighter(wood, 0.15f), h, Darker(wood, 0.25f)));
        for (float y = 12; y < h; y += 34)
            c.FillRect(x, y, 5, 3, Solid(Darker(wood, 0.4f)));
    }
}

// Only variant 0 gets the slots and the money plate; other variants stay a bare plank with a dark
// top edge.
void ToolBar(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    WoodPanel(c, 0, 0, w, h, 0, f.seed, Hex(0xA8713A));
    c.FillRect(0, 0, w, 3, Solid(Hex(0x5D3A1E)));
    if (f.rule.variant == 0) {
        // The three carrying slots at x 646 + 66 i, and the money plate.
        for (int i = 0; i < 3; ++i) {
            // This x is the centre of a slot 60 wide: the centres are 646, 712 and 778, the first
            // slot spans 616 to 676, and 6 pixels separate neighbours.
            const float x = 646 + 66.0f * float(i);
            c.FillRoundRect(x - 30, 6, 60, 38, 8, Solid(Hex(0x3E2723, 0.55f)));
            c.StrokeRoundRect(x - 30, 6, 60, 38, 8, 2, Solid(Hex(0xD7B98E)));
        }
        c.FillRoundRect(432, 8, 160, 32, 10, Solid(Hex(0x3E2723, 0.8f)));
        c.StrokeRoundRect(432, 8, 160, 32, 10, 2, Solid(Hex(0xFFD54A)));
    }
}

void ChapterMap(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const uint32_t s = uint32_t(f.seed);
    // Sea round an island of meadows.
    c.Map([&](int x, int y, Rgba) {
        const float fx = float(x), fy = float(y);
        const float dx = (fx - w / 2) / (w * 0.48f), dy = (fy - h * 0.47f) / (h * 0.46f);
        // Distance from the island's centre, scaled so that 1 lies on an ellipse. For noise
        // between 0 and 1 the last term shifts it by up to 0.125 either way, which makes the shore
        // ragged. Above 1 is sea, from there down to 0.96 is beach, and the rest is meadow.
        const float coast = std::sqrt(dx * dx + dy * dy) + (Noise(fx, fy, 90, s) - 0.5f) * 0.25f;
        if (coast > 1.0f) {
            // The sea reaches its darkest at a coast value of about 1.33, where the factor 3
            // brings the mix to 1.
            const Rgba sea = Mix(Hex(0x4FA3D9), Hex(0x2E7DB8), std::clamp((coast - 1) * 3, 0.0f, 1.0f));
            return std::fmod(fy + std::sin(fx / 30) * 6, 26.0f) < 2 ? Lighter(sea, 0.2f) : sea;
        }
        if (coast > 0.96f) return Hex(0xF2DFA6);
        Rgba land = Mix(Hex(0x9CCF7A), Hex(0x74B552), Noise(fx, fy, 50, s + 1));
        return Mix(land, Darker(land, 0.12f), Noise(fx, fy, 8, s + 2) * 0.5f);
    });
    // A river and the road through the eight chapters.
    std::vector<Point> river;
    // The limit is slightly above 1 because adding 0.02 fifty times in float may land just past 1,
    // and the last point of the river would then be dropped.
    for (float t = 0; t <= 1.001f; t += 0.02f)
        river.push_back({w * (0.08f + 0.84f * t), h * (0.55f + 0.12f * std::sin(t * 7))});
    for (size_t i = 1; i < river.size(); ++i)
        c.Line(river[i - 1].x, river[i - 1].y, river[i].x, river[i].y, 9, Solid(Hex(0x4FA3D9)));
    // The order of the points is the course of the road, since each one is joined to the next;
    // reordering them redraws the route.
    const Point road[] = {{516, 182}, {802, 224}, {215, 169}, {833, 408},
                          {653, 582}, {172, 382}, {259, 552}, {513, 371}};
    for (size_t i = 1; i < std::size(road); ++i) {
        const Point a = road[i - 1], b = road[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // Dots start on a and stop short of b, because b is the start of the next leg. The first
        // leg is about 289 long and gets 17 dots, at 0 to 288. The final point of the road gets no
        // dot of its own, and a leg of no length never reaches the division.
        for (float d = 0; d < len; d += 18) {
            const float t = d / len;
            c.FillEllipse(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 3.5f, 3.5f,
                          Solid(Hex(0x8A5A2B, 0.8f)));
        }
    }
    Random rnd(f.seed);
    for (int k = 0; k < 40; ++k) {
        const float x = rnd.Uniform(90, w - 90), y = rnd.Uniform(110, h - 150);
        DrawEmoji(c, k % 3 ? U'🌳' : U'🌲', x, y, rnd.Uniform(18, 28), 0, false, 0.9f);
    }
    DrawEmoji(c, U'🧭', w - 70, h - 120, 70);
    DrawEmoji(c, U'⛵', 70, h - 140, 44);
}

void TrophyRoom(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W();
    const uint32_t s = uint32_t(f.seed);
    c.Map([&](int x, int y, Rgba) {
        const float fx = float(x), fy = float(y);
        if (fy > 640) { // floor boards
            // Numbers the boards, 120 wide, in rows 32 high. Each row adds a shift of 60, so the
            // joints are staggered: the first row breaks at x 120 and the second at 60 and 180.
            // The noise takes the board number in place of x, which gives a board one tone across
            // its width.
            const float band = std::floor((fx + std::floor((fy - 640) / 32) * 60) / 120);
            Rgba wood = Mix(Hex(0x9C6B3F), Hex(0x7A4E26), Noise(band * 9, fy * 0.2f, 1, s));
            if (std::fmod(fy - 640, 32.0f) < 1.5f) wood = Hex(0x5D3A1E);
            return wood;
        }
        Rgba wall = std::fmod(fx, 60.0f) < 30 ? Hex(0xF3DFB8) : Hex(0xEBD3A6);
        if (fy > 600) wall = Hex(0xA8713A); // wainscot
        return Mix(wall, Darker(wall, 0.1f), Noise(fx, fy, 40, s) * 0.5f);
    });
    // The rail covers y 596 to 604 and so hides the seam at 600 between wallpaper and wainscot.
    c.FillRect(0, 596, w, 8, Solid(Hex(0x6D4526)));
    // A window on the wall.
    c.FillRoundRect(400, 50, 140, 150, 8, Vertical(50, Hex(0x8FD3F4), 200, Hex(0xE3F6FF)));
    c.StrokeRoundRect(400, 50, 140, 150, 8, 8, Solid(Hex(0x8A5A2B)));
    c.Line(470, 50, 470, 200, 5, Solid(Hex(0x8A5A2B)));
    c.Line(400, 125, 540, 125, 5, Solid(Hex(0x8A5A2B)));
    // Glass cabinets round the shelves.
    for (auto [x, y, cw, ch] :
         {std::array<float, 4>{140, 250, 460, 400}, std::array<float, 4>{700, 200, 290, 370}}) {
        c.FillRoundRect(x, y, cw, ch, 12, Solid(Hex(0x7A4E26)));
        c.FillRoundRect(x + 12, y + 12, cw - 24, ch - 24, 8,
                        Vertical(y, Hex(0xFFF3D6), y + ch, Hex(0xE7C98A)));
        c.FillPolygon({{x + 30, y + 12},
                       {x + 70, y + 12},
                       {x + 20, y + ch - 12},
                       {x + 12, y + ch - 12},
                       {x + 12, y + 40}},
                      Solid(Hex(0xFFFFFF, 0.25f)));
    }
    // A shelf under every trophy of the room (positions of the shelf list).
    const Point trophies[] = {{201, 342}, {314, 367}, {414, 404}, {473, 410}, {228, 592}, {347, 578},
                              {453, 572}, {545, 572}, {771, 297}, {818, 291}, {868, 285}, {924, 279},
                              {798, 377}, {897, 371}, {794, 485}, {899, 488}};
    // The points are the trophies' positions, not the shelves': a plank 92 wide is centred on x
    // with its top 48 below y, and two brackets hang under it. The x also seeds the grain, so that
    // planks differ.
    for (const Point& p : trophies) {
        WoodPanel(c, p.x - 46, p.y + 48, 92, 12, 3, uint64_t(p.x), Hex(0x8A5A2B));
        c.FillPolygon({{p.x - 30, p.y + 60}, {p.x - 22, p.y + 60}, {p.x - 30, p.y + 74}},
                      Solid(Hex(0x5D3A1E)));
        c.FillPolygon({{p.x + 30, p.y + 60}, {p.x + 22, p.y + 60}, {p.x + 30, p.y + 74}},
                      Solid(Hex(0x5D3A1E)));
    }
    // The diploma on the wall, from (753, 593) to (928, 752).
    c.FillRoundRect(753, 593, 175, 159, 6, Solid(Hex(0x8A5A2B)));
    c.FillRoundRect(763, 603, 155, 139, 4, Solid(Hex(0xFFF8E1)));
    c.StrokeRoundRect(770, 610, 141, 125, 3, 2, Solid(Hex(0xC8A45A)));
    Label(c, "Diploma", 840, 640, 20, Hex(0x8A5A2B), 130, Hex(0xFFFFFF, 0));
    DrawEmoji(c, U'📜', 840, 695, 50);
}

void TitleSky(Frame& f) {
    Canvas& c = f.canvas;
    const float h = f.H();
    c.Map([&](int x, int y, Rgba) {
        const float fy = float(y);
        // Both gradients hold the same colour at 65 percent of the height, so no seam shows where
        // they meet.
        Rgba sky = fy < h * 0.65f ? Mix(Hex(0x5DB6F0), Hex(0xBFE6FF), fy / (h * 0.65f))
                                  : Mix(Hex(0xBFE6FF), Hex(0xFFF2D0), (fy - h * 0.65f) / (h * 0.35f));
        const float dx = float(x) - 820, dy = fy - 140;
        // A soft glow that falls off with distance: full at the sun's centre and about 0.61 at 140
        // pixels, which after the factor 0.7 mixes in some 42 percent of yellow. The disc painted
        // afterwards uses the same centre, 820 and 140, so the two must move together.
        const float sun = std::exp(-(dx * dx + dy * dy) / (2 * 140.0f * 140.0f));
        return Mix(sky, Hex(0xFFF3B0), sun * 0.7f);
    });
    c.FillEllipse(820, 140, 60, 60, Radial(820, 140, 60, Hex(0xFFFDE7), Hex(0xFFE082)));
}

void TitleHills(Frame& f) {
    Hills(f.canvas, uint32_t(f.seed), 430);
    Random rnd(f.seed);
    for (int k = 0; k < 12; ++k) {
        const float x = rnd.Uniform(20, f.W() - 20);
        // The arguments 490, 40 and 160 and the phase are those of the far layer that Hills builds
        // from top 430. The trees are centred 14 pixels above that ridge, and they come after all
        // the layers so that nearer hills cannot cover them.
        DrawEmoji(f.canvas, k % 2 ? U'🌳' : U'🌲', x,
                  HillLine(x, 490, 40, 160, float(f.seed % 100) * 0.1f) - 14, rnd.Uniform(26, 40));
    }
}

void TitleScene(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // A farmhouse on the left, a field of sunflowers and a fence in front;
    // the cat (top-left at 408, 550) and the hen (897, 616) are drawn over it.
    SoftShadow(c, 190, 660, 150, 18);
    c.FillRect(80, 480, 220, 180, [](float x, float y) {
        return std::fmod(y, 14.0f) < 1.5f ? Hex(0xC9A27A)
                                          : Mix(Hex(0xFFF1D6), Hex(0xF0DDBB), std::fmod(x, 7.0f) / 7);
    });
    c.FillPolygon({{60, 490}, {190, 390}, {320, 490}}, Vertical(390, Hex(0xD84335), 490, Hex(0x9E2A20)));
    // The roof's slope passes x 250 at about y 436 and x 276 at about y 456. The chimney ends at
    // 460, so it meets the roof on both sides with no gap.
    c.FillRect(250, 400, 26, 60, Solid(Hex(0x8D6E63)));
    c.FillRoundRect(165, 560, 50, 100, 6, Solid(Hex(0x8A5A2B)));
    for (float x : {110.0f, 240.0f}) {
        c.FillRoundRect(x, 520, 40, 40, 4, Vertical(520, Hex(0x8FD3F4), 560, Hex(0xE3F6FF)));
        c.StrokeRoundRect(x, 520, 40, 40, 4, 4, Solid(Hex(0xFFFFFF)));
    }
    for (int k = 0; k < 9; ++k)
        DrawEmoji(c, U'🌻', 560 + float(k) * 40, 650 - float(k % 2) * 10, 46);
    part::Fence(c, 0, w, 680, 740, Hex(0xC8914F));
    // The grass starts two pixels above the foot of the fence to cover the join. The canvas has to
    // be taller than 738 for this strip to have a height.
    c.FillRect(0, 738, w, h - 738, Vertical(738, Hex(0x5FA845), h, Hex(0x4A8F36)));
}

void Clouds(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    if (f.rule.variant == 1) {
        Cloud(c, w / 2, h / 2, w * 0.45f, 1);
        return;
    }
    // A strip that joins its own ends, for the title screen's scrolling.
    Random rnd(f.seed);
    // Each cloud has its own sixth of the width plus a random offset of up to 60, which keeps the
    // clouds from bunching together.
    for (int k = 0; k < 6; ++k) {
        const float x = float(k) * w / 6 + rnd.Uniform(0, 60), y = rnd.Uniform(60, h * 0.55f),
                    size = rnd.Uniform(90, 150);
        // Three copies, one canvas width apart, make the strip wrap. A cloud of size 100 at x = w
        // - 10 runs 78 pixels past the right edge, and its copy at -10 puts that same part at the
        // left edge.
        for (float shift : {-w, 0.0f, w})
            Cloud(c, x + shift, y, size, 0.95f);
    }
}

void ComicBackground(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const uint32_t s = uint32_t(f.seed);
    // Variant 0 is the outdoor scene and returns early; any other variant gets the room below.
    if (f.rule.variant == 0) { // hills under a wide sky
        c.FillRect(0, 0, w, h, Vertical(0, Hex(0x5DB6F0), h * 0.6f, Hex(0xDDF2FF)));
        for (int k = 0; k < 4; ++k)
            Cloud(c, 120 + float(k) * 260, 90 + float(k % 2) * 40, 90, 0.95f);
        Hills(c, s, 380);
        part::Fence(c, 0, w, 640, 700, Hex(0xC8914F));
        return;
    }
    // Inside the farmhouse: wallpaper, a window, floor boards, a table.
    c.Map([&](int x, int y, Rgba) {
        const float fx = float(x), fy = float(y);
        if (fy > 560) {
            const Rgba wood =
                Mix(Hex(0xA8713A), Hex(0x8A5A2B), Noise(std::floor(fx / 90) * 7, fy * 0.1f, 1, s));
            return std::fmod(fx, 90.0f) < 2 ? Hex(0x5D3A1E) : wood;
        }
        // Dots are 6 pixel squares on a 40 pixel grid. The row number times 20 shifts every second
        // row by half a step, so the first row has dots at 0 and 40 and the next at 20 and 60.
        const bool dot = std::fmod(fx + std::floor(fy / 40) * 20, 40.0f) < 6 && std::fmod(fy, 40.0f) < 6;
        return dot ? Hex(0xE8B8A0) : Hex(0xF6DCC4);
    });
    c.FillRoundRect(620, 110, 260, 220, 8, Vertical(110, Hex(0x8FD3F4), 330, Hex(0xE3F6FF)));
    c.StrokeRoundRect(620, 110, 260, 220, 8, 10, Solid(Hex(0xFFFFFF)));
    c.Line(750, 110, 750, 330, 8, Solid(Hex(0xFFFFFF)));
    c.FillRoundRect(120, 470, 360, 26, 6, Solid(Hex(0x8A5A2B)));
    // The legs end at y 626, below the start of the floor at 560, so the table stands on the
    // boards and not against the wall.
    c.FillRect(150, 496, 20, 130, Solid(Hex(0x6D4526)));
    c.FillRect(430, 496, 20, 130, Solid(Hex(0x6D4526)));
    DrawEmoji(c, U'🥧', 230, 450, 60);
    DrawEmoji(c, U'🫖', 370, 445, 56);
    DrawEmoji(c, U'🖼', 300, 230, 120);
}

void ComicLight(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    c.FillPolygon({{w * 0.35f, 0}, {w * 0.65f, 0}, {w, h}, {0, h}}, [=](float x, float y) {
        // The divisor is half the width of the beam at this height and matches the sides of the
        // polygon: 0.15 w at the top, 0.5 w at the bottom. The light therefore fades to nothing
        // exactly at the sides. Changing one without the other would leave a hard edge.
        const float edge = 1 - std::fabs(x - w / 2) / (w / 2 * (0.3f + 0.7f * y / h));
        // Along the middle the alpha falls from 0.45 at the top to 0.225 at the bottom.
        return Hex(0xFFF59D, std::clamp(edge, 0.0f, 1.0f) * 0.45f * (1 - 0.5f * y / h));
    });
}

void FadeBar(Frame& f) {
    const float h = f.H();
    const bool bottom = f.rule.variant == 1;
    f.canvas.FillRect(0, 0, f.W(), h, [=](float, float y) {
        // Variant 1 is darkest at the bottom, the others at the top. Squaring t keeps the clear
        // end soft: halfway along, the black has an alpha of only 0.25.
        const float t = bottom ? y / h : 1 - y / h;
        return Hex(0x000000, t * t);
    });
}

void MapRegion(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    static const char32_t kLandmarks[] = {U'🌻', U'🐄', U'🌲', U'🏞', U'🏘', U'⛰', U'🍓', U'🏰'};
    static const uint32_t kLand[] = {0xB7E07A, 0x9CCF7A, 0x6FAF55, 0x7FC4A8,
                                     0xE7C98A, 0xB9A58C, 0xE8A0A0, 0xC5B3E6};
    // The number is read from the end of the first four characters of the name, so whatever
    // follows them is ignored. The clamp keeps chapter - 1 between 0 and 7, inside both tables of
    // eight.
    const int chapter = std::clamp(part::TrailingNumber(f.name.substr(0, 4)), 1, 8);
    const uint32_t s = uint32_t(f.seed);
    const Rgba land = Hex(kLand[chapter - 1]);
    c.FillEllipse(w / 2, h / 2 + 4, w / 2 - 6, h / 2 - 10, [=](float x, float y) {
        return Mix(Lighter(land, 0.15f), Darker(land, 0.12f), Noise(x, y, 14, s));
    });
    c.StrokeEllipse(w / 2, h / 2 + 4, w / 2 - 6, h / 2 - 10, 3, Solid(Darker(land, 0.45f)));
    DrawEmoji(c, kLandmarks[chapter - 1], w / 2, h / 2, h * 0.55f);
    // A flag with the chapter's number.
    c.Line(w * 0.78f, h * 0.2f, w * 0.78f, h * 0.52f, 3, Solid(Hex(0x5D3A1E)));
    c.FillPolygon({{w * 0.78f, h * 0.2f}, {w * 0.93f, h * 0.27f}, {w * 0.78f, h * 0.34f}},
                  Solid(Hex(0xE53935)));
    Label(c, std::to_string(chapter), w * 0.7f, h * 0.78f, 22, Hex(0xFFFFFF));
    if (f.rule.variant == 1) {
        // Greying comes before the padlock so that the padlock keeps its own colours.
        Greyed(c, 0.55f);
        DrawEmoji(c, U'🔒', w / 2 + 30, h / 2 + 20, 30);
    }
}

void ComicPage(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // The highlight is two outlines with nothing painted inside them. It returns before the name
    // is read, so its name needs no page number.
    if (f.rule.variant == 2) { // the highlight over a strip
        c.StrokeRoundRect(2, 2, w - 4, h - 4, 10, 5, Solid(Hex(f.rule.colour)));
        c.StrokeRoundRect(7, 7, w - 14, h - 14, 7, 2, Solid(Hex(0xFFFFFF, 0.8f)));
        return;
    }
    static const char32_t kScenes[][2] = {
        {U'👧', U'🌻'},    {U'🐄', U'🥛'}, {U'🐑', U'🧶'}, {U'🐔', U'🥚'}, {U'🦚', U'🪶'},
        {U'🥧', U'🍦'}, {U'😈', U'🧨'}, {U'🧙', U'✨'}, {U'🏆', U'🎉'},    {U'🎬', U'⭐'}};
    const int number = std::clamp(part::TrailingNumber(f.name.substr(0, 7)), 1, 10);
    c.FillRoundRect(2, 2, w - 4, h - 4, 6, Solid(Hex(0xFFFFFF)));
    c.StrokeRoundRect(2, 2, w - 4, h - 4, 6, 2, Solid(Hex(0x424242)));
    // Margins of 6 on both sides and two gaps of 2 add up to 16, and the rest is shared by three
    // panels.
    const float pw = (w - 16) / 3;
    for (int k = 0; k < 3; ++k) {
        const float x = 6 + float(k) * (pw + 2);
        c.FillRect(x, 8, pw, h - 16, Solid(k == 1 ? Hex(0xFFF3B0) : Hex(0xDDF2FF)));
        c.StrokeRoundRect(x, 8, pw, h - 16, 1, 1.5f, Solid(Hex(0x212121)));
        // The index k % 2 shows the first picture, the second, then the first again. Taking the
        // smaller side of the panel keeps the picture inside it.
        DrawEmoji(c, kScenes[number - 1][k % 2], x + pw / 2, h / 2, std::min(pw, h - 16) * 0.7f);
    }
    if (f.rule.variant == 1) {
        Greyed(c, 0.5f);
        DrawEmoji(c, U'🔒', w / 2, h / 2, 40);
    }
}

void TipPicture(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    static const char32_t kSets[][3] = {
        {U'👧', U'🌷', U'🧺'},    {U'🌱', U'💧', U'🌷'},       {U'📦', U'🌾', U'🏠'},
        {U'🐄', U'🌾', U'🥛'},    {U'🐑', U'✂', U'🧶'},    {U'🐔', U'🌽', U'🥚'},
        {U'🦚', U'💧', U'🪶'}, {U'🥧', U'🍓', U'🥚'}, {U'🍦', U'🥛', U'❄'},
        {U'🧶', U'🌷', U'🧥'}, {U'🫕', U'✨', U'⭐'},    {U'🐈', U'🐀', U'🧹'},
        {U'🦚', U'🚫', U'🦚'}, {U'⏰', U'💰', U'⭐'},       {U'🛒', U'🌱', U'💰'}};
    // The lower limit of 1 keeps tip - 1 from going negative before it is cast to an unsigned
    // index.
    const int tip = std::max(1, part::TrailingNumber(f.name));
    // There are fifteen sets and the index wraps, so tip 16 shows the set of tip 1 again. Tips
    // above 15 also get their number in the corner, which tells the repeats apart.
    const auto& set = kSets[size_t(tip - 1) % std::size(kSets)];
    WoodPanel(c, 0, 0, w, h, 10, f.seed);
    c.FillRoundRect(8, 8, w - 16, h - 16, 6, Vertical(8, Hex(0xDDF2FF), h, Hex(0xC8E6A0)));
    c.FillRect(8, h * 0.7f, w - 16, h * 0.3f - 8, Solid(Hex(0x8BC34A, 0.5f)));
    for (int k = 0; k < 3; ++k)
        DrawEmoji(c, set[k], w * (0.22f + 0.28f * float(k)), h / 2 + (k == 1 ? -6.0f : 4.0f),
                  k == 1 ? 84.0f : 66.0f);
    if (tip > 15) Label(c, std::to_string(tip), w - 26, 24, 16, Hex(0xFFFFFF));
}

void Logo(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    // The glow form keeps the text sizes and positions of the plain logo but has a clear fill and
    // a pale, slightly wider outline, so the letters of both line up when one is laid over the
    // other.
    const bool glow = f.rule.variant == 1;
    TextStyle top, bottom;
    top.size = h * 0.36f;
    top.fill = glow ? Hex(0xFFFFFF, 0.0f) : Hex(0xF2B632);
    top.outline = glow ? Hex(0xFFF9C4, 0.55f) : Hex(0x5D2E0E);
    top.outlineWidth = glow ? 7 : 6;
    top.maxWidth = w - 60;
    // Copied once top is complete, so the lower word shares its outline and width limit; only size
    // and fill are then replaced.
    bottom = top;
    bottom.size = h * 0.3f;
    bottom.fill = glow ? Hex(0xFFFFFF, 0.0f) : Hex(0x7CD34B);
    if (!glow) {
        TextStyle shadow = top;
        shadow.fill = shadow.outline = Hex(0x000000, 0.3f);
        DrawText(c, "Zindle", w / 2 + 5, h * 0.32f + 6, shadow);
        shadow.size = bottom.size;
        DrawText(c, "Farm", w / 2 + 5, h * 0.7f + 6, shadow);
    }
    DrawText(c, "Zindle", w / 2, h * 0.32f, top);
    DrawText(c, "Farm", w / 2, h * 0.7f, bottom);
    if (glow) {
        for (int k = 0; k < 7; ++k)
            Sparkle(c, w * (0.12f + 0.13f * float(k)), h * (k % 2 ? 0.12f : 0.88f), 10, Hex(0xFFFDE7));
    } else {
        DrawEmoji(c, U'🌻', w * 0.1f, h * 0.68f, h * 0.36f, -10);
        DrawEmoji(c, U'🐄', w * 0.9f, h * 0.68f, h * 0.34f);
    }
}

void SignBoard(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba wood = Hex(f.rule.colour);
    // The posts are drawn first so that the board hides their upper ends.
    for (float x : {w * 0.2f, w * 0.8f})
        c.FillRect(x - 8, h * 0.55f, 16, h * 0.45f, Solid(Darker(wood, 0.35f)));
    WoodPanel(c, 10, 20, w - 20, h * 0.6f, 18, f.seed, wood);
    c.StrokeRoundRect(22, 32, w - 44, h * 0.6f - 24, 10, 2, Solid(Hex(0xFFFFFF, 0.35f)));
    // The board starts at 20 and is 0.6 h high, so 20 + 0.3 h is its middle, for both the picture
    // and the label.
    DrawEmoji(c, RuleEmoji(f), 80, 20 + h * 0.3f, h * 0.32f);
    Label(c, f.rule.label, w / 2 + 40, 20 + h * 0.3f, h * 0.15f, Hex(0xFFF3D6), w - 200, Hex(0x3B2410));
}

void Credits(Frame& f) {
    Canvas& c = f.canvas;
    const float w = f.W(), h = f.H();
    const Rgba ink = Hex(0x370000);
    // The lines share the whole height evenly, so the table's length sets the text size. At a
    // height of 1000 with 50 lines a step is 20, bold text is 16 and plain text 14; adding lines
    // shrinks them all.
    const float step = h / float(credits::kLines.size());
    // Starts half a step down because y is the middle of a line's band, which leaves equal space
    // above the first line and below the last.
    float y = step / 2;
    for (const credits::Line& line : credits::kLines) {
        TextStyle style;
        style.size = line.bold ? step * 0.8f : step * 0.7f;
        style.bold = line.bold;
        style.fill = ink;
        style.maxWidth = w - 8;
        DrawText(c, line.text, w / 2, y, style);
        y += step;
    }
}

} // namespace art::paint
