/*
 * Draws part of a picture onto a surface, one target row at a time. blendCopy turns away unusable
 * placements, clips the target, then works out which source row and column feeds each target
 * pixel. A row is read straight from the picture or first gathered into a buffer, and is then
 * either copied byte for byte or handed to the fastest copy loop for this machine. The index
 * tables and the buffer live on between calls, one set per thread.
 */
#include "platform/render/blend_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/blend_rows.h"
#include "platform/render/surface_clip.h"

namespace platform::render {
namespace {

// The source index of every target index along one axis: the pixel nearest its centre.
void nearest(std::vector<int>& at, int sourceStart, int sourceLength, int targetLength, bool flip) {
    at.resize(static_cast<std::size_t>(targetLength));
    const auto twice = 2 * static_cast<std::int64_t>(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        // Doubling both sides keeps the half-pixel centre in whole numbers. Four source pixels
        // onto two targets give 4 / 4 = 1 and 12 / 4 = 3, or 2 and 0 when flipped. The result
        // stays below sourceLength, since 2 * i + 1 is less than twice.
        const auto k =
            static_cast<int>(((2 * static_cast<std::int64_t>(i) + 1) * sourceLength) / twice);
        at[static_cast<std::size_t>(i)] = sourceStart + (flip ? sourceLength - 1 - k : k);
    }
}

}  // namespace

void blendCopy(SDL_Surface* surface, const PixelView& picture, const CopyPlacement& placement,
               ui::Color tint, bool blend, const SDL_Rect* clip) {
    const SDL_Rect& src = placement.source;
    const SDL_Rect& dst = placement.target;
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || !picture.pixels) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > picture.width || src.y + src.h > picture.height)
        return;
    if (blend && tint.a == 0) return;  // every byte stays as it is
    const PixelRect drawn =
        surfaceClip({dst.x, dst.y, dst.x + dst.w, dst.y + dst.h}, surface, clip);
    if (drawn.empty()) return;
    const int x0 = drawn.x0, y0 = drawn.y0, x1 = drawn.x1, y1 = drawn.y1;

    // Kept from call to call: a steady frame allocates nothing. The painter runs on one thread.
    static thread_local std::vector<int> columns, rows;
    static thread_local std::vector<std::uint8_t> gathered;
    const bool direct = src.w == dst.w && !placement.flipX;
    // Both tables cover the whole target, not just the drawn part, so clipping cannot change which
    // source pixel a target pixel gets. In the direct case columns may still hold an earlier
    // call's values and must not be read.
    if (!direct) nearest(columns, src.x, src.w, dst.w, placement.flipX);
    nearest(rows, src.y, src.h, dst.h, placement.flipY);

    const auto pixels = static_cast<std::size_t>(x1 - x0);
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const bool plain = !blend && white;  // the bytes as they are
    // Unblended, the picture is opaque: tinted through the blend with its alpha made whole.
    const std::uint8_t modulate[4] = {tint.r, tint.g, tint.b, blend ? tint.a : std::uint8_t{255}};
    const bool forceOpaque = !blend && !white;
    if (!direct || forceOpaque) gathered.resize(pixels * 4);
    const BlendCopyRow blendRow = fastestBlendCopyRow();
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* sourceRow =
            picture.pixels + static_cast<std::size_t>(rows[static_cast<std::size_t>(y - dst.y)]) *
                                 static_cast<std::size_t>(picture.pitch);
        const std::uint8_t* from = nullptr;
        if (direct && !forceOpaque) {
            // With source x 2, target x -6 and x0 0, the row starts at source pixel 8, byte 32.
            from = sourceRow + static_cast<std::size_t>(src.x + (x0 - dst.x)) * 4;
        } else {
            std::uint8_t* out = gathered.data();
            for (int x = x0; x < x1; ++x, out += 4) {
                const int sx =
                    direct ? src.x + (x - dst.x) : columns[static_cast<std::size_t>(x - dst.x)];
                std::memcpy(out, sourceRow + static_cast<std::size_t>(sx) * 4, 4);
                if (forceOpaque) out[3] = 255;
            }
            from = gathered.data();
        }
        std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch) +
                            static_cast<std::size_t>(x0) * 4;
        if (plain)
            std::memcpy(row, from, pixels * 4);
        else
            blendRow(row, from, pixels, modulate);
    }
}

}  // namespace platform::render
