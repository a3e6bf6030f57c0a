#pragma once
// The canvas scaled into a window's own surface, for a window that has no GPU to scale it:
// each window pixel takes the canvas's colour at its centre, weighed between the four nearest
// canvas pixels (what a GPU's linear filter gives), so a part scaled alone matches the same
// part of the whole scaled at once, and a frame sends the display only the part it changed.

#include <vector>

#include <SDL.h>

#include "platform/render/letterbox.h"
#include "platform/render/pixel_rect.h"

namespace platform::render {

class CanvasScaler {
  public:
    // Whether the scaler writes this window surface's pixels (32 bits, red and blue at either
    // end).
    static bool canWrite(const SDL_Surface* window);

    // The window pixels that show the canvas pixels of `painted`: those sampling any of them,
    // within the canvas's area of the window.
    SDL_Rect reach(const Letterbox& box, const PixelRect& painted, const SDL_Surface* window);
    // The canvas's area of the window, all of it.
    SDL_Rect area(const Letterbox& box, const SDL_Surface* window);
    // Scales the canvas into `windowRect` of the window's surface.
    void scale(const SDL_Surface* canvas, SDL_Surface* window, const Letterbox& box,
               const SDL_Rect& windowRect);

  private:
    // Where each window column (or row) samples: the first canvas pixel and the weight, of
    // 256, of the second.
    struct Sample {
        int first = 0, second = 0;
        unsigned weight = 0;
    };
    void prepare(const Letterbox& box, const SDL_Surface* window);
    std::vector<Sample> columns_, rows_;
    Letterbox box_{};
    int width_ = -1, height_ = -1;
};

}  // namespace platform::render
