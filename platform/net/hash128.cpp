/*
 * Converts a 128-bit hash between its bytes and hexadecimal text, high half of each byte first, so
 * that toString output parses back to an equal value.
 */
#include "platform/net/hash128.h"

namespace platform::net {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Hash128> Hash128::parse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    Hash128 h;
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = hexDigit(hex[2 * i]);
        int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        h.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return h;
}

Hash128 Hash128::fromVersion(std::uint32_t version) {
    Hash128 h;
    // Stores the number with its lowest byte last: version 258 (0x102) gives bytes[14] = 1 and
    // bytes[15] = 2, so the text ends in 0102.
    for (int i = 0; i < 4; ++i)
        h.bytes[15 - i] = static_cast<std::uint8_t>(version >> (8 * i));
    return h;
}

std::string Hash128::toString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool Hash128::isZero() const {
    for (auto b : bytes)
        if (b) return false;
    return true;
}

}  // namespace platform::net
