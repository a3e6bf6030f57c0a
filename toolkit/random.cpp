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
    // Scale a 32-bit draw onto the span (the same on every platform, unlike the standard
    // distributions).
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
    std::uint64_t draw = generator()();
    return static_cast<int>(minValue + static_cast<std::int64_t>((draw * span) >> 32));
}

}  // namespace Corvane
