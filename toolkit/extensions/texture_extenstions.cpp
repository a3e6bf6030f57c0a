/*
 * Wraps a whole image as a Sprite that shares its ownership.
 */
#include "toolkit/extensions/texture_extenstions.h"

#include <stdexcept>
#include <utility>

namespace Corvane::Runtime::Extensions {

Sprite TextureExtenstions::ToSprite(std::shared_ptr<const platform::render::Image> texture) {
    if (!texture) throw std::invalid_argument("ToSprite: no texture");
    // The size is read before `texture` is moved into the Sprite, which leaves the pointer empty.
    const platform::Rect whole{0, 0, static_cast<float>(texture->width),
                               static_cast<float>(texture->height)};
    return Sprite{std::move(texture), whole, {0, 0}};
}

}  // namespace Corvane::Runtime::Extensions
