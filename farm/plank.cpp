/*
 * Draws the plank, sign entries and scaled pictures directly through the platform's global drawing
 * state. Blend, alpha and scale are read beforehand and put back, but the colour is set to white
 * afterwards, so a colour chosen by the caller does not survive a lit or glowing plank.
 * DrawLitPlank also writes to the object it draws, since it can clear the pointer flag.
 */
#include "farm/plank.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/ui_helpers.h"
#include "farm/farm_play.h"
#include "farm/map_object.h"
#include "platform/graphics.h"

namespace {

// The lines lie inside the w by h box: x 10 and w 58 put the right edge at 67. The corner pixels
// are covered twice.
void Outline(float x, float y, float w, float h) {
    plat::DrawRect(x, y, w, 1);
    plat::DrawRect(x, y + h - 1, w, 1);
    plat::DrawRect(x, y, 1, h);
    plat::DrawRect(x + w - 1, y, 1, h);
}

void DrawAdded(const MVImagePtr& plank, float x, float y, int g) {
    const plat::Blend old = plat::GetBlend();
    plat::SetBlend(plat::Blend::Light);
    plat::SetColor(g, g, g);
    plank->Draw(x, y);
    plat::SetColor(255, 255, 255);
    plat::SetBlend(old);
}

} // namespace

bool DrawLitPlank(TMapObject& object, const MVImagePtr& plank, float x, float y, int ox, int oy, int w, int h,
                  int dy, int max, bool glow) {
    if (!plank) return false;
    plank->Draw(x, y);
    const TFarmplay* farm = CurrentFarmplay();
    // This clears the object's own flag, not a copy, so code that reads it after this call sees no
    // pointer either.
    if (farm && farm->highlightedObject && farm->highlightedObject->objType == objTypePeacock)
        object.mouseAboveFinishedSupply = 0;
    if (object.mouseAboveFinishedSupply) {
        DrawAdded(plank, x, y, 128);
        const float old = plat::GetAlpha();
        const plat::Blend oldBlend = plat::GetBlend();
        plat::SetBlend(plat::Blend::Alpha);
        plat::SetColor(255, 240, 3);
        const float alphas[] = {1.0f, 0.66f, 0.25f};
        for (int i = 0; i < 3; ++i) {
            plat::SetAlpha(alphas[i]);
            // With ox 110, w 78 and dy 1, the third frame starts at 108 and is 82 wide, which is 2
            // px more on both sides.
            Outline(float(ox - i), float(oy - i * dy), float(w + 2 * i), float(h + 2 * i));
        }
        plat::SetAlpha(old);
        plat::SetColor(255, 255, 255);
        plat::SetBlend(oldBlend);
        return true;
    }
    const auto& anim = object.plankAnimation;
    if (glow && anim && anim->CurrentPhase < 2) {
        // The two phases use opposite ratios, so the brightness runs one way and then back. A
        // ratio of 0.5 with max 128 adds the plank at 64.
        const float r = anim->CurrentPhase == 0 ? anim->GetRatioInv() : anim->GetRatio();
        DrawAdded(plank, x, y, int(r * float(max)));
    }
    return false;
}

void DrawSignEntry(const MVImagePtr& icon, float ix, float iy, int needed, float nx, float ny, float cx,
                   float cy) {
    if (icon) icon->Draw(ix, iy);
    // A negative need counts as met. With a need but no font, nothing is drawn in place of the
    // number.
    if (needed > 0) {
        if (Font16) DrawBitmapTextLine(std::to_string(needed), nx, ny, *Font16, 1, 0, 1);
    } else if (GameImages && GameImages->check) {
        GameImages->check->Draw(cx, cy);
    }
}

void DrawScaled(const MVImagePtr& picture, float x, float y, float scale) {
    if (!picture) return;
    float sx = 1, sy = 1;
    // The given scale replaces the current one instead of multiplying it, and the old one is
    // restored for whatever is drawn next.
    plat::GetScale(sx, sy);
    plat::SetScale(scale, scale);
    picture->Draw(x, y);
    plat::SetScale(sx, sy);
}
