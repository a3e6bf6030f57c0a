/*
 * Turns dotted text into a Version and back. Parsing cuts the text at its dots, converts each
 * piece on its own and picks the constructor by the number of pieces. The constructors range-check
 * what they are given and leave the rest kUndefined, and both the component count and the text are
 * derived from that marker.
 */
#include "platform/json/version.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace platform::json {

namespace {

int checked(int component) {
    if (component < 0) throw std::invalid_argument("version components must not be negative");
    return component;
}

// Decimal digits only, at least one, within int range.
std::optional<int> parseComponent(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value is at most 2147483647 when the next one is added and
        // the 64-bit product cannot overflow. "2147483648" fails on its last digit.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

Version::Version(int major, int minor) : major_(checked(major)), minor_(checked(minor)) {}

Version::Version(int major, int minor, int build)
    : major_(checked(major)), minor_(checked(minor)), build_(checked(build)) {}

Version::Version(int major, int minor, int build, int revision)
    : major_(checked(major)),
      minor_(checked(minor)),
      build_(checked(build)),
      revision_(checked(revision)) {}

std::optional<Version> Version::parse(std::string_view text) {
    std::array<int, 4> parts{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const auto piece =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Refuses a fifth piece before it could be stored past the end of parts.
        if (count == parts.size()) return std::nullopt;
        const auto component = parseComponent(piece);
        if (!component) return std::nullopt;
        parts[count++] = *component;
        if (dot == std::string_view::npos) break;
        // After a trailing dot start equals text.size(), which substr still accepts. The piece is
        // then empty and parseComponent refuses it, as in "1.2.".
        start = dot + 1;
    }
    switch (count) {
        case 2:
            return Version(parts[0], parts[1]);
        case 3:
            return Version(parts[0], parts[1], parts[2]);
        case 4:
            return Version(parts[0], parts[1], parts[2], parts[3]);
        // Reached with a count of 1, as for "1".
        default:
            return std::nullopt;
    }
}

int Version::componentCount() const {
    // No constructor sets a revision without a build, so the first undefined component settles the
    // count.
    if (build_ == kUndefined) return 2;
    if (revision_ == kUndefined) return 3;
    return 4;
}

std::string Version::toString() const {
    std::string text = std::to_string(major_) + '.' + std::to_string(minor_);
    if (build_ != kUndefined) text += '.' + std::to_string(build_);
    if (revision_ != kUndefined) text += '.' + std::to_string(revision_);
    return text;
}

}  // namespace platform::json
