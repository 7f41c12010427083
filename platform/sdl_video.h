#pragma once
// What the platform's own SDL code shares with the 2D layer; included only by
// platform/*.cpp.
#include <SDL.h>

namespace plat::video {

// The game window, or nullptr while no graphics context is open.
SDL_Window* Window();
// The renderer reported that render targets (or, for device, all textures)
// lost their contents.
void OnRenderReset(bool device);

} // namespace plat::video
