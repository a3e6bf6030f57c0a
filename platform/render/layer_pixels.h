#pragma once
// A kept copy of canvas pixels, for a cached layer: stored from the canvas and copied back
// rectangle by rectangle, byte for byte. In memory beside a canvas that is in memory (the
// offscreen surface), else a target texture of the renderer beside the canvas texture the
// renderer draws into (the window).
//
//   if (pixels.ready()) pixels.restore(rect);   // instead of painting what it holds
//   ... paint ...; pixels.store(rect);          // keep what was painted

#include <SDL.h>

#include "platform/render/pixel_rect.h"

namespace platform::render {

class LayerPixels {
  public:
    // `canvas`: the canvas's surface when the renderer draws into memory, else null.
    LayerPixels(SDL_Renderer* renderer, SDL_Surface* canvas);
    ~LayerPixels();
    LayerPixels(const LayerPixels&) = delete;
    LayerPixels& operator=(const LayerPixels&) = delete;

    // Makes the copy's storage (once); false when there is none to be had (a renderer drawing
    // straight to the window, or no memory), and the layer is then not cached.
    bool make();
    bool ready() const { return surface_ || texture_; }
    // Lets the storage go (the renderer lost its textures, or the layer does not pay).
    void release();

    // The canvas's pixels in `rect` into the copy, and back. `clip`: the clip rectangle the
    // painter works under, set again after the texture path has moved the target.
    void store(const PixelRect& rect, const SDL_Rect& clip);
    void restore(const PixelRect& rect);

  private:
    SDL_Renderer* renderer_;
    SDL_Surface* canvas_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace platform::render
