#pragma once
// The toolkit's shared seeded generator of integers. Seed 0 until reset, so draws repeat
// from run to run.

#include <cstdint>

namespace Corvane {

class Random {
  public:
    static void reset(int seed);
    // Uniform in [minValue, maxValue); minValue when both are equal; std::out_of_range when
    // minValue > maxValue.
    static int Range(int minValue, int maxValue);
};

}  // namespace Corvane
