#pragma once
// Glyphs for the placeholder art: colour emoji for the things of the farm and
// DejaVu Sans for labels. FreeType is used behind one lock, so painters on
// several threads can share the cached pictures.
#include "platform/pixmap.h"
#include "tools/art_canvas.h"

#include <string>

namespace art {

struct FontFiles {
    std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Opens the three fonts; false (with a message) when one cannot be read.
// Opening again drops the cached emoji, and with them the pictures that
// EmojiPicture handed out before.
bool InitGlyphs(const FontFiles& files, std::string* error);

// The emoji's picture cropped to its visible pixels, at the smallest cached
// size that is still at least `size` pixels across (or the largest). The
// reference stays valid for the run. An unknown code point gives an empty
// pixmap.
const plat::Pixmap& EmojiPicture(char32_t codePoint, float size);

// Draws an emoji so that its larger side is `size` pixels, centred on (cx, cy).
void DrawEmoji(Canvas& canvas, char32_t codePoint, float cx, float cy, float size, float angle = 0,
               bool mirror = false, float alpha = 1, float squashY = 1);

struct TextStyle {
    float size = 20; // pixel size of the font
    bool bold = true;
    Rgba fill = Hex(0xFFFFFF);
    Rgba outline = Hex(0x000000, 0); // alpha 0: no outline
    float outlineWidth = 2;
    float maxWidth = 0; // > 0: the text shrinks to fit
};

// Draws one line of text centred on (cx, cy).
void DrawText(Canvas& canvas, const std::string& utf8, float cx, float cy, const TextStyle& style);
// Width in pixels of one line at the given size.
float TextWidth(const std::string& utf8, float size, bool bold);

} // namespace art
