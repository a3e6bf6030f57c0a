#pragma once
// A picture's pixels copied straight into an RGBA32 surface in memory, blended, tinted, scaled
// and mirrored in the machine's vector loop (blend_rows.h): the software renderer's own blended
// and scaled copies of this pixel format cost most of a frame that draws many of them.

#include <cstdint>

#include <SDL.h>

#include "platform/ui/color.h"

namespace platform::render {

// RGBA32 pixels in memory, rows `pitch` bytes apart.
struct PixelView {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

struct CopyPlacement {
    SDL_Rect source;  // the part of the picture copied
    SDL_Rect target;  // the surface pixels the whole part is scaled onto
    bool flipX = false;
    bool flipY = false;
};

// Copies the placement's part of `picture` onto `surface`. Scaled by the source pixel nearest
// each target pixel's centre, mirrored when asked, each byte tinted by `tint`; blended (the
// mask form's arithmetic), or else replacing what lies beneath (a picture copied without
// blending is opaque: the tint's alpha counts for nothing). Clipped to the surface and to `clip`
// when given: a clipped copy leaves exactly the pixels the whole copy leaves there. Nothing is
// drawn for a part that does not lie inside the picture.
void blendCopy(SDL_Surface* surface, const PixelView& picture, const CopyPlacement& placement,
               ui::Color tint, bool blend, const SDL_Rect* clip = nullptr);

}  // namespace platform::render
