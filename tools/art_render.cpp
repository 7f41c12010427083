/*
 * Runs the job's paint rule once per frame on a fresh canvas and copies the result into the sheet.
 */
#include "tools/art_render.h"

#include <cstring>

namespace art {

plat::Pixmap PaintJob(const PictureJob& job) {
    plat::Pixmap out(job.width, job.height);
    for (int i = 0; i < job.frameCount; ++i) {
        Canvas canvas(job.frameWidth, job.frameHeight);
        Frame frame{canvas,
                    *job.rule,
                    job.name,
                    job.look,
                    job.firstFrame + i,
                    job.animationFrames,
                    HashName(job.name.c_str())};
        job.rule->paint(frame);
        const plat::Pixmap& px = canvas.Pixels();
        // Four bytes per pixel: with frameWidth 32, frame 2 starts at x = 64, so job.width must
        // hold every frame.
        for (int y = 0; y < px.height; ++y)
            std::memcpy(out.At(i * job.frameWidth, y), px.At(0, y), size_t(px.width) * 4);
    }
    AvoidMaskColour(out);
    return out;
}

} // namespace art
