#include "toolkit/random.h"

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
    // The full int span does not overflow.
    int v = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
}

}  // namespace
}  // namespace Corvane
