#pragma once
// Drawing for an engine: opens one backend (a window, or offscreen) and runs it as engine
// hooks — events in the Poll phase, a frame of the canvas in the Render phase. The engine's
// screen becomes the design canvas (1080 x 1920), so touches, GUI rectangles and screen
// helpers all work in canvas pixels whatever the window's size.
//
//   auto& render = engine.service<platform::render::RenderService>();
//   render.openWindow();              // or openOffscreen()
//   render.setTransition(&manager);   // the scene transition's fade, drawn over everything
//   render.saveScreenshot("shot.png");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/render/window_options.h"
#include "platform/ui/color.h"

namespace platform::transition {
class SceneTransitionManager;
}

namespace platform::render {

class Backend;
class Painter;
class SdlRuntime;
class WindowBackend;

class RenderService : public EngineService {
  public:
    explicit RenderService(Engine& engine);
    ~RenderService() override;

    // Each replaces a backend already open; failures throw std::runtime_error.
    void openOffscreen();
    void openWindow(const WindowOptions& options = {});
    void close();
    bool isOpen() const { return backend_ != nullptr; }
    WindowBackend* window() const;  // null unless a window is open

    // The fade of this manager's transitions is drawn over the UI; null stops it. The
    // manager must outlive the setting.
    void setTransition(const transition::SceneTransitionManager* manager) { transition_ = manager; }

    // Draws a frame now (the Render phase does this every frame): only what changed since the
    // last one, and nothing at all (no present) when nothing did.
    void renderFrame();
    // The canvas as last drawn (1080 x 1920 RGBA). Throws when nothing is open, or, with the
    // repaint check on, when the canvas differs from a full repaint of the same tree.
    Image screenshot();
    // The repaint check: every screenshot also paints the whole tree afresh on a new target
    // and compares the two, byte for byte (on a software renderer; others are skipped). On
    // when the environment has PALLIX_CHECK_REPAINT=1.
    void setRepaintCheck(bool on) { checkRepaint_ = on; }
    // Throws std::runtime_error naming the first differing pixel.
    void checkRepaint();
    // Writes the last frame as a PNG (ImageError on failure, leaving no partial file).
    void saveScreenshot(const std::filesystem::path& path);

    Painter* painter() const { return painter_.get(); }

  private:
    void open(std::unique_ptr<Backend> backend);
    std::optional<ui::Color> fadeColor() const;

    Engine& engine_;
    std::unique_ptr<SdlRuntime> sdl_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Painter> painter_;
    const transition::SceneTransitionManager* transition_ = nullptr;
    HookId pollHook_ = 0;
    HookId renderHook_ = 0;
    bool checkRepaint_ = false;

    // With PALLIX_FRAME_STATS=1, a log line every 5 s (PALLIX_FRAME_STATS_EVERY=SECONDS) of
    // frames run, frames presented and pixels painted: how a window run is measured from
    // outside.
    void countFrame(bool presented);
    bool frameStats_ = false;
    double statEvery_ = 5;
    std::int64_t statFrames_ = 0, statPresented_ = 0, statPixels_ = 0;
    double statSince_ = -1;
    // Real time spent painting and handing presented frames to the backend (the window's
    // upload and present), for the frame lines.
    double statPaintMs_ = 0, statPresentMs_ = 0;
};

}  // namespace platform::render
