/*
 * Gives the simple upper case of one code point through ICU's locale-independent character data.
 */
#include "platform/json/upper_case.h"

#include <unicode/uchar.h>

namespace platform::json {

char32_t simpleUpperCase(char32_t codePoint) {
    // UChar32 is signed, so values from 0x80000000 up would turn negative in the cast.
    if (codePoint > 0x10FFFF) return codePoint;
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(codePoint)));
}

}  // namespace platform::json
