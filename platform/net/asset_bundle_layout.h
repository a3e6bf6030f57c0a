#pragma once
// Internal to platform/net: the fixed numbers of the bundle container, shared by its reader
// and writer (asset_bundle_format.md describes the layout).

#include <cstddef>
#include <cstdint>

namespace platform::net::bundle_layout {

inline constexpr char kMagic[4] = {'P', 'X', 'A', 'B'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kChecksumSize = 4;
inline constexpr std::uint64_t kMaxAssets = 65535;
inline constexpr std::uint64_t kMaxNameLength = 255;

}  // namespace platform::net::bundle_layout
