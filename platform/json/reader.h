#pragma once
// Reads JSON text into the value model.
//
// Numbers: one with a "." is a double; one without is a 64-bit signed integer, and a number
// that is valid JSON but no such integer (1e5, 99999999999999999999) reads as 0, as does a
// double too large for its type. Objects keep document order; a repeated member name keeps
// its first position and its last value.

#include <cstddef>
#include <stdexcept>
#include <string>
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

// Member names renamed while they are read, for documents whose names follow another
// convention than the one their reader looks them up by: one pass instead of reading and then
// renaming every object of the tree.
struct KeyRewrite {
    // Writes the new name of `key` into `out`, replacing what `out` held. Called in the middle
    // of a read, so it must not read JSON itself.
    void (*rename)(std::string_view key, std::string& out);
    // Whether objects inside an array that is itself an element of an array are renamed too;
    // when not, nothing below such an array is.
    bool insideNestedArrays;
};

// The same document with its member names renamed: the same tree as parse(text) followed by
// Object::renameKeys on every object `keys` reaches, so names that meet after renaming
// collapse as renameKeys does (first position, last value, taken from the document's members
// after their own repeats have collapsed).
Value parse(std::string_view text, const KeyRewrite& keys);

// How a number that is valid JSON, has no "." and is no 64-bit signed integer is read.
enum class WideNumbers {
    Zero,    // as 0: the rule the app reads answers by
    Double,  // as the nearest double (1e5 as 100000.0, 1E400 as infinity), so that a reader
             // that insists on integers refuses it instead of taking it for 0
};

Value parse(std::string_view text, const KeyRewrite& keys, WideNumbers wideNumbers);

}  // namespace platform::json
