#pragma once
// What a painter gets, the shared looks (wood, parchment, buttons, shadows)
// and the painter families. A painter paints one frame of one picture.
#include "core/image_registry.h"
#include "tools/art_canvas.h"
#include "tools/art_glyphs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct PaintRule;

struct Frame {
    Canvas& canvas;        // this frame only, transparent to start with
    const PaintRule& rule; // the rule that chose the painter, with its arguments
    std::string name;      // the picture's name as the game uses it
    ButtonLook look;       // the look of a button picture, Plain otherwise
    int index;             // frame within the whole animation, over all its strips
    int count;             // frames of the whole animation
    uint64_t seed;         // from the name: the same picture always looks the same

    float W() const { return float(canvas.Width()); }
    float H() const { return float(canvas.Height()); }
    // 0 at the first frame, rising towards 1 at the last (a cycle).
    float Phase() const { return count > 1 ? float(index) / float(count) : 0.0f; }
    // 0 at the first frame, exactly 1 at the last (growth, opening).
    float Progress() const { return count > 1 ? float(index) / float(count - 1) : 1.0f; }
};

using Painter = void (*)(Frame&);

// Code points of a UTF-8 string (the emoji of a rule).
std::vector<char32_t> CodePoints(const char* utf8);
// The i-th emoji of the rule (cycling), or 0 when it has none.
char32_t RuleEmoji(const Frame& f, size_t i = 0);

// Shared looks.
void SoftShadow(Canvas& c, float cx, float cy, float rx, float ry, float alpha = 0.35f);
void WoodPanel(Canvas& c, float x, float y, float w, float h, float radius, uint64_t seed,
               Rgba tone = Hex(0xA8713A));
void ParchmentPanel(Canvas& c, float x, float y, float w, float h, float radius, uint64_t seed);
void ButtonFace(Canvas& c, float x, float y, float w, float h, Rgba base, ButtonLook look);
void Label(Canvas& c, const std::string& text, float cx, float cy, float size, Rgba fill = Hex(0xFFFFFF),
           float maxWidth = 0, Rgba outline = Hex(0x3B2410));
void Greyed(Canvas& c, float dim = 0.55f); // desaturates and darkens the whole canvas
void Silhouette(Canvas& c, Rgba colour);   // keeps the shape, one colour
void Tint(Canvas& c, Rgba colour, float amount);
void StarShape(Canvas& c, float cx, float cy, float outer, float inner, const Paint& paint,
               float angle = -90);
void Sparkle(Canvas& c, float cx, float cy, float size, Rgba colour);

// Parts shared by a still picture and the strips that replace it while it
// works. (ox, oy) is where the object's own point (its sx, sy on the farm)
// falls on the canvas, so the strip and the still line up on screen.
namespace part {
void Crate(Canvas& c, float x, float y, float w, float h, uint64_t seed);
void CrateStack(Canvas& c, float ox, float oy, float jitter, uint64_t seed);
void Fence(Canvas& c, float x0, float x1, float top, float bottom, Rgba wood);
void PieOven(Canvas& c, float ox, float oy, float glow);
void IceCreamCart(Canvas& c, float ox, float oy, float frost);
void KnittingMachine(Canvas& c, float ox, float oy, float phase);
void CauldronPot(Canvas& c, float cx, float cy, float phase, float scale);
void WellBody(Canvas& c, float ox, float oy, float bucket, float phase);
void FarmerFigure(Canvas& c, float cx, float feetY, float height, float step, bool facingLeft, float lean);
// The last number in a name ("objCowTrough3" -> 3), or -1.
int TrailingNumber(const std::string& name);
bool NameEndsWith(const std::string& name, const char* suffix); // without regard to case
} // namespace part

// Painter families (art_paint_*.cpp). Each reads its rule's emoji, label,
// colour and variant as its own documentation says.
namespace paint {
// Scenes and large pictures.
void FarmField(Frame& f);
void ToolBar(Frame& f);
void ChapterMap(Frame& f);
void TrophyRoom(Frame& f);
void TitleSky(Frame& f);
void TitleHills(Frame& f);
void TitleScene(Frame& f);
void Clouds(Frame& f);
void ComicBackground(Frame& f);
void ComicLight(Frame& f);
void FadeBar(Frame& f);
void MapRegion(Frame& f);
void ComicPage(Frame& f);
void TipPicture(Frame& f);
void Logo(Frame& f);
void SignBoard(Frame& f);
void Credits(Frame& f);

// Windows, HUD and widgets.
void Window(Frame& f);
void WoodPiece(Frame& f);
void HudCard(Frame& f);
void CardStack(Frame& f);
void Tooltip(Frame& f);
void Banner(Frame& f);
void Separator(Frame& f);
void BigText(Frame& f);
void ClockPiece(Frame& f);
void Bar(Frame& f);
void Slider(Frame& f);
void Pointer(Frame& f);
void Bubble(Frame& f);
void Arrow(Frame& f);
void Particle(Frame& f);
void Button(Frame& f);
void Portrait(Frame& f);
void Face(Frame& f);
void Trophy(Frame& f);
void Badge(Frame& f);
void SpellBook(Frame& f);
void Meter(Frame& f);
void ComicFigure(Frame& f);
void Mouth(Frame& f);
void Placeholder(Frame& f);

// Farm things.
void Icon(Frame& f);
void CarriedItem(Frame& f);
void Soil(Frame& f);
void Crop(Frame& f);
void Barn(Frame& f);
void BarnPart(Frame& f);
void Well(Frame& f);
void Crates(Frame& f);
void BroomStand(Frame& f);
void PowderBag(Frame& f);
void Pen(Frame& f);
void PenPart(Frame& f);
void Maker(Frame& f);
void MakerSupply(Frame& f);
void ProductPlank(Frame& f);
void Mask(Frame& f);
// The mask of a kind that has a walking ring: the ring drawn at half size
// and pulled in a little, so the ring's points stay free.
void RingMask(Frame& f);
void Still(Frame& f);

// Animations.
void Creature(Frame& f);
void Farmer(Frame& f);
void FarmerWork(Frame& f);
void Rain(Frame& f);
void Smoke(Frame& f);
void Cauldron(Frame& f);
void WellAnim(Frame& f);
void BarnDoors(Frame& f);
void Weathervane(Frame& f);
void Knitting(Frame& f);
void PlantSpell(Frame& f);
void Fight(Frame& f);
void Feather(Frame& f);
} // namespace paint

} // namespace art
