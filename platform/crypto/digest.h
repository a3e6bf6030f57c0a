#pragma once
// Message digests and the keyed hash: MD5 (identifiers, not security), SHA-256, HMAC-SHA256.

#include <array>
#include <cstdint>

#include "platform/crypto/bytes.h"

namespace platform::crypto {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha256Digest = std::array<std::uint8_t, 32>;

Md5Digest md5(ByteView data);
Sha256Digest sha256(ByteView data);
Sha256Digest hmacSha256(ByteView key, ByteView data);

}  // namespace platform::crypto
