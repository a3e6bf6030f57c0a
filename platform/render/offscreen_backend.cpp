/*
 * Creates a canvas-sized RGBA32 surface and a software renderer that draws into it, and owns both.
 */
#include "platform/render/offscreen_backend.h"

#include <stdexcept>
#include <string>

#include "platform/ui/canvas.h"

namespace platform::render {

OffscreenBackend::OffscreenBackend() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, ui::kCanvasWidth, ui::kCanvasHeight, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make the offscreen surface: ") +
                                 SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface has to be freed
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make the software renderer: ") +
                                 SDL_GetError());
    }
}

OffscreenBackend::~OffscreenBackend() {
    // The renderer goes first because it still refers to the surface it draws into.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

}  // namespace platform::render
