#pragma once
// A keyframed value over time: linear between keys, held flat before the first key and after
// the last. Two keys at the same time make a step.

#include <vector>

namespace platform::anim {

struct Keyframe {
    double time;
    float value;
};

class Curve {
  public:
    // Keys are sorted by time (keeping the order of keys at equal times). An empty list or a
    // non-finite time or value is an std::invalid_argument.
    explicit Curve(std::vector<Keyframe> keys);

    float evaluate(double time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace platform::anim
