/*
 * Builds JSON text by walking a value recursively and appending to one string. Containers call
 * back into value() for what they hold and pass the depth down, which sets the tabs; keys and
 * string values share one escaping routine. Each write() call uses a Writer of its own, so no
 * state is carried from one text to the next.
 */
#include "platform/json/writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/json/utf8.h"

namespace platform::json {

namespace {

class Writer {
  public:
    // Moves the text out, so call it once, after the whole value has been written.
    std::string take() { return std::move(out_); }

    // Writes no indentation before the value: the caller has already placed the cursor, after a
    // key's colon or after an element's tabs. depth is the level of the line the value starts on,
    // which a container needs for its closing bracket.
    void value(const Value& v, std::size_t depth) {
        switch (v.kind()) {
            case Kind::Null:
                out_ += "null";
                return;
            case Kind::Bool:
                out_ += v.asBool() ? "true" : "false";
                return;
            case Kind::Integer:
                number(v.asInteger());
                return;
            case Kind::Double:
                number(v.asDouble());
                return;
            case Kind::Float:
                number(v.asFloat());
                return;
            case Kind::String:
                string(v.asString());
                return;
            case Kind::Array:
                array(v.asArray(), depth);
                return;
            case Kind::Object:
                object(v.asObject(), depth);
                return;
        }
    }

    void object(const Object& o, std::size_t depth) {
        out_ += "{\n";
        bool first = true;
        for (const auto& member : o) {
            if (!first) out_ += ",\n";
            first = false;
            indent(depth + 1);
            string(member.key);
            out_ += ':';
            value(member.value, depth + 1);
        }
        // Written even when the loop added nothing, which gives an empty object its two line
        // feeds: "{\n\n}" at depth 0.
        out_ += '\n';
        indent(depth);
        out_ += '}';
    }

  private:
    void array(const Array& a, std::size_t depth) {
        out_ += "[\n";
        bool first = true;
        for (const auto& element : a) {
            if (!first) out_ += ",\n";
            first = false;
            indent(depth + 1);
            value(element, depth + 1);
        }
        out_ += '\n';
        indent(depth);
        out_ += ']';
    }

    void indent(std::size_t depth) { out_.append(depth, '\t'); }

    // Keeps the argument's own type, because the shortest form depends on it: 3.14f gives 3.14 as
    // a float but would give 3.140000104904175 if widened to double.
    template <class Number>
    void number(Number n) {
        if constexpr (std::is_floating_point_v<Number>) {
            // to_chars would spell these out as words such as "nan" or "inf", which JSON does not
            // allow.
            if (!std::isfinite(n)) {
                out_ += "null";
                return;
            }
        }
        // Large enough for the longest results, 20 characters for the smallest 64-bit integer and
        // 24 for a double, so the conversion cannot run out of room. to_chars adds no terminator;
        // result.ptr marks the end.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        out_.append(buffer, result.ptr);
    }

    void escapeUnit(std::uint32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char text[6] = {'\\',
                              'u',
                              kHex[(unit >> 12) & 0xF],
                              kHex[(unit >> 8) & 0xF],
                              kHex[(unit >> 4) & 0xF],
                              kHex[unit & 0xF]};
        out_.append(text, sizeof text);
    }

    void string(std::string_view s) {
        out_ += '"';
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 32 && c <= 126) {
                // Copy the run of plain characters in one go.
                std::size_t end = i;
                while (end < s.size()) {
                    const auto e = static_cast<unsigned char>(s[end]);
                    if (e < 32 || e > 126 || e == '"' || e == '\\') break;
                    ++end;
                }
                // The run is empty only if the character at i is itself a quote or a backslash,
                // and that one is escaped below.
                if (end > i) {
                    out_.append(s.data() + i, end - i);
                    i = end;
                    continue;
                }
                out_ += '\\';
                out_ += static_cast<char>(c);
                ++i;
                continue;
            }
            switch (c) {
                case '\b':
                    out_ += "\\b";
                    ++i;
                    continue;
                case '\f':
                    out_ += "\\f";
                    ++i;
                    continue;
                case '\n':
                    out_ += "\\n";
                    ++i;
                    continue;
                case '\r':
                    out_ += "\\r";
                    ++i;
                    continue;
                case '\t':
                    out_ += "\\t";
                    ++i;
                    continue;
                default:
                    break;
            }
            if (c < 0x80) {
                escapeUnit(c);
                ++i;
                continue;
            }
            // There is no ++i on this path: the loop moves on only because decodeUtf8 advances i,
            // also when it returns nothing.
            const auto cp = decodeUtf8(s, i);
            if (!cp) {
                escapeUnit(0xFFFD);
            } else if (*cp >= 0x10000) {
                const std::uint32_t v = *cp - 0x10000;
                escapeUnit(0xD800 + (v >> 10));
                escapeUnit(0xDC00 + (v & 0x3FF));
            } else {
                escapeUnit(*cp);
            }
        }
        out_ += '"';
    }

    std::string out_;
};

}  // namespace

std::string write(const Value& value) {
    Writer writer;
    writer.value(value, 0);
    return writer.take();
}

std::string write(const Object& object) {
    Writer writer;
    writer.object(object, 0);
    return writer.take();
}

}  // namespace platform::json
