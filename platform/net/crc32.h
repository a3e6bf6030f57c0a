#pragma once
// CRC-32 (IEEE 802.3, the one of zip and PNG), for the bundle container's checksums.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::net {

// Continues `crc` (0 to begin) over `bytes`.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace platform::net
