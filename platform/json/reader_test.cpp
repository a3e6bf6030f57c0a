/*
 * Checks parse() in its three forms: how numbers are typed, how repeated and renamed keys
 * collapse, which texts are refused, and how deep nesting may go. Most tests compare the parsed
 * tree with a Value built by hand, so order and type are checked along with content. Failures are
 * expected as ParseError. Several cases are chosen to land on either side of a limit in the
 * reader, such as its pairwise key comparison or kMaxDepth.
 */
#include "platform/json/reader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

// Pairs a number's JSON text with the value it must read as; the tests also embed the text in
// arrays and objects.
struct NumberCase {
    const char* text;
    Value expected;
};

// The dot decides the type: 42 is an integer and 42.0 a double. The wide cases sit just outside
// the signed 64-bit range at both ends, next to the two limits that still fit.
TEST(Reader, NumbersFollowTheDotRule) {
    const NumberCase cases[] = {
        {"42", Value(42)},
        {"-7", Value(-7)},
        {"-0", Value(0)},
        {"42.0", Value(42.0)},
        {"0.1", Value(0.1)},
        {"1.5e3", Value(1500.0)},
        {"9223372036854775807", Value(std::numeric_limits<std::int64_t>::max())},
        {"-9223372036854775808", Value(std::numeric_limits<std::int64_t>::min())},
        // Valid JSON without "." that is no 64-bit signed integer reads as 0.
        {"1e5", Value(0)},
        {"1E5", Value(0)},
        {"9223372036854775808", Value(0)},
        {"18446744073709551615", Value(0)},
        {"99999999999999999999", Value(0)},
        {"-9223372036854775809", Value(0)},
        {"1.0e400", Value(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A number at the root takes another path than one in a container: it is read from the
        // document itself, and when simdjson refuses it the reader compares the token with the
        // whole trimmed text. Hence each case runs in both places.
        EXPECT_EQ(parse(c.text), c.expected);
        // The same inside a container, with blanks after the token.
        const Value inArray = parse(std::string("[ ") + c.text + " ,\n" + c.text + "\t]");
        ASSERT_TRUE(inArray.isArray());
        EXPECT_EQ(inArray.asArray().at(0), c.expected);
        EXPECT_EQ(inArray.asArray().at(1), c.expected);
        const Value inObject = parse(std::string(R"({"n":)") + c.text + "}");
        ASSERT_TRUE(inObject.isObject());
        EXPECT_EQ(*inObject.asObject().find("n"), c.expected);
    }
}

// A reader of outside requests asks for wide numbers as doubles, so that a member that must be
// an integer is refused rather than read as 0.
TEST(Reader, WideNumbersCanReadAsDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    // An exponent makes a double even when the value is whole, so 1e0 is 1.0 and not 1, while 42
    // stays an integer. Values past a double's range become infinity with the sign of the text.
    const NumberCase cases[] = {
        {"42", Value(42)},
        {"1.5", Value(1.5)},
        {"1e0", Value(1.0)},
        {"1E5", Value(100000.0)},
        {"-2e2", Value(-200.0)},
        {"9223372036854775808", Value(9223372036854775808.0)},
        {"99999999999999999999", Value(1e20)},
        {"1E400", Value(inf)},
        {"-1.0e400", Value(-inf)},
    };
    // The overload that takes WideNumbers also requires a KeyRewrite, so this one copies each key
    // unchanged.
    const KeyRewrite asTheyStand{[](std::string_view key, std::string& out) { out.assign(key); },
                                 true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text, asTheyStand, WideNumbers::Double), c.expected);
        // The blank before the brace matters: the raw token can include blanks after the number,
        // which must be trimmed before its text is judged.
        const Value inObject =
            parse(std::string(R"({"n": )") + c.text + " }", asTheyStand, WideNumbers::Double);
        ASSERT_TRUE(inObject.isObject());
        EXPECT_EQ(*inObject.asObject().find("n"), c.expected);
    }
}

TEST(Reader, ReadsEveryKind) {
    const Value v = parse(R"({"n":null,"t":true,"f":false,"s":"x\n\u30c6","a":[1,[2]],"o":{}})");
    const Object expected{{"n", Value()},
                          {"t", true},
                          {"f", false},
                          {"s", "x\n\xe3\x83\x86"},
                          {"a", Array{1, Array{2}}},
                          {"o", Object{}}};
    EXPECT_EQ(v, Value(expected));
}

TEST(Reader, ObjectsKeepDocumentOrderAndTheLastOfARepeatedMember) {
    // "z" keeps its place at the front but takes the later 3, and "a" stays second with 5.
    const Value v = parse(R"({"z":1,"a":2,"z":3,"m":4,"a":5})");
    const Object expected{{"z", 3}, {"a", 5}, {"m", 4}};
    EXPECT_EQ(v.asObject(), expected);
}

TEST(Reader, ManyRepeatedMembersCollapseInLinearTime) {
    std::string text = "{";
    // Each of the 5000 names appears twice, the second time with 10000 added, so k4999 must end as
    // 14999. With 10000 members the reader looks for repeats through a hash set, not by comparing
    // pairs.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 5000; ++k)
            text += "\"k" + std::to_string(k) + "\":" + std::to_string(round * 10000 + k) + ",";
    // Turns the comma after the last member into the closing brace.
    text.back() = '}';
    const Value v = parse(text);
    const Object& o = v.asObject();
    ASSERT_EQ(o.size(), 5000u);
    EXPECT_EQ(o.begin()->key, "k0");
    EXPECT_EQ(*o.find("k0"), Value(10000));
    EXPECT_EQ(*o.find("k4999"), Value(14999));
}

TEST(Reader, MalformedTextIsAParseError) {
    // The later cases put content after a complete value. In "1.0e400 x" the number alone would
    // read as 0, but simdjson does not consume a root number it refuses, so the reader itself has
    // to notice the rest.
    const char* cases[] = {
        "",
        "   ",
        "{",
        "[1",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{a:1}",
        "{'a':1}",
        "01",
        "[01]",
        "[.5]",
        "[1.]",
        "[-]",
        "[+1]",
        "tru",
        "[nul]",
        "NaN",
        "\"abc",
        "\"bad \\x escape\"",
        "\"\xff\"",
        "{} x",
        "[1] [2]",
        "\"a\" \"b\"",
        "1 2",
        "1.0e400 x",
        "99999999999999999999 1",
        "[1e5 1]",
        "{\"a\":1e400 }x",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse(text), ParseError);
    }
}

TEST(Reader, NestingIsBounded) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // The outermost array counts as depth 1, so exactly kMaxDepth brackets still fit.
    EXPECT_NO_THROW(parse(nested(kMaxDepth)));
    EXPECT_THROW(parse(nested(kMaxDepth + 1)), ParseError);
    EXPECT_THROW(parse(nested(100'000)), ParseError);
    std::string objects;
    // The loop includes kMaxDepth, so it opens one object more than is allowed.
    for (std::size_t i = 0; i <= kMaxDepth; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(kMaxDepth + 1, '}');
    EXPECT_THROW(parse(objects), ParseError);
}

TEST(Reader, AFailedReadLeavesNothingBehindForTheNext) {
    // Short texts share one set of per-depth buffers on a thread. A value left at depth 2 by this
    // read would turn up in the next one's array, which is filled at the same depth.
    EXPECT_THROW(parse(R"({"a":[1,2,{"b":[3,4,)"), ParseError);
    EXPECT_EQ(parse(R"({"c":[5]})"), Value(Object{{"c", Array{5}}}));
}

// Drops "_" and upper-cases ASCII letters: a_b, A_B and AB all become AB.
void upperWithoutUnderscores(std::string_view key, std::string& out) {
    // A rename must replace what the string held, not append to it.
    out.clear();
    for (char c : key)
        if (c != '_') out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

TEST(Reader, RenamesKeysAsFarAsTheRewriteReaches) {
    const char* text = R"({"a":[[{"b":{"c":1}}],{"d":[[{"e":2}]]}],"f":{"g":[{"h":3}]}})";
    // With the flag set, every object is reached, whatever mix of arrays lies above it.
    const KeyRewrite everywhere{&upperWithoutUnderscores, true};
    EXPECT_EQ(parse(text, everywhere),
              Value(Object{{"A", Array{Array{Object{{"B", Object{{"C", 1}}}}},
                                       Object{{"D", Array{Array{Object{{"E", 2}}}}}}}},
                           {"F", Object{{"G", Array{Object{{"H", 3}}}}}}}));
    // The object with "b" is inside an array within an array, so it and the object below it keep
    // their names. "d" belongs to a direct element of the outer array and is renamed, but its own
    // nested arrays shield "e" again.
    const KeyRewrite notInNestedArrays{&upperWithoutUnderscores, false};
    EXPECT_EQ(parse(text, notInNestedArrays),
              Value(Object{{"A", Array{Array{Object{{"b", Object{{"c", 1}}}}},
                                       Object{{"D", Array{Array{Object{{"e", 2}}}}}}}},
                           {"F", Object{{"G", Array{Object{{"H", 3}}}}}}}));
    // The root array is not an element of another array, so the objects in it are still renamed.
    EXPECT_EQ(parse("[1,{\"a\":2}]", notInNestedArrays), Value(Array{1, Object{{"A", 2}}}));
}

// Names repeated in the document collapse first; names that meet only after renaming
// collapse after that. With a_b repeated around AB, the later AB wins over both.
TEST(Reader, RenamedKeysCollapseAsIfRenamedAfterReading) {
    const KeyRewrite upper{&upperWithoutUnderscores, true};
    for (int others : {0, 40}) {  // small objects compare pairs, large ones use an index
        SCOPED_TRACE(others);
        std::string text = "{";
        for (int k = 0; k < others; ++k)
            text += "\"k" + std::to_string(k) + "\":" + std::to_string(k) + ",";
        // First a_b collapses to 3 in its first position, ahead of AB with 2; after renaming both
        // are AB, and the last value, 2, wins. Renaming first would have given 3. The three
        // spellings of Y differ in the document and meet only afterwards, leaving 6.
        text += R"("a_b":1,"AB":2,"x":0,"a_b":3,"y_":4,"Y":5,"_y":6})";
        const Value read = parse(text, upper);
        // The expected tree comes from the two-step way, reading and then renaming, which the
        // single pass must match.
        Value expected = parse(text);
        expected.asObject().renameKeys([](std::string& key) {
            std::string renamed;
            upperWithoutUnderscores(key, renamed);
            key = renamed;
        });
        EXPECT_EQ(read, expected);
        const Object& o = read.asObject();
        // Besides the k members, AB, X and Y remain of the seven.
        ASSERT_EQ(o.size(), static_cast<std::size_t>(others) + 3);
        EXPECT_EQ(*o.find("AB"), Value(2));
        EXPECT_EQ(*o.find("Y"), Value(6));
        EXPECT_EQ((o.begin() + others)->key, "AB");
    }
}

TEST(Reader, IgnoresAByteOrderMark) {
    EXPECT_EQ(parse("\xEF\xBB\xBF{\"a\":1}"), Value(Object{{"a", 1}}));
    // The mark is skipped only at the start; after the value it counts as trailing content.
    EXPECT_THROW(parse("{\"a\":1}\xEF\xBB\xBF"), ParseError);
}

TEST(Reader, TextNeedNotBeTerminatedOrPadded) {
    const std::string buffer = R"([1,2]garbage)";
    // The view ends after "]", in the middle of the buffer. The reader copies just those five
    // characters and pads its copy, so it does not see the text behind them.
    EXPECT_EQ(parse(std::string_view(buffer).substr(0, 5)), Value(Array{1, 2}));
}

}  // namespace
}  // namespace platform::json
