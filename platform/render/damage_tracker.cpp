/*
 * Pairs the entries of a new paint list with those of the last one, gathers the damage, and keeps
 * the new list for the next comparison. The lists are swapped at the end, so the caller's vector
 * then holds the old entries and the filled-in ones are read through last().
 */
#include "platform/render/damage_tracker.h"

#include <algorithm>

namespace platform::render {

// Returns the index in last_, or last_.size() when the id is not there.
std::size_t DamageTracker::find(const void* id, std::size_t guess) const {
    // Frames mostly list the same entries in the same order.
    if (guess < last_.size() && last_[guess].id == id) return guess;
    auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), id,
                         [](const auto& entry, const void* key) { return entry.first < key; });
    return it != sorted_.end() && it->first == id ? it->second : last_.size();
}

void DamageTracker::compare(std::vector<PaintEntry>& current,
                            const std::function<void(std::size_t, PaintEntry&)>& measure,
                            DamageRegion& region) {
    if (forgotten_) {
        region.addAll();
        last_.clear();
        sorted_.clear();
    }
    // An old entry can be claimed once; a later entry with the same id that finds it taken counts
    // as new.
    matched_.assign(last_.size(), 0);
    std::size_t previousOld = 0;
    bool ordered = true, anyBefore = false;
    for (std::size_t i = 0; i < current.size(); ++i) {
        PaintEntry& entry = current[i];
        const std::size_t old = find(entry.id, i);
        if (old < last_.size() && !matched_[old] && last_[old].key == entry.key) {
            matched_[old] = 1;
            entry.bounds = last_[old].bounds;
            entry.cover = last_[old].cover;
            // An entry that appeared and then stayed the same for two frames goes 1, 10, 100 in
            // binary.
            entry.history = last_[old].history << 1;
            if (!entry.bounds.empty()) {
                // Painted before and after: its place among the others must not have moved.
                if (anyBefore && old < previousOld) ordered = false;
                previousOld = old;
                anyBefore = true;
            }
            continue;
        }
        // A changed entry skips the order check, since both its old and new pixels are damaged
        // anyway.
        measure(i, entry);
        region.add(entry.bounds);
        entry.history = entry.bounds.empty() ? 0 : 1;
        if (old < last_.size() && !matched_[old]) {
            matched_[old] = 1;
            region.add(last_[old].bounds);
            // A change of what paints nothing, before and after, is none.
            const bool shown = !entry.bounds.empty() || !last_[old].bounds.empty();
            entry.history = last_[old].history << 1 | (shown ? 1 : 0);
        }
    }
    // Entries that nobody claimed are gone, and what they covered must be repainted.
    for (std::size_t j = 0; j < last_.size(); ++j)
        if (!matched_[j]) region.add(last_[j].bounds);
    if (!ordered) region.addAll();

    last_.swap(current);
    sorted_.clear();
    for (std::size_t i = 0; i < last_.size(); ++i)
        sorted_.emplace_back(last_[i].id, i);
    std::sort(sorted_.begin(), sorted_.end());
    forgotten_ = false;
}

}  // namespace platform::render
