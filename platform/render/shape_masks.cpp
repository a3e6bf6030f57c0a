/*
 * Computes the coverage of rounded rectangles, crisp or blurred, and caches it at two levels. One
 * cache holds a quarter mask per radius and blur, with an optional square picture of it; the other
 * holds whole pictures for exact sizes, built by stretching a mask's middle. Both stamp entries
 * from the one counter uses_ and, after adding, drop the least recently used until they fit their
 * limits. Pictures are handed out as shared pointers, so a dropped one lives on with its holders.
 */
#include "platform/render/shape_masks.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {

// Signed distance from (x, y) to a rounded box centred at the origin with half sides h.
double roundedBoxDistance(double x, double y, double h, double radius) {
    // qx and qy measure how far the point lies beyond the inner box that the corner arcs are
    // centred on. Both positive means the corner region, where the distance is to the arc;
    // otherwise the nearer flat side decides. Results are negative inside the shape.
    const double qx = std::abs(x) - (h - radius), qy = std::abs(y) - (h - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double coverage(double distance, int blur) {
    // A one pixel ramp across the edge: distance -0.5 or less is fully covered, 0 is half, 0.5 or
    // more is none.
    if (blur == 0) return std::clamp(0.5 - distance, 0.0, 1.0);
    const double sigma = blur / 2.0;
    // The profile of a straight edge under a Gaussian blur, half covered at distance 0.
    return 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
}

ShapeMask makeMask(int radius, int blur) {
    ShapeMask mask;
    // 1.5 * blur is three sigma, where coverage is about 0.00135; times 255 that is 0.34, which
    // rounds to 0, so the blur ends without a visible cut.
    mask.margin = blur == 0 ? 0 : static_cast<int>(std::ceil(1.5 * blur));
    mask.border = radius + mask.margin;
    // Pixel (border + dx, border + dy) of the whole mask, its centre at (border + 0.5)².
    const int n = mask.border + 1;
    auto quarter = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(n) * n);
    // The crisp shape is 2 * radius + 1 pixels wide, one middle pixel between the corners, so its
    // half side is radius + 0.5.
    const double half = radius + 0.5;
    for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx) {
            const double d = roundedBoxDistance(dx, dy, half, radius);
            (*quarter)[static_cast<std::size_t>(dy) * n + dx] =
                static_cast<std::uint8_t>(std::lround(coverage(d, blur) * 255));
        }
    // Entry 0 is the centre pixel. A wide blur on a small radius leaves it below full coverage.
    mask.middleAlpha = (*quarter)[0] / 255.0f;
    mask.quarter = std::move(quarter);
    return mask;
}

// Row or column `i` of a shape `size` long, in a mask whose corner slices are `border` wide:
// corners as they are (squeezed when the shape is shorter than two of them), the middle one.
int maskIndex(int i, int size, int border) {
    // A shape shorter than two corners gives each half its length. With border 10 and size 12,
    // corner is 6: i 3 reads index 5, and i 11 reads 20, the mask's last.
    const int corner = std::min(border, size / 2);
    if (corner <= 0) return border;
    if (i < corner) return i * border / corner;
    if (i >= size - corner) return 2 * border - (size - 1 - i) * border / corner;
    return border;
}

// Drops the least recently used entries while `bytes` is over `limit`, sparing `keep`.
template <typename Map, typename Key>
void evict(Map& entries, std::size_t& bytes, std::size_t limit, std::size_t count,
           const Key& keep) {
    // The last entry stays even when it alone is over the limit. With two or more there is always
    // one besides keep, so oldest is found.
    while ((bytes > limit || entries.size() > count) && entries.size() > 1) {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first != keep &&
                (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        bytes -= oldest->second.bytes;
        entries.erase(oldest);
    }
}

}  // namespace

std::shared_ptr<const Image> ShapeMasks::roundedRectAt(int width, int height, int radius,
                                                       int blur) {
    if (width <= 0 || height <= 0) return nullptr;
    // Negative values are clamped in the key, so they share the entry for 0.
    const auto key = std::make_tuple(width, height, std::max(radius, 0), std::max(blur, 0));
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.image;
    }
    const ShapeMask mask = roundedRect(radius, blur);
    auto image = std::make_shared<Image>();
    image->resize(width, height);
    for (int y = 0; y < height; ++y) {
        const int my = maskIndex(y, height, mask.border);
        for (int x = 0; x < width; ++x) {
            const int mx = maskIndex(x, width, mask.border);
            auto* px = &image->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = mask.alpha(mx, my);
        }
    }
    const std::size_t bytes = image->rgba.size();
    sized_.emplace(key, Sized{image, bytes, ++uses_});
    shapeBytes_ += bytes;
    // Evicting after the insert counts the new picture, and sparing its key keeps it cached
    // however large it is.
    evict(sized_, shapeBytes_, kKeptShapeBytes, kKeptSizes, key);
    return image;
}

ShapeMasks::Mask& ShapeMasks::entry(int radius, int blur) {
    const auto key = std::make_pair(std::max(radius, 0), std::max(blur, 0));
    auto it = masks_.find(key);
    if (it == masks_.end()) {
        Mask m{makeMask(key.first, key.second)};
        m.bytes = m.mask.quarter->size();
        maskBytes_ += m.bytes;
        it = masks_.emplace(key, std::move(m)).first;
        // max_size() switches the count limit off, leaving only bytes. The new entry is not
        // stamped until below, so sparing its key is what keeps the iterator valid.
        evict(masks_, maskBytes_, kKeptMaskBytes, masks_.max_size(), key);
    }
    it->second.lastUse = ++uses_;
    return it->second;
}

ShapeMask ShapeMasks::roundedRect(int radius, int blur) {
    return entry(radius, blur).mask;
}

std::shared_ptr<const Image> ShapeMasks::picture(int radius, int blur) {
    Mask& m = entry(radius, blur);
    // Built on first request and then kept with its mask, so its bytes are added to both the entry
    // and the cache total; eviction later subtracts the entry's sum.
    if (!m.picture) {
        const int side = m.mask.side();
        auto image = std::make_shared<Image>();
        image->resize(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                auto* px = &image->rgba[(static_cast<std::size_t>(y) * side + x) * 4];
                px[0] = px[1] = px[2] = 255;
                px[3] = m.mask.alpha(x, y);
            }
        m.picture = std::move(image);
        m.bytes += m.picture->rgba.size();
        maskBytes_ += m.picture->rgba.size();
        // The key must be clamped just as entry() does it, or this entry could be dropped while m
        // still refers to it.
        evict(masks_, maskBytes_, kKeptMaskBytes, masks_.max_size(),
              std::make_pair(std::max(radius, 0), std::max(blur, 0)));
    }
    return m.picture;
}

}  // namespace platform::render
