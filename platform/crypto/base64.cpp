#include "platform/crypto/base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/crypto/base64_kernels.h"
#include "platform/crypto/error.h"

// Our own coders rather than OpenSSL's EVP_EncodeBlock and EVP_DecodeBlock: those took longer
// for a 2 KB body than deciphering it, and they are not strict (the decoder skips blanks and
// counts the pad characters as bytes). The bulk of a text goes through the vector kernels of
// the machine (base64_kernels.h); the plain code here frames it and does the rest.

namespace platform::crypto {
namespace base64_detail {
namespace {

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

std::string badCharacter(std::string_view text, std::size_t end) {
    std::size_t i = 0;
    while (i < end && kD3[static_cast<unsigned char>(text[i])] != kBad)
        ++i;
    return "invalid Base64 character at offset " + std::to_string(i);
}

// Decodes `text` into `out` (resized to fit); on failure returns why, and `out` then holds
// nothing useful.
std::optional<std::string> decode(const Kernels& kernels, std::string_view text, Bytes& out) {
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
    if (kernels.decode) {
        // It stops before a bad character, which the plain code below then finds.
        g = kernels.decode(in, fullGroups, o, out.size());
        in += g * 4;
        o += g * 3;
    }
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

std::string encode(const Kernels& kernels, ByteView data) {
    std::string text((data.size() + 2) / 3 * 4, '\0');
    char* out = text.data();
    const std::uint8_t* in = data.data();
    if (kernels.encode && !data.empty()) {
        const std::size_t done = kernels.encode(in, data.size(), out);
        in += done;
        out += done / 3 * 4;
    }
    const std::uint8_t* const wholeEnd = data.data() + data.size() / 3 * 3;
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

// The fastest path of this machine, chosen once.
Path bestPath() {
#if defined(__x86_64__)
    return cpuHasAvx2() ? Path::Avx2 : Path::Sse2;
#elif defined(__aarch64__)
    return Path::Neon;
#else
    return Path::Plain;
#endif
}

const Kernels& best() {
    static const Kernels kernels = kernelsFor(bestPath());
    return kernels;
}

}  // namespace

const char* pathName(Path path) {
    switch (path) {
        case Path::Plain:
            return "plain";
        case Path::Sse2:
            return "SSE2";
        case Path::Avx2:
            return "AVX2";
        case Path::Neon:
            return "NEON";
    }
    return "unknown";
}

Kernels kernelsFor(Path path) {
    switch (path) {
#if defined(__x86_64__)
        case Path::Sse2:
            return {nullptr, &decodeSse2};
        case Path::Avx2:
            return {&encodeAvx2, &decodeAvx2};
#endif
#if defined(__aarch64__)
        case Path::Neon:
            return {&encodeNeon, &decodeNeon};
#endif
        default:
            return {nullptr, nullptr};
    }
}

std::vector<Path> availablePaths() {
    std::vector<Path> paths = {Path::Plain};
#if defined(__x86_64__)
    paths.push_back(Path::Sse2);
#endif
    if (bestPath() != paths.back()) paths.push_back(bestPath());
    return paths;
}

std::string encodeWith(Path path, ByteView data) {
    return encode(kernelsFor(path), data);
}

std::optional<std::string> decodeWith(Path path, std::string_view text, Bytes& out) {
    return decode(kernelsFor(path), text, out);
}

}  // namespace base64_detail

using base64_detail::best;

std::string base64Encode(ByteView data) {
    return base64_detail::encode(best(), data);
}

std::optional<std::string> base64Problem(std::string_view text) {
    Bytes scratch;
    return base64_detail::decode(best(), text, scratch);
}

Bytes base64Decode(std::string_view text) {
    Bytes out;
    if (std::optional<std::string> problem = base64_detail::decode(best(), text, out))
        throw CryptoError(*problem);
    return out;
}

bool tryBase64Decode(std::string_view text, Bytes& out) {
    if (!base64_detail::decode(best(), text, out)) return true;
    out.clear();
    return false;
}

}  // namespace platform::crypto
