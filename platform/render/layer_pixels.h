#pragma once
// A kept copy of canvas pixels in memory, for a cached layer: stored from the canvas and
// copied back rectangle by rectangle, byte for byte. Both backends paint the canvas in memory;
// a renderer that draws elsewhere has no layer.
//
//   if (pixels.ready()) pixels.restore(rect);   // instead of painting what it holds
//   ... paint ...; pixels.store(rect);          // keep what was painted

#include <SDL.h>

#include "platform/render/pixel_rect.h"

namespace platform::render {

class LayerPixels {
  public:
    // `canvas`: the canvas's surface, null when the renderer draws elsewhere.
    LayerPixels(SDL_Renderer* renderer, SDL_Surface* canvas);
    ~LayerPixels();
    LayerPixels(const LayerPixels&) = delete;
    LayerPixels& operator=(const LayerPixels&) = delete;

    // Makes the copy's storage (once); false when there is none to be had, and the layer is
    // then not cached.
    bool make();
    bool ready() const { return surface_ != nullptr; }
    // Lets the storage go.
    void release();

    // The canvas's pixels in `rect` into the copy, and back.
    void store(const PixelRect& rect);
    void restore(const PixelRect& rect);

  private:
    SDL_Renderer* renderer_;
    SDL_Surface* canvas_;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace platform::render
