#pragma once
// A translucent flat rectangle blended straight into an RGBA32 surface in memory, with the
// same arithmetic and the same pixel rounding as SDL's software renderer, but in a loop the
// compiler vectorises: SDL's own blended fill of a full-screen veil on this pixel format costs
// about as much as the rest of a dialog frame.

#include <SDL.h>

#include "platform/ui/color.h"

namespace platform::render {

// Whether blendFill can draw on `surface`.
bool canBlendFill(const SDL_Surface* surface);

// Blends `color` over `rect` of `surface` (clipped to it, and to `clip` when given) as
// SDL_RenderFillRectF does with SDL_BLENDMODE_BLEND on a software renderer with that clip
// rectangle and no scaling.
void blendFill(SDL_Surface* surface, const SDL_FRect& rect, ui::Color color,
               const SDL_Rect* clip = nullptr);

}  // namespace platform::render
