#pragma once
// The coverage of a rounded rectangle (white, coverage in alpha):
// - roundedRect: a mask per corner radius and blur (whole pixels), sliced nine ways to draw the
//   shape at any size under any transform. The mask is symmetric both ways, so only one
//   quarter of its coverage is kept; picture() lays out the whole mask for a renderer;
// - roundedRectAt: the whole shape at an exact pixel size, so that an unrotated shape is drawn
//   on whole pixels, never a scaled copy (rounded_corners.h rounds a picture's own corners with
//   the same masks).
// Both are made on first use and kept within a bound of bytes, the least recently used dropped
// first: a tween of a shape's scale asks for a new size every frame.
//
//   mask side = 2 * border + 1, border = radius + margin
//   the shape fills the mask less `margin` on each side; the blurred edge spills into it

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/image.h"

namespace platform::render {

struct ShapeMask {
    // (border + 1)² coverages from the middle outwards: [dy * (border + 1) + dx].
    std::shared_ptr<const std::vector<std::uint8_t>> quarter;
    int border = 0;         // width of the corner slices
    int margin = 0;         // how far outside the shape the blur reaches
    float middleAlpha = 1;  // coverage of the middle (below 1 under a blur wider than the radius)

    int side() const { return 2 * border + 1; }
    // The coverage at (x, y) of the whole mask, both in [0, side()).
    std::uint8_t alpha(int x, int y) const {
        const int dx = x < border ? border - x : x - border;
        const int dy = y < border ? border - y : y - border;
        return (*quarter)[static_cast<std::size_t>(dy) * static_cast<std::size_t>(border + 1) +
                          static_cast<std::size_t>(dx)];
    }
};

class ShapeMasks {
  public:
    // Bytes kept of masks and of shapes at a size; the one made last is kept whatever its size.
    static constexpr std::size_t kKeptMaskBytes = std::size_t{2} << 20;
    static constexpr std::size_t kKeptShapeBytes = std::size_t{16} << 20;

    // `blur` 0: a crisp, antialiased edge; otherwise the edge fades over about `blur` pixels
    // (a Gaussian of sigma blur / 2). Negative values count as 0.
    ShapeMask roundedRect(int radius, int blur);
    // The whole mask of roundedRect(radius, blur) as a picture, kept with the mask.
    std::shared_ptr<const Image> picture(int radius, int blur);
    std::size_t size() const { return masks_.size(); }
    std::size_t maskBytes() const { return maskBytes_; }

    // The shape filling width x height pixels, its blurred edge (if any) spilling inwards from
    // them by roundedRect(radius, blur).margin; the radius shrinks to fit a small shape. Kept
    // for at most the kKeptSizes sizes used last; null for an empty size.
    static constexpr std::size_t kKeptSizes = 48;
    std::shared_ptr<const Image> roundedRectAt(int width, int height, int radius, int blur);
    std::size_t sizesKept() const { return sized_.size(); }
    std::size_t shapeBytes() const { return shapeBytes_; }

  private:
    struct Mask {
        ShapeMask mask;
        std::shared_ptr<const Image> picture;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    struct Sized {
        std::shared_ptr<const Image> image;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    Mask& entry(int radius, int blur);
    std::map<std::pair<int, int>, Mask> masks_;
    std::map<std::tuple<int, int, int, int>, Sized> sized_;
    std::size_t maskBytes_ = 0, shapeBytes_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace platform::render
