/*
 * Decides each frame whether the cached bottom layer stands, is dropped or is made anew, then
 * compares its entries with those last seen. A changed rectangle goes into both the stale region
 * and the frame's damage, so it is painted now and stored again. The layer is tied to its top
 * entry's id, since indices shift as entries come and go.
 */
#include "platform/render/base_layer.h"

#include <bit>

namespace platform::render {
namespace {

// With kQuietFrames at 30, the low 30 bits are set.
constexpr std::uint64_t kQuietMask = (std::uint64_t{1} << BaseLayer::kQuietFrames) - 1;

bool busy(const PaintEntry& e) {
    return std::popcount(e.history) >= BaseLayer::kBusyChanges;
}

bool settled(const PaintEntry& e) {
    return (e.history & kQuietMask) == 0 && !busy(e);
}

}  // namespace

std::size_t BaseLayer::findTop(const std::vector<PaintEntry>& entries) const {
    if (top_ < entries.size() && entries[top_].id == topId_) return top_;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == topId_) return i;
    return entries.size();
}

bool BaseLayer::top(std::size_t& index) const {
    index = top_;
    return topId_ != nullptr;
}

void BaseLayer::drop() {
    topId_ = nullptr;
    top_ = 0;
}

void BaseLayer::make(const std::vector<PaintEntry>& entries, std::size_t top,
                     DamageRegion& damage) {
    topId_ = entries[top].id;
    top_ = top;
    tracker_.forget();
    stale_.clear();
    stale_.addAll();
    damage.addAll();
}

void BaseLayer::update(const std::vector<PaintEntry>& entries, DamageRegion& damage, bool& made) {
    made = false;
    std::size_t run = 0;
    while (run < entries.size() && settled(entries[run]))
        ++run;
    const bool worth = run >= kMinEntries;
    if (topId_) {
        const std::size_t top = findTop(entries);
        // A vanished top entry counts as busy, so the layer is dropped.
        bool busyInside = top == entries.size();
        for (std::size_t i = 0; i <= top && i < entries.size() && !busyInside; ++i)
            busyInside = busy(entries[i]);
        // With top at 3 the layer holds 4 entries: a settled run of 5 remakes it, while a shorter
        // run leaves it standing unless something inside is busy.
        if (busyInside || run > top + 1) {
            drop();
            if (!worth) return;
        } else {
            top_ = top;
        }
    } else if (!worth) {
        return;
    }
    if (!topId_) {
        make(entries, run - 1, damage);
        made = true;
    }
    // What changed inside the layer since the last frame is stale there, and painted this one.
    entries_.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(top_ + 1));
    changed_.clear();
    tracker_.compare(
        entries_, [](std::size_t, PaintEntry&) {}, changed_);
    for (const PixelRect& r : changed_.rects()) {
        stale_.add(r);
        damage.add(r);
    }
}

}  // namespace platform::render
