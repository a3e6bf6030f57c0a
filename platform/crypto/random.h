#pragma once
// Cryptographically secure random bytes from OpenSSL's generator.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/bytes.h"

namespace platform::crypto {

void fillRandom(std::span<std::uint8_t> out);
Bytes randomBytes(std::size_t count);

}  // namespace platform::crypto
