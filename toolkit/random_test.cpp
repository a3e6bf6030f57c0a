#include "toolkit/random.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Corvane {
namespace {

std::vector<int> draws(int seed, int n, int lo, int hi) {
    Random::reset(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Range(lo, hi));
    return out;
}

TEST(RandomTest, SameSeedSameSequenceAndValuesStayInRange) {
    auto a = draws(42, 200, -3, 7);
    EXPECT_EQ(a, draws(42, 200, -3, 7));
    EXPECT_NE(a, draws(43, 200, -3, 7));
    for (int v : a) {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 7);
    }
    // Every value of a small span turns up.
    std::vector<int> seen(10);
    for (int v : a)
        ++seen[v + 3];
    for (int count : seen)
        EXPECT_GT(count, 0);
}

TEST(RandomTest, DegenerateAndInvalidRanges) {
    Random::reset(0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 1), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_THROW(Random::Range(2, 1), std::out_of_range);
}

// The smallest and the largest draw land on the span's ends, even for the whole int range,
// whose width does not fit in an int.
TEST(RandomTest, TheExtremeDrawsLandOnTheSpansEnds) {
    struct Case {
        int minValue, maxValue;
    };
    for (const Case c :
         {Case{INT32_MIN, INT32_MAX}, Case{-3, 7}, Case{0, 1}, Case{INT32_MAX - 1, INT32_MAX},
          Case{INT32_MIN, INT32_MIN + 1}, Case{-1, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(c.minValue) + ", " + std::to_string(c.maxValue));
        EXPECT_EQ(Random::Scale(0, c.minValue, c.maxValue), c.minValue);
        EXPECT_EQ(Random::Scale(UINT32_MAX, c.minValue, c.maxValue), c.maxValue - 1);
    }
    // The middle draw splits the whole range at zero.
    EXPECT_EQ(Random::Scale(0x80000000u, INT32_MIN, INT32_MAX), -1);
}

}  // namespace
}  // namespace Corvane
