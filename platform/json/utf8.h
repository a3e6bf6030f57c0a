#pragma once
// Decoding UTF-8 one character at a time, for code that must not split or misread characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

// The character that starts at text[pos], advancing pos past it. A malformed sequence
// (a stray continuation byte, an overlong form, an encoded surrogate, a code point above
// U+10FFFF, a truncated sequence) gives nothing and advances pos by one byte.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point (which must be a valid scalar value).
void appendUtf8(std::string& out, char32_t codePoint);

// How much of received text an error or log line quotes.
inline constexpr std::size_t kExcerptBytes = 300;

// `text` as an error or log line may quote it: at most `limit` bytes of whole characters (a
// malformed byte reads as U+FFFD), followed, when that is not all of it, by
// "... (N bytes in all)". A body of any size thus costs a line of bounded length.
std::string excerpt(std::string_view text, std::size_t limit = kExcerptBytes);
// The same of the start of a longer text, `totalBytes` long in all, or more than that when
// `orMore` (the rest was never seen): "... (N bytes in all)" or "... (over N bytes)".
std::string excerptOfStart(std::string_view start, std::uint64_t totalBytes, bool orMore,
                           std::size_t limit = kExcerptBytes);

}  // namespace platform::json
