#pragma once
// Writes the value model as JSON text in one fixed layout, which is what reaches the server:
//
//   {                        an object: "{", a line feed, the members separated by "," and a
//   \t"Key":"value",         line feed, each on its own line indented by one tab per level,
//   \t"List":[               key and value joined by ":" with no blanks; then a line feed, the
//   \t\t1,                   indentation of the enclosing level and "}". Arrays alike, with
//   \t\t2                    "[" and "]". An empty container keeps the same frame: "{", two
//   \t]                      line feeds, the indentation, "}".
//   }
//
// Strings escape '"' and '\' with a backslash, backspace, form feed, line feed, carriage return
// and tab as \b \f \n \r \t, and every other character outside ASCII 32-126 as \u and four
// lower-case hexadecimal digits (UTF-16 code units, so a character beyond U+FFFF is a
// surrogate pair; a byte that is no valid UTF-8 is written as \ufffd). Integers are plain
// decimal; doubles and floats their shortest round-trip form (a NaN or an infinity, which JSON
// cannot carry, is written as null); bools true and false; null null.

#include <string>

#include "platform/json/value.h"

namespace platform::json {

std::string write(const Value& value);
std::string write(const Object& object);

// For writers of a fixed shape: copies `text` to `at` and returns the end of the copy when
// write() would put it between its quotes byte for byte, escaping nothing; otherwise nullptr,
// with `at` partly written. Copies sixteen bytes at a time, so `at` needs room for
// text.size() + 15 bytes; what lies past the copy's end is left undefined.
char* copyWrittenAsItStands(char* at, const std::string& text);

}  // namespace platform::json
