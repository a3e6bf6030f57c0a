#pragma once
// Sprites cut from whole textures.

#include <memory>

#include "platform/engine/math.h"
#include "platform/render/image.h"

namespace Corvane::Runtime::Extensions {

// A region of a texture with the point it is placed by (fractions of the region, 0,0 being
// the bottom-left corner).
struct Sprite {
    std::shared_ptr<const platform::render::Image> texture;
    platform::Rect rect;
    platform::Vector2 pivot;
};

struct TextureExtenstions {
    TextureExtenstions() = delete;

    // The whole texture, pivot at the bottom-left corner; std::invalid_argument for none.
    static Sprite ToSprite(std::shared_ptr<const platform::render::Image> texture);
};

}  // namespace Corvane::Runtime::Extensions
