#pragma once
// A 128-bit version hash, as the asset server announces it for each bundle: written as 32
// hexadecimal digits, the form under which the bundle cache files it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    // 32 hexadecimal digits of either case; anything else gives nothing.
    static std::optional<Hash128> parse(std::string_view hex);
    // The hash of a plain version number: zero but for the number in the last four bytes.
    static Hash128 fromVersion(std::uint32_t version);

    // 32 lower-case hexadecimal digits.
    std::string toString() const;
    bool isZero() const;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

}  // namespace platform::net
