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

    // Where Range puts one 32-bit draw of the generator in [minValue, maxValue), minValue <
    // maxValue: draw 0 gives minValue, draw 2^32 - 1 gives maxValue - 1, whatever the span.
    static int Scale(std::uint32_t draw, int minValue, int maxValue);
};

}  // namespace Corvane
