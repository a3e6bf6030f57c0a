/*
 * Bilinear scaling in software, from a fixed-size canvas to a 32-bit window surface. The mapping
 * from window to canvas is worked out once per axis and kept in two tables, so the pixel loop only
 * looks up two columns and two rows and mixes four pixels in integer arithmetic. A caller checks
 * the surface with canWrite(), takes a rectangle from area() or reach(), and passes it to scale(),
 * which refreshes the tables itself before reading them.
 */
#include "platform/render/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/ui/canvas.h"

namespace platform::render {
// False for a null surface or format. The alpha mask is not examined: scale() fills the top byte
// with 255 whatever it means to the window.
bool CanvasScaler::canWrite(const SDL_Surface* window) {
    if (!window || !window->format || window->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat* f = window->format;
    return f->Gmask == 0x0000ff00u && ((f->Rmask == 0x00ff0000u && f->Bmask == 0x000000ffu) ||
                                       (f->Rmask == 0x000000ffu && f->Bmask == 0x00ff0000u));
}

void CanvasScaler::prepare(const Letterbox& box, const SDL_Surface* window) {
    // The tables depend on nothing but these values and the constant canvas size. The initial
    // width of -1 matches no surface, so the first call builds them.
    if (window->w == width_ && window->h == height_ && box.x == box_.x && box.y == box_.y &&
        box.scale == box_.scale)
        return;
    box_ = box;
    width_ = window->w;
    height_ = window->h;
    const auto axis = [&](std::vector<Sample>& samples, int count, float offset, int length) {
        samples.resize(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            // Pixel centres lie at half units, hence the two 0.5 shifts. At scale 2 and offset 0,
            // window pixel 1 gives 1.5 / 2 - 0.5 = 0.25: canvas pixels 0 and 1, weight 64.
            const double at = (i + 0.5 - offset) / box.scale - 0.5;
            const double floor = std::floor(at);
            Sample& s = samples[static_cast<std::size_t>(i)];
            // At the canvas's borders both indices clamp to the same edge pixel, so the weight no
            // longer matters there.
            s.first = std::clamp(static_cast<int>(floor), 0, length - 1);
            s.second = std::clamp(static_cast<int>(floor) + 1, 0, length - 1);
            // Rounding can give a full 256, which mix() accepts: the first pixel then counts for
            // nothing.
            s.weight = static_cast<unsigned>(std::lround((at - floor) * 256));
        }
    };
    axis(columns_, width_, box.x, ui::kCanvasWidth);
    axis(rows_, height_, box.y, ui::kCanvasHeight);
}

SDL_Rect CanvasScaler::area(const Letterbox& box, const SDL_Surface* window) {
    const Rect a = box.area();
    // Both edges are rounded, not the width: x 10.4 and width 100.4 give 10 to 111. An area wholly
    // outside the window comes out with zero width or height.
    const int x0 = std::max(0, static_cast<int>(std::lround(a.x)));
    const int y0 = std::max(0, static_cast<int>(std::lround(a.y)));
    const int x1 = std::min(window->w, static_cast<int>(std::lround(a.x + a.width)));
    const int y1 = std::min(window->h, static_cast<int>(std::lround(a.y + a.height)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect CanvasScaler::reach(const Letterbox& box, const PixelRect& painted,
                             const SDL_Surface* window) {
    const SDL_Rect all = area(box, window);
    // A window pixel samples the canvas pixel at or before its centre and the next one: one
    // window pixel more each way covers both.
    const int x0 =
        std::max(all.x, static_cast<int>(std::floor(box.x + painted.x0 * box.scale)) - 1);
    const int y0 =
        std::max(all.y, static_cast<int>(std::floor(box.y + painted.y0 * box.scale)) - 1);
    const int x1 =
        std::min(all.x + all.w, static_cast<int>(std::ceil(box.x + painted.x1 * box.scale)) + 1);
    const int y1 =
        std::min(all.y + all.h, static_cast<int>(std::ceil(box.y + painted.y1 * box.scale)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

std::uint32_t word(const std::uint8_t* p) {
    // The copy allows any alignment of the bytes.
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// Two pixels weighed, `weight` of 256 for the second: red and blue (or alpha and green, moved
// down a byte) in one word, eight bits of room above each.
std::uint32_t mix(std::uint32_t first, std::uint32_t second, std::uint32_t weight) {
    // The weights sum to 256, so a channel reaches at most 255 * 256 = 0xff00 and never carries
    // into its neighbour. Equal pixels come back unchanged; other results round down, as 0 and 255
    // at weight 64 give 63.
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb =
        (((first & 0x00ff00ffu) * keep + (second & 0x00ff00ffu) * weight) >> 8) & 0x00ff00ffu;
    // No shift back here: the products already sit in the high byte of each half, where alpha and
    // green belong.
    const std::uint32_t ag =
        ((((first >> 8) & 0x00ff00ffu) * keep + ((second >> 8) & 0x00ff00ffu) * weight)) &
        0xff00ff00u;
    return rb | ag;
}

}  // namespace

// `windowRect` must lie within the window, since the table lookups and writes have no bounds
// check; an empty one writes nothing.
void CanvasScaler::scale(const SDL_Surface* canvas, SDL_Surface* window, const Letterbox& box,
                         const SDL_Rect& windowRect) {
    prepare(box, window);
    // The canvas's words are 0xAABBGGRR; the window's 0x..RRGGBB, or red first like the canvas.
    const bool blueFirst = window->format->Bmask == 0x000000ffu;
    const auto* pixels = static_cast<const std::uint8_t*>(canvas->pixels);
    for (int y = windowRect.y; y < windowRect.y + windowRect.h; ++y) {
        const Sample& row = rows_[static_cast<std::size_t>(y)];
        const std::uint8_t* top = pixels + static_cast<std::size_t>(row.first) * canvas->pitch;
        const std::uint8_t* bottom = pixels + static_cast<std::size_t>(row.second) * canvas->pitch;
        // The pitch counts bytes, so the row is found before the cast and the column, in whole
        // pixels, is added after it.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(window->pixels) +
                                                     static_cast<std::size_t>(y) * window->pitch) +
                    windowRect.x;
        for (int x = windowRect.x; x < windowRect.x + windowRect.w; ++x, ++out) {
            const Sample& column = columns_[static_cast<std::size_t>(x)];
            const std::size_t first = static_cast<std::size_t>(column.first) * 4;
            const std::size_t second = static_cast<std::size_t>(column.second) * 4;
            const std::uint32_t upper = mix(word(top + first), word(top + second), column.weight);
            const std::uint32_t lower =
                mix(word(bottom + first), word(bottom + second), column.weight);
            std::uint32_t p = mix(upper, lower, row.weight) | 0xff000000u;
            // Swaps the outer colour bytes: 0xff332211 becomes 0xff112233.
            if (blueFirst) p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            *out = p;
        }
    }
}

}  // namespace platform::render
