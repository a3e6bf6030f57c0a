#pragma once
// The coverage of a rounded rectangle as a white picture (coverage in alpha):
// - roundedRect: a small mask per corner radius and blur (whole pixels), made on first use and
//   kept, sliced nine ways to draw the shape at any size under any transform;
// - roundedRectAt: the whole shape at an exact pixel size, made once per size and kept while it
//   is drawn, so that an unrotated shape is drawn on whole pixels, never a scaled copy
//   (rounded_corners.h rounds a picture's own corners with the same masks).
//
//   mask side = 2 * border + 1, border = radius + margin
//   the shape fills the mask less `margin` on each side; the blurred edge spills into it

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/render/image.h"

namespace platform::render {

struct ShapeMask {
    std::shared_ptr<const Image> image;
    int border = 0;         // width of the corner slices
    int margin = 0;         // how far outside the shape the blur reaches
    float middleAlpha = 1;  // coverage of the middle (below 1 under a blur wider than the radius)
};

class ShapeMasks {
  public:
    // `blur` 0: a crisp, antialiased edge; otherwise the edge fades over about `blur` pixels
    // (a Gaussian of sigma blur / 2). Negative values count as 0.
    const ShapeMask& roundedRect(int radius, int blur);
    std::size_t size() const { return masks_.size(); }

    // The shape filling width x height pixels, its blurred edge (if any) spilling inwards from
    // them by roundedRect(radius, blur).margin; the radius shrinks to fit a small shape. Kept
    // for the kKeptSizes sizes used last; null for an empty size.
    static constexpr std::size_t kKeptSizes = 48;
    std::shared_ptr<const Image> roundedRectAt(int width, int height, int radius, int blur);
    std::size_t sizesKept() const { return sized_.size(); }

  private:
    std::map<std::pair<int, int>, ShapeMask> masks_;
    struct Sized {
        std::shared_ptr<const Image> image;
        std::uint64_t lastUse = 0;
    };
    std::map<std::tuple<int, int, int, int>, Sized> sized_;
    std::uint64_t uses_ = 0;
};

}  // namespace platform::render
