/*
 * Counts frames from a base time and derives each sleep from that count.
 */
#include "framework/frame_pacer.h"

int64_t TFramePacer::DelayAfterFrame(int64_t nowUs, bool vsyncWaits) {
    if (vsyncWaits) {
        started_ = false;
        return 0;
    }
    if (!started_) {
        started_ = true;
        baseUs_ = nowUs;
        frames_ = 0;
    }
    // Counted first, so a first frame at 0 us waits until 16666 us.
    ++frames_;
    const int64_t deadline = Deadline();
    if (nowUs < deadline) return deadline - nowUs;
    if (nowUs - deadline >= 1'000'000 / kFramesPerSecond) {
        baseUs_ = nowUs;
        frames_ = 0;
    }
    return 0;
}
