/*
 * Wraps platform images as shared, named pictures whose size is cached in w and h. Loading has two
 * halves, reading the pixels and making the image from them, so a caller may do the reading
 * earlier and hand the result to FromPixels or AnimFromPixels. Both ways end in CreateFromImage.
 */
#include "framework/game_image.h"

#include "framework/fatal_error.h"
#include "framework/image_load.h"

std::shared_ptr<TGameImage> TGameImage::CreateFromImage(plat::ImagePtr picture, const std::string& name,
                                                        int midHandle) {
    auto gi = std::make_shared<TGameImage>();
    gi->name = name;
    gi->image = std::move(picture);
    gi->GetSize();
    gi->MidHandle(midHandle);
    return gi;
}

std::shared_ptr<TGameImage> TGameImage::Load(const std::string& path, int flags, int midHandle) {
    return FromPixels(ReadPicture(path), path, flags, midHandle);
}

std::shared_ptr<TGameImage> TGameImage::FromPixels(std::optional<plat::Pixmap> pixels,
                                                   const std::string& path, int flags, int midHandle) {
    return CreateFromImage(ImageOrFail(std::move(pixels), path, flags), path, midHandle);
}

std::shared_ptr<TGameImage> TGameImage::LoadAnim(const std::string& path, int frameWidth, int frameHeight,
                                                 int first, int count, int flags, int midHandle) {
    return AnimFromPixels(ReadPicture(path), path, frameWidth, frameHeight, first, count, flags, midHandle);
}

std::shared_ptr<TGameImage> TGameImage::AnimFromPixels(std::optional<plat::Pixmap> pixels,
                                                       const std::string& path, int frameWidth,
                                                       int frameHeight, int first, int count, int flags,
                                                       int midHandle) {
    plat::ImagePtr strip;
    // Missing pixels leave the strip null, so an unreadable file and a failed cut end in the same
    // fatal error.
    if (pixels) strip = plat::LoadAnimImage(std::move(*pixels), frameWidth, frameHeight, first, count, flags);
    if (!strip) FatalError("Error loading anim bitmap " + path);
    return CreateFromImage(std::move(strip), path, midHandle);
}

// Has to be called again whenever image is replaced, since w and h are copies. Without an image
// both are 0.
void TGameImage::GetSize() {
    w = image ? image->Width() : 0;
    h = image ? image->Height() : 0;
}

void TGameImage::MidHandle(int on) {
    if (!image) return;
    if (on)
        image->MidHandle();
    else
        image->SetHandle(0, 0);
}

void DrawImageRectSimple(const TGameImage& picture, float x, float y, float srcX, float srcY, float w,
                         float h) {
    if (!picture.image) return;
    plat::Image& image = *picture.image;
    // The handle is taken off to find the whole picture's top-left: with a handle of (50, 40), a
    // position of (200, 100) draws from (150, 60).
    plat::DrawSubImageRect(image, x - image.HandleX(), y - image.HandleY(), w, h, srcX, srcY, w, h);
}
