#pragma once
// The chapter map's view transform: a scale and an origin that zoom towards a
// world point. Changes take effect at SetViewScale.

class TDrawLayer;

class TCameraZoom {
public:
    unsigned char Dragging = 0;
    int MSX = 0, MSY = 0; // last mouse position of a drag
    int MPosX = 0, MPosY = 0;
    int DoubleClickTime = 0;
    int DoubleClickDelay = 300;
    int GW = 1024, GH = 768; // world (screen) size
    float GHW = 512, GHH = 384;
    float Viewscale = 1.0f;
    float WorldViewOriginX = 512, WorldViewOriginY = 384;
    float ZoomTargetX = 512, ZoomTargetY = 384;
    float ZoomTargetScale = 1.0f;
    float ZoomFactor = 1.25f;
    float ZoomMAX = 30;
    float ZoomMin = 0.5f;

    // GW .. ZoomMin back to their first values.
    void Clear();
    float GetX(float x) const { return (x + GHW - WorldViewOriginX) * Viewscale; }
    float GetY(float y) const { return (y + GHH - WorldViewOriginY) * Viewscale; }
    // Takes over the zoom target and sets the layer's scale.
    void SetViewScale(TDrawLayer& layer);
    // Moves the view by the mouse movement since the last drag position.
    void Drag(int mx, int my);
    // Aims the view so that (px, py) keeps its place while the view scales by
    // factor. A factor of 0 or below (or NaN) is ignored.
    void Zoom(double px, double py, double factor);
};
