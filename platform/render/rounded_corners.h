#pragma once
// Rounds a picture's corners with the coverage of a rounded-rectangle mask (ShapeMasks, one
// per radius, made once): for art that must sit under a rounded cover or beside rounded
// buttons, where the painter would draw the sprite square.

#include "platform/render/image.h"
#include "platform/render/shape_masks.h"

namespace platform::render {

// Multiplies the alpha of the four corners by the mask's corner coverage. `mask` is a crisp
// one (blur 0); a picture smaller than two corners is left as it is.
void roundCorners(Image& image, const ShapeMask& mask);

}  // namespace platform::render
