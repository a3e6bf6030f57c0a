#pragma once
// The coverage of a rounded rectangle as a small white picture, sliced nine ways by the
// painter to draw the shape at any size: corners as they are, edges stretched along their
// length, the middle one flat colour. One mask per corner radius and blur (whole pixels),
// made on first use and kept.
//
//   mask side = 2 * border + 1, border = radius + margin
//   the shape fills the mask less `margin` on each side; the blurred edge spills into it

#include <map>
#include <memory>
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

  private:
    std::map<std::pair<int, int>, ShapeMask> masks_;
};

}  // namespace platform::render
