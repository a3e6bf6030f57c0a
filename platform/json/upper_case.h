#pragma once
// Culture-independent upper case of one character, for key conversion.

namespace platform::json {

// The Unicode simple upper-case mapping of `codePoint`: one character for one, so "ß" and
// "ǆ" give "ß" and "Ǆ", never "SS" or a title-case form. A character without an upper case
// (or no valid scalar value) is given back as it is.
char32_t simpleUpperCase(char32_t codePoint);

}  // namespace platform::json
