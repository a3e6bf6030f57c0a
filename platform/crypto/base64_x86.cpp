// Base64 kernels for x86-64: SSE2 (every x86-64 has it) for decoding, AVX2 (checked at run
// time, compiled per function so that the rest of the build keeps the baseline) for both.
#include "platform/crypto/base64_kernels.h"

#if defined(__x86_64__)

#include <cstring>

#include <immintrin.h>

namespace platform::crypto::base64_detail {

bool cpuHasAvx2() {
    // Also true only when the system saves the wide registers, which the built-in checks.
    return __builtin_cpu_supports("avx2");
}

namespace {

// Sixteen characters at once: classify by range (bytes from 0x80 up compare as negative and
// fall in no range), add each range's offset to get the six bits, then merge pairs into 12
// bits and pairs of those into 24. False when a character is outside the alphabet.
inline bool decode16(const unsigned char* in, std::uint8_t* out) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    auto between = [&](char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(high + 1)), c));
    };
    const __m128i upper = between('A', 'Z');
    const __m128i lower = between('a', 'z');
    const __m128i digit = between('0', '9');
    const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+'));
    const __m128i slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
    const __m128i valid =
        _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
    if (_mm_movemask_epi8(valid) != 0xffff) return false;

    const __m128i offset =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')),
                                  _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
                     _mm_or_si128(_mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
                                  _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')),
                                               _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
    const __m128i six = _mm_add_epi8(c, offset);
    // (a, b) in each 16-bit lane -> a << 6 | b; then (x, y) in each 32-bit lane -> x << 12 | y.
    const __m128i twelve = _mm_or_si128(
        _mm_slli_epi16(_mm_and_si128(six, _mm_set1_epi16(0x00ff)), 6), _mm_srli_epi16(six, 8));
    const __m128i groups = _mm_madd_epi16(twelve, _mm_set1_epi32(0x00011000));
    // Bytes into text order within each lane: bits 23..16 first.
    const __m128i mask = _mm_set1_epi32(0xff);
    const __m128i ordered =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(groups, 16), mask),
                                  _mm_and_si128(groups, _mm_set1_epi32(0xff00))),
                     _mm_slli_epi32(_mm_and_si128(groups, mask), 16));
    // Two lanes of three bytes into six bytes per 64-bit half.
    const __m128i packed =
        _mm_or_si128(_mm_and_si128(ordered, _mm_set1_epi64x(0xffffff)),
                     _mm_and_si128(_mm_srli_epi64(ordered, 8), _mm_set1_epi64x(0xffffff000000)));
    // Each 8-byte store writes two bytes too many, which the next store or the caller's
    // room takes.
    const std::uint64_t first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(packed));
    const std::uint64_t second =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(packed, packed)));
    std::memcpy(out, &first, 8);
    std::memcpy(out + 6, &second, 8);
    return true;
}

// Twelve bytes in each 128-bit lane -> the sixteen characters of their four triples.
[[gnu::target("avx2")]] inline __m256i encode24(__m256i in) {
    // Each triple b0 b1 b2 into a 32-bit lane as b1 b0 b2 b1, so that the four six-bit fields
    // sit where one multiply each can move them.
    in = _mm256_shuffle_epi8(
        in, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5,
                             4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                          _mm256_set1_epi32(0x04000040));
    const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                          _mm256_set1_epi32(0x01000010));
    const __m256i indices = _mm256_or_si256(ac, bd);  // one six-bit value per byte
    // The alphabet by ranges: 0-25 'A'.., 26-51 'a'.., 52-61 '0'.., 62 '+', 63 '/'. Each
    // value picks the offset of its range from a sixteen-entry table.
    __m256i range = _mm256_subs_epu8(indices, _mm256_set1_epi8(51));
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), indices);
    range = _mm256_or_si256(range, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    const __m256i offsets =
        _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                         'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    return _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), indices);
}

// Thirty-two characters -> their 24 bytes in the low 24 bytes of the result, or false when
// one of them is outside the alphabet.
[[gnu::target("avx2")]] inline bool decode32(__m256i c, __m256i& bytes) {
    // Validity by nibbles: the high nibble names a class bit, the low nibble's table holds
    // the classes in which that low nibble is no alphabet character (0x10: every class,
    // which also catches the bytes from 0x80 up and the control characters).
    const __m256i lowTable =
        _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1a,
                         0x1b, 0x1b, 0x1b, 0x1a, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                         0x11, 0x11, 0x13, 0x1a, 0x1b, 0x1b, 0x1b, 0x1a);
    const __m256i highTable =
        _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // What to add to a character to get its six bits, by high nibble; '/' shares its high
    // nibble with '+' and is moved to entry 1.
    const __m256i shifts =
        _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                         -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i mask2f = _mm256_set1_epi8(0x2f);
    // Masking with 0x2f rather than 0x0f saves a constant: the byte shuffle reads only bits
    // 0-3 and 7 of an index, and 0x2f clears bit 7.
    const __m256i high = _mm256_and_si256(_mm256_srli_epi32(c, 4), mask2f);
    const __m256i low = _mm256_and_si256(c, mask2f);
    const __m256i classes = _mm256_shuffle_epi8(highTable, high);
    const __m256i invalidIn = _mm256_shuffle_epi8(lowTable, low);
    if (!_mm256_testz_si256(classes, invalidIn)) return false;
    const __m256i isSlash = _mm256_cmpeq_epi8(c, mask2f);
    const __m256i six =
        _mm256_add_epi8(c, _mm256_shuffle_epi8(shifts, _mm256_add_epi8(isSlash, high)));
    // (a, b) -> a << 6 | b in 16 bits, then (x, y) -> x << 12 | y in 32 bits.
    const __m256i twelve = _mm256_maddubs_epi16(six, _mm256_set1_epi32(0x01400140));
    const __m256i groups = _mm256_madd_epi16(twelve, _mm256_set1_epi32(0x00011000));
    // Each lane's three bytes in text order, then the two halves' twelve bytes side by side.
    const __m256i ordered = _mm256_shuffle_epi8(
        groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    bytes = _mm256_permutevar8x32_epi32(ordered, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    return true;
}

}  // namespace

std::size_t decodeSse2(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                       std::size_t outRoom) {
    std::size_t g = 0;
    // Four groups a step, whose 8-byte stores reach two bytes past their twelve.
    for (; g + 4 <= groups && g * 3 + 14 <= outRoom; g += 4, in += 16, out += 12)
        if (!decode16(in, out)) break;
    return g;
}

[[gnu::target("avx2")]] std::size_t encodeAvx2(const std::uint8_t* in, std::size_t size,
                                               char* out) {
    std::size_t done = 0;
    // Each lane reads sixteen bytes for the twelve it codes, so the last step needs four
    // bytes beyond its 24.
    for (; done + 28 <= size; done += 24, out += 32) {
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + done + 12),
                                                  reinterpret_cast<const __m128i*>(in + done));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), encode24(bytes));
    }
    return done;
}

[[gnu::target("avx2")]] std::size_t decodeAvx2(const unsigned char* in, std::size_t groups,
                                               std::uint8_t* out, std::size_t outRoom) {
    std::size_t g = 0;
    // Eight groups a step; the 32-byte store reaches eight bytes past their 24.
    for (; g + 8 <= groups && g * 3 + 32 <= outRoom; g += 8, in += 32, out += 24) {
        __m256i bytes;
        if (!decode32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), bytes)) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    return g;
}

}  // namespace platform::crypto::base64_detail

#endif
