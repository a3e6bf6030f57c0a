#include "platform/crypto/base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/crypto/error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Our own coders rather than OpenSSL's EVP_EncodeBlock and EVP_DecodeBlock: those took longer
// for a 2 KB body than deciphering it, and they are not strict (the decoder skips blanks and
// counts the pad characters as bytes).

namespace platform::crypto {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encoding: 12 bits at a time into two characters.
constexpr std::array<std::array<char, 2>, 4096> makePairs() {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}
constexpr auto kPairs = makePairs();

// Decoding: four tables of a character's six bits already shifted into place in a 24-bit
// group, so that a group of four characters is four loads and three ORs. A character outside
// the alphabet sets bit 24 in every table, which survives the ORs.
constexpr std::uint32_t kBad = 0x01000000;

constexpr std::array<std::uint32_t, 256> makeTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    table.fill(kBad);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint32_t>(i) << shift;
    }
    return table;
}
constexpr auto kD0 = makeTable(18);
constexpr auto kD1 = makeTable(12);
constexpr auto kD2 = makeTable(6);
constexpr auto kD3 = makeTable(0);

// One load for the four characters, then the bytes in text order.
inline std::uint32_t group(const unsigned char* in) {
    std::uint32_t w;
    std::memcpy(&w, in, 4);
    if constexpr (std::endian::native == std::endian::little) {
        return kD0[w & 0xff] | kD1[w >> 8 & 0xff] | kD2[w >> 16 & 0xff] | kD3[w >> 24];
    } else {
        return kD0[w >> 24] | kD1[w >> 16 & 0xff] | kD2[w >> 8 & 0xff] | kD3[w & 0xff];
    }
}

inline void putBigEndian(std::uint32_t word, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
    std::memcpy(out, &word, 4);
}

inline void put3(std::uint32_t bits, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(bits >> 16);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits);
}

#if defined(__SSE2__)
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
    // Each 8-byte store writes two bytes too many, which the next store overwrites; the
    // caller leaves room after the last.
    const std::uint64_t first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(packed));
    const std::uint64_t second =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(packed, packed)));
    std::memcpy(out, &first, 8);
    std::memcpy(out + 6, &second, 8);
    return true;
}
#endif

std::string badCharacter(std::string_view text, std::size_t end) {
    std::size_t i = 0;
    while (i < end && kD3[static_cast<unsigned char>(text[i])] != kBad)
        ++i;
    return "invalid Base64 character at offset " + std::to_string(i);
}

// Decodes `text` into `out` (resized to fit); on failure returns why, and `out` then holds
// nothing useful.
std::optional<std::string> decode(std::string_view text, Bytes& out) {
    if (text.size() % 4 != 0) {
        return "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4";
    }
    std::size_t padCount = 0;
    while (padCount < text.size() && padCount < 3 && text[text.size() - 1 - padCount] == '=') {
        ++padCount;
    }
    if (padCount > 2) return "Base64 text ends in more than two '='";

    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t fullGroups = text.size() / 4 - (padCount > 0 ? 1 : 0);
    out.resize(fullGroups * 3 + (padCount > 0 ? 3 - padCount : 0));
    std::uint8_t* o = out.data();

    std::uint32_t seen = 0;  // every group ORed in: bit 24 tells of a bad character
    std::size_t g = 0;
#if defined(__SSE2__)
    // Stops with at least one whole group to go, which takes the last store's spare bytes.
    for (; g + 5 <= fullGroups; g += 4, in += 16, o += 12) {
        if (!decode16(in, o)) return badCharacter(text, text.size() - padCount);
    }
#endif
    for (; g + 4 <= fullGroups; g += 4, in += 16, o += 12) {
        const std::uint32_t a = group(in), b = group(in + 4), c = group(in + 8), d = group(in + 12);
        seen |= a | b | c | d;
        // Four 24-bit groups are twelve bytes: three big-endian words.
        putBigEndian(a << 8 | (b >> 16 & 0xff), o);
        putBigEndian(b << 16 | (c >> 8 & 0xffff), o + 4);
        putBigEndian(c << 24 | (d & 0xffffff), o + 8);
    }
    for (; g < fullGroups; ++g, in += 4, o += 3) {
        const std::uint32_t a = group(in);
        seen |= a;
        put3(a, o);
    }
    const std::size_t dataEnd = text.size() - padCount;
    if (seen & kBad) return badCharacter(text, dataEnd);

    if (padCount > 0) {
        // The last group: two or three characters, then '='. The bits after the last whole
        // byte must be zero, so that each byte sequence has exactly one text.
        std::uint32_t bits = kD0[in[0]] | kD1[in[1]];
        if (padCount == 1) bits |= kD2[in[2]];
        if (bits & kBad) return badCharacter(text, dataEnd);
        if (bits & (padCount == 1 ? 0x0000ffu : 0x00ffffu)) {
            return std::string("Base64 text has non-zero bits after its last byte");
        }
        o[0] = static_cast<std::uint8_t>(bits >> 16);
        if (padCount == 1) o[1] = static_cast<std::uint8_t>(bits >> 8);
    }
    return std::nullopt;
}

}  // namespace

std::string base64Encode(ByteView data) {
    std::string text((data.size() + 2) / 3 * 4, '\0');
    char* out = text.data();
    const std::uint8_t* in = data.data();
    const std::uint8_t* const wholeEnd = in + data.size() / 3 * 3;
    for (; in != wholeEnd; in += 3, out += 4) {
        const std::uint32_t bits = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        std::memcpy(out, kPairs[bits >> 12].data(), 2);
        std::memcpy(out + 2, kPairs[bits & 0xfff].data(), 2);
    }
    const std::size_t rest = data.size() % 3;
    if (rest > 0) {
        const std::uint32_t bits =
            std::uint32_t{in[0]} << 16 | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
        std::memcpy(out, kPairs[bits >> 12].data(), 2);
        out[2] = rest == 2 ? kAlphabet[bits >> 6 & 63] : '=';
        out[3] = '=';
    }
    return text;
}

std::optional<std::string> base64Problem(std::string_view text) {
    Bytes scratch;
    return decode(text, scratch);
}

Bytes base64Decode(std::string_view text) {
    Bytes out;
    if (std::optional<std::string> problem = decode(text, out)) throw CryptoError(*problem);
    return out;
}

bool tryBase64Decode(std::string_view text, Bytes& out) {
    if (!decode(text, out)) return true;
    out.clear();
    return false;
}

}  // namespace platform::crypto
