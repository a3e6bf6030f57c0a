#pragma once
// Finds what a frame must repaint by comparing its paint list with the last frame's: every
// entry (a UI node, the fade, a debug button) carries an id, a paint key (paint_key.h) and the
// canvas pixels it covers. An entry that appeared, went, or changed its key damages the pixels
// it covered and the ones it covers now; entries whose order changed damage everything.
// Comparing is cheap and cannot miss a change made by any code path that writes a widget's
// fields; only entries that changed are measured anew.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/damage_region.h"
#include "platform/render/pixel_rect.h"

namespace platform::render {

struct PaintEntry {
    const void* id = nullptr;
    std::uint64_t key = 0;
    PixelRect bounds;  // filled in by compare: every pixel it may paint
    PixelRect cover;   // filled in by compare: pixels it paints opaque, whatever lies beneath
    // Filled in by compare: one bit a frame, the newest lowest, set in the frames in which the
    // entry appeared or changed what it paints.
    std::uint64_t history = 0;
};

class DamageTracker {
  public:
    // Fills in the bounds and cover of `current` (from the last frame where the key held, else
    // by `measure(index, entry)`), adds the damage to `region`, and keeps `current` for the
    // next frame.
    void compare(std::vector<PaintEntry>& current,
                 const std::function<void(std::size_t, PaintEntry&)>& measure,
                 DamageRegion& region);
    // The next compare damages the whole region (a new target, a lost canvas).
    void forget() { forgotten_ = true; }
    const std::vector<PaintEntry>& last() const { return last_; }

  private:
    std::size_t find(const void* id, std::size_t guess) const;

    std::vector<PaintEntry> last_;
    // last_'s ids sorted, with their indices: kept, so that a steady frame allocates nothing.
    std::vector<std::pair<const void*, std::size_t>> sorted_;
    std::vector<char> matched_;
    bool forgotten_ = true;
};

}  // namespace platform::render
