#include "platform/render/blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::render {

bool canBlendFill(const SDL_Surface* surface) {
    return surface && surface->format && surface->format->format == SDL_PIXELFORMAT_RGBA32 &&
           !SDL_MUSTLOCK(surface);
}

void blendFill(SDL_Surface* surface, const SDL_FRect& rect, ui::Color color) {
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
    if (x0 >= x1 || y0 >= y1) return;

    // dst = dst * (255 - a) / 255 + src * a / 255, and the alpha gains a (SDL's DRAW_MUL).
    const unsigned a = color.a;
    const auto keep = static_cast<std::uint16_t>(255 - a);
    const std::uint8_t add[4] = {
        static_cast<std::uint8_t>(color.r * a / 255), static_cast<std::uint8_t>(color.g * a / 255),
        static_cast<std::uint8_t>(color.b * a / 255), static_cast<std::uint8_t>(a)};
    const auto width = static_cast<std::size_t>(x1 - x0) * 4;
    // One row of what is added, so that the inner loop reads both operands in step; kept
    // between calls (drawing is on the main thread only), so that fills allocate nothing.
    static std::vector<std::uint8_t> addRow;
    if (addRow.size() < width) addRow.resize(width);
    for (std::size_t i = 0; i < width; ++i)
        addRow[i] = add[i & 3];
    // Read through a local pointer: the row's own pointer lives in memory that the byte stores
    // below may alias, and reloading it every byte would stop the loop from being vectorised.
    const std::uint8_t* row = addRow.data();
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = static_cast<std::uint8_t*>(surface->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch) +
                          static_cast<std::size_t>(x0) * 4;
        for (std::size_t i = 0; i < width; ++i) {
            // t / 255 for every t up to 255 * 255, in 16-bit lanes.
            const auto t = static_cast<std::uint16_t>(p[i] * keep);
            const auto scaled = static_cast<std::uint16_t>((t + 1 + (t >> 8)) >> 8);
            p[i] = static_cast<std::uint8_t>(scaled + row[i]);
        }
    }
}

}  // namespace platform::render
