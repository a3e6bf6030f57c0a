/*
 * Reads a range field in steps: unit, list check, split at the first dash, then the two positions
 * against the size. Syntax is judged before the size, so a malformed range stays malformed even
 * for an empty file.
 */
#include "server/byte_range.h"

#include <limits>
#include <optional>

#include "server/http_text.h"

namespace pallix::server {

namespace {

using Kind = ByteRange::Kind;

// Digits as a number, saturating at the largest: a position that large is past any file.
std::optional<std::uint64_t> position(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so nothing wraps: at 1844674407370955161 with digit 6 the
        // bound is 1844674407370955160, and the value becomes kMax. Once there it stays there,
        // while later characters are still checked to be digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

bool startsWithBytesUnit(std::string_view field) {
    constexpr std::string_view kUnit = "bytes=";
    return field.size() >= kUnit.size() && equalsIgnoringCase(field.substr(0, kUnit.size()), kUnit);
}

}  // namespace

ByteRange parseByteRange(std::string_view field, std::uint64_t size) {
    field = trimmedBlanks(field);
    if (field.empty()) return {};
    if (!startsWithBytesUnit(field)) return {Kind::Malformed};
    const std::string_view spec = trimmedBlanks(field.substr(6));
    if (spec.find(',') != std::string_view::npos) return {Kind::Whole};
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return {Kind::Malformed};
    const std::string_view firstText = trimmedBlanks(spec.substr(0, dash));
    const std::string_view lastText = trimmedBlanks(spec.substr(dash + 1));
    if (firstText.empty()) {
        // The last n bytes.
        const auto suffix = position(lastText);
        if (!suffix) return {Kind::Malformed};
        if (*suffix == 0 || size == 0) return {Kind::Unsatisfiable};
        const std::uint64_t length = *suffix < size ? *suffix : size;
        // For "-500" of 2000 bytes this is 1500 to 1999. The size is not 0 here, so size - 1
        // cannot wrap.
        return {Kind::Slice, size - length, size - 1};
    }
    const auto first = position(firstText);
    if (!first) return {Kind::Malformed};
    // An open end such as "5-" keeps this maximum and is cut to the file's end below.
    std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    if (!lastText.empty()) {
        const auto given = position(lastText);
        if (!given || *given < *first) return {Kind::Malformed};
        last = *given;
    }
    // This also catches each first position in an empty file, before size - 1 is computed.
    if (*first >= size) return {Kind::Unsatisfiable};
    return {Kind::Slice, *first, last < size ? last : size - 1};
}

}  // namespace pallix::server
