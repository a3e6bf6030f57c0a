#include "platform/json/writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/json/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::json {

namespace {

bool isPlain(unsigned char c) {
    return c >= 32 && c <= 126 && c != '"' && c != '\\';
}

// Every piece is written through a cursor into a buffer that has room for it, checked once
// per piece, with this much more after it: the block copies below store sixteen bytes at a
// time and move on by as many as were meant.
constexpr std::size_t kSlack = 16;

#if defined(__SSE2__)
// A bit per byte of `c`, set where the byte is written as it stands.
inline unsigned plainMask(__m128i c) {
    // Bytes from 0x80 up compare as negative, so they fail the first test.
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(31)), _mm_cmplt_epi8(c, _mm_set1_epi8(127)));
    const __m128i escaped =
        _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('"')), _mm_cmpeq_epi8(c, _mm_set1_epi8('\\')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(escaped, printable)));
}
#endif

class Writer {
  public:
    explicit Writer(std::string& buffer) : buffer_(buffer) {
        if (buffer_.size() < kFirstRoom) buffer_.resize(kFirstRoom);
        end_ = buffer_.data() + buffer_.size();
    }

    char* start() { return buffer_.data(); }

    char* value(char* at, const Value& v, std::size_t depth) {
        switch (v.kind()) {
            case Kind::Null:
                return literal(at, "null");
            case Kind::Bool:
                return v.asBool() ? literal(at, "true") : literal(at, "false");
            case Kind::Integer:
                return number(at, v.asInteger());
            case Kind::Double:
                return number(at, v.asDouble());
            case Kind::Float:
                return number(at, v.asFloat());
            case Kind::String:
                return string(at, v.asString());
            case Kind::Array:
                return array(at, v.asArray(), depth);
            case Kind::Object:
                return object(at, v.asObject(), depth);
        }
        return at;
    }

    char* object(char* at, const Object& o, std::size_t depth) {
        at = literal(at, "{\n");
        bool first = true;
        for (const auto& member : o) {
            if (!first) at = literal(at, ",\n");
            first = false;
            at = indent(at, depth + 1);
            at = string(at, member.key);
            at = literal(at, ":");
            at = value(at, member.value, depth + 1);
        }
        at = literal(at, "\n");
        at = indent(at, depth);
        return literal(at, "}");
    }

  private:
    static constexpr std::size_t kFirstRoom = 1024;

    char* array(char* at, const Array& a, std::size_t depth) {
        at = literal(at, "[\n");
        bool first = true;
        for (const auto& element : a) {
            if (!first) at = literal(at, ",\n");
            first = false;
            at = indent(at, depth + 1);
            at = value(at, element, depth + 1);
        }
        at = literal(at, "\n");
        at = indent(at, depth);
        return literal(at, "]");
    }

    // `at` with room for `size` bytes and the slack after them.
    char* room(char* at, std::size_t size) {
        if (static_cast<std::size_t>(end_ - at) < size + kSlack) [[unlikely]]
            return grow(at, size + kSlack);
        return at;
    }
    [[gnu::noinline]] char* grow(char* at, std::size_t size) {
        const std::size_t used = static_cast<std::size_t>(at - buffer_.data());
        buffer_.resize(std::max(buffer_.size() * 2, used + size));
        end_ = buffer_.data() + buffer_.size();
        return buffer_.data() + used;
    }

    template <std::size_t N>
    char* literal(char* at, const char (&text)[N]) {
        at = room(at, N - 1);
        std::memcpy(at, text, N - 1);
        return at + N - 1;
    }

    char* indent(char* at, std::size_t depth) {
        at = room(at, depth);
        if (depth <= kSlack) {
            static constexpr char kTabs[kSlack + 1] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
            std::memcpy(at, kTabs, kSlack);
        } else {
            std::memset(at, '\t', depth);
        }
        return at + depth;
    }

    template <class Number>
    char* number(char* at, Number n) {
        if constexpr (std::is_floating_point_v<Number>) {
            if (!std::isfinite(n)) return literal(at, "null");
        }
        constexpr std::size_t kLongest = 32;
        at = room(at, kLongest);
        return std::to_chars(at, at + kLongest, n).ptr;
    }

    char* escapeUnit(char* at, std::uint32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        at[0] = '\\';
        at[1] = 'u';
        at[2] = kHex[(unit >> 12) & 0xF];
        at[3] = kHex[(unit >> 8) & 0xF];
        at[4] = kHex[(unit >> 4) & 0xF];
        at[5] = kHex[unit & 0xF];
        return at + 6;
    }

    // Writes the character at `i`, which is not plain, moving `i` past it. The room for the
    // longest escape of every byte is already there.
    char* escape(char* at, std::string_view s, std::size_t& i) {
        const auto c = static_cast<unsigned char>(s[i]);
        char shortForm = 0;
        switch (c) {
            case '"':
            case '\\':
                shortForm = static_cast<char>(c);
                break;
            case '\b':
                shortForm = 'b';
                break;
            case '\f':
                shortForm = 'f';
                break;
            case '\n':
                shortForm = 'n';
                break;
            case '\r':
                shortForm = 'r';
                break;
            case '\t':
                shortForm = 't';
                break;
            default:
                break;
        }
        if (shortForm) {
            ++i;
            at[0] = '\\';
            at[1] = shortForm;
            return at + 2;
        }
        if (c < 0x80) {
            ++i;
            return escapeUnit(at, c);
        }
        const auto cp = decodeUtf8(s, i);  // moves past the sequence, or one byte of it
        if (!cp) return escapeUnit(at, 0xFFFD);
        if (*cp >= 0x10000) {
            const std::uint32_t v = *cp - 0x10000;
            at = escapeUnit(at, 0xD800 + (v >> 10));
            return escapeUnit(at, 0xDC00 + (v & 0x3FF));
        }
        return escapeUnit(at, *cp);
    }

    // A std::string rather than a view: its buffer has room for its capacity and the final
    // zero, which lets a short string be read sixteen bytes at once.
    char* string(char* at, const std::string& s) {
        // The longest form is six characters a byte (\u and four digits), plus the quotes.
        at = room(at, s.size() * 6 + 2);
        *at++ = '"';
        const char* const text = s.data();
        const std::size_t size = s.size();
        std::size_t i = 0;
        while (i < size) {
#if defined(__SSE2__)
            // Sixteen bytes are loaded where that stays inside the string's buffer, stored,
            // and the cursor moves past the plain ones among those that belong to the string.
            const std::size_t left = size - i;
            const std::size_t readable = s.capacity() + 1 - i;
            if (left >= 16 || readable >= 16) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), c);
                const unsigned plain = plainMask(c) | (left >= 16 ? 0 : ~0u << left);
                const std::size_t run =
                    std::min<std::size_t>(static_cast<std::size_t>(std::countr_one(plain)), left);
                i += run;
                at += run;
            } else if (size >= 16) {
                // The end of a long string in a buffer of its exact size: the last sixteen
                // bytes of it, of which the ones from `i` on are new.
                const __m128i c =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
                const unsigned plain = (plainMask(c) >> (16 - left)) | (~0u << left);
                const std::size_t run =
                    std::min<std::size_t>(static_cast<std::size_t>(std::countr_one(plain)), left);
                std::memcpy(at, text + i, run);
                i += run;
                at += run;
            } else {
                while (i < size && isPlain(static_cast<unsigned char>(text[i])))
                    *at++ = text[i++];
            }
#else
            while (i < size && isPlain(static_cast<unsigned char>(text[i])))
                *at++ = text[i++];
#endif
            if (i < size && !isPlain(static_cast<unsigned char>(text[i]))) at = escape(at, s, i);
        }
        *at++ = '"';
        return at;
    }

    std::string& buffer_;
    char* end_;
};

// The text goes into a buffer kept per thread and is copied out once at its final size:
// growing the result while writing cost more than the writing did. A buffer that grew past
// the limit is let go, so that one large document does not stay in memory. Nothing written
// calls write() again, so the one buffer is never in use twice.
template <class Write>
std::string writeThroughBuffer(Write write) {
    constexpr std::size_t kKeptLimit = 64 * 1024;
    thread_local std::string buffer;
    Writer writer(buffer);
    const char* end = write(writer, writer.start());
    std::string text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (buffer.size() > kKeptLimit) std::string().swap(buffer);
    return text;
}

}  // namespace

std::string write(const Value& value) {
    return writeThroughBuffer([&](Writer& writer, char* at) { return writer.value(at, value, 0); });
}

std::string write(const Object& object) {
    return writeThroughBuffer(
        [&](Writer& writer, char* at) { return writer.object(at, object, 0); });
}

}  // namespace platform::json
