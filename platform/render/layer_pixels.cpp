#include "platform/render/layer_pixels.h"

#include <cstring>

#include "platform/ui/canvas.h"

namespace platform::render {
namespace {

SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

void copyRows(const SDL_Surface* from, SDL_Surface* to, const PixelRect& r) {
    const auto bytes = static_cast<std::size_t>(r.x1 - r.x0) * 4;
    for (int y = r.y0; y < r.y1; ++y)
        std::memcpy(
            static_cast<std::uint8_t*>(to->pixels) + static_cast<std::size_t>(y) * to->pitch +
                static_cast<std::size_t>(r.x0) * 4,
            static_cast<const std::uint8_t*>(from->pixels) +
                static_cast<std::size_t>(y) * from->pitch + static_cast<std::size_t>(r.x0) * 4,
            bytes);
}

PixelRect onCanvas(const PixelRect& r) {
    return r.intersection({0, 0, ui::kCanvasWidth, ui::kCanvasHeight});
}

}  // namespace

LayerPixels::LayerPixels(SDL_Renderer* renderer, SDL_Surface* canvas)
    : renderer_(renderer), canvas_(canvas) {}

LayerPixels::~LayerPixels() {
    release();
}

bool LayerPixels::make() {
    if (ready()) return true;
    if (canvas_) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, canvas_->w, canvas_->h, 32, canvas_->format->format);
        return surface_ != nullptr;
    }
    SDL_Texture* canvas = SDL_GetRenderTarget(renderer_);
    Uint32 format = 0;
    if (!canvas || SDL_QueryTexture(canvas, &format, nullptr, nullptr, nullptr) != 0) return false;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, ui::kCanvasWidth,
                                 ui::kCanvasHeight);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

void LayerPixels::release() {
    if (surface_) SDL_FreeSurface(surface_);
    if (texture_) SDL_DestroyTexture(texture_);
    surface_ = nullptr;
    texture_ = nullptr;
}

void LayerPixels::store(const PixelRect& rect, const SDL_Rect& clip) {
    const PixelRect r = onCanvas(rect);
    if (r.empty()) return;
    // What the renderer still holds queued belongs in the copy.
    SDL_RenderFlush(renderer_);
    if (surface_) return copyRows(canvas_, surface_, r);
    if (!texture_) return;
    SDL_Texture* canvas = SDL_GetRenderTarget(renderer_);
    if (!canvas) return;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(canvas, &mode);
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(canvas, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvas, 255);
    SDL_SetRenderTarget(renderer_, texture_);
    const SDL_Rect area = sdlRect(r);
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_RenderCopy(renderer_, canvas, &area, &area);
    SDL_SetRenderTarget(renderer_, canvas);
    SDL_SetTextureBlendMode(canvas, mode);
    SDL_RenderSetClipRect(renderer_, &clip);
}

void LayerPixels::restore(const PixelRect& rect) {
    const PixelRect r = onCanvas(rect);
    if (r.empty()) return;
    SDL_RenderFlush(renderer_);
    if (surface_) return copyRows(surface_, canvas_, r);
    if (!texture_) return;
    const SDL_Rect area = sdlRect(r);
    SDL_RenderCopy(renderer_, texture_, &area, &area);
}

}  // namespace platform::render
