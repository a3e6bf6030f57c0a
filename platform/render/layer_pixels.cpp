/*
 * Keeps a second surface of the canvas's size and format and copies rectangles between the two,
 * row by row. make() has to succeed before store() or restore() does anything, and a restored
 * rectangle holds canvas pixels only if it was stored since.
 */
#include "platform/render/layer_pixels.h"

#include <cstdint>
#include <cstring>

namespace platform::render {
namespace {

void copyRows(const SDL_Surface* from, SDL_Surface* to, const PixelRect& rect) {
    // Clipping to one surface does for both, as make() gives the copy the canvas's size.
    const PixelRect r = rect.intersection({0, 0, to->w, to->h});
    if (r.empty()) return;
    const auto bytes = static_cast<std::size_t>(r.x1 - r.x0) * 4;
    const auto at = [&](const SDL_Surface* s, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) +
               static_cast<std::size_t>(r.x0) * 4;
    };
    for (int y = r.y0; y < r.y1; ++y)
        std::memcpy(static_cast<std::uint8_t*>(to->pixels) + at(to, y),
                    static_cast<const std::uint8_t*>(from->pixels) + at(from, y), bytes);
}

}  // namespace

LayerPixels::LayerPixels(SDL_Renderer* renderer, SDL_Surface* canvas)
    : renderer_(renderer), canvas_(canvas) {}

LayerPixels::~LayerPixels() {
    release();
}

bool LayerPixels::make() {
    if (!surface_ && canvas_)
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, canvas_->w, canvas_->h, 32, canvas_->format->format);
    return surface_ != nullptr;
}

void LayerPixels::release() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void LayerPixels::store(const PixelRect& rect) {
    if (!surface_) return;
    SDL_RenderFlush(renderer_);  // what the renderer still holds queued belongs in the copy
    copyRows(canvas_, surface_, rect);
}

void LayerPixels::restore(const PixelRect& rect) {
    if (!surface_) return;
    // Anything still queued was drawn before the restore and would otherwise land on top of the
    // restored pixels.
    SDL_RenderFlush(renderer_);
    copyRows(surface_, canvas_, rect);
}

}  // namespace platform::render
