#pragma once
// A translucent flat rectangle blended straight into an RGBA32 surface in memory, with the
// same arithmetic and the same pixel rounding as SDL's software renderer, but in the machine's
// vector loop (blend_rows.h): SDL's own blended fill of a full-screen veil on this pixel
// format costs about as much as the rest of a dialog frame.

#include <SDL.h>

#include "platform/render/image.h"
#include "platform/ui/color.h"

namespace platform::render {

// Whether blendFill can draw on `surface`.
bool canBlendFill(const SDL_Surface* surface);

// Blends `color` over `rect` of `surface` (clipped to it, and to `clip` when given) as
// SDL_RenderFillRectF does with SDL_BLENDMODE_BLEND on a software renderer with that clip
// rectangle and no scaling.
void blendFill(SDL_Surface* surface, const SDL_FRect& rect, ui::Color color,
               const SDL_Rect* clip = nullptr);

// Blends `color` over `surface` through a coverage mask: the alpha of `mask`'s pixels in
// `part`, placed with that part's top-left corner at (x, y), scales the colour's alpha. Clipped
// to the surface and to `clip` when given. For shapes (rounded corners, soft shadows) drawn
// from their masks without a tinted, blended copy.
void blendMask(SDL_Surface* surface, int x, int y, const Image& mask, const SDL_Rect& part,
               ui::Color color, const SDL_Rect* clip = nullptr);

}  // namespace platform::render
