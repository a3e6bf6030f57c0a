#include "platform/crypto/random.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace platform::crypto {
namespace {

TEST(RandomBytes, GivesTheCountAskedForAndFreshBytesEachTime) {
    EXPECT_TRUE(randomBytes(0).empty());
    // Kept as strings: g++ 12 warns inside the <=> of two byte vectors (-Wstringop-overread).
    std::set<std::string> draws;
    for (int i = 0; i < 8; ++i) {
        const Bytes draw = randomBytes(32);
        ASSERT_EQ(draw.size(), 32u);
        draws.emplace(draw.begin(), draw.end());
    }
    EXPECT_EQ(draws.size(), 8u);  // equal 256-bit draws would mean a broken generator
}

}  // namespace
}  // namespace platform::crypto
