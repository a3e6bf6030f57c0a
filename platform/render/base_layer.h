#pragma once
// The bottom of a frame's paint list cached as one picture: the canvas as it stands once every
// entry up to a "top" entry is painted (the backdrop and its shade, a header, the icon grid, a
// dialog that stands open), kept in LayerPixels. A damaged rectangle is then a copy of the
// layer and the entries above it; only where something inside the layer changed is the layer
// painted again (that rectangle only) and stored. The layer is exactly the pixels a full
// repaint leaves after its top entry, so a frame through it is byte for byte a full repaint.
//
// Which entries: the longest run from the bottom that has been quiet a while (no change in the
// last kQuietFrames frames) and is not busy (fewer than kBusyChanges changes in the last 64).
// A busy entry inside the layer moves the top below it; a longer quiet run moves it up. Either
// makes the layer anew, which costs one full frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/damage_region.h"
#include "platform/render/damage_tracker.h"

namespace platform::render {

class BaseLayer {
  public:
    static constexpr int kQuietFrames = 30;
    static constexpr int kBusyChanges = 6;
    // Fewer entries than this are cheaper painted than cached.
    static constexpr std::size_t kMinEntries = 2;

    explicit BaseLayer(PixelRect canvas) : stale_(canvas), changed_(canvas) {}

    // After the frame's entries were compared: places the top, finds what changed inside the
    // layer and adds to `damage` what must be painted for it (the whole canvas when the layer
    // is made anew). `made` is set when it was.
    void update(const std::vector<PaintEntry>& entries, DamageRegion& damage, bool& made);
    // The index of this frame's top entry; false when there is no layer.
    bool top(std::size_t& index) const;
    // Whether `rect` holds pixels the layer has not stored since they changed.
    bool stale(const PixelRect& rect) const { return stale_.intersects(rect); }
    // The layer now holds `rect` as painted.
    void stored(const PixelRect& rect) { stale_.dropInside(rect); }
    void drop();

  private:
    void make(const std::vector<PaintEntry>& entries, std::size_t top, DamageRegion& damage);
    // Where this frame's list holds the top entry; entries.size() when it is gone.
    std::size_t findTop(const std::vector<PaintEntry>& entries) const;

    const void* topId_ = nullptr;
    std::size_t top_ = 0;
    DamageTracker tracker_;  // the layer's entries, as it last saw them
    std::vector<PaintEntry> entries_;
    DamageRegion stale_;
    DamageRegion changed_;
};

}  // namespace platform::render
