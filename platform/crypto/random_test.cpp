#include "platform/crypto/random.h"

#include <set>

#include <gtest/gtest.h>

namespace platform::crypto {
namespace {

TEST(RandomBytes, GivesTheCountAskedForAndFreshBytesEachTime) {
    EXPECT_TRUE(randomBytes(0).empty());
    std::set<Bytes> draws;
    for (int i = 0; i < 8; ++i) {
        Bytes draw = randomBytes(32);
        ASSERT_EQ(draw.size(), 32u);
        draws.insert(std::move(draw));
    }
    EXPECT_EQ(draws.size(), 8u);  // equal 256-bit draws would mean a broken generator
}

}  // namespace
}  // namespace platform::crypto
