#pragma once
// Reads JSON text into the value model.
//
// Numbers: one with a "." is a double; one without is a 64-bit signed integer, and a number
// that is valid JSON but no such integer (1e5, 99999999999999999999) reads as 0, as does a
// double too large for its type. Objects keep document order; a repeated member name keeps
// its first position and its last value.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "platform/json/value.h"

namespace platform::json {

// Malformed text, trailing content, invalid UTF-8, or nesting deeper than kMaxDepth.
class ParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused, which bounds the recursion of
// reading, copying, writing and destroying a tree.
inline constexpr std::size_t kMaxDepth = 256;

// One JSON document (a leading byte order mark is skipped); ParseError when `text` is not one.
Value parse(std::string_view text);

}  // namespace platform::json
