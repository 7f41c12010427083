#pragma once
// A cubic curve walked tick by tick: with an evenly stepped parameter, or with
// speed correction at about baseSpeed pixels of arc per tick.
#include "platform/byte_stream.h"

class TDrawLayer;

class TBezier {
public:
    // Size of the saved record.
    static constexpr int RecordSize = 64;

    float ax = 0, ay = 0; // start point A
    float bx = 0, by = 0; // first control point B
    float cx = 0, cy = 0; // second control point C
    float dx = 0, dy = 0; // end point D
    float t = 0;          // 0 at A, 1 at D
    float x = 0, y = 0;   // the current point
    float baseSpeed = 0, currSpeed = 0;
    int speedCorr = 0;  // 1: constant speed along the curve
    int goBackward = 0; // 1: walk from D towards A
    int reset = 1;      // 1: wrap around at the ends

    void Save(plat::ByteWriter& stream) const;
    // Throws TCorruptSaveGame for a short record or one holding NaN or an
    // infinity; the curve is left as it was.
    void Load(plat::ByteReader& stream);

    void Init(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, float baseSpeed, int speedCorr,
              int goBackward, int reset);
    // The point for t; corrects the field t when the given t left 0..1.
    void GetPoint(float t, float& x, float& y);
    // One step along the curve, scaled by the tick's LogicDelta.
    void MovePoint(float& x, float& y);
    void Logic(float& x, float& y) { MovePoint(x, y); }
    void GetCurrentPoint(float& x, float& y) { GetPoint(t, x, y); }
    int IsFinished() const { return t >= 1.0f ? 1 : 0; }

    // Debugging view of the control lines and the sampled curve.
    void DrawCurve(TDrawLayer& layer);
    struct TPointerState {
        int x = 0, y = 0;
        bool left = false, right = false;
    };
    // Curve editor for debugging: B follows the pointer while its left button
    // is held, C while its right one is.
    void TestCurve(int ax, int ay, int dx, int dy, const TPointerState& pointer, TDrawLayer& layer);

private:
    bool IsSinglePoint() const;
    float ArcSpeedAt(float s) const;
    float ApproximateLength() const;
};
