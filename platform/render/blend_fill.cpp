#include "platform/render/blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
    const auto keep = static_cast<std::uint16_t>(255 - a);
    const std::uint8_t add[8] = {
        static_cast<std::uint8_t>(color.r * a / 255), static_cast<std::uint8_t>(color.g * a / 255),
        static_cast<std::uint8_t>(color.b * a / 255), static_cast<std::uint8_t>(a),
        static_cast<std::uint8_t>(color.r * a / 255), static_cast<std::uint8_t>(color.g * a / 255),
        static_cast<std::uint8_t>(color.b * a / 255), static_cast<std::uint8_t>(a)};
    std::uint64_t addPair = 0;  // two pixels of what is added
    std::memcpy(&addPair, add, sizeof addPair);
    const auto width = static_cast<std::size_t>(x1 - x0) * 4;
    constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t kOnes = 0x0001000100010001ull;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = static_cast<std::uint8_t*>(surface->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch) +
                          static_cast<std::size_t>(x0) * 4;
        std::size_t i = 0;
        if (a == 255) {  // what is beneath counts for nothing
            for (; i + 8 <= width; i += 8)
                std::memcpy(p + i, &addPair, 8);
        } else {
            // Two pixels at a time, each byte in a 16-bit lane of its own: no lane can carry
            // into the next (t <= 255 * 255, t + 1 + t / 256 < 65536; the sum with what is
            // added stays within a byte).
            for (; i + 8 <= width; i += 8) {
                std::uint64_t v;
                std::memcpy(&v, p + i, 8);
                std::uint64_t even = (v & kLanes) * keep;
                std::uint64_t odd = ((v >> 8) & kLanes) * keep;
                even = ((even + kOnes + ((even >> 8) & kLanes)) >> 8) & kLanes;
                odd = ((odd + kOnes + ((odd >> 8) & kLanes)) >> 8) & kLanes;
                v = (even | (odd << 8)) + addPair;
                std::memcpy(p + i, &v, 8);
            }
        }
        for (; i < width; ++i) {  // the last odd pixel
            // t / 255 for every t up to 255 * 255.
            const auto t = static_cast<std::uint16_t>(p[i] * keep);
            const auto scaled = static_cast<std::uint16_t>((t + 1 + (t >> 8)) >> 8);
            p[i] = static_cast<std::uint8_t>(scaled + add[i & 3]);
        }
    }
}

}  // namespace platform::render
