/*
 * Scales the alpha in a picture's four corner squares by mask coverage, skips everything else, and
 * raises the revision so a copy made earlier is known to be old.
 */
#include "platform/render/rounded_corners.h"

namespace platform::render {

void roundCorners(Image& image, const ShapeMask& mask) {
    const int r = mask.border;
    if (!mask.quarter || r <= 0 || image.width < 2 * r || image.height < 2 * r) return;
    const int side = mask.side();  // 2r + 1: left corner, one middle column, right corner
    for (int y = 0; y < image.height; ++y) {
        const bool top = y < r, bottom = y >= image.height - r;
        if (!top && !bottom) continue;
        // Counts back from the far edge: with r 10, side 21 and height 40, row 39 reads mask row
        // 20.
        const int my = top ? y : y - image.height + side;
        for (int x = 0; x < image.width; ++x) {
            const bool left = x < r, right = x >= image.width - r;
            if (!left && !right) continue;
            const int mx = left ? x : x - image.width + side;
            const std::uint8_t c = mask.alpha(mx, my);
            std::uint8_t& a = image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
            // Adding 127 rounds to nearest instead of down; 255 keeps alpha unchanged.
            a = static_cast<std::uint8_t>((a * c + 127) / 255);
        }
    }
    ++image.revision;
}

}  // namespace platform::render
