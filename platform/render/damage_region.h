#pragma once
// The part of the canvas a frame must repaint: a short list of rectangles inside the canvas.
// Rectangles that overlap are merged, and past a handful the two whose bounding box
// wastes least become one: a few large rectangles paint faster than many slivers.

#include <cstdint>
#include <vector>

#include "platform/render/pixel_rect.h"

namespace platform::render {

class DamageRegion {
  public:
    static constexpr std::size_t kMaxRects = 8;

    explicit DamageRegion(PixelRect bounds) : bounds_(bounds) {}

    // Clipped to the bounds; empty rectangles add nothing.
    void add(const PixelRect& rect);
    void addAll() { add(bounds_); }
    void clear() { rects_.clear(); }
    // Forgets the rectangles that lie wholly inside `rect`.
    void dropInside(const PixelRect& rect);

    bool empty() const { return rects_.empty(); }
    bool intersects(const PixelRect& rect) const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    std::int64_t area() const;  // the rectangles never overlap
    const PixelRect& bounds() const { return bounds_; }

  private:
    void mergeCheapestPair();
    PixelRect bounds_;
    std::vector<PixelRect> rects_;
};

}  // namespace platform::render
