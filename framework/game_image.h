#pragma once
// A named picture of the framework: a platform image with its name and size.
#include "platform/graphics.h"

#include <memory>
#include <optional>
#include <string>

class TGameImage {
public:
    // The picture at path; fatal "Error loading bitmap " + path when missing.
    static std::shared_ptr<TGameImage> Load(const std::string& path, int flags = -1, int midHandle = 1);
    // A strip cut into count frames of w x h from frame first; fatal
    // "Error loading anim bitmap " + path when missing or too small.
    static std::shared_ptr<TGameImage> LoadAnim(const std::string& path, int frameWidth, int frameHeight,
                                                int first, int count, int flags = -1, int midHandle = 1);
    // The same two from pixels already read from path (see ReadPicture).
    static std::shared_ptr<TGameImage> FromPixels(std::optional<plat::Pixmap> pixels, const std::string& path,
                                                  int flags = -1, int midHandle = 1);
    static std::shared_ptr<TGameImage> AnimFromPixels(std::optional<plat::Pixmap> pixels,
                                                      const std::string& path, int frameWidth,
                                                      int frameHeight, int first, int count, int flags = -1,
                                                      int midHandle = 1);
    // Wraps a picture that is already loaded.
    static std::shared_ptr<TGameImage> CreateFromImage(plat::ImagePtr picture, const std::string& name,
                                                       int midHandle = 1);

    void GetSize();
    void MidHandle(int on);

    std::string name;
    plat::ImagePtr image;
    int w = 0, h = 0;
};
using TGameImagePtr = std::shared_ptr<TGameImage>;

// The part (srcX, srcY, w, h) of the picture, unscaled, with its top-left
// where the whole picture's top-left stands when its handle is at (x, y).
void DrawImageRectSimple(const TGameImage& picture, float x, float y, float srcX, float srcY, float w,
                         float h);
