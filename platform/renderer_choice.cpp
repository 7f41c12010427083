/*
 * Decides from strings alone, without calling SDL, whether to replace the renderer SDL made.
 */
#include "platform/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace plat {

// Matches anywhere in the string and in any case, so "LLVMpipe (128 bits)" counts. An empty string
// matches nothing, which keeps renderers that are not OpenGL.
bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

RendererChoice ChooseRenderer(std::string_view glRenderer, const char* userRenderDriver,
                              const char* userFramebufferAcceleration) {
    RendererChoice choice;
    // A variable set to an empty string counts as unset.
    if (userRenderDriver && *userRenderDriver) return choice;
    if (!IsSoftwareRasteriser(glRenderer)) return choice;
    choice.kind = RendererKind::Software;
    choice.unacceleratedFramebuffer = !(userFramebufferAcceleration && *userFramebufferAcceleration);
    return choice;
}

} // namespace plat
