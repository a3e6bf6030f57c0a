/*
 * Exercises the list helpers on vectors and a deque: taking the first element, the error on an
 * empty list, and a shuffle made repeatable by resetting the shared generator.
 */
#include "toolkit/extensions/enumerable_extensions.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace Corvane::Extensions {
namespace {

TEST(EnumerableExtensions, PopFrontRemovesAndReturnsTheFirst) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(EnumerableExtensions::PopFront(list), 1);
    EXPECT_EQ(list, (std::vector<int>{2, 3}));

    // A unique_ptr cannot be copied, so this compiles only while PopFront moves the element out.
    std::deque<std::unique_ptr<int>> owned;
    owned.push_back(std::make_unique<int>(7));
    EXPECT_EQ(*EnumerableExtensions::PopFront(owned), 7);
    EXPECT_TRUE(owned.empty());
}

TEST(EnumerableExtensions, PopFrontOfAnEmptyListIsAnError) {
    std::vector<int> empty;
    EXPECT_THROW(EnumerableExtensions::PopFront(empty), ArgumentException);
}

TEST(EnumerableExtensions, ShuffleIsAPermutationRepeatableBySeed) {
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto b = a;
    Corvane::Random::reset(7);
    EXPECT_EQ(&EnumerableExtensions::Shuffle(a), &a);
    // The same seed must be set again before the second shuffle, since the first one has already
    // drawn numbers from the shared generator.
    Corvane::Random::reset(7);
    EnumerableExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::sort(b.begin(), b.end());
    EXPECT_EQ(b, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // With fewer than two elements the loop body never runs, so no random number is drawn.
    std::vector<int> one{42}, none;
    EXPECT_EQ(EnumerableExtensions::Shuffle(one), std::vector<int>{42});
    EXPECT_TRUE(EnumerableExtensions::Shuffle(none).empty());
}

}  // namespace
}  // namespace Corvane::Extensions
