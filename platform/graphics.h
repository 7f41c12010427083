#pragma once
// The 2D layer: a 1024x768 virtual screen in a window or desktop full screen
// (letterboxed), images with handles and frames, and a drawing state.
#include "platform/pixmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Numbered as the game's code expects them. Mask draws a pixel fully where its
// alpha is at least one half and not at all elsewhere; Solid ignores alpha;
// Light adds; Shade multiplies what lies below.
enum class Blend { Mask = 1, Solid = 2, Alpha = 3, Light = 4, Shade = 5 };

// Image flags: bit 1 filtered, bit 2 mipmapped (ignored); -1 means the default
// (filtered). Kept for the callers' sake.
constexpr int kImageFlagsDefault = -1;
constexpr int kImageFiltered = 1;
constexpr int kImageMipmapped = 2;

class Texture; // owned by the renderer side
struct RasterPixels;

// A picture of one or more frames of equal size. The texture of each frame is
// made on first draw and can be released (it is made again from the pixels).
class Image {
public:
    Image(Pixmap pixels, int frameWidth, int frameHeight, int frameCount, int flags);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return frameWidth_; }
    int Height() const { return frameHeight_; }
    int Frames() const { return frameCount_; }
    float HandleX() const { return handleX_; }
    float HandleY() const { return handleY_; }
    void SetHandle(float x, float y) {
        handleX_ = x;
        handleY_ = y;
    }
    void MidHandle() { SetHandle(frameWidth_ / 2.0f, frameHeight_ / 2.0f); }
    const Pixmap& Pixels() const { return pixels_; }
    // Every pixel fully covers what lies below (no alpha, or a JPEG): such a
    // picture is copied rather than blended.
    bool Opaque() const { return opaque_; }
    // One frame's pixels, cut from the strip (frames run left to right, then
    // down).
    Pixmap FramePixels(int frame) const;
    // Frees the textures; the next draw makes them again.
    void ReleaseTextures();
    bool HasTextures() const;
    // Used by the renderer.
    Texture* FrameTexture(int frame);
    // The frames premultiplied for our own sprite blending into pixels of
    // this channel order; made on first use.
    const RasterPixels& Raster(int rShift, int gShift, int bShift);

private:
    Pixmap pixels_;
    int frameWidth_, frameHeight_, frameCount_, flags_;
    float handleX_ = 0, handleY_ = 0;
    bool opaque_ = false;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::unique_ptr<RasterPixels> raster_;
};
using ImagePtr = std::shared_ptr<Image>;

// Whole picture as one frame. The handle is centred when AutoMidHandle is on.
ImagePtr LoadImage(Pixmap pixels, int flags = kImageFlagsDefault);
// A strip cut into count frames of w x h starting at frame first. nullptr when
// the picture is too small for them.
ImagePtr LoadAnimImage(const Pixmap& pixels, int w, int h, int first, int count,
                       int flags = kImageFlagsDefault);
// The same, taking the pixels: a picture that is exactly the wanted frames
// in one row is kept as it is rather than copied.
ImagePtr LoadAnimImage(Pixmap&& pixels, int w, int h, int first, int count, int flags = kImageFlagsDefault);
void AutoMidHandle(bool on);
bool AutoMidHandleOn();

// --- The graphics context ---------------------------------------------------
struct GraphicsOptions {
    int width = 1024;
    int height = 768;
    bool fullScreen = false;
    std::string title = "Zindle Farm";
};
// Opens the window (or desktop full screen) with a virtual screen of the given
// size. Returns false when no window can be made, also when SDL found no
// display and fell back to a driver that draws unseen.
bool Graphics(const GraphicsOptions& options);
// Why no window could be shown: a message starting "no display: " when SDL
// finds no display and only its offscreen or dummy driver is left; empty when
// there is a display or SDL_VIDEODRIVER names the driver to use.
std::string NoDisplayReason();
// The renderer's vsync really waits for the display (so a synced Flip paces
// the loop by itself).
bool VsyncWaits();
// This frame is drawn straight into the window (it shows the virtual screen
// unscaled), not into the screen texture that a flip scales.
bool DrawingStraightToWindow();
// SDL's name of the renderer in use ("software", "opengl", ...), "" when none.
std::string RendererName();
void EndGraphics();
bool GraphicsOpen();
// Switches between window and desktop full screen, keeping the virtual size.
void SetFullScreen(bool on);
bool IsFullScreen();
void SetWindowTitle(const std::string& title);
// Shows the back buffer. sync waits for the display where it can.
void Flip(bool sync = false);
// Reads back the drawn (not yet flipped) virtual screen.
Pixmap GrabScreen();
// Show or hide the system pointer.
void ShowMouse();
void HideMouse();
int VirtualWidth();
int VirtualHeight();
// Maps a window pixel to virtual-screen coordinates (letterbox aware). Points
// on the black bars are clamped to the nearest edge of the virtual screen.
void WindowToVirtual(int wx, int wy, int& vx, int& vy);
// The same for a window of the given size.
void WindowToVirtual(int wx, int wy, int windowW, int windowH, int& vx, int& vy);
// The window pixel at the centre of a virtual pixel (for warping the pointer).
void VirtualToWindow(int vx, int vy, int& wx, int& wy);

// --- Drawing state ----------------------------------------------------------
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(Blend blend);
Blend GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetHandle(float x, float y); // handle for rects/lines drawn without an image
void GetHandle(float& x, float& y);
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
void SetClsColor(int r, int g, int b);
// Restores colour white, alpha 1, alpha blend, scale 1, rotation 0, origin 0
// and the full viewport.
void ResetDrawState();

// --- Drawing ----------------------------------------------------------------
void Cls();
void DrawImage(Image& image, float x, float y, int frame = 0);
inline void DrawImage(const ImagePtr& image, float x, float y, int frame = 0) {
    if (image) DrawImage(*image, x, y, frame);
}
// Draws the part (sx, sy, sw, sh) of a frame with its top-left at x, y (the
// image handle is not used), stretched to w x h; scale and rotation apply
// about x, y.
void DrawSubImageRect(Image& image, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, int frame = 0);
// The whole frame stretched to w x h, its handle at x, y.
void DrawImageRect(Image& image, float x, float y, float w, float h, int frame = 0);
// One frame of a picture drawn many times, as particles are: each sprite with
// its own place (of the picture's handle), size, turn, colour and alpha, all
// in one blend. The origin and viewport of the state apply; its colour,
// alpha, scale and rotation do not. Where the frame is drawn straight into a
// window surface in memory, alpha and light sprites are blended by our own
// code, many times cheaper than SDL's software renderer's turned and tinted
// copies; elsewhere they are drawn one by one.
struct Sprite {
    float x, y;
    float scale = 1;
    float rotation = 0; // degrees
    uint8_t r = 255, g = 255, b = 255;
    float alpha = 1;
};
void DrawSprites(Image& image, int frame, Blend blend, const Sprite* sprites, size_t count);
// Runs of sprites, each of its own picture, frame and blend, drawn in their
// order as DrawSprites would draw them one run after another (the sprites of
// all runs one after the other), at the cost of one.
struct SpriteRun {
    Image* image;
    int frame;
    Blend blend;
    size_t count;
};
void DrawSpriteRuns(const SpriteRun* runs, size_t runCount, const Sprite* sprites);
void DrawRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
void DrawOval(float x, float y, float w, float h);
void Plot(float x, float y);

} // namespace plat
