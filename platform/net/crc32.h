#pragma once
// CRC-32 (IEEE 802.3, the one of zip and PNG), for the bundle container's checksums.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::net {

// Continues `crc` (0 to begin) over `bytes`. Carry-less multiplication where the processor has
// it (ISA-L), an order of magnitude faster than a table.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// The CRC of A followed by B, from A's CRC, B's CRC and B's length, without reading either.
std::uint32_t crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::size_t lengthB);

// The same CRC through a slicing-by-eight table: the reference the fast routine is checked
// against.
std::uint32_t crc32Table(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace platform::net
