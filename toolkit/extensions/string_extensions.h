#pragma once
// Text helpers of the protocol: key conversion, UTF-8, Base64, versions, date-times, numbers
// and the Left/Right cuts. Failures are FormatException (text that does not parse) and
// ArgumentException (a negative length).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/date_time.h"
#include "platform/json/version.h"

namespace Corvane::Extensions {

struct StringExtensions {
    StringExtensions() = delete;

    // snake_case to PascalCase: split at every "_" (empty pieces dropped), upper-case the
    // first character of each piece (the Unicode simple mapping, whatever the locale), join.
    // result_code -> ResultCode, resultCode -> ResultCode, RESULT_CODE -> RESULTCODE,
    // __a__b -> AB, "___" -> "", éa_éb -> ÉaÉb.
    static std::string SnakeToPascal(std::string_view text);
    // The same on `text` itself: no allocation while the pieces start with ASCII.
    static void SnakeToPascalInPlace(std::string& text);
    // The same written into `out`, replacing what it held: the reader's key conversion, which
    // thus copies each name once.
    static void SnakeToPascalInto(std::string_view text, std::string& out);

    static std::vector<std::uint8_t> ToBytes(std::string_view text);
    // Decodes UTF-8; a byte that is no part of a valid sequence becomes U+FFFD.
    static std::string FromBytes(std::span<const std::uint8_t> bytes);

    static std::string ToBase64(std::string_view text);  // of its UTF-8 bytes
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    // The decoded bytes read as UTF-8; text that is no valid Base64 is a FormatException.
    static std::string FromBase64(std::string_view text);

    // Two to four dot-separated non-negative integers; leading zeros are dropped.
    static platform::json::Version ToVersion(std::string_view text);
    // ISO 8601 (platform::json::DateTime::parse): a zone designator converts to the device's
    // local time, none leaves a plain clock reading.
    static platform::json::DateTime ToDateTime(std::string_view text);

    // Decimal numbers; blanks around them and a leading sign are accepted, nothing else.
    static std::int32_t Int(std::string_view text);
    static float Float(std::string_view text);
    static double Double(std::string_view text);

    // The first / last `length` characters (not bytes), or the whole text when it is shorter.
    // A negative length is an ArgumentException, checked before the text is looked at.
    static std::string Left(std::string_view text, int length);
    static std::string Right(std::string_view text, int length);
};

}  // namespace Corvane::Extensions
