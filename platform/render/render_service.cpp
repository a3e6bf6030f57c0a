/*
 * Runs the drawing side of the engine: opens an offscreen or window backend, builds a painter on
 * its renderer, and hooks both into the engine's poll and render phases. Each render phase asks
 * the painter whether anything changed, then either paints and presents the damage, presents a
 * moved fade alone, or lets the backend idle. The fade belongs to the backend, so it can change
 * without repainting the canvas under it. Screenshots read the backend's canvas, and can first be
 * checked against a full repaint. Opening closes whatever was open before.
 */
#include "platform/render/render_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/engine/application.h"
#include "platform/render/image_codec.h"
#include "platform/render/image_compare.h"
#include "platform/render/offscreen_backend.h"
#include "platform/render/painter.h"
#include "platform/render/sdl_runtime.h"
#include "platform/render/window_backend.h"
#include "platform/transition/scene_transition_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"

namespace platform::render {

RenderService::RenderService(Engine& engine) : engine_(engine) {
    // Only the exact value "1" turns these switches on; an unset variable gives null, which is
    // tested before the view is built.
    const char* check = std::getenv("PALLIX_CHECK_REPAINT");
    checkRepaint_ = check && std::string_view(check) == "1";
    const char* stats = std::getenv("PALLIX_FRAME_STATS");
    frameStats_ = stats && std::string_view(stats) == "1";
    if (const char* every = std::getenv("PALLIX_FRAME_STATS_EVERY")) {
        // atof gives 0 for text that is not a number, so such a value leaves the default interval
        // standing.
        const double seconds = std::atof(every);
        if (seconds > 0) statEvery_ = seconds;
    }
}

// Adds one frame to the running totals and, once `statEvery_` seconds of unscaled engine time have
// passed, prints the averages and starts a new interval at the current time.
void RenderService::countFrame(bool presented) {
    if (!frameStats_) return;
    ++statFrames_;
    if (presented) ++statPresented_;
    statPixels_ += painter_->lastFrame().paintedPixels;
    const double now = engine_.frameTime().unscaledTime;
    // A negative start means no interval has begun yet; the first counted frame begins it.
    if (statSince_ < 0) statSince_ = now;
    if (now - statSince_ < statEvery_) return;
    // Straight to the standard error: the release app turns its log off.
    std::fprintf(stderr,
                 "[Render] %lld frames, %lld presented, %lld px painted a frame, in %.1f s "
                 "(%.1f presented a second)\n",
                 static_cast<long long>(statFrames_), static_cast<long long>(statPresented_),
                 static_cast<long long>(statPixels_ / std::max<std::int64_t>(statFrames_, 1)),
                 now - statSince_, static_cast<double>(statPresented_) / (now - statSince_));
    // A line of its own: scripts read the one above by its fields.
    if (statPresented_ > 0)
        std::fprintf(stderr,
                     "[Render cost] %.2f ms painting, %.2f ms presenting a presented frame\n",
                     statPaintMs_ / static_cast<double>(statPresented_),
                     statPresentMs_ / static_cast<double>(statPresented_));
    statPaintMs_ = statPresentMs_ = 0;
    statFrames_ = statPresented_ = statPixels_ = 0;
    statSince_ = now;
}

RenderService::~RenderService() {
    // The hooks capture `this`, so they have to be gone before the object is.
    close();
}

void RenderService::openOffscreen() {
    close();
    // The SDL runtime is made before the backend that uses it, and close() releases it last.
    sdl_ = std::make_unique<SdlRuntime>(false);
    open(std::make_unique<OffscreenBackend>());
}

void RenderService::openWindow(const WindowOptions& options) {
    close();
    sdl_ = std::make_unique<SdlRuntime>(true);
    open(std::make_unique<WindowBackend>(options));
    // The view need not end in a null byte, which SDL_OpenURL needs, hence the string copy.
    Application::setUrlOpener([](std::string_view url) { SDL_OpenURL(std::string(url).c_str()); });
}

void RenderService::open(std::unique_ptr<Backend> backend) {
    // The painter keeps raw pointers taken from the backend; moving the unique_ptr afterwards
    // leaves the backend itself where it is.
    painter_ =
        std::make_unique<Painter>(backend->renderer(), japaneseFont(), backend->canvasSurface());
    backend_ = std::move(backend);
    engine_.screen().setResolution(ui::kCanvasWidth, ui::kCanvasHeight);
    pollHook_ = engine_.addHook(Phase::Poll, [this] {
        if (backend_) backend_->poll(engine_);
    });
    renderHook_ = engine_.addHook(Phase::Render, [this] { renderFrame(); });
}

// Can be called again or before any open: a hook id of 0 means none is registered, and resetting
// an empty pointer does nothing.
void RenderService::close() {
    if (pollHook_) engine_.removeHook(pollHook_);
    if (renderHook_) engine_.removeHook(renderHook_);
    pollHook_ = renderHook_ = 0;
    painter_.reset();  // its textures belong to the backend's renderer
    backend_.reset();
    sdl_.reset();
}

WindowBackend* RenderService::window() const {
    // Null when nothing is open or the open backend is not a window.
    return dynamic_cast<WindowBackend*>(backend_.get());
}

std::optional<ui::Color> RenderService::fadeColor() const {
    if (!transition_) return std::nullopt;
    float level = transition_->fadeLevel();
    // Written as a negation so that NaN also counts as no fade.
    if (!(level > 0)) return std::nullopt;
    const auto& c = transition_->activeTransition().color;
    // Levels above 1 are capped at full opacity; 0.5 gives 127.5, which rounds to 128.
    auto alpha = static_cast<std::uint8_t>(std::lround(std::min(level, 1.0f) * 255));
    return ui::Color{c[0], c[1], c[2], alpha};
}

namespace {

Vector2 guiScale(const ScreenState& screen) {
    return {screen.width > 0
                ? static_cast<float>(ui::kCanvasWidth) / static_cast<float>(screen.width)
                : 1,
            screen.height > 0
                ? static_cast<float>(ui::kCanvasHeight) / static_cast<float>(screen.height)
                : 1};
}

}  // namespace

void RenderService::renderFrame() {
    if (!backend_) return;
    // Qualified because the local variable of the same name already hides the function in its own
    // initialiser.
    const Vector2 guiScale = render::guiScale(engine_.screen());
    // Has to come before prepareFrame, which works out the damage: a lost canvas needs all of it
    // painted again.
    if (backend_->canvasLost()) painter_->invalidate();
    const std::optional<ui::Color> fade = fadeColor();
    // Compared before setFade replaces the old value.
    const bool fadeMoved = fade != backend_->fade();
    backend_->setFade(fade);
    // The fade is laid over the canvas by the backend: the painter paints what lies under it.
    if (!painter_->prepareFrame(engine_, std::nullopt,
                                engine_.service<ui::ImmediateGui>().drawList(), guiScale)) {
        // The canvas stands as it was, but a moved fade still changes the picture shown, so that
        // frame counts as presented.
        if (fadeMoved)
            backend_->fadeFrame();
        else
            backend_->idleFrame();
        countFrame(fadeMoved);
        return;
    }
    backend_->beginFrame();
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    painter_->paint();
    const auto painted = Clock::now();
    // The painted rectangles tell the backend which parts of the canvas this frame touched.
    backend_->endFrame(painter_->paintedRects());
    if (frameStats_) {
        const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        statPaintMs_ += ms(painted - begun);
        statPresentMs_ += ms(Clock::now() - painted);
    }
    countFrame(true);
}

// Paints the engine's current state from nothing onto a fresh offscreen canvas and throws when it
// differs from the one built up through damage.
void RenderService::checkRepaint() {
    // Only a software renderer paints the same pixels as the fresh one made here.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(backend_->renderer(), &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        return;
    OffscreenBackend fresh;
    // Gets a canvas in memory only if the live painter had one, so that both blend their fills the
    // same way. Declared after `fresh`, it is destroyed first, while the renderer its textures
    // belong to still exists.
    Painter full(fresh.renderer(), japaneseFont(),
                 backend_->canvasSurface() ? fresh.canvasSurface() : nullptr);
    const ScreenState& screen = engine_.screen();
    full.drawFrame(engine_, std::nullopt, engine_.service<ui::ImmediateGui>().drawList(),
                   guiScale(screen));
    // SDL may queue draw calls, so they are carried out before the pixels are read.
    SDL_RenderFlush(fresh.renderer());
    // The live canvas is read with its fade set, so the fresh one gets the same.
    fresh.setFade(backend_->fade());
    const Image expected = fresh.readCanvas();
    const Image painted = backend_->readCanvas();
    if (auto difference = firstDifference(painted, expected)) {
        // Both pictures, for a person to compare, where the environment asks for them.
        if (const char* dir = std::getenv("PALLIX_REPAINT_DIFF_DIR")) {
            savePng(painted, std::filesystem::path(dir) / "damaged.png");
            savePng(expected, std::filesystem::path(dir) / "full.png");
        }
        throw std::runtime_error("the frame painted through damage differs from a full repaint: " +
                                 *difference);
    }
}

Image RenderService::screenshot() {
    if (!backend_) throw std::runtime_error("no renderer is open for a screenshot");
    // Checked before the pixels are handed out, so a mismatch throws instead of returning a
    // picture.
    if (checkRepaint_) checkRepaint();
    return backend_->readCanvas();
}

void RenderService::saveScreenshot(const std::filesystem::path& path) {
    savePng(screenshot(), path);
}

}  // namespace platform::render
