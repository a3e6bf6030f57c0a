#pragma once
// Where frames go. Both backends hand the painter an SDL renderer whose target is the design
// canvas (1080 x 1920); the window backend then shows that canvas letterboxed in its window.

#include <vector>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/render/pixel_rect.h"

namespace platform::render {

class Backend {
  public:
    virtual ~Backend() = default;

    SDL_Renderer* renderer() const { return renderer_; }
    // Delivers events to the engine (the poll phase).
    virtual void poll(Engine&) {}
    // Points the renderer at the canvas before the painter draws.
    virtual void beginFrame() {}
    // Shows what was drawn; `painted`: the canvas rectangles the frame painted.
    virtual void endFrame(const std::vector<PixelRect>& /*painted*/) {}
    // A frame that drew nothing: the canvas stands as it is (the window shows it again only if
    // its own picture was lost).
    virtual void idleFrame() {}
    // Whether the canvas's pixels were lost since the last call (a renderer reset): the
    // painter must then paint all of it again.
    virtual bool canvasLost() { return false; }
    // The canvas as last drawn, RGBA.
    Image readCanvas();
    // The canvas's own pixels when the renderer draws into memory (offscreen), else null: the
    // painter may then blend flat fills into them itself.
    virtual SDL_Surface* canvasSurface() const { return nullptr; }

  protected:
    // Called with the renderer's target on the canvas.
    virtual void selectCanvas() {}
    virtual void restoreTarget() {}
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform::render
