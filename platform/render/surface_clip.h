#pragma once
// What a drawing straight into a surface may touch: its pixels, within the clip when given.

#include <SDL.h>

#include "platform/render/pixel_rect.h"

namespace platform::render {

inline PixelRect surfaceClip(const PixelRect& area, const SDL_Surface* surface,
                             const SDL_Rect* clip) {
    PixelRect r = area.intersection({0, 0, surface->w, surface->h});
    if (clip) r = r.intersection({clip->x, clip->y, clip->x + clip->w, clip->y + clip->h});
    return r;
}

}  // namespace platform::render
