/*
 * Turns bytes into hexadecimal text by looking up each half byte in a digit table: 0x2b becomes
 * "2b", and empty input an empty string.
 */
#include "platform/crypto/bytes.h"

namespace platform::crypto {

std::string toHexLower(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

}  // namespace platform::crypto
