/*
 * Compares the writer's output byte for byte with expected text, since the layout itself is part
 * of the contract. Two tables of named cases cover the layout of each kind and the escaping of
 * strings, and further tests cover keys, member order and reading the text back. The last test
 * moves one character through strings of several lengths and buffer sizes, to reach the different
 * ways the writer copies plain runs. In the table and sweep tests a SCOPED_TRACE names the failing
 * case.
 */
#include "platform/json/writer.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "platform/json/version.h"

namespace platform::json {
namespace {

struct LayoutCase {
    const char* name;
    Value value;
    const char* expected;
};

// Covers the frame of empty containers, two line feeds with the closing indentation, and the
// number forms. A whole double loses its point (1.0 becomes 1) while negative zero keeps its sign.
TEST(Writer, LaysOutEveryKind) {
    const LayoutCase cases[] = {
        {"flat object", Object{{"AppVersion", "1.2.4.0"}, {"SessionId", ""}},
         "{\n\t\"AppVersion\":\"1.2.4.0\",\n\t\"SessionId\":\"\"\n}"},
        {"nesting", Object{{"A", 1}, {"B", Object{{"C", true}, {"D", Array{1, "x", nullptr}}}}},
         "{\n\t\"A\":1,\n\t\"B\":{\n\t\t\"C\":true,\n\t\t\"D\":[\n\t\t\t1,\n\t\t\t\"x\",\n"
         "\t\t\tnull\n\t\t]\n\t}\n}"},
        {"array of objects", Array{Object{{"K", false}}}, "[\n\t{\n\t\t\"K\":false\n\t}\n]"},
        {"empty object", Object{}, "{\n\n}"},
        {"empty array", Array{}, "[\n\n]"},
        {"empty containers inside", Object{{"O", Object{}}, {"L", Array{}}},
         "{\n\t\"O\":{\n\n\t},\n\t\"L\":[\n\n\t]\n}"},
        {"integers", Array{0, -1, std::numeric_limits<std::int64_t>::min()},
         "[\n\t0,\n\t-1,\n\t-9223372036854775808\n]"},
        {"doubles", Array{0.1, 1.0, -0.0, 1e21, 1.5e-7, 123456.789},
         "[\n\t0.1,\n\t1,\n\t-0,\n\t1e+21,\n\t1.5e-07,\n\t123456.789\n]"},
        {"floats", Array{3.14f, 0.1f}, "[\n\t3.14,\n\t0.1\n]"},
        {"no NaN or infinity in JSON",
         Array{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::infinity()},
         "[\n\tnull,\n\tnull\n]"},
        {"version as text", Object{{"V", Version(1, 2, 4, 0)}}, "{\n\t\"V\":\"1.2.4.0\"\n}"},
        {"scalar", Value(true), "true"},
        {"null", Value(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(c.value), c.expected);
    }
}

struct EscapeCase {
    const char* name;
    const char* text;
    const char* expected;
};

TEST(Writer, EscapesStrings) {
    const EscapeCase cases[] = {
        {"katakana", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", R"("\u30c6\u30b9\u30c8")"},
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"named controls", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"other controls and DEL", "\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"printable ASCII as is", " /~<>&'", R"(" /~<>&'")"},
        {"latin", "caf\xc3\xa9", R"("caf\u00e9")"},
        {"beyond U+FFFF as a surrogate pair", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        {"U+FFFF, the last single unit", "\xef\xbf\xbf", R"("\uffff")"},
        {"U+10000, the first pair", "\xf0\x90\x80\x80", R"("\ud800\udc00")"},
        {"U+10FFFF, the last pair", "\xf4\x8f\xbf\xbf", R"("\udbff\udfff")"},
        {"invalid UTF-8",
         "a\xff"
         "b\xe3\x83",
         R"("a\ufffdb\ufffd\ufffd")"},
        {"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(Value(c.text)), c.expected);
    }
}

// Keys take the same escaping as string values, and "z" stays ahead of "a" because members are
// written in the order they were set, not sorted.
TEST(Writer, EscapesKeysAndKeepsMemberOrder) {
    Object o;
    o.set("z\xe3\x83\x86", 1);
    o.set("a", 2);
    EXPECT_EQ(write(o), "{\n\t\"z\\u30c6\":1,\n\t\"a\":2\n}");
}

TEST(Writer, WhatItWritesReadsBackTheSame) {
    // The doubles all have a fraction or an exponent. A whole one such as 1.0 would be written as
    // 1, the same text as the integer, and the two kinds do not compare equal.
    const Value original = Object{
        {"S", "\xe3\x83\x86\"\\\n\x01\xf0\x9f\x98\x80"},
        {"D", Array{0.1, 1.0 / 3.0, -2.5e-300, 42.5}},
        {"I", Array{std::numeric_limits<std::int64_t>::max(), -3}},
        {"O", Object{{"E", Array{}}, {"N", nullptr}}},
    };
    EXPECT_EQ(parse(write(original)), original);
}

// Plain runs are copied in blocks, so a character that needs escaping is tried at every
// place of a string longer than a block, and at its ends.
TEST(Writer, EscapesACharacterWhereverItStandsInALongString) {
    // "~" is the counter-check: it is the last plain character, right below the escaped 0x7f, and
    // must come through unchanged.
    const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\"", "\\\""},      {"\\", "\\\\"},          {"\n", "\\n"},       {"\x01", "\\u0001"},
        {"\x7f", "\\u007f"}, {"\xc3\xa9", "\\u00e9"}, {"\xff", "\\ufffd"}, {"~", "~"},
    };
    for (const auto& [raw, written] : escapes) {
        // Short strings in their own small buffer, long ones in a buffer of their exact size
        // and in one with room to spare.
        for (std::size_t length : {6, 15, 16, 17, 40}) {
            // Runs up to and including `length`, so the character also stands last, after all the
            // filler. The filler alone has `length` bytes: 15 of them and a one-byte character
            // make exactly one block of sixteen.
            for (std::size_t at = 0; at <= length; ++at) {
                const std::string before(at, 'a'), after(length - at, 'b');
                const std::string exact = before + std::string(raw) + after;
                std::string roomy = exact;
                // Spare capacity lets the writer load a full block nearer the end. With eight
                // bytes left, seven spare and the final zero make sixteen readable ones.
                roomy.reserve(exact.size() + 7);
                const std::string expected = "\"" + before + std::string(written) + after + "\"";
                SCOPED_TRACE(std::string(written) + " at " + std::to_string(at) + " of " +
                             std::to_string(length));
                // Built anew from pointer and size because `exact` was put together by
                // concatenation and may own more room than its text needs.
                EXPECT_EQ(write(Value(std::string(exact.data(), exact.size()))), expected);
                // Moved rather than copied, since a copy need not keep the reserved room.
                EXPECT_EQ(write(Value(std::move(roomy))), expected);
            }
        }
    }
    // Two escapes in a row and at both ends.
    EXPECT_EQ(write(Value("\"\n\"")), "\"\\\"\\n\\\"\"");
}

}  // namespace
}  // namespace platform::json
