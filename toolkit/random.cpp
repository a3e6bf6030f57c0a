#include "toolkit/random.h"

#include <random>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace {

std::mt19937& generator() {
    static std::mt19937 random{0};
    return random;
}

}  // namespace

void Random::reset(int seed) {
    generator() = std::mt19937{static_cast<std::uint32_t>(seed)};
}

int Random::Range(int minValue, int maxValue) {
    if (minValue > maxValue)
        throw std::out_of_range("Range: minValue " + std::to_string(minValue) +
                                " is greater than maxValue " + std::to_string(maxValue));
    if (minValue == maxValue) return minValue;
    return Scale(static_cast<std::uint32_t>(generator()()), minValue, maxValue);
}

int Random::Scale(std::uint32_t draw, int minValue, int maxValue) {
    // The same on every platform, unlike the standard distributions; 64-bit, since the span
    // of the whole int range does not fit in an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
    return static_cast<int>(minValue +
                            static_cast<std::int64_t>((std::uint64_t{draw} * span) >> 32));
}

}  // namespace Corvane
