/*
 * Draws images, sprites and shapes through SDL's 2D renderer onto a virtual screen of fixed size,
 * shown in a window of any size. Graphics opens the window and fills g_ctx; the setters store
 * colour, blend, transform and viewport in g_state, which the draws read; Flip presents the frame
 * and picks the target of the next. That target is a texture which Flip scales into the window, or
 * the window itself when the software renderer matches its size. Images keep their pixels and make
 * textures on the first draw, and two generation counters tell which textures are out of date. On
 * the direct target, Alpha and Light sprites are blended straight into the window's memory, so the
 * renderer's queue has to be flushed before them.
 */
#include "platform/graphics.h"

#include "platform/renderer_choice.h"
#include "platform/sdl_video.h"
#include "platform/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// One deleter serves all three SDL types, as the pointer's type picks the overload.
struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Bumped whenever a renderer is made or destroyed: a texture of an older
// generation died with its renderer and must not be destroyed again.
unsigned g_rendererGeneration = 1;
// Bumped when the renderer lost all texture contents; such textures are made
// again from their pixels.
unsigned g_contentGeneration = 1;

// What Graphics opened and Close gives back. The screen texture must go before the renderer, the
// renderer before the window, and the video subsystem last, which is the order Close follows.
// Size, title, full-screen flag and mouse wish outlive Close, so VirtualWidth still answers with
// no window open.
struct Context {
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    SdlPtr<SDL_Texture> screen; // the virtual screen, drawn to when the window needs scaling
    // True while one SDL_InitSubSystem call waits for its matching quit.
    bool videoInit = false;
    int width = 1024, height = 768;
    bool fullScreen = false;
    int vsync = -1;          // unknown until the first Flip
    bool vsyncWaits = false; // the renderer's vsync really waits for the display
    // Draws go straight to the window: its back buffer keeps its pixels from
    // frame to frame (the software renderer) and is the virtual screen's size.
    bool direct = false;
    bool software = false;
    bool mouseShown = true;
    std::string title = "Zindle Farm";

    void Close();
    ~Context() { Close(); }
};
Context g_ctx;

// What the next draw will use. It holds plain values only, so DrawSpriteRuns can save and restore
// all of it with one copy. Scale and rotation are kept both as given and as a matrix; code that
// writes them directly must call UpdateMatrix, or shapes and images would turn differently.
struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    Blend blend = Blend::Alpha;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    // The scale-rotation matrix (Max2D's tform): local (x, y) goes to
    // (x * ix + y * iy, x * jx + y * jy).
    float ix = 1, iy = 0, jx = 0, jy = 1;
    float originX = 0, originY = 0;
    float handleX = 0, handleY = 0;
    int vpX = 0, vpY = 0, vpW = 1024, vpH = 768;
    int clsR = 0, clsG = 0, clsB = 0;
};
DrawState g_state;
// Read when an image is loaded, not when it is drawn, so changing it leaves existing images alone.
bool g_autoMidHandle = false;

// The screen texture is required even while drawing straight to the window, because a resize can
// make it the target at the next Flip. Draws test this first and do nothing while no graphics are
// open.
bool Ready() {
    return g_ctx.renderer && g_ctx.screen;
}

// Scales first, then rotates. With rotation 90 and scale (2, 1) the matrix is ix 0, iy -1, jx 2,
// jy 0, so local (1, 0) goes to (0, 2): with y pointing down, positive angles turn clockwise.
void UpdateMatrix() {
    const double rad = double(g_state.rotation) * M_PI / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    g_state.ix = c * g_state.scaleX;
    g_state.iy = -s * g_state.scaleY;
    g_state.jx = s * g_state.scaleX;
    g_state.jy = c * g_state.scaleY;
}

// A viewport covering the whole virtual screen switches clipping off. The clip has to be set again
// after a change of render target, which is why BindDrawTarget ends with this call.
void ApplyClip() {
    if (!Ready()) return;
    const SDL_Rect clip{g_state.vpX, g_state.vpY, g_state.vpW, g_state.vpH};
    if (clip.x == 0 && clip.y == 0 && clip.w == g_ctx.width && clip.h == g_ctx.height)
        SDL_RenderSetClipRect(g_ctx.renderer.get(), nullptr);
    else
        SDL_RenderSetClipRect(g_ctx.renderer.get(), &clip);
}

// Mask needs no mode of its own: its texture and draw alpha are already cut to 0 or 255, so
// ordinary blending shows a pixel fully or not at all.
SDL_BlendMode SdlBlend(Blend blend) {
    switch (blend) {
    case Blend::Solid:
        return SDL_BLENDMODE_NONE;
    case Blend::Light:
        return SDL_BLENDMODE_ADD;
    case Blend::Shade:
        return SDL_BLENDMODE_MUL;
    case Blend::Mask:
    case Blend::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Alpha as the draw state asks: Solid ignores it; Mask is an alpha test, so a
// draw either shows fully or not at all.
Uint8 EffectiveAlpha() {
    switch (g_state.blend) {
    case Blend::Solid:
        return 255;
    case Blend::Mask:
        return g_state.alpha >= 0.5f ? 255 : 0;
    default:
        break;
    }
    // Rounded to the nearest step: 0.5 gives 127.5 and so 128.
    const float a = std::clamp(g_state.alpha, 0.0f, 1.0f);
    return Uint8(std::lround(a * 255.0f));
}

// Uploads a copy, so pixels may be a temporary. Returns null when graphics are closed, the pixmap
// is empty or SDL refuses a step, and a half-made texture is then freed by its owner pointer.
SdlPtr<SDL_Texture> MakeSdlTexture(const Pixmap& pixels, bool filtered, bool masked) {
    if (!Ready() || pixels.Empty()) return nullptr;
    SdlPtr<SDL_Texture> tex(SDL_CreateTexture(g_ctx.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
    if (!tex) return nullptr;
    // Four bytes a pixel and no padding between rows, for source and result alike.
    const int pitch = pixels.width * 4;
    std::vector<uint8_t> converted(size_t(pitch) * size_t(pixels.height));
    const uint8_t* src = pixels.rgba.data();
    std::vector<uint8_t> thresholded;
    if (masked) {
        // Alpha test at one half, as the Mask blend does.
        thresholded = pixels.rgba;
        // Byte 3 is the first pixel's alpha, and every fourth byte after it the next one's. 127
        // becomes 0 and 128 becomes 255.
        for (size_t i = 3; i < thresholded.size(); i += 4)
            thresholded[i] = thresholded[i] >= 128 ? 255 : 0;
        src = thresholded.data();
    }
    if (SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_RGBA32, src, pitch,
                          SDL_PIXELFORMAT_ARGB8888, converted.data(), pitch) != 0 ||
        SDL_UpdateTexture(tex.get(), nullptr, converted.data(), pitch) != 0)
        return nullptr;
    SDL_SetTextureScaleMode(tex.get(), filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

// Points the renderer at what this frame is drawn to: the window itself when
// it shows the virtual screen unscaled and keeps its pixels, else the screen
// texture that Flip scales into the window.
void BindDrawTarget() {
    SDL_Renderer* r = g_ctx.renderer.get();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    // A window resized from 1024x768 to 1280x800 no longer matches a 1024x768 virtual screen, so
    // after the next Flip drawing moves to the texture; resized back, it returns to the window.
    g_ctx.direct = g_ctx.software && ow == g_ctx.width && oh == g_ctx.height;
    SDL_SetRenderTarget(r, g_ctx.direct ? nullptr : g_ctx.screen.get());
    ApplyClip();
}

// Needs a renderer and the final width and height. On failure the screen is left null, so Ready
// turns false and draws do nothing.
bool MakeScreenTexture() {
    g_ctx.screen.reset(SDL_CreateTexture(g_ctx.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, g_ctx.width, g_ctx.height));
    if (!g_ctx.screen || SDL_SetRenderTarget(g_ctx.renderer.get(), g_ctx.screen.get()) != 0) {
        g_ctx.screen.reset();
        return false;
    }
    // Flip must copy the screen as it is; blended, the alpha that draws left in it would let the
    // black behind show through.
    SDL_SetTextureBlendMode(g_ctx.screen.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g_ctx.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(g_ctx.renderer.get());
    // The clear above blackened the texture, whose first contents are undefined. The target may
    // now be the window instead, so the clear is repeated for whichever was chosen.
    BindDrawTarget();
    SDL_RenderClear(g_ctx.renderer.get());
    return true;
}

// A variable set to nothing counts as not set.
const char* UserSetting(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// SDL's stand-ins for a display: they draw, but nobody sees it.
bool UnseenDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The GL_RENDERER string of an OpenGL renderer, "" for any other.
std::string GlRendererString(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Six letters are compared so that "opengles2" passes as well as "opengl". Other renderers
    // have no GL context to ask.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL, so the program need not link to a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    return text ? reinterpret_cast<const char*>(text) : "";
}

SDL_Window* CreateWindow(const GraphicsOptions& options) {
    // Hidden until Graphics has settled on a renderer, since it may throw the first window away
    // and make another.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
}

// Whether vsync on this renderer makes a present wait for the display. SDL's
// software renderer only imitates it with a coarse sleep, which the game's
// own pacing does better.
bool ProbeVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
    if (SDL_RenderSetVSync(renderer, 1) != 0) return false;
    // The flags are read again because the call above can succeed or fail quietly; only the
    // renderer's own report tells whether presents now wait.
    SDL_GetRendererInfo(renderer, &info);
    const bool waits = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Left switched off, which is the state Graphics then records in g_ctx.vsync.
    SDL_RenderSetVSync(renderer, 0);
    return waits;
}

struct Box {
    int x, y, w, h;
};

// The largest rectangle of the virtual screen's shape centred in the window.
Box Letterbox(int windowW, int windowH, int virtualW, int virtualH) {
    // A window without area gets the virtual size, so the divisions by the box in MapAxis never
    // meet a zero.
    if (windowW <= 0 || windowH <= 0) return {0, 0, virtualW, virtualH};
    const int64_t ww = windowW, wh = windowH, vw = virtualW, vh = virtualH;
    Box box{};
    // Compares the two shapes by cross-multiplying in 64 bits, free of rounding and overflow. For
    // 1024x768 in a 1920x1080 window, 1920 * 768 exceeds 1080 * 1024, so the window is too wide:
    // the box is 1080 high and 1080 * 1024 / 768 = 1440 wide, with bars of 240 at each side.
    if (ww * vh > wh * vw) {
        box.h = windowH;
        box.w = int(std::max<int64_t>(1, wh * vw / vh));
    } else {
        box.w = windowW;
        // At least 1: in a 1x1 window, 1 * 768 / 1024 would round down to 0 and later be divided
        // by.
        box.h = int(std::max<int64_t>(1, ww * vh / vw));
    }
    box.x = (windowW - box.w) / 2;
    box.y = (windowH - box.h) / 2;
    return box;
}

// Points in the bars go to the nearest edge. With a box of 1440 at 240 and a virtual width of
// 1024, window x 960 gives 720 * 1024 / 1440 = 512, x 100 gives 0, and x 1800 would give 1109 but
// is held at 1023.
int MapAxis(int w, int boxPos, int boxSize, int virtualSize) {
    if (w < boxPos) return 0;
    const int64_t v = int64_t(w - boxPos) * virtualSize / boxSize;
    return int(std::min<int64_t>(v, virtualSize - 1));
}

} // namespace

// --- Textures -----------------------------------------------------------------

class Texture {
public:
    // Takes ownership and notes both generations at birth, for Current and the destructor to
    // compare later.
    Texture(SdlPtr<SDL_Texture> tex, bool filtered)
        : tex_(std::move(tex)), filtered_(filtered), rendererGen_(g_rendererGeneration),
          contentGen_(g_contentGeneration) {}
    ~Texture() {
        // SDL destroys a renderer's textures along with it, so the pointers are dropped without a
        // second destroy. When only the contents were lost the renderer still lives, and the
        // textures are destroyed in the normal way.
        if (rendererGen_ != g_rendererGeneration) {
            // Already destroyed together with its renderer.
            (void)tex_.release();
            (void)masked_.release();
        }
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool Current() const {
        return rendererGen_ == g_rendererGeneration && contentGen_ == g_contentGeneration;
    }
    SDL_Texture* Plain() const { return tex_.get(); }
    // The first successful call fixes the copy, so image and frame must be the ones the plain
    // texture was made from. After a failure the slot stays empty and the next Mask draw tries
    // again.
    SDL_Texture* Masked(const Image& image, int frame) {
        if (!masked_) masked_ = MakeSdlTexture(image.FramePixels(frame), filtered_, true);
        return masked_.get();
    }

private:
    SdlPtr<SDL_Texture> tex_;
    SdlPtr<SDL_Texture> masked_; // alpha-tested copy, made on the first Mask draw
    // Kept so that the masked copy is scaled the same way as the plain texture.
    bool filtered_;
    unsigned rendererGen_, contentGen_;
};

// --- Images -------------------------------------------------------------------

Image::Image(Pixmap pixels, int frameWidth, int frameHeight, int frameCount, int flags)
    : pixels_(std::move(pixels)), frameWidth_(frameWidth), frameHeight_(frameHeight), frameCount_(frameCount),
      flags_(flags) {
    // Unusable sizes leave an image with zero frames. The frame look-ups then refuse any index
    // before they divide by the frame size.
    if (frameWidth_ <= 0 || frameHeight_ <= 0 || frameCount_ < 0 || pixels_.Empty()) {
        frameWidth_ = std::max(frameWidth_, 0);
        frameHeight_ = std::max(frameHeight_, 0);
        frameCount_ = 0;
    } else {
        // Only whole frames count: a 100x64 sheet of 32x32 frames holds 3 * 2 = 6, so a request
        // for 8 is cut to 6.
        const int fit = (pixels_.width / frameWidth_) * (pixels_.height / frameHeight_);
        frameCount_ = std::min(frameCount_, fit);
        // Tests the whole sheet and stops at the first pixel that is not fully opaque, so a
        // transparent margin outside the frames also makes the image count as not opaque.
        opaque_ = true;
        for (size_t i = 3; i < pixels_.rgba.size() && opaque_; i += 4)
            opaque_ = pixels_.rgba[i] == 255;
    }
    // One empty slot for each frame, filled by FrameTexture on the first draw.
    textures_.resize(size_t(frameCount_));
}

// Defined here because destroying the slots needs the complete Texture type.
Image::~Image() = default;

const RasterPixels& Image::Raster(int rShift, int gShift, int bShift) {
    const PixelLayout layout{rShift, gShift, bShift};
    // Only one layout is kept. Asking for another replaces the cached pixels, so a reference from
    // an earlier call must not be held across calls.
    if (!raster_ || !(raster_->layout == layout))
        raster_ = std::make_unique<RasterPixels>(pixels_, frameWidth_, frameHeight_, frameCount_, layout);
    return *raster_;
}

Pixmap Image::FramePixels(int frame) const {
    // The empty pixmap makes MakeSdlTexture return null, so a bad index ends as a draw that does
    // nothing.
    if (frame < 0 || frame >= frameCount_) return {};
    const int across = pixels_.width / frameWidth_;
    // Frames are numbered along the rows. On a sheet 128 wide with 32x32 frames, frame 5 is column
    // 1 of row 1, at (32, 32).
    const int fx = (frame % across) * frameWidth_, fy = (frame / across) * frameHeight_;
    Pixmap out(frameWidth_, frameHeight_);
    for (int y = 0; y < frameHeight_; ++y)
        std::memcpy(out.At(0, y), pixels_.At(fx, fy + y), size_t(frameWidth_) * 4);
    return out;
}

// The pixels stay, so a later draw simply makes the textures again.
void Image::ReleaseTextures() {
    for (auto& t : textures_)
        t.reset();
}

bool Image::HasTextures() const {
    // Textures left from an older renderer or with lost contents do not count.
    return std::any_of(textures_.begin(), textures_.end(), [](const auto& t) { return t && t->Current(); });
}

// The image keeps ownership; the pointer lasts until the textures are released or replaced.
Texture* Image::FrameTexture(int frame) {
    if (!Ready() || frame < 0 || frame >= frameCount_) return nullptr;
    auto& slot = textures_[size_t(frame)];
    // A stale texture is dropped first, and the code below then builds a new one from the pixels.
    if (slot && !slot->Current()) slot.reset();
    if (!slot) {
        const bool filtered = flags_ == kImageFlagsDefault || (flags_ & kImageFiltered);
        auto tex = MakeSdlTexture(FramePixels(frame), filtered, false);
        // The slot stays empty, so the next draw tries again.
        if (!tex) return nullptr;
        slot = std::make_unique<Texture>(std::move(tex), filtered);
    }
    return slot.get();
}

ImagePtr LoadImage(Pixmap pixels, int flags) {
    if (pixels.Empty()) return nullptr;
    // Read now, because pixels is about to be moved from.
    const int w = pixels.width, h = pixels.height;
    auto image = std::make_shared<Image>(std::move(pixels), w, h, 1, flags);
    if (g_autoMidHandle) image->MidHandle();
    return image;
}

ImagePtr LoadAnimImage(const Pixmap& pixels, int w, int h, int first, int count, int flags) {
    if (w <= 0 || h <= 0 || first < 0 || count <= 0 || pixels.Empty()) return nullptr;
    const int across = pixels.width / w, down = pixels.height / h;
    // Asking for too many frames fails here and is not cut down. A 128x64 sheet of 32x32 frames
    // has 8, so first 6 with count 3 needs 9 and is refused. The sum is made in 64 bits so that a
    // huge first cannot overflow.
    if (int64_t(first) + count > int64_t(across) * down) return nullptr;
    // The wanted frames, copied into one row.
    Pixmap strip(w * count, h);
    for (int i = 0; i < count; ++i) {
        const int f = first + i;
        // With 4 frames of 32x32 across and first 3, frame 3 at (96, 0) lands at x 0 of the strip
        // and frame 4 at (0, 32) lands at x 32.
        const int fx = (f % across) * w, fy = (f / across) * h;
        for (int y = 0; y < h; ++y)
            std::memcpy(strip.At(i * w, y), pixels.At(fx, fy + y), size_t(w) * 4);
    }
    auto image = std::make_shared<Image>(std::move(strip), w, h, count, flags);
    if (g_autoMidHandle) image->MidHandle();
    return image;
}

ImagePtr LoadAnimImage(Pixmap&& pixels, int w, int h, int first, int count, int flags) {
    // When the sheet is already exactly the wanted row of frames, its buffer is taken over without
    // a copy. Anything else goes to the copying overload, which also turns away the bad sizes.
    if (w <= 0 || h <= 0 || first != 0 || count <= 0 || int64_t(pixels.width) != int64_t(w) * count ||
        pixels.height != h)
        return LoadAnimImage(static_cast<const Pixmap&>(pixels), w, h, first, count, flags);
    auto image = std::make_shared<Image>(std::move(pixels), w, h, count, flags);
    if (g_autoMidHandle) image->MidHandle();
    return image;
}

void AutoMidHandle(bool on) {
    g_autoMidHandle = on;
}
bool AutoMidHandleOn() {
    return g_autoMidHandle;
}

// --- The graphics context ---------------------------------------------------

void Context::Close() {
    // Must come before the renderer, which would otherwise destroy the texture while this pointer
    // still held it.
    screen.reset();
    if (renderer) {
        renderer.reset();
        // Tells the textures still held by images that they died with the renderer. Images may
        // outlive the graphics because of this.
        ++g_rendererGeneration;
    }
    window.reset();
    if (videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit = false;
    }
    vsync = -1;
    vsyncWaits = direct = software = false;
}

std::string NoDisplayReason() {
    // An empty answer means nothing stands in the way; a driver the user named is accepted even if
    // it shows nothing.
    if (UserSetting("SDL_VIDEODRIVER")) return "";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string reason;
    if (UnseenDriver(driver))
        reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY names one, so the game window could not be "
                 "shown (set SDL_VIDEODRIVER=" +
                 std::string(driver) + " to run without a display)";
    // SDL counts these calls, so the quit only undoes the one above and leaves open graphics
    // running. The reason already holds its own copy of the driver's name.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

// Tries an accelerated renderer first and falls back to the software one. Failures after video has
// started go through Close, so a false result leaves nothing half open.
bool Graphics(const GraphicsOptions& options) {
    // The old window goes first, even if the new options are then refused.
    EndGraphics();
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Graphics: %s\n", SDL_GetError());
        return false;
    }
    g_ctx.videoInit = true;
    // Without a real display SDL can settle for an unseen driver, which is accepted only when the
    // user asked for one.
    if (!UserSetting("SDL_VIDEODRIVER") && UnseenDriver(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "Graphics: no display\n");
        g_ctx.Close();
        return false;
    }
    g_ctx.width = options.width;
    g_ctx.height = options.height;
    g_ctx.fullScreen = options.fullScreen;
    g_ctx.title = options.title;
    g_ctx.window.reset(CreateWindow(options));
    if (!g_ctx.window) {
        std::fprintf(stderr, "Graphics: %s\n", SDL_GetError());
        g_ctx.Close();
        return false;
    }
    // A hardware renderer where there is one, unless it is a CPU rasteriser
    // in disguise; the software renderer always works (also on the dummy
    // video driver) and renders to textures too.
    g_ctx.renderer.reset(
        SDL_CreateRenderer(g_ctx.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (g_ctx.renderer) {
        // Counted on creation as well as on destruction, so no older texture can match the new
        // renderer.
        ++g_rendererGeneration;
        // The GL driver can be asked for its name only once a renderer exists, so one is made
        // first and judged afterwards.
        const RendererChoice choice =
            ChooseRenderer(GlRendererString(g_ctx.renderer.get()), UserSetting("SDL_RENDER_DRIVER"),
                           UserSetting("SDL_FRAMEBUFFER_ACCELERATION"));
        if (choice.kind == RendererKind::Software) {
            // A fresh window: the GL one would keep presenting through GL.
            g_ctx.renderer.reset();
            ++g_rendererGeneration;
            g_ctx.window.reset();
            // Set before the software renderer takes its window surface, as SDL reads the hint
            // when it makes that surface.
            if (choice.unacceleratedFramebuffer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            g_ctx.window.reset(CreateWindow(options));
            if (!g_ctx.window) {
                std::fprintf(stderr, "Graphics: %s\n", SDL_GetError());
                g_ctx.Close();
                return false;
            }
        } else if (!MakeScreenTexture()) {
            // A renderer that cannot draw into a texture is no use here. Dropping it leads to the
            // software attempt below, in the same window.
            g_ctx.renderer.reset();
            ++g_rendererGeneration;
        }
    }
    // Reached when no accelerated renderer was made, when it was turned down, or when it could not
    // provide the screen texture.
    if (!g_ctx.renderer) {
        g_ctx.renderer.reset(
            SDL_CreateRenderer(g_ctx.window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
        if (g_ctx.renderer) {
            ++g_rendererGeneration;
            if (!MakeScreenTexture()) {
                g_ctx.renderer.reset();
                ++g_rendererGeneration;
            }
        }
    }
    if (!g_ctx.renderer) {
        std::fprintf(stderr, "Graphics: no renderer: %s\n", SDL_GetError());
        g_ctx.Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g_ctx.renderer.get(), &info);
    // Has to be known before the BindDrawTarget call below. MakeScreenTexture already bound a
    // target, but with this flag still false, so it could not choose direct drawing.
    g_ctx.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    g_ctx.vsyncWaits = ProbeVsync(g_ctx.renderer.get());
    // Vsync is off at this point, so a first Flip with sync on sees a difference and switches it
    // on.
    g_ctx.vsync = 0;
    BindDrawTarget();
    SDL_ShowWindow(g_ctx.window.get());
    // Applies a wish that ShowMouse or HideMouse stored while no graphics were open.
    SDL_ShowCursor(g_ctx.mouseShown ? SDL_ENABLE : SDL_DISABLE);
    // Comes after the new size is stored, as it opens the viewport to the full screen. It leaves
    // the clear colour alone, hence the next line.
    ResetDrawState();
    g_state.clsR = g_state.clsG = g_state.clsB = 0;
    return true;
}

// False for the software renderer, whatever Flip is asked for, so the caller then has to pace the
// frames itself.
bool VsyncWaits() {
    return Ready() && g_ctx.vsyncWaits;
}

// Can change at each Flip, when the window's size is looked at again.
bool DrawingStraightToWindow() {
    return Ready() && g_ctx.direct;
}

std::string RendererName() {
    SDL_RendererInfo info{};
    if (!Ready() || SDL_GetRendererInfo(g_ctx.renderer.get(), &info) != 0 || !info.name) return "";
    return info.name;
}

void EndGraphics() {
    g_ctx.Close();
}

bool GraphicsOpen() {
    return Ready();
}

// Uses the desktop's own resolution, so the virtual size stays the same and Flip scales to
// whatever the window becomes.
void SetFullScreen(bool on) {
    g_ctx.fullScreen = on;
    if (g_ctx.window) SDL_SetWindowFullscreen(g_ctx.window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool IsFullScreen() {
    return g_ctx.fullScreen;
}

void SetWindowTitle(const std::string& title) {
    g_ctx.title = title;
    if (g_ctx.window) SDL_SetWindowTitle(g_ctx.window.get(), title.c_str());
}

// Ends the frame. Afterwards the target for the next frame is bound again, so draws may follow at
// once.
void Flip(bool sync) {
    if (!Ready()) return;
    SDL_Renderer* r = g_ctx.renderer.get();
    // Switched only on a change. The wish is stored even if the renderer refuses it, which avoids
    // asking again every frame.
    if (g_ctx.vsync != int(sync)) {
        SDL_RenderSetVSync(r, sync ? 1 : 0); // not every renderer can; then it simply does not wait
        g_ctx.vsync = int(sync);
    }
    // In direct mode the frame is already in the window and only needs presenting.
    if (!g_ctx.direct) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        // Paints the bars that the letterboxed picture leaves uncovered.
        SDL_RenderClear(r);
        int ow = 0, oh = 0;
        // Asked after the switch to the window, because with a texture bound SDL reports the
        // texture's size.
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const Box box = Letterbox(ow, oh, g_ctx.width, g_ctx.height);
        // Whole multiples stay sharp; other sizes are smoothed.
        const bool whole = box.w % g_ctx.width == 0 && box.h % g_ctx.height == 0;
        // A 2048x1536 box is exactly twice 1024x768 and stays sharp; 1440x1080 leaves a remainder
        // and is smoothed.
        SDL_SetTextureScaleMode(g_ctx.screen.get(), whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(r, g_ctx.screen.get(), nullptr, &dst);
    }
    SDL_RenderPresent(r);
    // The window may have changed size since: the next frame goes where it fits.
    BindDrawTarget();
}

// Reads the bound target, which between flips is the virtual screen in either mode, so it sees
// what has been drawn so far. An empty pixmap means that graphics are closed or the read failed.
Pixmap GrabScreen() {
    if (!Ready()) return {};
    Pixmap out(g_ctx.width, g_ctx.height);
    if (SDL_RenderReadPixels(g_ctx.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             g_ctx.width * 4) != 0)
        return {};
    // The screen has no transparency of its own.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return out;
}

void ShowMouse() {
    g_ctx.mouseShown = true;
    // Before the graphics are open only the wish is stored.
    if (g_ctx.videoInit) SDL_ShowCursor(SDL_ENABLE);
}

void HideMouse() {
    g_ctx.mouseShown = false;
    if (g_ctx.videoInit) SDL_ShowCursor(SDL_DISABLE);
}

int VirtualWidth() {
    return g_ctx.width;
}
int VirtualHeight() {
    return g_ctx.height;
}

// The result always lies on the virtual screen, as MapAxis holds both coordinates within it.
void WindowToVirtual(int wx, int wy, int windowW, int windowH, int& vx, int& vy) {
    const Box box = Letterbox(windowW, windowH, g_ctx.width, g_ctx.height);
    vx = MapAxis(wx, box.x, box.w, g_ctx.width);
    vy = MapAxis(wy, box.y, box.h, g_ctx.height);
}

void WindowToVirtual(int wx, int wy, int& vx, int& vy) {
    // Without a window the virtual size stands in, and points map to themselves.
    int ww = g_ctx.width, wh = g_ctx.height;
    if (g_ctx.window) SDL_GetWindowSize(g_ctx.window.get(), &ww, &wh);
    WindowToVirtual(wx, wy, ww, wh, vx, vy);
}

void VirtualToWindow(int vx, int vy, int& wx, int& wy) {
    int ww = g_ctx.width, wh = g_ctx.height;
    if (g_ctx.window) SDL_GetWindowSize(g_ctx.window.get(), &ww, &wh);
    const Box box = Letterbox(ww, wh, g_ctx.width, g_ctx.height);
    // Aims at the middle of the virtual pixel, so that mapping back gives the same pixel when the
    // window is enlarged. At twice the size, x 10 of 1024 gives 21 * 2048 / 2048 = 21, and 21 maps
    // back to 10.
    wx = box.x + int((int64_t(2 * vx + 1) * box.w) / (2 * int64_t(g_ctx.width)));
    wy = box.y + int((int64_t(2 * vy + 1) * box.h) / (2 * int64_t(g_ctx.height)));
}

namespace video {

SDL_Window* Window() {
    return g_ctx.window.get();
}

void OnRenderReset(bool device) {
    if (!Ready()) return;
    if (device) {
        // The renderer itself lives on, so the old textures can still be destroyed. Images notice
        // the new number and rebuild theirs on the next draw.
        ++g_contentGeneration;
        // The screen texture lost its pixels too; make it afresh.
        if (!MakeScreenTexture()) std::fprintf(stderr, "Graphics: %s\n", SDL_GetError());
    } else {
        // The textures are still good here; only the render target and clip need setting again.
        BindDrawTarget();
    }
}

} // namespace video

// --- Drawing state ----------------------------------------------------------

void SetColor(int r, int g, int b) {
    // Draws cast these to a byte, where 300 would otherwise wrap round to 44.
    g_state.r = std::clamp(r, 0, 255);
    g_state.g = std::clamp(g, 0, 255);
    g_state.b = std::clamp(b, 0, 255);
}

void GetColor(int& r, int& g, int& b) {
    r = g_state.r;
    g = g_state.g;
    b = g_state.b;
}

void SetAlpha(float a) {
    g_state.alpha = std::clamp(a, 0.0f, 1.0f);
}
float GetAlpha() {
    return g_state.alpha;
}
void SetBlend(Blend blend) {
    g_state.blend = blend;
}
Blend GetBlend() {
    return g_state.blend;
}

// A negative factor mirrors and zero makes images vanish. Images read the factors themselves while
// turned shapes, lines and ovals use the matrix, so both are updated together.
void SetScale(float sx, float sy) {
    g_state.scaleX = sx;
    g_state.scaleY = sy;
    UpdateMatrix();
}

void GetScale(float& sx, float& sy) {
    sx = g_state.scaleX;
    sy = g_state.scaleY;
}

void SetRotation(float degrees) {
    g_state.rotation = degrees;
    UpdateMatrix();
}

float GetRotation() {
    return g_state.rotation;
}

// Added to the position after scaling and rotation, so it is moved by neither.
void SetOrigin(float x, float y) {
    g_state.originX = x;
    g_state.originY = y;
}

void GetOrigin(float& x, float& y) {
    x = g_state.originX;
    y = g_state.originY;
}

// Shifts rectangles, lines and ovals. Images use their own handle, and Plot uses none.
void SetHandle(float x, float y) {
    g_state.handleX = x;
    g_state.handleY = y;
}

void GetHandle(float& x, float& y) {
    x = g_state.handleX;
    y = g_state.handleY;
}

void SetViewport(int x, int y, int w, int h) {
    // Kept inside the screen; an empty viewport clips everything.
    const int x0 = std::clamp(x, 0, g_ctx.width), y0 = std::clamp(y, 0, g_ctx.height);
    // The far edge is summed in 64 bits, and a negative size counts as 0. For x -10 and w 50 the
    // visible part runs from 0 to 40, so the width becomes 40. The lower bound x0 keeps the width
    // from going negative when x lies beyond the right edge.
    const int x1 =
        std::clamp(int(std::min<int64_t>(int64_t(x) + std::max(w, 0), g_ctx.width)), x0, g_ctx.width);
    const int y1 =
        std::clamp(int(std::min<int64_t>(int64_t(y) + std::max(h, 0), g_ctx.height)), y0, g_ctx.height);
    g_state.vpX = x0;
    g_state.vpY = y0;
    g_state.vpW = x1 - x0;
    g_state.vpH = y1 - y0;
    ApplyClip();
}

void GetViewport(int& x, int& y, int& w, int& h) {
    x = g_state.vpX;
    y = g_state.vpY;
    w = g_state.vpW;
    h = g_state.vpH;
}

void SetClsColor(int r, int g, int b) {
    g_state.clsR = std::clamp(r, 0, 255);
    g_state.clsG = std::clamp(g, 0, 255);
    g_state.clsB = std::clamp(b, 0, 255);
}

// Handle and clear colour keep their values. The viewport comes from g_ctx, so the screen size
// must be set before this is called.
void ResetDrawState() {
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(Blend::Alpha);
    g_state.scaleX = g_state.scaleY = 1;
    g_state.rotation = 0;
    UpdateMatrix();
    SetOrigin(0, 0);
    SetViewport(0, 0, g_ctx.width, g_ctx.height);
}

// --- Drawing ----------------------------------------------------------------

namespace {

bool ViewportEmpty() {
    return g_state.vpW <= 0 || g_state.vpH <= 0;
}

// Draws a texture (or its part src) over the local rectangle (x0, y0)-(x1, y1)
// around the point (tx, ty), through the scale and rotation of the state.
void DrawTextureQuad(SDL_Texture* tex, const SDL_Rect* src, float x0, float y0, float x1, float y1, float tx,
                     float ty, bool opaque) {
    const Uint8 alpha = EffectiveAlpha();
    // At alpha 0 the other modes would change nothing. Solid ignores alpha, and Shade can still
    // alter the target.
    if (alpha == 0 && g_state.blend != Blend::Solid && g_state.blend != Blend::Shade) return;
    // A texture keeps its last colour and alpha, and draws share it, so both are set every time.
    // White leaves the picture's colours as they are.
    SDL_SetTextureColorMod(tex, Uint8(g_state.r), Uint8(g_state.g), Uint8(g_state.b));
    SDL_SetTextureAlphaMod(tex, alpha);
    // An opaque picture drawn fully opaque and upright gives the same pixels
    // copied as blended, at a fraction of the cost (turned, its corners are
    // transparent).
    const bool copy = opaque && alpha == 255 && g_state.rotation == 0 &&
                      (g_state.blend == Blend::Alpha || g_state.blend == Blend::Mask);
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SdlBlend(g_state.blend));
    // A negative scale swaps the ends, so min and fabs put them in order. From -16 to 16 at scale
    // -2 the ends are 32 and -32, giving left -32 and width 64; the mirroring itself is passed on
    // as a flip flag.
    const float ax = x0 * g_state.scaleX, bx = x1 * g_state.scaleX;
    const float ay = y0 * g_state.scaleY, by = y1 * g_state.scaleY;
    const float left = std::min(ax, bx), top = std::min(ay, by);
    const SDL_FRect dst{tx + left, ty + top, std::fabs(bx - ax), std::fabs(by - ay)};
    if (dst.w <= 0 || dst.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if (g_state.scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (g_state.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    if (g_state.rotation == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(g_ctx.renderer.get(), tex, src, &dst);
        return;
    }
    // SDL counts the pivot from the corner of dst. With left at -32 the pivot is 32 into the
    // rectangle, exactly at tx, so the picture turns around its handle.
    const SDL_FPoint centre{-left, -top};
    SDL_RenderCopyExF(g_ctx.renderer.get(), tex, src, &dst, double(g_state.rotation), &centre,
                      SDL_RendererFlip(flip));
}

SDL_Texture* TextureFor(Image& image, int frame) {
    Texture* t = image.FrameTexture(frame);
    if (!t) return nullptr;
    // In an opaque image the alpha test would change no pixel, so no second texture is made for
    // it.
    if (g_state.blend != Blend::Mask || image.Opaque()) return t->Plain();
    return t->Masked(image, frame);
}

// The renderer has a single draw colour, which Cls and Flip also overwrite, so shapes set it just
// before drawing.
void SetDrawColour() {
    SDL_SetRenderDrawColor(g_ctx.renderer.get(), Uint8(g_state.r), Uint8(g_state.g), Uint8(g_state.b),
                           EffectiveAlpha());
    SDL_SetRenderDrawBlendMode(g_ctx.renderer.get(), SdlBlend(g_state.blend));
}

bool ShapeVisible() {
    // Makes the same exceptions for Solid and Shade at alpha 0 as DrawTextureQuad.
    return Ready() && !ViewportEmpty() &&
           (EffectiveAlpha() > 0 || g_state.blend == Blend::Solid || g_state.blend == Blend::Shade);
}

SDL_FPoint Transform(float lx, float ly, float tx, float ty) {
    return {tx + lx * g_state.ix + ly * g_state.iy, ty + lx * g_state.jx + ly * g_state.jy};
}

// A filled polygon (a fan around its first point) in screen coordinates.
void FillFan(const std::vector<SDL_FPoint>& points) {
    if (points.size() < 3) return;
    // SDL_RenderGeometry takes colours from the vertices and ignores the renderer's draw colour.
    const SDL_Color c{Uint8(g_state.r), Uint8(g_state.g), Uint8(g_state.b), EffectiveAlpha()};
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (const auto& p : points)
        verts.push_back(SDL_Vertex{p, c, SDL_FPoint{0, 0}});
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    // Four points give the triangles 0-1-2 and 0-2-3. The fan only fits convex outlines, with the
    // points in order around the edge.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(int(i));
        indices.push_back(int(i + 1));
    }
    SDL_SetRenderDrawBlendMode(g_ctx.renderer.get(), SdlBlend(g_state.blend));
    SDL_RenderGeometry(g_ctx.renderer.get(), nullptr, verts.data(), int(verts.size()), indices.data(),
                       int(indices.size()));
}

} // namespace

void Cls() {
    if (!Ready()) return;
    SDL_Renderer* r = g_ctx.renderer.get();
    SDL_SetRenderDrawColor(r, Uint8(g_state.clsR), Uint8(g_state.clsG), Uint8(g_state.clsB), 255);
    // Clears only the viewport, as a clear through a clip rectangle would.
    if (g_state.vpX == 0 && g_state.vpY == 0 && g_state.vpW == g_ctx.width && g_state.vpH == g_ctx.height) {
        // SDL's clear ignores the clip rectangle, so it is used only when the viewport is the
        // whole screen.
        SDL_RenderClear(r);
    } else if (!ViewportEmpty()) {
        // Without this the fill would use whichever blend mode the last shape left behind.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const SDL_Rect rect{g_state.vpX, g_state.vpY, g_state.vpW, g_state.vpH};
        SDL_RenderFillRect(r, &rect);
    }
}

void DrawImage(Image& image, float x, float y, int frame) {
    if (!Ready() || ViewportEmpty()) return;
    SDL_Texture* tex = TextureFor(image, frame);
    if (!tex) return;
    // Puts the handle at local (0, 0), the point that scaling and rotation leave in place. A 32x32
    // image with handle (16, 16) spans -16 to 16 both ways.
    const float x0 = -image.HandleX(), y0 = -image.HandleY();
    DrawTextureQuad(tex, nullptr, x0, y0, x0 + float(image.Width()), y0 + float(image.Height()),
                    x + g_state.originX, y + g_state.originY, image.Opaque());
}

void DrawSubImageRect(Image& image, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, int frame) {
    if (!Ready() || ViewportEmpty() || sw <= 0 || sh <= 0) return;
    // The source rectangle is kept inside the frame.
    const float fx0 = std::clamp(sx, 0.0f, float(image.Width())),
                fy0 = std::clamp(sy, 0.0f, float(image.Height()));
    // For a frame 32 wide with sx 24, sw 16 and w 32, the source is cut to 24 to 32. Only 8 of its
    // 16 columns remain, so the drawn part runs from 0 to 8 * 32 / 16 = 16, half the width asked
    // for.
    const float fx1 = std::clamp(sx + sw, 0.0f, float(image.Width()));
    const float fy1 = std::clamp(sy + sh, 0.0f, float(image.Height()));
    const SDL_Rect src{int(std::lround(fx0)), int(std::lround(fy0)), int(std::lround(fx1 - fx0)),
                       int(std::lround(fy1 - fy0))};
    // A part lying outside the frame, or rounding to less than one pixel, draws nothing.
    if (src.w <= 0 || src.h <= 0) return;
    SDL_Texture* tex = TextureFor(image, frame);
    if (!tex) return;
    // A clamped source shrinks the drawn rectangle in proportion.
    const float lx0 = (fx0 - sx) * w / sw, ly0 = (fy0 - sy) * h / sh;
    const float lx1 = (fx1 - sx) * w / sw, ly1 = (fy1 - sy) * h / sh;
    DrawTextureQuad(tex, &src, lx0, ly0, lx1, ly1, x + g_state.originX, y + g_state.originY, image.Opaque());
}

void DrawImageRect(Image& image, float x, float y, float w, float h, int frame) {
    if (!Ready() || ViewportEmpty()) return;
    SDL_Texture* tex = TextureFor(image, frame);
    if (!tex) return;
    // The handle is not stretched with the picture: handle 16 and w 200 span -16 to 184.
    const float x0 = -image.HandleX(), y0 = -image.HandleY();
    DrawTextureQuad(tex, nullptr, x0, y0, x0 + w, y0 + h, x + g_state.originX, y + g_state.originY,
                    image.Opaque());
}

namespace {

// The window surface the software renderer is drawing this frame into, when
// its pixels are 32 bits of 8-bit channels that our own sprite code can blend.
SDL_Surface* RasterSurface() {
    // Null sends the sprites through the renderer instead. With a texture as the target, the
    // window surface is not where this frame is being drawn.
    if (!g_ctx.direct || !g_ctx.software) return nullptr;
    // Fetched again for each call, as SDL replaces the surface when the window changes size.
    SDL_Surface* surface = SDL_GetWindowSurface(g_ctx.window.get());
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4 || surface->format->Rloss != 0 ||
        surface->format->Gloss != 0 || surface->format->Bloss != 0)
        return nullptr;
    // Three different whole bytes, leaving the fourth.
    const int r = surface->format->Rshift, g = surface->format->Gshift, b = surface->format->Bshift;
    // Shifts of 16, 8 and 0 pass, for example; each channel must fill one whole byte of the pixel.
    const bool bytes = r % 8 == 0 && g % 8 == 0 && b % 8 == 0 && r <= 24 && g <= 24 && b <= 24;
    if (!bytes || r == g || g == b || r == b) return nullptr;
    return surface;
}

} // namespace

void DrawSprites(Image& image, int frame, Blend blend, const Sprite* sprites, size_t count) {
    // A single run, so both entry points share one drawing path.
    const SpriteRun run{&image, frame, blend, count};
    DrawSpriteRuns(&run, 1, sprites);
}

// The runs share one array of sprites and are drawn in order, so later ones cover earlier ones.
// Colour, alpha, scale and rotation come from each sprite, the blend from its run; only origin and
// viewport are taken from the draw state.
void DrawSpriteRuns(const SpriteRun* runs, size_t runCount, const Sprite* sprites) {
    if (!Ready() || ViewportEmpty()) return;
    SDL_Surface* surface = RasterSurface();
    RasterTarget target;
    if (surface) {
        target.pixels = static_cast<uint8_t*>(surface->pixels);
        target.pitch = surface->pitch;
        target.width = surface->w;
        target.height = surface->h;
        target.layout = {surface->format->Rshift, surface->format->Gshift, surface->format->Bshift};
        // Our own blending bypasses SDL's clip, so the viewport is handed over here.
        target.clipX0 = g_state.vpX;
        target.clipY0 = g_state.vpY;
        target.clipX1 = g_state.vpX + g_state.vpW;
        target.clipY1 = g_state.vpY + g_state.vpH;
    }
    // Our own blending writes the surface at once: what the renderer has
    // queued must be drawn first, once per change between the two.
    bool flushed = false, locked = false;
    // The renderer path below writes each sprite's settings into g_state; this copy lets the
    // caller's settings survive.
    const DrawState saved = g_state;
    // The sprite pointer moves on in the loop header, so a run skipped by continue still uses up
    // its sprites. With counts 3 and 2 the second run starts at sprite 3 either way.
    for (size_t r = 0; r < runCount; sprites += runs[r].count, ++r) {
        const SpriteRun& run = runs[r];
        if (!run.image || run.count == 0 || run.frame < 0 || run.frame >= run.image->Frames()) continue;
        Image& image = *run.image;
        if (surface && (run.blend == Blend::Alpha || run.blend == Blend::Light)) {
            if (!flushed) SDL_RenderFlush(g_ctx.renderer.get());
            flushed = true;
            // Stays locked over neighbouring runs. A surface that needs no lock is marked as
            // locked too, which is why each unlock tests SDL_MUSTLOCK again.
            if (!locked && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) continue;
            locked = true;
            const RasterPixels& pixels =
                image.Raster(target.layout.rShift, target.layout.gShift, target.layout.bShift);
            RasteriseSprites(target, pixels, run.frame, image.HandleX(), image.HandleY(),
                             run.blend == Blend::Light, g_state.originX, g_state.originY, sprites, run.count);
            continue;
        }
        // Elsewhere one by one through the renderer.
        if (locked && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        // The draws below fill the renderer's queue again, so the next blended run has to flush
        // and lock anew.
        locked = flushed = false;
        SetBlend(run.blend);
        for (size_t i = 0; i < run.count; ++i) {
            const Sprite& sp = sprites[i];
            SetColor(sp.r, sp.g, sp.b);
            SetAlpha(sp.alpha);
            g_state.scaleX = g_state.scaleY = sp.scale;
            g_state.rotation = sp.rotation;
            // The fields were written directly, without SetScale or SetRotation, so the matrix is
            // brought up to date by hand.
            UpdateMatrix();
            DrawImage(image, sp.x, sp.y, run.frame);
        }
        g_state = saved;
    }
    if (locked && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void DrawRect(float x, float y, float w, float h) {
    if (!ShapeVisible()) return;
    const float tx = x + g_state.originX, ty = y + g_state.originY;
    const float x0 = -g_state.handleX, y0 = -g_state.handleY, x1 = x0 + w, y1 = y0 + h;
    if (g_state.rotation == 0) {
        const float ax = x0 * g_state.scaleX, bx = x1 * g_state.scaleX;
        const float ay = y0 * g_state.scaleY, by = y1 * g_state.scaleY;
        // A negative width or scale is turned into a proper rectangle: w -10 gives left -10 and
        // width 10.
        const SDL_FRect rect{tx + std::min(ax, bx), ty + std::min(ay, by), std::fabs(bx - ax),
                             std::fabs(by - ay)};
        SetDrawColour();
        SDL_RenderFillRectF(g_ctx.renderer.get(), &rect);
        return;
    }
    // The corners go round the edge in order, so the two triangles of the fan do not overlap.
    FillFan({Transform(x0, y0, tx, ty), Transform(x1, y0, tx, ty), Transform(x1, y1, tx, ty),
             Transform(x0, y1, tx, ty)});
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (!ShapeVisible()) return;
    const float tx = x1 + g_state.originX, ty = y1 + g_state.originY;
    const SDL_FPoint a = Transform(-g_state.handleX, -g_state.handleY, tx, ty);
    // The end is taken relative to the start, which stays in place when the handle is 0. A line
    // from (10, 10) to (20, 10) at scale 2 then ends at (30, 10).
    const SDL_FPoint b = Transform(x2 - x1 - g_state.handleX, y2 - y1 - g_state.handleY, tx, ty);
    SetDrawColour();
    SDL_RenderDrawLineF(g_ctx.renderer.get(), a.x, a.y, b.x, b.y);
}

void DrawOval(float x, float y, float w, float h) {
    if (!ShapeVisible() || w == 0 || h == 0) return;
    // The oval is centre + A u for unit vectors u, with A the state's matrix
    // times the radii. Filled row by row: each row solves |A^-1 (p - centre)| = 1
    // for x, which keeps the outline exact and symmetric at any angle.
    const float rx = w / 2, ry = h / 2;
    const SDL_FPoint centre =
        Transform(-g_state.handleX + rx, -g_state.handleY + ry, x + g_state.originX, y + g_state.originY);
    const double a00 = double(g_state.ix) * rx, a01 = double(g_state.iy) * ry;
    const double a10 = double(g_state.jx) * rx, a11 = double(g_state.jy) * ry;
    const double det = a00 * a11 - a01 * a10;
    // A scale of zero squashes the oval to a line, and the matrix then has no inverse.
    if (std::fabs(det) < 1e-9) return;
    const double i00 = a11 / det, i01 = -a01 / det, i10 = -a10 / det, i11 = a00 / det;
    const double qa = i00 * i00 + i10 * i10;
    // The greatest height a point of the outline reaches is the length of the matrix's second row,
    // whatever the rotation.
    const double halfHeight = std::sqrt(a10 * a10 + a11 * a11);
    std::vector<SDL_FRect> rows;
    const int first = int(std::floor(centre.y - halfHeight)), last = int(std::ceil(centre.y + halfHeight));
    for (int row = first; row < last; ++row) {
        // Each row is measured through the middle of its pixels.
        const double dy = row + 0.5 - centre.y;
        const double qb = 2 * (i00 * i01 + i10 * i11) * dy;
        // With dx as the distance from the centre, the outline satisfies qa * dx * dx + qb * dx +
        // qc = 0, and its two solutions are the ends of the row.
        const double qc = (i01 * i01 + i11 * i11) * dy * dy - 1;
        const double disc = qb * qb - 4 * qa * qc;
        // The row misses the oval or only touches it.
        if (disc <= 0) continue;
        const double root = std::sqrt(disc);
        // For a circle of width 4 at (0, 0), row 0 has dy -1.5 and reaches 1.32 to each side of x
        // 2, so it is filled from 1 to 3. Row 1 reaches 1.94 and is filled from 0 to 4.
        const float x0 = float(std::round(centre.x + (-qb - root) / (2 * qa)));
        const float x1 = float(std::round(centre.x + (-qb + root) / (2 * qa)));
        if (x1 > x0) rows.push_back(SDL_FRect{x0, float(row), x1 - x0, 1});
    }
    SetDrawColour();
    // The rows do not overlap, so a see-through oval is blended just once at each pixel.
    SDL_RenderFillRectsF(g_ctx.renderer.get(), rows.data(), int(rows.size()));
}

void Plot(float x, float y) {
    if (!ShapeVisible()) return;
    SetDrawColour();
    // Only the origin applies; a point has no handle, scale or rotation.
    SDL_RenderDrawPointF(g_ctx.renderer.get(), x + g_state.originX, y + g_state.originY);
}

} // namespace plat
