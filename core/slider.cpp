/*
 * Keeps a value from 0 to 100 and the pixel positions drawn from it in step. Manage turns the
 * pointer's position into a value and passes it to SetValue, which works out DotX and FullX for
 * Draw. Those depend on the slider's position, width, border and knob picture, so these must be
 * set before SetValue is called.
 */
#include "core/slider.h"

#include "framework/game.h"

#include <cmath>

namespace {
// The pointer counts as over the slider this far beyond either end.
constexpr int kMarginX = 10;
} // namespace

std::shared_ptr<MVSlider> MVSlider::CreateSpecial(const std::string& track, const std::string& knob, int px,
                                                  int py, int border, const std::string& sliderName,
                                                  int borderY, const std::string& fill, int knobYOffset) {
    auto slider = std::make_shared<MVSlider>();
    slider->Load(track, knob, sliderName, fill);
    slider->SetPosition(float(px), float(py));
    slider->Border = border;
    slider->BorderY = borderY;
    // Comes after loading, placing and Border, since the knob's place is computed from all of
    // them. SetValue leaves DotY alone, so it is set separately.
    slider->SetValue(50);
    slider->DotY = int(float(py) + float(knobYOffset));
    slider->active = 1;
    return slider;
}

void MVSlider::Load(const std::string& track, const std::string& knob, const std::string& sliderName,
                    const std::string& fill) {
    SetName(sliderName);
    LoadImages(track, knob, fill);
    Init();
}

void MVSlider::LoadImages(const std::string& track, const std::string& knob, const std::string& fill) {
    const std::string folder = Game ? Game->ImagePath : std::string();
    image = TGameImage::Load(folder + track + Ext, -1, 0);
    DotImage = TGameImage::Load(folder + knob + Ext, -1, 0);
    FullImage = TGameImage::Load(folder + fill + Ext, -1, 0);
}

void MVSlider::Init() {
    TSprite::Init();
    GetSize();
}

// DotX is a screen position, FullX a width from the track's left edge. With x 100, w 200, Border
// 10 and a knob 20 wide, the value 50 gives DotX 190 and FullX 100.
void MVSlider::SetValue(int v) {
    Value = v < 0 ? 0 : (v > 100 ? 100 : v);
    const float r = float(Value) / 100.0f;
    const float span = float(w - 2 * Border);
    const float knobHalf = DotImage ? float(DotImage->w) / 2 : 0.0f;
    DotX = int(x + float(Border) + r * span - knobHalf);
    FullX = int(float(Border) + r * span);
}

int MVSlider::Manage() {
    if (!active || !Game) return 0;
    const int px = Game->Mouse.x, py = Game->Mouse.y;
    const bool inside = float(px) >= x - kMarginX && float(px) < x + float(w + kMarginX) &&
                        float(py) >= y - float(BorderY) && float(py) < y + float(h + BorderY);
    if (!inside) {
        MouseOver = 0;
        return 0;
    }
    MouseOver = 1;
    if (!Game->Mouse.GetMb()) return 0;
    const int span = w - 2 * Border;
    // The margin beyond the ends lands here or in the next branch, so 0 and 100 are easy to reach.
    if (float(px) <= x + float(Border)) {
        SetValue(0);
    } else if (float(px) >= x + float(w - Border) || span <= 0) {
        // A track no wider than its two borders has no middle to divide by.
        SetValue(100);
    } else {
        // Rounds to the nearest value: with x 100, w 200 and Border 10, a pointer at 156 gives 46
        // / 180, about 25.6, so 26.
        SetValue(int(std::floor((float(px) - x - float(Border)) / float(span) * 100.0f + 0.5f)));
    }
    return 1;
}

void MVSlider::Draw() {
    if (!active) return;
    plat::SetBlend(plat::Blend::Alpha);
    // Track, fill, knob: later pictures cover earlier ones. The fill is cropped to FullX rather
    // than stretched.
    if (image && image->image) plat::DrawImage(*image->image, x, y);
    if (FullImage && FullImage->image && FullX > 0)
        plat::DrawSubImageRect(*FullImage->image, x, y, float(FullX), float(FullImage->h), 0, 0, float(FullX),
                               float(FullImage->h));
    if (DotImage && DotImage->image) plat::DrawImage(*DotImage->image, float(DotX), float(DotY));
}
