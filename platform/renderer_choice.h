#pragma once
// Which of SDL's renderers the game draws with. SDL prefers its OpenGL
// renderer, but on a machine without a GPU that is Mesa's software
// rasteriser, which burns several cores to show a still picture; SDL's own
// software renderer presenting through the window surface costs a fraction.
#include <string_view>

namespace plat {

enum class RendererKind {
    AsSdlChooses, // the renderer SDL made (hardware, or what the user named)
    Software,     // SDL's software renderer
};

struct RendererChoice {
    RendererKind kind = RendererKind::AsSdlChooses;
    // Present through the window surface itself, not through a GL texture
    // (SDL_FRAMEBUFFER_ACCELERATION=0); never set over the user's own value.
    bool unacceleratedFramebuffer = false;
    bool operator==(const RendererChoice&) const = default;
};

// glRenderer: the GL_RENDERER string of the renderer SDL made, empty when it
// is not an OpenGL one. userRenderDriver and userFramebufferAcceleration:
// SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION as the user set them,
// nullptr when unset. A renderer the user names is respected.
RendererChoice ChooseRenderer(std::string_view glRenderer, const char* userRenderDriver,
                              const char* userFramebufferAcceleration);

// True for the GL renderer strings of Mesa's CPU rasterisers.
bool IsSoftwareRasteriser(std::string_view glRenderer);

} // namespace plat
