#include "platform/render/blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/render/blend_rows.h"

namespace platform::render {

bool canBlendFill(const SDL_Surface* surface) {
    return surface && surface->format && surface->format->format == SDL_PIXELFORMAT_RGBA32 &&
           !SDL_MUSTLOCK(surface);
}

void blendFill(SDL_Surface* surface, const SDL_FRect& rect, ui::Color color, const SDL_Rect* clip) {
    // The software renderer truncates position and size separately, and draws at least one
    // pixel each way.
    int x0 = static_cast<int>(rect.x);
    int y0 = static_cast<int>(rect.y);
    int x1 = x0 + std::max(static_cast<int>(rect.w), 1);
    int y1 = y0 + std::max(static_cast<int>(rect.h), 1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface->w);
    y1 = std::min(y1, surface->h);
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->w);
        y1 = std::min(y1, clip->y + clip->h);
    }
    if (x0 >= x1 || y0 >= y1) return;

    // dst = dst * (255 - a) / 255 + src * a / 255, and the alpha gains a (SDL's DRAW_MUL).
    const unsigned a = color.a;
    if (a == 0) return;  // every byte stays as it is
    const std::uint8_t add[4] = {
        static_cast<std::uint8_t>(color.r * a / 255), static_cast<std::uint8_t>(color.g * a / 255),
        static_cast<std::uint8_t>(color.b * a / 255), static_cast<std::uint8_t>(a)};
    const auto pixels = static_cast<std::size_t>(x1 - x0);
    const BlendRow blend = fastestBlendRow();
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = static_cast<std::uint8_t*>(surface->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch) +
                          static_cast<std::size_t>(x0) * 4;
        if (a == 255) {  // what is beneath counts for nothing
            for (std::size_t i = 0; i < pixels; ++i)
                std::memcpy(p + i * 4, add, 4);
        } else {
            blend(p, pixels, static_cast<std::uint16_t>(255 - a), add);
        }
    }
}

void blendMask(SDL_Surface* surface, int x, int y, const Image& mask, const SDL_Rect& part,
               ui::Color color, const SDL_Rect* clip) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + part.w, surface->w), y1 = std::min(y + part.h, surface->h);
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->w);
        y1 = std::min(y1, clip->y + clip->h);
    }
    // The part must lie inside the mask.
    x1 = std::min(x1, x + mask.width - part.x);
    y1 = std::min(y1, y + mask.height - part.y);
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    const BlendMaskRow blend = fastestBlendMaskRow();
    for (int py = y0; py < y1; ++py) {
        auto* d = static_cast<std::uint8_t*>(surface->pixels) +
                  static_cast<std::size_t>(py) * static_cast<std::size_t>(surface->pitch) +
                  static_cast<std::size_t>(x0) * 4;
        const std::uint8_t* m = &mask.rgba[(static_cast<std::size_t>(py - y + part.y) * mask.width +
                                            (x0 - x + part.x)) *
                                           4];
        blend(d, m, static_cast<std::size_t>(x1 - x0), rgba);
    }
}

}  // namespace platform::render
