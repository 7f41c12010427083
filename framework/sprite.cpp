#include "framework/sprite.h"

#include "framework/banks.h"

void TSprite::Draw() {
    if (active && image && image->image) plat::DrawImage(*image->image, x, y);
}

void TSprite::SetName(const std::string& text) {
    name = StringToUpper(text);
}

void TSprite::GetSize() {
    w = image ? image->w : 0;
    h = image ? image->h : 0;
}
