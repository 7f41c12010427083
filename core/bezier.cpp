/*
 * Moves a point along a cubic curve, one step for each MovePoint call. Init sets the control
 * points and puts t at 0; a step then advances t by currSpeed times LogicDelta, and GetPoint works
 * out the position and brings t back into range. With speed correction, each step also derives the
 * currSpeed that the next step will use. GetPoint can change t even when called only to sample the
 * curve, so callers that merely look must restore it.
 */
#include "core/bezier.h"

#include "core/corrupt_save.h"
#include "core/draw_layer.h"
#include "framework/logic_time.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the tangent is taken as vanished.
constexpr float kTinyTangent = 1e-4f;
// Steps such as 0.005 are not exact in float: 200 of them sum to 0.9999993.
// A parameter this close to the end it runs to is at the end.
constexpr float kEndSnap = 1e-5f;
// Applies to each saved float in both directions, speeds and t included; exactly 10000 still
// passes.
constexpr float kMaxSavedValue = 10000.0f;

// The derivative of one coordinate with respect to the parameter. For evenly spaced values 0, 1,
// 2, 3 at s = 0.5 the terms are 0 - 0.75 + 1.5 + 2.25 = 3, the full distance per unit of t.
float Tangent(float a, float b, float c, float d, float s) {
    const float u = 1.0f - s;
    return -3.0f * a * u * u + 3.0f * b * u * (u - 2.0f * s) + 3.0f * c * s * (2.0f * u - s) +
           3.0f * d * s * s;
}

} // namespace

void TBezier::Save(plat::ByteWriter& stream) const {
    // Thirteen floats and three ints of four bytes each make the 64 of RecordSize. Load unpacks by
    // position, so a change of order here must be repeated there.
    for (float v : {ax, ay, bx, by, cx, cy, dx, dy, t, x, y, baseSpeed, currSpeed})
        stream.WriteFloat(v);
    stream.WriteInt(speedCorr);
    stream.WriteInt(goBackward);
    stream.WriteInt(reset);
}

void TBezier::Load(plat::ByteReader& stream) {
    // The record is read and checked in locals, and the fields are assigned only after the last
    // check, so a throw cannot leave a half-loaded curve.
    float f[13];
    int flags[3];
    try {
        for (float& v : f)
            v = stream.ReadFloat();
        for (int& v : flags)
            v = stream.ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("curve record ends early");
    }
    for (float v : f) {
        if (!std::isfinite(v)) throw TCorruptSaveGame("curve record holds a number that is not finite");
        // No curve of the farm goes this far; a later Int of it would overflow.
        if (std::fabs(v) > kMaxSavedValue) throw TCorruptSaveGame("curve record holds a number out of range");
    }
    ax = f[0], ay = f[1], bx = f[2], by = f[3], cx = f[4], cy = f[5], dx = f[6], dy = f[7];
    t = f[8], x = f[9], y = f[10], baseSpeed = f[11], currSpeed = f[12];
    speedCorr = flags[0], goBackward = flags[1], reset = flags[2];
}

void TBezier::Init(int ax_, int ay_, int bx_, int by_, int cx_, int cy_, int dx_, int dy_, float baseSpeed_,
                   int speedCorr_, int goBackward_, int reset_) {
    ax = float(ax_), ay = float(ay_), bx = float(bx_), by = float(by_);
    cx = float(cx_), cy = float(cy_), dx = float(dx_), dy = float(dy_);
    baseSpeed = baseSpeed_;
    speedCorr = speedCorr_;
    goBackward = goBackward_;
    reset = reset_;
    // With speed correction the speed is worked out on the first step.
    if (speedCorr == 0) currSpeed = baseSpeed;
    // The walk starts at A with t = 0 in either direction; going backward with reset set, t wraps
    // to 1 once a step takes it below 0.
    x = ax;
    y = ay;
    t = 0;
}

void TBezier::GetPoint(float tt, float& outX, float& outY) {
    const float u = 1.0f - tt;
    // The four weights add up to 1; at tt = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The point is
    // computed for tt as given, before t is corrected.
    outX = ax * u * u * u + 3.0f * bx * u * u * tt + 3.0f * cx * u * tt * tt + dx * tt * tt * tt;
    outY = ay * u * u * u + 3.0f * by * u * u * tt + 3.0f * cy * u * tt * tt + dy * tt * tt * tt;
    // Exactly 1 is not past the end, so even a wrapping curve keeps t = 1 for that tick and
    // IsFinished can report it; the next forward step wraps to 0.
    if (tt > 1.0f) {
        t = reset ? 0.0f : 1.0f;
    } else if (tt < 0.0f) {
        t = reset ? 1.0f : 0.0f;
    }
}

bool TBezier::IsSinglePoint() const {
    auto same = [](float a, float b) { return std::fabs(a - b) <= kTinyTangent; };
    return same(ax, bx) && same(ax, cx) && same(ax, dx) && same(ay, by) && same(ay, cy) && same(ay, dy);
}

// The length of the tangent, in pixels of arc per unit of t at s.
float TBezier::ArcSpeedAt(float s) const {
    const float tx = Tangent(ax, bx, cx, dx, s);
    const float ty = Tangent(ay, by, cy, dy, s);
    return std::sqrt(tx * tx + ty * ty);
}

// Adds up 16 straight chords. As t runs from 0 to 1, this length is also the mean number of pixels
// per unit of t, so it can stand in for ArcSpeedAt.
float TBezier::ApproximateLength() const {
    constexpr int kSegments = 16;
    float length = 0, prevX = ax, prevY = ay;
    for (int i = 1; i <= kSegments; ++i) {
        const float tt = float(i) / kSegments, u = 1.0f - tt;
        const float px =
            ax * u * u * u + 3.0f * bx * u * u * tt + 3.0f * cx * u * tt * tt + dx * tt * tt * tt;
        const float py =
            ay * u * u * u + 3.0f * by * u * u * tt + 3.0f * cy * u * tt * tt + dy * tt * tt * tt;
        length += std::hypot(px - prevX, py - prevY);
        prevX = px;
        prevY = py;
    }
    // The floor keeps the result usable as a divisor.
    return std::max(length, kTinyTangent);
}

void TBezier::MovePoint(float& outX, float& outY) {
    if (goBackward) {
        t -= currSpeed * LogicDelta;
        if (t > 0.0f && t < kEndSnap) t = 0.0f;
    } else {
        t += currSpeed * LogicDelta;
        // Without the snap, a walk of 200 steps of 0.005 would stop just short of 1 and need one
        // more step, which overshoots to about 1.005.
        if (t < 1.0f && t > 1.0f - kEndSnap) t = 1.0f;
    }
    // Kept because GetPoint may wrap t, while the tangent must be taken where the point was
    // computed.
    const float s = t;
    GetPoint(t, x, y);
    if (speedCorr) {
        if (IsSinglePoint()) {
            // A flight to where it starts has no length to walk: it is done.
            t = 1.0f;
            x = dx;
            y = dy;
            currSpeed = 0;
        } else {
            // A control point on an end point stops the tangent there only;
            // step by the curve's mean speed instead of dividing by zero.
            float len = ArcSpeedAt(s);
            if (len < kTinyTangent) len = ApproximateLength();
            // Takes effect on the next step. On a straight 300-pixel curve with evenly spaced
            // control points and baseSpeed 2, this gives 2 / 300, about 0.0067 per tick, or some
            // 150 ticks at a LogicDelta of 1.
            currSpeed = baseSpeed / len;
        }
    }
    outX = x;
    outY = y;
}

void TBezier::DrawCurve(TDrawLayer& layer) {
    layer.DrawLine(ax, ay, bx, by);
    layer.DrawLine(cx, cy, dx, dy);
    // Saved and put back so that drawing a curve in motion cannot disturb its walk.
    const float savedT = t;
    float prevX = 0, prevY = 0;
    for (int i = 0; i <= 100; ++i) {
        float px = 0, py = 0;
        GetPoint(float(i) * 0.01f, px, py);
        layer.DrawRect(px - 1.5f, py - 1.5f, 3, 3);
        if (i > 0) layer.DrawLine(prevX, prevY, px, py);
        prevX = px;
        prevY = py;
    }
    t = savedT;
}

void TBezier::TestCurve(int ax_, int ay_, int dx_, int dy_, const TPointerState& pointer, TDrawLayer& layer) {
    // Only the end points are overwritten on each call; B and C stay where they were last dragged
    // while no button is held.
    ax = float(ax_);
    ay = float(ay_);
    dx = float(dx_);
    dy = float(dy_);
    if (pointer.left) {
        bx = float(pointer.x);
        by = float(pointer.y);
    }
    if (pointer.right) {
        cx = float(pointer.x);
        cy = float(pointer.y);
    }
    DrawCurve(layer);
}
