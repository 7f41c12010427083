#pragma once
// What the level interface draws, by name, for tests to read; and the small
// drawing helpers its files share.
#include "core/image_catalogue.h"

#include <string>
#include <vector>

class TBitmapFont;

struct TGuiDrawEntry {
    std::string what; // a picture's catalogue name, or "text:" and the text
    float x = 0, y = 0;
    float rotation = 0;
    float alpha = 1;
    int r = 255, g = 255, b = 255;
};
// Set by a test; every picture and text the interface draws is appended.
extern std::vector<TGuiDrawEntry>* GuiDrawLog;

namespace gui {

MVImagePtr Catalogue(MVImagePtr TImages::*field);
// Sizes of a picture that may not have been drawn yet; 0 for none.
int ImageW(const MVImagePtr& img);
int ImageH(const MVImagePtr& img);
void DrawPic(const char* name, const MVImagePtr& img, float x, float y);
// DrawBitmapTextLine, logged.
void DrawText(const std::string& text, float x, float y, TBitmapFont* font, int centre, int shadow = 0);
// Right-aligned at x, logged.
void DrawTextRight(const std::string& text, float x, float y, TBitmapFont* font);
void Rotation(float degrees);
void Alpha(float a);
void Colour(int r, int g, int b);
void PlaySound(const char* name);
int GameType();
std::string Text(const char* key);

} // namespace gui
