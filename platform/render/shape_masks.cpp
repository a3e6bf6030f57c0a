#include "platform/render/shape_masks.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {

// Signed distance from (x, y) to a rounded box centred at the origin with half sides h.
double roundedBoxDistance(double x, double y, double h, double radius) {
    const double qx = std::abs(x) - (h - radius), qy = std::abs(y) - (h - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double coverage(double distance, int blur) {
    if (blur == 0) return std::clamp(0.5 - distance, 0.0, 1.0);
    const double sigma = blur / 2.0;
    return 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
}

ShapeMask makeMask(int radius, int blur) {
    ShapeMask mask;
    mask.margin = blur == 0 ? 0 : static_cast<int>(std::ceil(1.5 * blur));
    mask.border = radius + mask.margin;
    const int side = 2 * mask.border + 1;
    auto image = std::make_shared<Image>();
    image->resize(side, side);
    const double centre = side / 2.0, half = radius + 0.5;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = roundedBoxDistance(x + 0.5 - centre, y + 0.5 - centre, half, radius);
            auto* px = &image->rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::lround(coverage(d, blur) * 255));
        }
    mask.middleAlpha =
        image->rgba[(static_cast<std::size_t>(mask.border) * side + mask.border) * 4 + 3] / 255.0f;
    mask.image = std::move(image);
    return mask;
}

// Row or column `i` of a shape `size` long, in a mask whose corner slices are `border` wide:
// corners as they are (squeezed when the shape is shorter than two of them), the middle one.
int maskIndex(int i, int size, int border) {
    const int corner = std::min(border, size / 2);
    if (corner <= 0) return border;
    if (i < corner) return i * border / corner;
    if (i >= size - corner) return 2 * border - (size - 1 - i) * border / corner;
    return border;
}

}  // namespace

std::shared_ptr<const Image> ShapeMasks::roundedRectAt(int width, int height, int radius,
                                                       int blur) {
    if (width <= 0 || height <= 0) return nullptr;
    const auto key = std::make_tuple(width, height, std::max(radius, 0), std::max(blur, 0));
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.image;
    }
    const ShapeMask& mask = roundedRect(radius, blur);
    const Image& source = *mask.image;
    auto image = std::make_shared<Image>();
    image->resize(width, height);
    for (int y = 0; y < height; ++y) {
        const int my = maskIndex(y, height, mask.border);
        for (int x = 0; x < width; ++x) {
            const int mx = maskIndex(x, width, mask.border);
            auto* px = &image->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = source.rgba[(static_cast<std::size_t>(my) * source.width + mx) * 4 + 3];
        }
    }
    if (sized_.size() >= kKeptSizes) {
        auto oldest = sized_.begin();
        for (auto it = sized_.begin(); it != sized_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        sized_.erase(oldest);
    }
    sized_.emplace(key, Sized{image, ++uses_});
    return image;
}

const ShapeMask& ShapeMasks::roundedRect(int radius, int blur) {
    radius = std::max(radius, 0);
    blur = std::max(blur, 0);
    auto key = std::make_pair(radius, blur);
    auto it = masks_.find(key);
    if (it == masks_.end()) it = masks_.emplace(key, makeMask(radius, blur)).first;
    return it->second;
}

}  // namespace platform::render
