#pragma once
// Renders the canvas with SDL's software renderer onto a surface in memory: no display, no
// video driver. For tests, screenshots and headless runs.

#include <SDL.h>

#include "platform/render/backend.h"

namespace platform::render {

class OffscreenBackend : public Backend {
  public:
    OffscreenBackend();  // throws when SDL cannot make the surface or renderer
    ~OffscreenBackend() override;
    SDL_Surface* canvasSurface() const override { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace platform::render
