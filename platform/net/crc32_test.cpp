/*
 * Checks the fast CRC-32 against fixed answers, then against the table routine over pseudo-random
 * data, then against itself with the input cut in two. The generators have fixed seeds, so a
 * failure repeats with the same bytes and lengths.
 */
#include "platform/net/crc32.h"

#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace platform::net {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(gen());
    return v;
}

TEST(Crc32Test, KnownAnswersOfBothRoutines) {
    struct Case {
        std::string_view text;
        std::uint32_t crc;
    };
    for (const Case& c : {Case{"", 0u}, Case{"a", 0xE8B7BE43u}, Case{"123456789", 0xCBF43926u},
                          Case{"The quick brown fox jumps over the lazy dog", 0x414FA339u}}) {
        EXPECT_EQ(crc32(bytesOf(c.text)), c.crc) << c.text;
        EXPECT_EQ(crc32Table(bytesOf(c.text)), c.crc) << c.text;
    }
}

// The fast routine has separate paths for short tails, whole vector blocks and unaligned
// heads; each length and start must agree with the table.
TEST(Crc32Test, FastRoutineAgreesWithTheTableOnEveryLengthAndAlignment) {
    // The buffer must hold the longest span asked for: a random length of at most 8899 from the
    // last start, 63, ends at 8962, within the 9000 bytes.
    const auto buffer = randomBytes(9000, 7);
    std::mt19937 gen(11);
    std::vector<std::size_t> lengths = {0,   1,   2,   3,    7,    8,    15,  16,  17,
                                        31,  32,  33,  63,   64,   65,   127, 128, 129,
                                        255, 256, 257, 1023, 1024, 4095, 8191};
    for (int i = 0; i < 200; ++i)
        lengths.push_back(gen() % 8900);
    for (std::size_t length : lengths)
        for (std::size_t start : {0u, 1u, 3u, 7u, 8u, 13u, 63u}) {
            const auto part = std::span<const std::uint8_t>(buffer).subspan(start, length);
            ASSERT_EQ(crc32(part), crc32Table(part)) << "length " << length << " at " << start;
            // A non-zero start value shows that both routines carry an earlier CRC on alike, which
            // starting from 0 alone would not.
            ASSERT_EQ(crc32(part, 0x12345678u), crc32Table(part, 0x12345678u))
                << "continued, length " << length << " at " << start;
        }
}

TEST(Crc32Test, AnySplitContinuedOrCombinedGivesTheOnePassCrc) {
    const auto bytes = randomBytes(5000, 3);
    const auto all = std::span<const std::uint8_t>(bytes);
    // The cuts at 0 and 5000 leave one part empty: its CRC is 0, and continuing or combining with
    // it must keep the other part's CRC unchanged.
    for (std::size_t cut : {0u, 1u, 7u, 16u, 17u, 2500u, 4999u, 5000u}) {
        const auto a = all.first(cut), b = all.subspan(cut);
        EXPECT_EQ(crc32(b, crc32(a)), crc32(all)) << cut;
        EXPECT_EQ(crc32Combine(crc32(a), crc32(b), b.size()), crc32(all)) << cut;
    }
}

}  // namespace
}  // namespace platform::net
