#pragma once
// Where frames go. Both backends hand the painter an SDL renderer whose target is the design
// canvas (1080 x 1920); the window backend then shows that canvas letterboxed in its window.
//
// A flat colour over the whole picture (the scene transition's fade) is the backend's, not
// the painter's: it is laid over the canvas where the picture is shown or read, so that a
// frame in which only the fade moved paints nothing and the canvas under it stands.

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/render/pixel_rect.h"
#include "platform/ui/color.h"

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
    // The colour laid over the canvas from the next frame shown on; none when clear.
    void setFade(std::optional<ui::Color> fade) { fade_ = fade; }
    const std::optional<ui::Color>& fade() const { return fade_; }
    // A frame in which only the fade changed: the picture is shown again with it.
    virtual void fadeFrame() {}
    // The picture as last drawn, RGBA: the canvas with the fade over it.
    Image readCanvas();
    // The canvas's own pixels when the renderer draws into memory (offscreen), else null: the
    // painter may then blend flat fills into them itself.
    virtual SDL_Surface* canvasSurface() const { return nullptr; }

  protected:
    // Called with the renderer's target on the canvas.
    virtual void selectCanvas() {}
    virtual void restoreTarget() {}
    SDL_Renderer* renderer_ = nullptr;
    std::optional<ui::Color> fade_;
};

// Lays `fade` over all of `image` with the arithmetic of the painter's translucent fills.
void layFade(Image& image, ui::Color fade);

}  // namespace platform::render
