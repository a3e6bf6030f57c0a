// Base64 kernels for arm64, where NEON is always there: the loads and stores that interleave
// three or four registers do the byte shuffling, and four-register table lookups map six-bit
// values to characters and back.
#include "platform/crypto/base64_kernels.h"

#if defined(__aarch64__)

#include <array>

#include <arm_neon.h>

namespace platform::crypto::base64_detail {
namespace {

// Characters 0-127 -> their six bits, 0xff for those outside the alphabet; two tables of 64.
constexpr std::array<std::uint8_t, 128> makeValues() {
    std::array<std::uint8_t, 128> values{};
    values.fill(0xff);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}
constexpr auto kValues = makeValues();

}  // namespace

std::size_t encodeNeon(const std::uint8_t* in, std::size_t size, char* out) {
    const uint8x16x4_t alphabet =
        vld1q_u8_x4(reinterpret_cast<const std::uint8_t*>(kAlphabet.data()));
    const uint8x16_t six = vdupq_n_u8(63);
    std::size_t done = 0;
    for (; done + 48 <= size; done += 48, out += 64) {
        const uint8x16x3_t b = vld3q_u8(in + done);  // sixteen triples, one register a byte
        uint8x16x4_t c;
        c.val[0] = vshrq_n_u8(b.val[0], 2);
        c.val[1] = vandq_u8(vorrq_u8(vshlq_n_u8(b.val[0], 4), vshrq_n_u8(b.val[1], 4)), six);
        c.val[2] = vandq_u8(vorrq_u8(vshlq_n_u8(b.val[1], 2), vshrq_n_u8(b.val[2], 6)), six);
        c.val[3] = vandq_u8(b.val[2], six);
        for (auto& v : c.val)
            v = vqtbl4q_u8(alphabet, v);
        vst4q_u8(reinterpret_cast<std::uint8_t*>(out), c);
    }
    return done;
}

std::size_t decodeNeon(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                       std::size_t outRoom) {
    const uint8x16x4_t low = vld1q_u8_x4(kValues.data());
    const uint8x16x4_t high = vld1q_u8_x4(kValues.data() + 64);
    const uint8x16_t sixtyFour = vdupq_n_u8(64);
    std::size_t g = 0;
    // Sixteen groups a step, stored exactly.
    for (; g + 16 <= groups && g * 3 + 48 <= outRoom; g += 16, in += 64, out += 48) {
        const uint8x16x4_t c = vld4q_u8(in);
        uint8x16_t v[4];
        uint8x16_t bad = vdupq_n_u8(0);
        for (int k = 0; k < 4; ++k) {
            // Characters 0-63 from the first table, 64-127 from the second (an index past a
            // table leaves the lane as it was); from 128 up the character's own top bit and
            // 0xff from the tables both mark it.
            v[k] = vqtbx4q_u8(vqtbl4q_u8(low, c.val[k]), high, vsubq_u8(c.val[k], sixtyFour));
            bad = vorrq_u8(bad, vorrq_u8(v[k], c.val[k]));
        }
        if (vmaxvq_u8(bad) & 0x80) break;
        uint8x16x3_t b;
        b.val[0] = vorrq_u8(vshlq_n_u8(v[0], 2), vshrq_n_u8(v[1], 4));
        b.val[1] = vorrq_u8(vshlq_n_u8(v[1], 4), vshrq_n_u8(v[2], 2));
        b.val[2] = vorrq_u8(vshlq_n_u8(v[2], 6), v[3]);
        vst3q_u8(out, b);
    }
    return g;
}

}  // namespace platform::crypto::base64_detail

#endif
