/*
 * Sorts and checks keys once, so that evaluate() can find the surrounding pair by binary search.
 */
#include "platform/anim/curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::anim {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) throw std::invalid_argument("an animation curve needs at least one key");
    // Checked before sorting, because a NaN time would break the ordering the sort relies on.
    for (const Keyframe& k : keys_)
        if (!std::isfinite(k.time) || !std::isfinite(k.value))
            throw std::invalid_argument("an animation key must be finite");
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::evaluate(double time) const {
    // Finds the first key strictly later than `time`, so at a step the last of the equal keys
    // applies.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Never divides by zero, since a.time <= time < b.time. Keys (0, 0) and (2, 10) at 0.25 give f
    // = 0.125 and 1.25.
    const double f = (time - a.time) / (b.time - a.time);
    return static_cast<float>(a.value + (b.value - a.value) * f);
}

}  // namespace platform::anim
