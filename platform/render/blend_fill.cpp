/*
 * Blends one flat colour into a surface's memory, either over a rectangle or through the alpha of
 * a mask. Both fills clip their target first, then go row by row, giving the fastest loop for this
 * machine the first drawn pixel and the pixel count. Neither looks at the pixel format itself, so
 * canBlendFill has to be asked beforehand.
 */
#include "platform/render/blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/render/blend_rows.h"
#include "platform/render/surface_clip.h"

namespace platform::render {

bool canBlendFill(const SDL_Surface* surface) {
    // A surface that must be locked, such as an RLE one, has no pixels to address directly until
    // it is.
    return surface && surface->format && surface->format->format == SDL_PIXELFORMAT_RGBA32 &&
           !SDL_MUSTLOCK(surface);
}

void blendFill(SDL_Surface* surface, const SDL_FRect& rect, ui::Color color, const SDL_Rect* clip) {
    // The software renderer truncates position and size separately, and draws at least one
    // pixel each way.
    const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    // A rect at x 3.7 and 20.9 wide ends before column 3 + 20 = 23, not before the 24 that
    // truncating the sum would give.
    const PixelRect drawn = surfaceClip({x, y, x + std::max(static_cast<int>(rect.w), 1),
                                         y + std::max(static_cast<int>(rect.h), 1)},
                                        surface, clip);
    if (drawn.empty()) return;
    const int x0 = drawn.x0, y0 = drawn.y0, x1 = drawn.x1, y1 = drawn.y1;

    // dst = dst * (255 - a) / 255 + src * a / 255, and the alpha gains a (SDL's DRAW_MUL).
    const unsigned a = color.a;
    if (a == 0) return;  // every byte stays as it is
    // The colour's share is the same for every pixel, so it is worked out once, rounded down: 245
    // at alpha 128 adds 31360 / 255 = 122. No entry exceeds a and at most 255 - a is kept of a
    // byte, so their sum fits a byte.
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
    // The part must lie inside the mask.
    const PixelRect drawn = surfaceClip({x, y, x + std::min(part.w, mask.width - part.x),
                                         y + std::min(part.h, mask.height - part.y)},
                                        surface, clip);
    if (drawn.empty() || color.a == 0) return;
    const int x0 = drawn.x0, y0 = drawn.y0, x1 = drawn.x1, y1 = drawn.y1;
    const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    const BlendMaskRow blend = fastestBlendMaskRow();
    for (int py = y0; py < y1; ++py) {
        auto* d = static_cast<std::uint8_t*>(surface->pixels) +
                  static_cast<std::size_t>(py) * static_cast<std::size_t>(surface->pitch) +
                  static_cast<std::size_t>(x0) * 4;
        // Mask rows are packed without padding. With x 10, part.x 4 and x0 12, the row starts at
        // mask column 6.
        const std::uint8_t* m = &mask.rgba[(static_cast<std::size_t>(py - y + part.y) * mask.width +
                                            (x0 - x + part.x)) *
                                           4];
        blend(d, m, static_cast<std::size_t>(x1 - x0), rgba);
    }
}

}  // namespace platform::render
