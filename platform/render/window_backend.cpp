#include "platform/render/window_backend.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/canvas.h"

namespace platform::render {

namespace {

// The size that fits the display's usable area (without panels), keeping the shape.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the window's frame.
    const double room = 0.92;
    const double scale = std::min({1.0, room * usable.w / width, room * usable.h / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// Whether the window's renderer is a GL that rasterises on the processor: it draws and sends
// the whole window at every present, the part that changed or not.
bool softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kRenderer = 0x1F01;  // GL_RENDERER
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kRenderer)) : nullptr;
    if (!name) return false;
    const std::string_view n(name);
    return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
           n.find("swrast") != n.npos;
}

// Blends `fade` over `area` of a 32-bit window surface, with the painter's rounding.
void layFade(SDL_Surface* surface, const SDL_Rect& area, ui::Color fade) {
    const SDL_PixelFormat* f = surface->format;
    const unsigned a = fade.a, keep = 255 - a;
    const unsigned over[3] = {fade.r * a, fade.g * a, fade.b * a};
    const unsigned shift[3] = {f->Rshift, f->Gshift, f->Bshift};
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::size_t>(y) * surface->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            std::uint32_t p = row[x];
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (p >> shift[c]) & 0xff;
                const unsigned mixed = (v * keep + over[c] + 127) / 255;
                p = (p & ~(0xffu << shift[c])) | (mixed << shift[c]);
            }
            row[x] = p;
        }
    }
}

}  // namespace

WindowBackend::WindowBackend(const WindowOptions& options) {
    int width = options.width, height = options.height;
    if (options.fitToDisplay) fitToDisplay(width, height);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display (the offscreen and dummy drivers) there is no GPU to use, and trying
    // GL there drags in a software GL stack through EGL: draw with SDL's own rasteriser.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool headless = driver == "offscreen" || driver == "dummy";
    // SDL falls back to its offscreen driver when it finds no display: a window there is one
    // nobody sees or can close. Only a caller who asked for that driver gets one.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (headless && !(asked && driver == asked)) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error("no display to open a window on");
    }
    if (!headless) windowRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (windowRenderer_ && softwareGl(windowRenderer_)) {
        SDL_DestroyRenderer(windowRenderer_);
        windowRenderer_ = nullptr;
    }
    if (!windowRenderer_) {
        // The window's own surface, kept in memory by SDL, with no renderer of its own behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        inSurface_ = CanvasScaler::canWrite(SDL_GetWindowSurface(window_));
        if (!inSurface_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    canvasPixels_ = SDL_CreateRGBSurfaceWithFormat(0, ui::kCanvasWidth, ui::kCanvasHeight, 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (canvasPixels_) renderer_ = SDL_CreateSoftwareRenderer(canvasPixels_);
    if ((!windowRenderer_ && !inSurface_) || !renderer_ || (!inSurface_ && !makeCanvasTexture())) {
        std::string error = SDL_GetError();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (canvasPixels_) SDL_FreeSurface(canvasPixels_);
        if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot render into the window: " + error);
    }
    // Until the first frame is painted, the window shows the canvas's black.
    SDL_FillRect(canvasPixels_, nullptr, SDL_MapRGBA(canvasPixels_->format, 0, 0, 0, 255));
}

WindowBackend::~WindowBackend() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(canvasPixels_);
    SDL_DestroyWindow(window_);
}

bool WindowBackend::makeCanvasTexture() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_RGBA32,
                                SDL_TEXTUREACCESS_STREAMING, ui::kCanvasWidth, ui::kCanvasHeight);
    if (!canvas_) return false;
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    reupload_ = true;
    return true;
}

Letterbox WindowBackend::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return fitCanvas(static_cast<float>(w), static_cast<float>(h));
}

void WindowBackend::poll(Engine& engine) {
    pointerChanged_ = false;
    // Events held back last frame go first.
    while (!pending_.empty()) {
        SDL_Event event = pending_.front();
        if (!handle(engine, event)) return;
        pending_.pop_front();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!handle(engine, event)) {
            pending_.push_back(event);
            while (SDL_PollEvent(&event))
                pending_.push_back(event);
            return;
        }
    }
}

bool WindowBackend::press(Engine& engine, bool down, int x, int y) {
    // A press and its release in one frame would reach the engine as a touch that began and
    // never ended: the second waits for the next frame.
    if (pointerChanged_) return false;
    mouseDown_ = down;
    pointerChanged_ = true;
    feedPointer(engine, x, y);
    engine.input().setButton("Fire1", mouseDown_ || ctrlDown_);
    return true;
}

void WindowBackend::feedPointer(Engine& engine, int x, int y) {
    Vector2 canvas = windowToCanvas(letterbox(), {static_cast<float>(x), static_cast<float>(y)});
    engine.input().setPointer(mouseDown_,
                              {canvas.x, static_cast<float>(ui::kCanvasHeight) - canvas.y});
}

bool WindowBackend::handle(Engine& engine, const SDL_Event& event) {
    const Uint32 id = SDL_GetWindowID(window_);
    switch (event.type) {
        case SDL_QUIT:
            engine.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != id) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.requestQuit();
            // The canvas stands; the window's copy of it must be made again.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                needsPresent_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The canvas stands in memory; the window's copy of it is made again.
            if (inSurface_) break;  // no renderer of the window's own to lose anything
            if (event.type == SDL_RENDER_DEVICE_RESET) makeCanvasTexture();
            reupload_ = true;
            needsPresent_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them would tap twice.
            if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT ||
                event.button.which == SDL_TOUCH_MOUSEID)
                break;
            return press(engine, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        case SDL_MOUSEMOTION:
            if (event.motion.windowID == id && mouseDown_ &&
                event.motion.which != SDL_TOUCH_MOUSEID)
                feedPointer(engine, event.motion.x, event.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.windowID != id) break;
            // The first finger down is the one touch; others are ignored until it lifts.
            const bool down = event.type == SDL_FINGERDOWN;
            if (down && mouseDown_) break;
            if (!down && (!finger_ || *finger_ != event.tfinger.fingerId)) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const int x = static_cast<int>(event.tfinger.x * static_cast<float>(w));
            const int y = static_cast<int>(event.tfinger.y * static_cast<float>(h));
            if (event.type == SDL_FINGERMOTION) {
                feedPointer(engine, x, y);
                break;
            }
            if (!press(engine, down, x, y)) return false;
            finger_ = down ? std::optional<SDL_FingerID>(event.tfinger.fingerId) : std::nullopt;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = event.key.keysym.sym;
            if (key != SDLK_LCTRL && key != SDLK_RCTRL) break;
            ctrlDown_ = event.type == SDL_KEYDOWN;
            engine.input().setButton("Fire1", mouseDown_ || ctrlDown_);
            break;
        }
        default:
            break;
    }
    return true;
}

void WindowBackend::endFrame(const std::vector<PixelRect>& painted) {
    SDL_RenderFlush(renderer_);  // the canvas's renderer may hold draws back
    if (inSurface_) return presentToSurface(&painted);
    const auto upload = [&](const PixelRect& r) {
        const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_UpdateTexture(canvas_, &area,
                          static_cast<const std::uint8_t*>(canvasPixels_->pixels) +
                              static_cast<std::size_t>(r.y0) * canvasPixels_->pitch +
                              static_cast<std::size_t>(r.x0) * 4,
                          canvasPixels_->pitch);
    };
    if (reupload_)
        upload({0, 0, ui::kCanvasWidth, ui::kCanvasHeight});
    else
        for (const PixelRect& r : painted)
            upload(r.intersection({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}));
    reupload_ = false;
    present();
}

void WindowBackend::present() {
    if (reupload_) return endFrame({});
    SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(windowRenderer_);
    // Drawn in output pixels, which differ from window units on high-density displays.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(windowRenderer_, &ow, &oh);
    Letterbox box = fitCanvas(static_cast<float>(ow), static_cast<float>(oh));
    Rect area = box.area();
    SDL_FRect dst{area.x, area.y, area.width, area.height};
    SDL_RenderCopyF(windowRenderer_, canvas_, nullptr, &dst);
    if (fade_) {
        SDL_SetRenderDrawBlendMode(windowRenderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(windowRenderer_, fade_->r, fade_->g, fade_->b, fade_->a);
        SDL_RenderFillRectF(windowRenderer_, &dst);
    }
    SDL_RenderPresent(windowRenderer_);
    needsPresent_ = false;
}

void WindowBackend::presentToSurface(const std::vector<PixelRect>* painted) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);  // made anew after a resize
    if (!out || (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0)) return;
    const Letterbox box = fitCanvas(static_cast<float>(out->w), static_cast<float>(out->h));
    // A fade lies over all of it: the window is sent whole while one is on.
    const bool whole = needsPresent_ || !painted || fade_;
    sent_.clear();
    if (whole) {
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        const SDL_Rect area = scaler_.area(box, out);
        scaler_.scale(canvasPixels_, out, box, area);
        if (fade_) layFade(out, area, *fade_);
    } else {
        for (const PixelRect& r : *painted) {
            const SDL_Rect reach = scaler_.reach(box, r, out);
            if (reach.w <= 0 || reach.h <= 0) continue;
            scaler_.scale(canvasPixels_, out, box, reach);
            sent_.push_back(reach);
        }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else if (!sent_.empty())
        SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    needsPresent_ = false;
}

void WindowBackend::fadeFrame() {
    if (inSurface_)
        presentToSurface(nullptr);
    else
        present();
}

void WindowBackend::idleFrame() {
    // The back buffer is undefined after a present: the canvas is copied whole again.
    if (!needsPresent_) return;
    if (inSurface_)
        presentToSurface(nullptr);
    else
        present();
}

}  // namespace platform::render
