/*
 * Reads the canvas back into an RGBA image and lays the fade over that copy, so the canvas itself
 * stays unfaded. The target must be on the canvas for the read and is restored right after it.
 */
#include "platform/render/backend.h"

#include <stdexcept>
#include <string>

#include "platform/render/blend_fill.h"
#include "platform/ui/canvas.h"

namespace platform::render {

Image Backend::readCanvas() {
    Image image;
    image.resize(ui::kCanvasWidth, ui::kCanvasHeight);
    selectCanvas();
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                  image.width * 4);
    restoreTarget();
    // Checked only after restoreTarget, so a failed read does not leave the target on the canvas.
    if (rc != 0) throw std::runtime_error(std::string("cannot read the canvas: ") + SDL_GetError());
    if (fade_) layFade(image, *fade_);
    return image;
}

void layFade(Image& image, ui::Color fade) {
    if (fade.a == 0 || image.width <= 0 || image.height <= 0) return;
    // The surface uses the image's own memory, so blending changes the image directly.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw std::runtime_error(std::string("cannot fade the canvas: ") + SDL_GetError());
    blendFill(surface, {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)},
              fade);
    SDL_FreeSurface(surface);
}

}  // namespace platform::render
