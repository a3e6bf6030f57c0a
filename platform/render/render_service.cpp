/*
 * Runs one drawing backend for an engine, from opening it to taking pictures of what it drew. Both
 * ways of opening first close what was there, then start SDL and hand a new backend to a shared
 * step that builds the painter and registers two hooks. From then on the engine's Poll and Render
 * phases drive the work, and a frame is painted between the backend's begin and end calls. Painter
 * and backend depend on what was opened before them, so teardown runs in the reverse order.
 */
#include "platform/render/render_service.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "platform/engine/application.h"
#include "platform/render/image_codec.h"
#include "platform/render/offscreen_backend.h"
#include "platform/render/painter.h"
#include "platform/render/sdl_runtime.h"
#include "platform/render/window_backend.h"
#include "platform/transition/scene_transition_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"

namespace platform::render {

RenderService::RenderService(Engine& engine) : engine_(engine) {}

RenderService::~RenderService() {
    close();
}

void RenderService::openOffscreen() {
    close();
    sdl_ = std::make_unique<SdlRuntime>(false);
    open(std::make_unique<OffscreenBackend>());
}

void RenderService::openWindow(const WindowOptions& options) {
    close();
    sdl_ = std::make_unique<SdlRuntime>(true);
    open(std::make_unique<WindowBackend>(options));
    // The copy into a string supplies the terminating null that SDL needs and a string_view does
    // not promise.
    Application::setUrlOpener([](std::string_view url) { SDL_OpenURL(std::string(url).c_str()); });
}

void RenderService::open(std::unique_ptr<Backend> backend) {
    // Must come before the move below, which leaves `backend` null.
    painter_ =
        std::make_unique<Painter>(backend->renderer(), japaneseFont(), backend->canvasSurface());
    backend_ = std::move(backend);
    engine_.screen().setResolution(ui::kCanvasWidth, ui::kCanvasHeight);
    pollHook_ = engine_.addHook(Phase::Poll, [this] {
        if (backend_) backend_->poll(engine_);
    });
    renderHook_ = engine_.addHook(Phase::Render, [this] { renderFrame(); });
}

void RenderService::close() {
    // Hook id 0 stands for none, so closing twice, or before anything was opened, does nothing.
    if (pollHook_) engine_.removeHook(pollHook_);
    if (renderHook_) engine_.removeHook(renderHook_);
    pollHook_ = renderHook_ = 0;
    painter_.reset();  // its textures belong to the backend's renderer
    backend_.reset();
    sdl_.reset();
}

WindowBackend* RenderService::window() const {
    return dynamic_cast<WindowBackend*>(backend_.get());
}

std::optional<ui::Color> RenderService::fadeColor() const {
    if (!transition_) return std::nullopt;
    float level = transition_->fadeLevel();
    // The negated test also turns a NaN level into no fade.
    if (!(level > 0)) return std::nullopt;
    const auto& c = transition_->activeTransition().color;
    // Capping at 1 keeps the product within a byte. Level 0.5 gives 127.5, rounded to 128.
    auto alpha = static_cast<std::uint8_t>(std::lround(std::min(level, 1.0f) * 255));
    return ui::Color{c[0], c[1], c[2], alpha};
}

void RenderService::renderFrame() {
    if (!backend_) return;
    const ScreenState& screen = engine_.screen();
    // Canvas pixels per screen pixel: a screen 540 wide would give 2. A size of zero falls back to
    // 1 instead of being divided by.
    Vector2 guiScale{screen.width > 0
                         ? static_cast<float>(ui::kCanvasWidth) / static_cast<float>(screen.width)
                         : 1,
                     screen.height > 0
                         ? static_cast<float>(ui::kCanvasHeight) / static_cast<float>(screen.height)
                         : 1};
    backend_->beginFrame();
    painter_->drawFrame(engine_, fadeColor(), engine_.service<ui::ImmediateGui>().drawList(),
                        guiScale);
    backend_->endFrame();
}

Image RenderService::screenshot() {
    if (!backend_) throw std::runtime_error("no renderer is open for a screenshot");
    return backend_->readCanvas();
}

void RenderService::saveScreenshot(const std::filesystem::path& path) {
    savePng(screenshot(), path);
}

}  // namespace platform::render
