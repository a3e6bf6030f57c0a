/*
 * Converts protocol text to names, bytes, versions, date-times and numbers, and cuts it by
 * characters. Name conversion works inside one string and moves to a second buffer only when a
 * piece starts beyond ASCII, since its capital may need more bytes. The number readers share one
 * template, and the Left and Right cuts share one way of stepping through UTF-8. Text that a
 * parser refuses ends in a FormatException that gives the reason.
 */
#include "toolkit/extensions/string_extensions.h"

#include <charconv>
#include <system_error>

#include "platform/crypto/base64.h"
#include "platform/json/upper_case.h"
#include "platform/json/utf8.h"
#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions {

namespace {

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isAscii(char c) {
    // char may be signed: without the cast a byte such as 0xC3 would be negative and pass as
    // ASCII.
    return static_cast<unsigned char>(c) < 0x80;
}

// The general conversion of `text`, appended to `out`: a piece's first character may change
// its length in UTF-8 (ı to I is shorter, ɐ to Ɐ longer). A malformed byte stays as it is.
void appendPascal(std::string_view text, std::string& out) {
    bool pieceStart = true;
    for (std::size_t in = 0; in < text.size();) {
        const char c = text[in];
        // Looking at single bytes is enough, as the "_" byte never occurs inside a multi-byte
        // UTF-8 sequence.
        if (c == '_') {
            pieceStart = true;
            ++in;
        } else if (!pieceStart) {
            out += c;
            ++in;
        } else {
            pieceStart = false;
            const std::size_t start = in;
            if (const auto cp = platform::json::decodeUtf8(text, in))
                platform::json::appendUtf8(out, platform::json::simpleUpperCase(*cp));
            else
                out.append(text.substr(start, in - start));
        }
    }
}

// Converts text[in..], a piece's start, writing from text[out] (out <= in). ASCII names are
// converted where they stand without allocating; a non-ASCII piece start hands the rest to
// the general conversion.
void pascalInPlaceFrom(std::string& text, std::size_t out, std::size_t in) {
    // `out` falls one behind `in` at each "_", so a write never passes the read: "a_b" puts A at
    // 0, skips 1, puts B at 1 and is cut to 2 bytes.
    bool pieceStart = true;
    for (; in < text.size(); ++in) {
        const char c = text[in];
        if (c == '_') {
            pieceStart = true;
            continue;
        }
        if (pieceStart && !isAscii(c)) {
            // Built in a separate string because the view still reads `text`; only then is `text`
            // cut to its finished part. In "a_ɐ" the 2-byte ɐ becomes the 3-byte Ɐ.
            std::string rest;
            appendPascal(std::string_view(text).substr(in), rest);
            text.resize(out);
            text += rest;
            return;
        }
        text[out++] = pieceStart ? upperAscii(c) : c;
        pieceStart = false;
    }
    text.resize(out);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text comes from a peer and may be of any length: the message quotes its start.
std::string quoted(std::string_view text) {
    return "\"" + platform::json::excerpt(text) + "\"";
}

// Parses the whole of `text` (blanks around it and one leading "+" allowed) with from_chars.
template <class Number>
Number parseNumber(std::string_view text, const char* what) {
    std::string_view t = trimmed(text);
    // from_chars takes "-" but not "+"; "+-1" must still fail.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Checked before the unread rest, so "2147483648x" read as a 32-bit integer is reported as out
    // of range.
    if (error == std::errc::result_out_of_range)
        throw FormatException(quoted(text) + " is out of the range of " + what);
    // from_chars stops at the first character it cannot use, so "12a" gives 12 with "a" left over;
    // requiring the end of the text refuses it.
    if (error != std::errc() || end != t.data() + t.size() || t.empty())
        throw FormatException(quoted(text) + " is not " + what);
    return value;
}

// Has to run before the cast to size_t, where -1 would become a huge count and Left and Right
// would return the whole text.
void checkLength(int length) {
    if (length < 0) throw ArgumentException("引数'length'は0以上でなければなりません。");
}

// Byte offsets of the character boundaries of `text`, counted from the front.
std::size_t bytesOfFirstChars(std::string_view text, std::size_t chars) {
    std::size_t pos = 0;
    while (chars > 0 && pos < text.size()) {
        platform::json::decodeUtf8(text, pos);
        --chars;
    }
    return pos;
}

// Steps with decodeUtf8 as bytesOfFirstChars does. Right takes a count from here and spends it
// there, so the two must agree on what one character is, malformed bytes included.
std::size_t charCount(std::string_view text) {
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < text.size()) {
        platform::json::decodeUtf8(text, pos);
        ++count;
    }
    return count;
}

}  // namespace

std::string StringExtensions::SnakeToPascal(std::string_view text) {
    std::string result(text);
    SnakeToPascalInPlace(result);
    return result;
}

void StringExtensions::SnakeToPascalInPlace(std::string& text) {
    pascalInPlaceFrom(text, 0, 0);
}

void StringExtensions::SnakeToPascalInto(std::string_view text, std::string& out) {
    out.assign(text);
    if (out.empty()) return;
    if (!isAscii(out[0])) return pascalInPlaceFrom(out, 0, 0);
    // Most names are one piece: only the first character changes.
    out[0] = upperAscii(out[0]);
    // For "result_code" the writing starts at 6 and the reading at 7, so "Code" goes over "_code".
    // With a leading "_" they start at 0 and 1.
    const std::size_t firstUnderscore = text.find('_');
    if (firstUnderscore == std::string_view::npos) return;
    pascalInPlaceFrom(out, firstUnderscore, firstUnderscore + 1);
}

std::vector<std::uint8_t> StringExtensions::ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string StringExtensions::FromBytes(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    // Only a first estimate: a replacement takes 3 bytes for the one it stands for, so the text
    // may grow further.
    text.reserve(raw.size());
    std::size_t pos = 0;
    // Relies on decodeUtf8 moving `pos` on failure too; otherwise the loop would not end.
    while (pos < raw.size()) {
        const std::size_t start = pos;
        if (platform::json::decodeUtf8(raw, pos))
            text.append(raw.substr(start, pos - start));
        else
            platform::json::appendUtf8(text, U'\uFFFD');
    }
    return text;
}

std::string StringExtensions::ToBase64(std::string_view text) {
    return platform::crypto::base64Encode(platform::crypto::bytesOf(text));
}

std::string StringExtensions::ToBase64(std::span<const std::uint8_t> bytes) {
    return platform::crypto::base64Encode(bytes);
}

// Bytes that are not UTF-8 do not survive: "AP8=" holds 00 FF and comes back as 00 and U+FFFD.
std::string StringExtensions::FromBase64(std::string_view text) {
    platform::crypto::Bytes bytes;
    if (!platform::crypto::tryBase64Decode(text, bytes)) {
        const auto problem = platform::crypto::base64Problem(text);
        throw FormatException("not Base64: " + problem.value_or("invalid text"));
    }
    return FromBytes(bytes);
}

platform::json::Version StringExtensions::ToVersion(std::string_view text) {
    if (auto version = platform::json::Version::parse(text)) return *version;
    throw FormatException(quoted(text) + " is not a version");
}

platform::json::DateTime StringExtensions::ToDateTime(std::string_view text) {
    if (auto dateTime = platform::json::DateTime::parse(text)) return *dateTime;
    throw FormatException(quoted(text) + " is not a date-time");
}

std::int32_t StringExtensions::Int(std::string_view text) {
    return parseNumber<std::int32_t>(text, "a 32-bit integer");
}

float StringExtensions::Float(std::string_view text) {
    return parseNumber<float>(text, "a float");
}

double StringExtensions::Double(std::string_view text) {
    return parseNumber<double>(text, "a double");
}

std::string StringExtensions::Left(std::string_view text, int length) {
    checkLength(length);
    return std::string(text.substr(0, bytesOfFirstChars(text, static_cast<std::size_t>(length))));
}

std::string StringExtensions::Right(std::string_view text, int length) {
    checkLength(length);
    const std::size_t count = charCount(text);
    const auto wanted = static_cast<std::size_t>(length);
    // Also keeps count - wanted from wrapping below zero. With three characters and a length of 2,
    // one is skipped and the rest returned.
    if (wanted >= count) return std::string(text);
    return std::string(text.substr(bytesOfFirstChars(text, count - wanted)));
}

}  // namespace Corvane::Extensions
