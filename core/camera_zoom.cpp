/*
 * Keeps two views side by side: the current one and a zoom target. Drag shifts both by the same
 * world distance, while Zoom changes only the target, which SetViewScale later copies into the
 * current view. Origins stay within 0 to GW and 0 to GH.
 */
#include "core/camera_zoom.h"

#include "core/draw_layer.h"

#include <algorithm>

void TCameraZoom::Clear() {
    GW = 1024;
    GH = 768;
    GHW = 512;
    GHH = 384;
    Viewscale = 1.0f;
    WorldViewOriginX = 512;
    WorldViewOriginY = 384;
    ZoomTargetX = 512;
    ZoomTargetY = 384;
    ZoomTargetScale = 1.0f;
    ZoomFactor = 1.25f;
    ZoomMAX = 30;
    ZoomMin = 0.5f;
}

void TCameraZoom::SetViewScale(TDrawLayer& layer) {
    WorldViewOriginX = ZoomTargetX;
    WorldViewOriginY = ZoomTargetY;
    Viewscale = ZoomTargetScale;
    layer.SetScale(Viewscale, Viewscale);
}

void TCameraZoom::Drag(int mx, int my) {
    // Dividing by Viewscale turns pixels into world units: 20 pixels at scale 2 move the origin by
    // 10. MSX and MSY must hold the drag's start before the first call, or the view jumps.
    const float moveX = float(mx - MSX) / Viewscale;
    const float moveY = float(my - MSY) / Viewscale;
    MSX = mx;
    MSY = my;
    // The map follows the pointer: the origin moves the other way.
    WorldViewOriginX = std::clamp(WorldViewOriginX - moveX, 0.0f, float(GW));
    WorldViewOriginY = std::clamp(WorldViewOriginY - moveY, 0.0f, float(GH));
    ZoomTargetX = std::clamp(ZoomTargetX - moveX, 0.0f, float(GW));
    ZoomTargetY = std::clamp(ZoomTargetY - moveY, 0.0f, float(GH));
}

void TCameraZoom::Zoom(double px, double py, double factor) {
    // The target scale would be divided by it.
    if (!(factor > 0.0)) return;
    ZoomTargetScale = 1.0f;
    if (ZoomTargetScale < ZoomMAX && ZoomTargetScale >= ZoomMin) {
        const double p = px / ZoomTargetScale;
        const double q = py / ZoomTargetScale;
        if (ZoomTargetScale * factor > ZoomMAX) factor = 1.0;
        // With factor 2, h is 0.5, so p = 100 aims at 512 + 50 = 562.
        const double h = 1.0 - 1.0 / factor;
        ZoomTargetScale = float(ZoomTargetScale * factor);
        ZoomTargetX = std::clamp(float(GHW + h * p), 0.0f, float(GW));
        ZoomTargetY = std::clamp(float(GHH + h * q), 0.0f, float(GH));
    }
}
