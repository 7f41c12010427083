#pragma once
// At most one frame per display refresh. Where the renderer's vsync really
// waits, the flip itself paces the loop; elsewhere (software renderers, a
// display that ignores vsync) the loop sleeps to the next 1/60 s deadline of
// the steady clock, so an idle screen costs what one redraw per refresh costs.
#include <cstdint>

class TFramePacer {
public:
    static constexpr int kFramesPerSecond = 60;

    // After a frame has been shown at nowUs: the microseconds to sleep before
    // the next one. Deadlines are counted from the first frame, so the rate
    // does not drift; after a stall of more than a frame the count starts
    // afresh rather than racing to catch up.
    int64_t DelayAfterFrame(int64_t nowUs, bool vsyncWaits);
    // Forgets the deadlines (after a long pause in drawing, e.g. loading).
    void Reset() { started_ = false; }

private:
    int64_t Deadline() const { return baseUs_ + frames_ * 1'000'000 / kFramesPerSecond; }

    bool started_ = false;
    int64_t baseUs_ = 0;
    int64_t frames_ = 0;
};
