/*
 * Counts steps and draws the full picture cut off at the matching width, over the empty one. Init
 * must come before Centre, which takes the width from the full picture; it resets the counters but
 * leaves Steps alone.
 */
#include "framework/loading_bar.h"

#include "platform/graphics.h"

#include <algorithm>

void TLoadingBar::Init(plat::ImagePtr full, plat::ImagePtr empty, plat::ImagePtr final) {
    FullImage = std::move(full);
    EmptyImage = std::move(empty);
    FinalImage = std::move(final);
    Step = 0;
    Finished = 0;
    Progressed = 0;
}

void TLoadingBar::Centre(int top) {
    const int w = FullImage ? FullImage->Width() : 0;
    x = (plat::VirtualWidth() - w) / 2;
    y = top;
}

void TLoadingBar::SetSteps(int n) {
    // At least 1, because Fraction divides by Steps.
    Steps = std::max(1, n);
}

void TLoadingBar::Progress() {
    ++Progressed;
    if (Step < Steps) ++Step;
    if (Step >= Steps) Finished = 1;
}

float TLoadingBar::Fraction() const {
    return std::clamp(float(Step) / float(Steps), 0.0f, 1.0f);
}

void TLoadingBar::Draw() {
    if (!FullImage) return;
    // Pictures are drawn from their top-left corner here, whatever their handle.
    auto at = [](plat::Image& im, float px, float py) {
        plat::DrawImage(im, px + im.HandleX(), py + im.HandleY());
    };
    if (Finished && FinalImage) {
        at(*FinalImage, float(x), float(y));
        return;
    }
    if (EmptyImage) at(*EmptyImage, float(x), float(y));
    // With 3 of 4 steps done, a picture 200 wide shows its left 150 pixels.
    const float w = float(FullImage->Width()) * Fraction();
    if (w <= 0) return;
    // The handle belongs to the picture, which others may hold too, so it is put back after
    // drawing.
    const float oldHx = FullImage->HandleX(), oldHy = FullImage->HandleY();
    FullImage->SetHandle(0, 0);
    plat::DrawSubImageRect(*FullImage, float(x), float(y), w, float(FullImage->Height()), 0, 0, w,
                           float(FullImage->Height()));
    FullImage->SetHandle(oldHx, oldHy);
}
