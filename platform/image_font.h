#pragma once
// Fonts built with FreeType from TrueType bytes held in memory, drawn as
// images through the 2D layer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class ImageFont;
using ImageFontPtr = std::shared_ptr<ImageFont>;

// style: bit 1 bold, bit 2 italic, bit 4 smooth (anti-aliased). nullptr when
// the bytes are not a font FreeType can read.
ImageFontPtr LoadImageFont(std::vector<uint8_t> fontBytes, int pixelSize, int style);

void SetImageFont(const ImageFontPtr& font); // nullptr: the built-in fallback
ImageFontPtr GetImageFont();
// Text is UTF-8. x, y is the top-left of the text box.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

} // namespace plat
