#pragma once
// A resizable SDL window showing the canvas letterboxed (default 540 x 960, half the design
// size). The canvas is painted in memory, as offscreen, and what a frame painted is uploaded to
// a texture of the window's renderer, which scales it into the window: the painter's own
// loops and cached layer do the painting, and the window's GPU copies one picture a frame.
// Without a GPU (a software GL, or no GL at all) the painted part alone is scaled into the
// window's own surface (canvas_scaler.h) and only that part is sent to the display: a software
// GL would draw and send the whole window every frame. Input: the mouse, or the first finger on a
// touch screen, is the one touch, fed to the engine in canvas pixels with the engine's touch
// convention (origin bottom-left: y = 1920 - canvas y); the touch, the left button and either Ctrl
// key hold the "Fire1" button; closing the window asks the engine to quit.

#include <deque>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/render/backend.h"
#include "platform/render/canvas_scaler.h"
#include "platform/render/letterbox.h"
#include "platform/render/window_options.h"

namespace platform::render {

class WindowBackend : public Backend {
  public:
    explicit WindowBackend(const WindowOptions& options);  // throws when SDL cannot
    ~WindowBackend() override;

    SDL_Window* window() const { return window_; }
    // The canvas's place in the window now.
    Letterbox letterbox() const;

    void poll(Engine& engine) override;
    void endFrame(const std::vector<PixelRect>& painted) override;
    void idleFrame() override;
    void fadeFrame() override;
    SDL_Surface* canvasSurface() const override { return canvasPixels_; }

  private:
    // The canvas texture anew, all of it uploaded: at the start and after a device reset.
    bool makeCanvasTexture();
    void present();
    // Into the window's surface: the parts the canvas's `painted` rectangles reach, or all of
    // it (bars and all) when null or when the window's picture is gone.
    void presentToSurface(const std::vector<PixelRect>* painted);
    // Returns false when the event must wait for the next frame.
    bool handle(Engine& engine, const SDL_Event& event);
    // The one touch goes down or up at a window point; false when it must wait a frame.
    bool press(Engine& engine, bool down, int x, int y);
    void feedPointer(Engine& engine, int x, int y);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;  // the window's; renderer_ paints the canvas
    SDL_Surface* canvasPixels_ = nullptr;
    SDL_Texture* canvas_ = nullptr;  // the canvas as the window's renderer last had it
    std::deque<SDL_Event> pending_;
    bool mouseDown_ = false;              // the one touch is down, from the mouse or a finger
    std::optional<SDL_FingerID> finger_;  // the finger that is the touch
    bool ctrlDown_ = false;
    bool pointerChanged_ = false;  // a press or release was fed in this poll
    bool needsPresent_ = true;     // the window's picture is gone (shown, resized, exposed)
    bool reupload_ = false;        // the window's renderer lost its textures
    bool inSurface_ = false;       // no window renderer: the scaler draws into the surface
    CanvasScaler scaler_;
    std::vector<SDL_Rect> sent_;  // the window rectangles a frame sends, kept from frame to frame
};

}  // namespace platform::render
