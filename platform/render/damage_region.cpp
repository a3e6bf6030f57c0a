/*
 * Keeps a short list of disjoint rectangles within fixed bounds. A new rectangle is clipped,
 * swallows whatever it overlaps, and is stored; while the list is then over its limit, the
 * cheapest pair is taken out and its bounding box goes back through the same adding step.
 */
#include "platform/render/damage_region.h"

#include <limits>
#include <vector>

namespace platform::render {
void DamageRegion::add(const PixelRect& rect) {
    PixelRect r = rect.intersection(bounds_);
    if (r.empty()) return;
    // Whatever the new rectangle overlaps joins it, and so on until it stands alone: the list
    // never holds two rectangles that overlap, so no pixel is painted twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].contains(r)) return;
            if (!rects_[i].intersects(r)) continue;
            r = r.united(rects_[i]);
            // Order carries no meaning, so the last rectangle fills the gap. The scan then
            // restarts, because the grown box may reach rectangles already passed.
            rects_[i] = rects_.back();
            rects_.pop_back();
            merged = true;
            break;
        }
    }
    rects_.push_back(r);
    while (rects_.size() > kMaxRects)
        mergeCheapestPair();
}

void DamageRegion::mergeCheapestPair() {
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t bestWaste = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            // Pixels the joined box would add: 10 x 10 squares at x = 0 and x = 80 give 900 - 200
            // = 700.
            const std::int64_t waste =
                rects_[i].united(rects_[j]).area() - rects_[i].area() - rects_[j].area();
            if (waste < bestWaste) {
                bestWaste = waste;
                bestI = i;
                bestJ = j;
            }
        }
    PixelRect joined = rects_[bestI].united(rects_[bestJ]);
    // bestJ is the larger index; erasing bestI first would shift it.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestJ));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestI));
    add(joined);  // it may now touch others
}

void DamageRegion::dropInside(const PixelRect& rect) {
    std::erase_if(rects_, [&](const PixelRect& r) { return rect.contains(r); });
}

bool DamageRegion::intersects(const PixelRect& rect) const {
    for (const PixelRect& r : rects_)
        if (r.intersects(rect)) return true;
    return false;
}

std::int64_t DamageRegion::area() const {
    std::int64_t sum = 0;
    for (const PixelRect& r : rects_)
        sum += r.area();
    return sum;
}

}  // namespace platform::render
