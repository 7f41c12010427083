#pragma once
// Fonts drawn from a page picture of glyphs: "<name>.fnt" describes the
// glyphs, "<name>.bin" is the page.
#include "framework/bitmap_font_format.h"
#include "platform/graphics.h"

#include <memory>
#include <string>
#include <unordered_map>

// Offset and alpha of the shadow drawn under bitmap-font text.
void SetTextShadow(float x, float y, float alpha);
extern float TextShadowX, TextShadowY, TextShadowAlpha;
// Multiplies the shadow's alpha (windows fading in dim their shadows too).
extern float TextShadowAlphaFactor;

class TBitmapFont {
public:
    // Reads path + ".fnt" and path + pageExt; fatal when missing or broken.
    static std::shared_ptr<TBitmapFont> Create(const std::string& path, int flags = -1, int midHandle = 1,
                                               int yOffset = 0, const std::string& pageExt = ".bin");

    // Draws UTF-8 text with the current colour, alpha and scale. x, y is the
    // top-left of the text unless centred or right-aligned.
    void Draw(const std::string& text, float x, float y, int centreX = 0, int rightAlign = 0, int roundX = 1,
              int roundY = 1, int shadow = 0, int centreY = 0);
    int StringWidth(const std::string& text) const;
    int Height() const { return desc_.lineHeight; }

private:
    void DrawPass(const std::string& text, float x, float y);
    TBitmapFontDescriptor desc_;
    std::unordered_map<uint32_t, size_t> index_;
    plat::ImagePtr page_;
    int yOffset_ = 0;
};
using TBitmapFontPtr = std::shared_ptr<TBitmapFont>;
