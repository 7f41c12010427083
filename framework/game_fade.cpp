/*
 * Keeps a timed fade as a counter in milliseconds, from which both the overlay's opacity and the
 * optional channel's volume are derived. Init starts it, Manage advances it once per logic tick,
 * and Draw only reads it. A finished fade-out leaves HoldBlack and FadeOutFinished set for the
 * screen change that follows.
 */
#include "framework/game_fade.h"

#include "framework/logic_time.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>

void TGameFade::Init(int ms, int out, plat::Channel channel, int allowAnim, int, void*) {
    if (Active) return;
    Active = 1;
    Counter = 0;
    // At least 1 ms, since Counter is divided by it.
    Length = float(std::max(ms, 1));
    Out = out;
    AllowAnim = allowAnim;
    FadeOutFinished = 0;
    HoldBlack = 0;
    FadeChannel = std::move(channel);
    // The channel's volume at the start is the full level that the fade scales.
    startVolume_ = FadeChannel ? plat::ChannelVolume(FadeChannel) : 1.0f;
}

void TGameFade::Manage() {
    if (!Active) return;
    if (plat::AnyPressSincePoll()) {
        Finish();
        return;
    }
    Counter += float(kMsPerTick) * LogicDelta;
    if (FadeChannel) {
        const float r = std::clamp(Counter / Length, 0.0f, 1.0f);
        plat::SetChannelVolume(FadeChannel, startVolume_ * (Out ? 1.0f - r : r));
    }
    if (Counter >= Length) Finish();
}

void TGameFade::Finish() {
    if (!Active) return;
    Counter = Length;
    Active = 0;
    if (Out) {
        FadeOutFinished = 1;
        HoldBlack = 1;
    } else {
        HoldBlack = 0;
    }
}

float TGameFade::Opacity() const {
    if (!Active) return HoldBlack ? 1.0f : 0.0f;
    const float r = std::clamp(Counter / Length, 0.0f, 1.0f);
    // A quarter of the way through, a fade-out gives 0.25 and a fade-in 0.75.
    return Out ? r : 1.0f - r;
}

void TGameFade::Draw() const {
    const float a = Opacity();
    if (a <= 0) return;
    // The drawing state is saved here and put back at the end, so callers keep their own.
    int r, g, b;
    plat::GetColor(r, g, b);
    const float oldAlpha = plat::GetAlpha();
    const plat::Blend oldBlend = plat::GetBlend();
    float ox, oy;
    plat::GetOrigin(ox, oy);
    plat::SetOrigin(0, 0);
    plat::SetBlend(plat::Blend::Alpha);
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(a);
    plat::DrawRect(0, 0, float(plat::VirtualWidth()), float(plat::VirtualHeight()));
    plat::SetColor(r, g, b);
    plat::SetAlpha(oldAlpha);
    plat::SetBlend(oldBlend);
    plat::SetOrigin(ox, oy);
}
