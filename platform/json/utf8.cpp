/*
 * Converts between UTF-8 bytes and code points, and cuts text down to a quote of bounded length.
 * The excerpt code walks its input with decodeUtf8, copies well-formed sequences byte for byte and
 * needs appendUtf8 only for the replacement character. The decoder moves the position forward on
 * every call, even on malformed input, and that is what ends the walk.
 */
#include "platform/json/utf8.h"

#include <algorithm>

namespace platform::json {

// `pos` must be below text.size(), since the lead byte is read without a check.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only begin overlong forms, so they fall through to the refusal below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        ++pos;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        // Six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Some bad sequences pass the lead byte test: E0 80 80 gives 0, below its min of 0x800, and F4
    // 90 80 80 gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += length;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string excerpt(std::string_view text, std::size_t limit) {
    return excerptOfStart(text, text.size(), false, limit);
}

std::string excerptOfStart(std::string_view text, std::uint64_t totalBytes, bool orMore,
                           std::size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::optional<char32_t> cp = decodeUtf8(text, next);
        const std::size_t before = out.size();
        if (cp)
            out.append(text.substr(pos, next - pos));
        else
            appendUtf8(out, 0xFFFD);
        // Measured on the output, because a malformed byte grows from one byte to three.
        if (out.size() > limit) {
            out.resize(before);  // that character would not fit whole
            break;
        }
        pos = next;
    }
    // This note comes on top of `limit`.
    if (orMore)
        out += "... (over " + std::to_string(std::max<std::uint64_t>(totalBytes, text.size())) +
               " bytes)";
    else if (pos < text.size() || totalBytes > text.size())
        out += "... (" + std::to_string(std::max<std::uint64_t>(totalBytes, text.size())) +
               " bytes in all)";
    return out;
}

}  // namespace platform::json
