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
    const auto t = static_cast<std::uint16_t>(byte * keep);
    return static_cast<std::uint8_t>((t + 1 + (t >> 8)) >> 8);
}

void blendRowPlain(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                   const std::uint8_t add[4]) {
    for (std::size_t i = 0; i < pixels * 4; ++i)
        row[i] = static_cast<std::uint8_t>(scaleByte(row[i], keep) + add[i & 3]);
}

std::uint32_t addWord(const std::uint8_t add[4]) {
    std::uint32_t word = 0;
    std::memcpy(&word, add, 4);
    return word;
}

#if defined(__x86_64__)

// Sixteen bytes in 16-bit lanes: t <= 255 * 255 and t + 1 + t / 256 < 65536, so no lane
// overflows; the sum with what is added stays within a byte.
inline __m128i scaleLanes(__m128i lanes, __m128i keep, __m128i one) {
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
    for (; i + 4 <= pixels; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(row + i * 4);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i lo = scaleLanes(_mm_unpacklo_epi8(v, zero), keepLanes, one);
        const __m128i hi = scaleLanes(_mm_unpackhi_epi8(v, zero), keepLanes, one);
        _mm_storeu_si128(p, _mm_add_epi8(_mm_packus_epi16(lo, hi), added));
    }
    blendRowPlain(row + i * 4, pixels - i, keep, add);
}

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
    blendRowSse2(row + i * 4, pixels - i, keep, add);
}

#elif defined(__aarch64__)

void blendRowNeon(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                  const std::uint8_t add[4]) {
    const uint8x8_t keepBytes = vdup_n_u8(static_cast<std::uint8_t>(keep));
    const uint16x8_t one = vdupq_n_u16(1);
    const uint8x16_t added = vreinterpretq_u8_u32(vdupq_n_u32(addWord(add)));
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        std::uint8_t* p = row + i * 4;
        const uint8x16_t v = vld1q_u8(p);
        const uint16x8_t tLo = vmull_u8(vget_low_u8(v), keepBytes);
        const uint16x8_t tHi = vmull_u8(vget_high_u8(v), keepBytes);
        const uint16x8_t lo = vshrq_n_u16(vaddq_u16(vaddq_u16(tLo, one), vshrq_n_u16(tLo, 8)), 8);
        const uint16x8_t hi = vshrq_n_u16(vaddq_u16(vaddq_u16(tHi, one), vshrq_n_u16(tHi, 8)), 8);
        vst1q_u8(p, vaddq_u8(vcombine_u8(vmovn_u16(lo), vmovn_u16(hi)), added));
    }
    blendRowPlain(row + i * 4, pixels - i, keep, add);
}

#endif

std::vector<BlendRowForm> findForms() {
    std::vector<BlendRowForm> forms{{"plain", blendRowPlain}};
#if defined(__x86_64__)
    forms.push_back({"sse2", blendRowSse2});
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) forms.push_back({"avx2", blendRowAvx2});
#elif defined(__aarch64__)
    forms.push_back({"neon", blendRowNeon});
#endif
    return forms;
}

}  // namespace

const std::vector<BlendRowForm>& blendRowForms() {
    static const std::vector<BlendRowForm> forms = findForms();
    return forms;
}

BlendRow fastestBlendRow() {
    static const BlendRow fastest = blendRowForms().back().blend;
    return fastest;
}

}  // namespace platform::render
