/*
 * Draws a named picture and runs its pulse: SetGlow stores the settings, GlowLogic advances the
 * angle by the tick, and GlowAmount turns it into a brightness.
 */
#include "framework/sprite.h"

#include "framework/banks.h"
#include "framework/logic_time.h"

#include <cmath>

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

void TSprite::SetGlow(int mode, float, float speed, float phase, float depth) {
    GlowMode = mode;
    GlowSpeed = speed;
    GlowCounter = phase;
    GlowDepth = depth;
}

void TSprite::GlowLogic() {
    if (!GlowMode) return;
    GlowCounter = std::fmod(GlowCounter + GlowSpeed * 2.0f * LogicDelta, 360.0f);
}

float TSprite::GlowAmount() const {
    if (!GlowMode) return 0;
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    // The absolute sine peaks at 90 and 270 degrees, giving two pulses a turn.
    return GlowDepth * std::fabs(std::sin(GlowCounter * kDegToRad));
}
