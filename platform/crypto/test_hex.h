/*
 * Turns pairs of hex digits in either case into bytes and throws std::invalid_argument on any
 * other character it reads.
 */
#pragma once
// Test helper: bytes written as hexadecimal digits.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/crypto/bytes.h"

namespace platform::crypto::testing {

inline Bytes fromHex(std::string_view hex) {
    auto digit = [](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("not a hex digit");
    };
    Bytes bytes;
    // Adding to i avoids size() - 1, which would wrap round for an empty text.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // The first digit is the high half: "1f" gives 1 << 4 | 15 = 31.
        bytes.push_back(static_cast<std::uint8_t>(digit(hex[i]) << 4 | digit(hex[i + 1])));
    }
    return bytes;
}

}  // namespace platform::crypto::testing
