/*
 * Blends single rows of four-byte pixels in three ways: a flat colour with a constant share, a
 * colour through a mask's alpha, and a tinted source picture. Each way has a plain loop that
 * defines the result and vector loops that must give the same bytes, so every rounding step has
 * its counterpart in each of them. Vector loops take four or eight pixels at a time and pass on or
 * buffer what is left over. On first use the forms this machine can run are listed from plain to
 * fastest, and the fastest getters keep the last one.
 */
#include "platform/render/blend_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace platform::render {
namespace {

// t / 255 for every t up to 255 * 255, as SDL rounds it.
inline std::uint8_t scaleByte(std::uint8_t byte, std::uint16_t keep) {
    // With byte 200 and keep 127, t is 25400 and t >> 8 is 99, so 25500 >> 8 gives 99, as 25400 /
    // 255 rounded down does. The largest t, 65025, gives 65280 >> 8 = 255 exactly.
    const auto t = static_cast<std::uint16_t>(byte * keep);
    return static_cast<std::uint8_t>((t + 1 + (t >> 8)) >> 8);
}

// The low two bits of i pick the channel, so add repeats every four bytes. Each entry of add must
// be at most 255 - keep, or the sum would wrap round in the cast back to a byte.
void blendRowPlain(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                   const std::uint8_t add[4]) {
    for (std::size_t i = 0; i < pixels * 4; ++i)
        row[i] = static_cast<std::uint8_t>(scaleByte(row[i], keep) + add[i & 3]);
}

// v / 255 for every v below 65536, rounded down, as scaleByte rounds.
inline unsigned div255(unsigned v) {
    return (v + 1 + (v >> 8)) >> 8;
}

void blendMaskRowPlain(std::uint8_t* row, const std::uint8_t* mask, std::size_t pixels,
                       const std::uint8_t color[4]) {
    for (std::size_t i = 0; i < pixels; ++i, row += 4, mask += 4) {
        // Adding 127 before dividing rounds to the nearest instead of down: 200 * 127 = 25400
        // gives 100 here but 99 in scaleByte. Coverage 0 gives a = 0 and keep = 255, which leaves
        // every byte of the pixel as it was.
        const unsigned a = div255(mask[3] * unsigned{color[3]} + 127);
        const unsigned keep = 255 - a;
        // The two weights add up to 255, so the sum is at most 65025 + 127. Colour 200 over byte
        // 50 with a = 100 makes 20000 + 7750 + 127 = 27877, which becomes 109.
        row[0] = static_cast<std::uint8_t>(div255(color[0] * a + row[0] * keep + 127));
        row[1] = static_cast<std::uint8_t>(div255(color[1] * a + row[1] * keep + 127));
        row[2] = static_cast<std::uint8_t>(div255(color[2] * a + row[2] * keep + 127));
        // a + (alpha * keep + 127) / 255, the same as with a colour byte of 255
        row[3] = static_cast<std::uint8_t>(a + div255(row[3] * keep + 127));
    }
}

// The source's colours are not multiplied by its alpha beforehand; that happens here, after the
// tint.
void blendCopyRowPlain(std::uint8_t* row, const std::uint8_t* source, std::size_t pixels,
                       const std::uint8_t modulate[4]) {
    for (std::size_t i = 0; i < pixels; ++i, row += 4, source += 4) {
        const unsigned a = div255(source[3] * unsigned{modulate[3]} + 127);
        const unsigned keep = 255 - a;
        for (int c = 0; c < 3; ++c) {
            // The tinted colour is rounded to a byte before it is blended. The vector forms round
            // at the same two points; merging the steps would change some results. Source 200
            // under tint 128 becomes 100, and over byte 50 with a = 128 that gives (12800 + 6350 +
            // 127) / 255 = 75.
            const unsigned s = div255(source[c] * unsigned{modulate[c]} + 127);
            row[c] = static_cast<std::uint8_t>(div255(s * a + row[c] * keep + 127));
        }
        row[3] = static_cast<std::uint8_t>(a + div255(row[3] * keep + 127));
    }
}

std::uint32_t addWord(const std::uint8_t add[4]) {
    std::uint32_t word = 0;
    // Copying in memory order means that a vector filled with this word has add[0] on the first
    // byte of every pixel, whatever the machine's byte order. The bytes need no alignment.
    std::memcpy(&word, add, 4);
    return word;
}

#if defined(__x86_64__)

// Sixteen bytes in 16-bit lanes: t <= 255 * 255 and t + 1 + t / 256 < 65536, so no lane
// overflows; the sum with what is added stays within a byte.
inline __m128i scaleLanes(__m128i lanes, __m128i keep, __m128i one) {
    // Only the low 16 bits of each product are kept, and they hold all of it. The right shifts
    // below bring in zeros, so lanes above 32767 are not taken for negative numbers.
    const __m128i t = _mm_mullo_epi16(lanes, keep);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
}

void blendRowSse2(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                  const std::uint8_t add[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i added = _mm_set1_epi32(static_cast<int>(addWord(add)));
    std::size_t i = 0;
    // Rows begin at any pixel, so the loads and stores are the unaligned kind. The bound is
    // written as i + 4 <= pixels because pixels - 4 would wrap round for a row shorter than four.
    for (; i + 4 <= pixels; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(row + i * 4);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i lo = scaleLanes(_mm_unpacklo_epi8(v, zero), keepLanes, one);
        const __m128i hi = scaleLanes(_mm_unpackhi_epi8(v, zero), keepLanes, one);
        // Every lane is at most 255 here, so the pack's saturation never comes into play. The byte
        // addition would wrap rather than saturate, and relies on the same limit on add as the
        // plain loop.
        _mm_storeu_si128(p, _mm_add_epi8(_mm_packus_epi16(lo, hi), added));
    }
    // The 0 to 3 pixels left over are finished by the plain loop, with the same rounding.
    blendRowPlain(row + i * 4, pixels - i, keep, add);
}

// The target attribute lets this function use AVX2 while the rest is built for the ordinary x86-64
// set. A helper needs it as well to be inlined into its AVX2 caller, and findForms keeps such
// loops from processors that lack the instructions.
__attribute__((target("avx2"))) inline __m256i scaleLanes256(__m256i lanes, __m256i keep,
                                                             __m256i one) {
    const __m256i t = _mm256_mullo_epi16(lanes, keep);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, one), _mm256_srli_epi16(t, 8)),
                             8);
}

// Unpacking and packing both work within each 128-bit half, so the bytes come back in order.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint8_t* row, std::size_t pixels,
                                                  std::uint16_t keep, const std::uint8_t add[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keepLanes = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i added = _mm256_set1_epi32(static_cast<int>(addWord(add)));
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(row + i * 4);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i lo = scaleLanes256(_mm256_unpacklo_epi8(v, zero), keepLanes, one);
        const __m256i hi = scaleLanes256(_mm256_unpackhi_epi8(v, zero), keepLanes, one);
        _mm256_storeu_si256(p, _mm256_add_epi8(_mm256_packus_epi16(lo, hi), added));
    }
    // Up to seven pixels remain. For a row of 23, sixteen are done here, the SSE2 form takes four
    // and the plain loop the last three.
    blendRowSse2(row + i * 4, pixels - i, keep, add);
}

// Four pixels: each one's coverage alpha spread over its four 16-bit lanes, then every byte
//   (colour * a + byte * (255 - a) + 127) / 255
// with the alpha's colour byte 255; no lane passes 255 * 255 + 127 + 1 + 255.
inline __m128i maskLanes(__m128i bytes, __m128i alpha, __m128i source) {
    // In the alpha lane source is 255, so the lane becomes a + (byte * (255 - a) + 127) / 255, the
    // plain loop's separate formula for alpha.
    const __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, alpha),
                      _mm_mullo_epi16(bytes, _mm_sub_epi16(_mm_set1_epi16(255), alpha))),
        _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)),
                          8);
}

void blendMaskRowSse2(std::uint8_t* row, const std::uint8_t* mask, std::size_t pixels,
                      const std::uint8_t color[4]) {
    const __m128i zero = _mm_setzero_si128();
    // 32-bit lanes: only their low halves take part, so the high halves stay 0.
    const __m128i colorAlpha = _mm_set1_epi32(color[3]);
    const __m128i half32 = _mm_set1_epi32(127), one32 = _mm_set1_epi32(1);
    const __m128i source =
        _mm_setr_epi16(color[0], color[1], color[2], 255, color[0], color[1], color[2], 255);
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        // x86 stores the lowest byte first, so a pixel's alpha is the top byte of its 32-bit lane
        // and a shift by 24 leaves it alone there.
        const __m128i coverage =
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i * 4)), 24);
        __m128i a = _mm_add_epi16(_mm_mullo_epi16(coverage, colorAlpha), half32);
        // The division of div255, with the 127 already added: coverage 200 under colour alpha 127
        // gives 100 in the lane.
        a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, one32), _mm_srli_epi16(a, 8)), 8);
        // Copies each alpha into the upper half of its 32-bit lane; the unpacking below then
        // doubles that lane. Alphas a0 to a3 end up as a0 four times and a1 four times in aLo, and
        // a2 and a3 likewise in aHi, in step with the bytes widened from v.
        const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs);  // pixels 0 and 1
        const __m128i aHi = _mm_unpackhi_epi32(pairs, pairs);  // pixels 2 and 3
        auto* p = reinterpret_cast<__m128i*>(row + i * 4);
        const __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_packus_epi16(maskLanes(_mm_unpacklo_epi8(v, zero), aLo, source),
                                             maskLanes(_mm_unpackhi_epi8(v, zero), aHi, source)));
    }
    // The mask has to advance along with the row, or the remaining pixels would take their
    // coverage from its start.
    blendMaskRowPlain(row + i * 4, mask + i * 4, pixels - i, color);
}

__attribute__((target("avx2"))) inline __m256i maskLanes256(__m256i bytes, __m256i alpha,
                                                            __m256i source) {
    const __m256i t = _mm256_add_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(source, alpha),
            _mm256_mullo_epi16(bytes, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))),
        _mm256_set1_epi16(127));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels, the SSE2 form's steps in both 128-bit halves at once.
__attribute__((target("avx2"))) void blendMaskRowAvx2(std::uint8_t* row, const std::uint8_t* mask,
                                                      std::size_t pixels,
                                                      const std::uint8_t color[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colorAlpha = _mm256_set1_epi32(color[3]);
    const __m256i half32 = _mm256_set1_epi32(127), one32 = _mm256_set1_epi32(1);
    // The colour is repeated for each pixel in both halves, because every 16-bit lane is
    // multiplied by the lane at its own position.
    const __m256i source =
        _mm256_setr_epi16(color[0], color[1], color[2], 255, color[0], color[1], color[2], 255,
                          color[0], color[1], color[2], 255, color[0], color[1], color[2], 255);
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i coverage = _mm256_srli_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i * 4)), 24);
        __m256i a = _mm256_add_epi16(_mm256_mullo_epi16(coverage, colorAlpha), half32);
        a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(a, one32), _mm256_srli_epi16(a, 8)),
                              8);
        const __m256i pairs = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        // Within the halves this gives pixels 0, 1, 4 and 5, and aHi gets 2, 3, 6 and 7. The bytes
        // of v are unpacked into the same order, so each pixel meets its own alpha, and the pack
        // puts the eight back in sequence.
        const __m256i aLo = _mm256_unpacklo_epi32(pairs, pairs);
        const __m256i aHi = _mm256_unpackhi_epi32(pairs, pairs);
        auto* p = reinterpret_cast<__m256i*>(row + i * 4);
        const __m256i v = _mm256_loadu_si256(p);
        _mm256_storeu_si256(
            p, _mm256_packus_epi16(maskLanes256(_mm256_unpacklo_epi8(v, zero), aLo, source),
                                   maskLanes256(_mm256_unpackhi_epi8(v, zero), aHi, source)));
    }
    blendMaskRowSse2(row + i * 4, mask + i * 4, pixels - i, color);
}

// (v + 127) / 255 in every 16-bit lane, v <= 255 * 255.
inline __m128i roundDiv255(__m128i v) {
    const __m128i t = _mm_add_epi16(v, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)),
                          8);
}

// Two pixels in 16-bit lanes: the source modulated, its alpha spread over the pixel's lanes and
// its alpha lane made 255, then blended as maskLanes blends.
inline __m128i copyLanes(__m128i bytes, __m128i source, __m128i modulate, __m128i alphaLanes) {
    const __m128i s = roundDiv255(_mm_mullo_epi16(source, modulate));
    // 0xff picks lane 3 for all four places, in the low four lanes and then in the high four: the
    // alpha of each of the two pixels. It must be taken from s before the next line overwrites
    // that lane with 255.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // Or-ing 255 into a lane that holds at most 255 makes it exactly 255, while the zeros leave
    // the colour lanes alone.
    return maskLanes(bytes, a, _mm_or_si128(s, alphaLanes));
}

void blendCopyRowSse2(std::uint8_t* row, const std::uint8_t* source, std::size_t pixels,
                      const std::uint8_t modulate[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_setr_epi16(modulate[0], modulate[1], modulate[2], modulate[3],
                                       modulate[0], modulate[1], modulate[2], modulate[3]);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    // Four clear source pixels leave the row; four opaque ones under no tint replace it.
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // The byte mask it is compared with lies between 0 and 0xffff, so -1 can never match: under
    // any tint or reduced alpha the replacing shortcut is off, with no extra test in the loop.
    const int whole = addWord(modulate) == 0xffffffffu ? 0xffff : -1;
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        auto* p = reinterpret_cast<__m128i*>(row + i * 4);
        const __m128i alphas = _mm_and_si128(s, alphaBytes);
        // A source alpha of 0 stays 0 under any modulate, and the full arithmetic would then give
        // back the row's own bytes. Skipping changes no result, and saves reading and writing the
        // row.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_setzero_si128())) == 0xffff) continue;
        // Setting all colour bits leaves only the alpha bytes to decide the comparison. With alpha
        // 255 and no tint the arithmetic yields the source byte itself, so storing s is the same
        // result.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(s, _mm_set1_epi32(0x00ffffff)),
                                             _mm_set1_epi8(-1))) == whole) {
            _mm_storeu_si128(p, s);
            continue;
        }
        const __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(
            p, _mm_packus_epi16(copyLanes(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(s, zero),
                                          mod, alphaLanes),
                                copyLanes(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(s, zero),
                                          mod, alphaLanes)));
    }
    blendCopyRowPlain(row + i * 4, source + i * 4, pixels - i, modulate);
}

__attribute__((target("avx2"))) inline __m256i copyLanes256(__m256i bytes, __m256i source,
                                                            __m256i modulate, __m256i alphaLanes) {
    // The steps of roundDiv255 at twice the width, giving the source after its tint.
    const __m256i t =
        _mm256_add_epi16(_mm256_mullo_epi16(source, modulate), _mm256_set1_epi16(127));
    const __m256i s = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    return maskLanes256(bytes, a, _mm256_or_si256(s, alphaLanes));
}

// The values that stay the same along a row, made once and handed by reference to every step of
// eight pixels.
struct CopyLanes256 {
    __m256i modulate, alphaLanes;
    bool untinted;
};

// Eight pixels, the SSE2 form's steps in both 128-bit halves at once. Eight clear source pixels
// leave the row; eight opaque ones under no tint replace it.
__attribute__((target("avx2"))) inline void blendCopyEightAvx2(std::uint8_t* to,
                                                               const std::uint8_t* from,
                                                               const CopyLanes256& lanes) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    auto* p = reinterpret_cast<__m256i*>(to);
    // The test is true when no alpha bit is set in any of the eight pixels.
    if (_mm256_testz_si256(s, _mm256_set1_epi32(static_cast<int>(0xff000000u)))) return;
    // A full match sets all 32 mask bits, which read as an int is -1. Here that is a real result,
    // so the tint needs a test of its own instead of the SSE2 form's -1.
    if (lanes.untinted &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(s, _mm256_set1_epi32(0x00ffffff)),
                                               _mm256_set1_epi8(-1))) == -1) {
        _mm256_storeu_si256(p, s);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v = _mm256_loadu_si256(p);
    _mm256_storeu_si256(
        p, _mm256_packus_epi16(
               copyLanes256(_mm256_unpacklo_epi8(v, zero), _mm256_unpacklo_epi8(s, zero),
                            lanes.modulate, lanes.alphaLanes),
               copyLanes256(_mm256_unpackhi_epi8(v, zero), _mm256_unpackhi_epi8(s, zero),
                            lanes.modulate, lanes.alphaLanes)));
}

// The last few pixels go through a buffer of eight, not through the SSE2 form: on some
// processors the switch from the 256-bit registers to the older encoding costs more than the
// pixels.
__attribute__((target("avx2"))) void blendCopyRowAvx2(std::uint8_t* row, const std::uint8_t* source,
                                                      std::size_t pixels,
                                                      const std::uint8_t modulate[4]) {
    const CopyLanes256 lanes{
        _mm256_setr_epi16(modulate[0], modulate[1], modulate[2], modulate[3], modulate[0],
                          modulate[1], modulate[2], modulate[3], modulate[0], modulate[1],
                          modulate[2], modulate[3], modulate[0], modulate[1], modulate[2],
                          modulate[3]),
        _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255),
        addWord(modulate) == 0xffffffffu};
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8)
        blendCopyEightAvx2(row + i * 4, source + i * 4, lanes);
    if (i < pixels) {
        // Clear source pixels past the end: the buffer's spare pixels stay as they are.
        std::uint8_t to[32], from[32] = {};
        // Only the bytes that belong to the row are read and written back, as a full load of 32
        // could run past the end of either buffer. With 11 pixels, i is 8 and 12 bytes are copied.
        const std::size_t bytes = (pixels - i) * 4;
        std::memcpy(to, row + i * 4, bytes);
        std::memcpy(from, source + i * 4, bytes);
        // The clear spare pixels also keep the opaque shortcut from applying here. Opaque pixels
        // then go through the arithmetic, which gives the same bytes.
        blendCopyEightAvx2(to, from, lanes);
        std::memcpy(row + i * 4, to, bytes);
    }
}

#elif defined(__aarch64__)

void blendRowNeon(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                  const std::uint8_t add[4]) {
    // The widening multiply takes bytes, so keep must not be above 255.
    const uint8x8_t keepBytes = vdup_n_u8(static_cast<std::uint8_t>(keep));
    const uint16x8_t one = vdupq_n_u16(1);
    const uint8x16_t added = vreinterpretq_u8_u32(vdupq_n_u32(addWord(add)));
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        std::uint8_t* p = row + i * 4;
        const uint8x16_t v = vld1q_u8(p);
        const uint16x8_t tLo = vmull_u8(vget_low_u8(v), keepBytes);
        const uint16x8_t tHi = vmull_u8(vget_high_u8(v), keepBytes);
        // The same sum as in scaleByte, lane by lane. Each result is at most 255, so the narrowing
        // below, which drops the upper byte, loses nothing.
        const uint16x8_t lo = vshrq_n_u16(vaddq_u16(vaddq_u16(tLo, one), vshrq_n_u16(tLo, 8)), 8);
        const uint16x8_t hi = vshrq_n_u16(vaddq_u16(vaddq_u16(tHi, one), vshrq_n_u16(tHi, 8)), 8);
        vst1q_u8(p, vaddq_u8(vcombine_u8(vmovn_u16(lo), vmovn_u16(hi)), added));
    }
    blendRowPlain(row + i * 4, pixels - i, keep, add);
}

// Divides eight lanes by 255 and narrows them to bytes in one go. The caller adds the 127 for
// rounding; with it t is at most 65152, and adding 1 and t >> 8 still fits 16 bits.
inline uint8x8_t div255Narrow(uint16x8_t t) {
    return vshrn_n_u16(vaddq_u16(vaddq_u16(t, vdupq_n_u16(1)), vshrq_n_u16(t, 8)), 8);
}

// Eight pixels split into their four channels.
void blendMaskRowNeon(std::uint8_t* row, const std::uint8_t* mask, std::size_t pixels,
                      const std::uint8_t color[4]) {
    const uint8x8_t colorAlpha = vdup_n_u8(color[3]);
    const uint16x8_t half = vdupq_n_u16(127);
    const uint8x8_t full = vdup_n_u8(255);
    // With 255 as the fourth colour byte, one loop over the channels also covers alpha.
    const uint8x8_t source[4] = {vdup_n_u8(color[0]), vdup_n_u8(color[1]), vdup_n_u8(color[2]),
                                 full};
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        // The load sorts 32 bytes into one vector per channel, so one vector of alphas serves all
        // four and needs no spreading as in the SSE2 form.
        const uint8x8x4_t m = vld4_u8(mask + i * 4);
        const uint8x8_t a = div255Narrow(vaddq_u16(vmull_u8(m.val[3], colorAlpha), half));
        const uint8x8_t keep = vsub_u8(full, a);
        uint8x8x4_t d = vld4_u8(row + i * 4);
        for (int c = 0; c < 4; ++c)
            d.val[c] =
                div255Narrow(vaddq_u16(vmlal_u8(vmull_u8(source[c], a), d.val[c], keep), half));
        vst4_u8(row + i * 4, d);
    }
    blendMaskRowPlain(row + i * 4, mask + i * 4, pixels - i, color);
}

// Eight pixels split into their four channels: each modulated, then blended as the mask form
// blends its colour.
void blendCopyRowNeon(std::uint8_t* row, const std::uint8_t* source, std::size_t pixels,
                      const std::uint8_t modulate[4]) {
    const uint16x8_t half = vdupq_n_u16(127);
    const uint8x8_t full = vdup_n_u8(255);
    const uint8x8_t mod[4] = {vdup_n_u8(modulate[0]), vdup_n_u8(modulate[1]),
                              vdup_n_u8(modulate[2]), vdup_n_u8(modulate[3])};
    // Eight clear source pixels leave the row; eight opaque ones under no tint replace it.
    const bool untinted = addWord(modulate) == 0xffffffffu;
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const uint8x8x4_t s = vld4_u8(source + i * 4);
        // The eight alpha bytes read as one 64-bit number: 0 when all are clear, all ones when all
        // are opaque.
        const std::uint64_t alphas = vget_lane_u64(vreinterpret_u64_u8(s.val[3]), 0);
        if (alphas == 0) continue;
        if (untinted && alphas == ~std::uint64_t{0}) {
            vst4_u8(row + i * 4, s);
            continue;
        }
        const uint8x8_t a = div255Narrow(vaddq_u16(vmull_u8(s.val[3], mod[3]), half));
        const uint8x8_t keep = vsub_u8(full, a);
        uint8x8x4_t d = vld4_u8(row + i * 4);
        for (int c = 0; c < 3; ++c) {
            const uint8x8_t sc = div255Narrow(vaddq_u16(vmull_u8(s.val[c], mod[c]), half));
            d.val[c] = div255Narrow(vaddq_u16(vmlal_u8(vmull_u8(sc, a), d.val[c], keep), half));
        }
        // Alpha stands outside the loop because its source value is a plain 255, not a tinted
        // byte; the tint's alpha is already part of a.
        d.val[3] = div255Narrow(vaddq_u16(vmlal_u8(vmull_u8(full, a), d.val[3], keep), half));
        vst4_u8(row + i * 4, d);
    }
    blendCopyRowPlain(row + i * 4, source + i * 4, pixels - i, modulate);
}

#endif

// The forms of one loop this machine runs, the plain one first: the vector forms are given
// for the architecture built, AVX2 kept only where the processor has it.
template <class Form, class Loop>
std::vector<Form> findForms(Loop plain, [[maybe_unused]] Loop sse2OrNeon,
                            [[maybe_unused]] Loop avx2) {
    // The order matters: front() must be the plain form, which comparisons can take as the
    // reference, and back() is what the fastest getters return. The list is never empty.
    std::vector<Form> forms{{"plain", plain}};
#if defined(__x86_64__)
    forms.push_back({"sse2", sse2OrNeon});
    // Prepares the processor data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    // Added last, so it is chosen over SSE2 wherever it can run. On other x86-64 processors SSE2,
    // which belongs to the base instruction set, stays the fastest.
    if (__builtin_cpu_supports("avx2")) forms.push_back({"avx2", avx2});
#elif defined(__aarch64__)
    forms.push_back({"neon", sse2OrNeon});
#endif
    return forms;
}

#if defined(__x86_64__)
std::vector<BlendRowForm> rowForms() {
    // The loop type is spelled out because the two template arguments cannot both be deduced: Form
    // appears only in the result.
    return findForms<BlendRowForm, BlendRow>(blendRowPlain, blendRowSse2, blendRowAvx2);
}
std::vector<BlendMaskRowForm> maskRowForms() {
    return findForms<BlendMaskRowForm, BlendMaskRow>(blendMaskRowPlain, blendMaskRowSse2,
                                                     blendMaskRowAvx2);
}
std::vector<BlendCopyRowForm> copyRowForms() {
    return findForms<BlendCopyRowForm, BlendCopyRow>(blendCopyRowPlain, blendCopyRowSse2,
                                                     blendCopyRowAvx2);
}
#elif defined(__aarch64__)
std::vector<BlendRowForm> rowForms() {
    // There is no third loop on this architecture. The null pointer is never put into the list,
    // because only the x86-64 branch of findForms uses that argument.
    return findForms<BlendRowForm, BlendRow>(blendRowPlain, blendRowNeon, nullptr);
}
std::vector<BlendMaskRowForm> maskRowForms() {
    return findForms<BlendMaskRowForm, BlendMaskRow>(blendMaskRowPlain, blendMaskRowNeon, nullptr);
}
std::vector<BlendCopyRowForm> copyRowForms() {
    return findForms<BlendCopyRowForm, BlendCopyRow>(blendCopyRowPlain, blendCopyRowNeon, nullptr);
}
#else
std::vector<BlendRowForm> rowForms() {
    // On any other architecture the plain loop is the sole entry, and so the fastest as well.
    return findForms<BlendRowForm, BlendRow>(blendRowPlain, nullptr, nullptr);
}
std::vector<BlendMaskRowForm> maskRowForms() {
    return findForms<BlendMaskRowForm, BlendMaskRow>(blendMaskRowPlain, nullptr, nullptr);
}
std::vector<BlendCopyRowForm> copyRowForms() {
    return findForms<BlendCopyRowForm, BlendCopyRow>(blendCopyRowPlain, nullptr, nullptr);
}
#endif

}  // namespace

const std::vector<BlendMaskRowForm>& blendMaskRowForms() {
    // Built on the first call, once even if several threads arrive together, and kept until the
    // program ends, so the reference handed out stays valid.
    static const std::vector<BlendMaskRowForm> forms = maskRowForms();
    return forms;
}

BlendMaskRow fastestBlendMaskRow() {
    // The choice is made once; later calls return the stored pointer, and callers can ask again
    // for every fill or copy at little cost.
    static const BlendMaskRow fastest = blendMaskRowForms().back().blend;
    return fastest;
}

const std::vector<BlendCopyRowForm>& blendCopyRowForms() {
    static const std::vector<BlendCopyRowForm> forms = copyRowForms();
    return forms;
}

BlendCopyRow fastestBlendCopyRow() {
    // Asking for the fastest form builds the list first if nothing has yet, so no set-up call is
    // needed.
    static const BlendCopyRow fastest = blendCopyRowForms().back().blend;
    return fastest;
}

const std::vector<BlendRowForm>& blendRowForms() {
    static const std::vector<BlendRowForm> forms = rowForms();
    return forms;
}

BlendRow fastestBlendRow() {
    // The chosen loop relies on keep and add fitting together as blendRowPlain describes; no form
    // checks it.
    static const BlendRow fastest = blendRowForms().back().blend;
    return fastest;
}

}  // namespace platform::render
