/*
 * Copies the canvas from the renderer into an RGBA image.
 */
#include "platform/render/backend.h"

#include <stdexcept>
#include <string>

#include "platform/ui/canvas.h"

namespace platform::render {

Image Backend::readCanvas() {
    Image image;
    image.resize(ui::kCanvasWidth, ui::kCanvasHeight);
    selectCanvas();
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                  image.width * 4);
    // Done before the check, so that a failed read also gives the target back.
    restoreTarget();
    if (rc != 0) throw std::runtime_error(std::string("cannot read the canvas: ") + SDL_GetError());
    return image;
}

}  // namespace platform::render
