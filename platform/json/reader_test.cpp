#include "platform/json/reader.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

struct NumberCase {
    const char* text;
    Value expected;
};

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
        EXPECT_EQ(parse(c.text), c.expected);
        // The same inside a container, with blanks after the token.
        const Value inArray = parse(std::string("[ ") + c.text + " ,\n" + c.text + "\t]");
        ASSERT_TRUE(inArray.isArray());
        EXPECT_EQ(inArray.asArray().at(0), c.expected);
        EXPECT_EQ(inArray.asArray().at(1), c.expected);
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
    const Value v = parse(R"({"z":1,"a":2,"z":3,"m":4,"a":5})");
    const Object expected{{"z", 3}, {"a", 5}, {"m", 4}};
    EXPECT_EQ(v.asObject(), expected);
}

TEST(Reader, ManyRepeatedMembersCollapseInLinearTime) {
    std::string text = "{";
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 5000; ++k)
            text += "\"k" + std::to_string(k) + "\":" + std::to_string(round * 10000 + k) + ",";
    text.back() = '}';
    const Value v = parse(text);
    const Object& o = v.asObject();
    ASSERT_EQ(o.size(), 5000u);
    EXPECT_EQ(o.begin()->key, "k0");
    EXPECT_EQ(*o.find("k0"), Value(10000));
    EXPECT_EQ(*o.find("k4999"), Value(14999));
}

TEST(Reader, MalformedTextIsAParseError) {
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
    EXPECT_NO_THROW(parse(nested(kMaxDepth)));
    EXPECT_THROW(parse(nested(kMaxDepth + 1)), ParseError);
    EXPECT_THROW(parse(nested(100'000)), ParseError);
    std::string objects;
    for (std::size_t i = 0; i <= kMaxDepth; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(kMaxDepth + 1, '}');
    EXPECT_THROW(parse(objects), ParseError);
}

TEST(Reader, AFailedReadLeavesNothingBehindForTheNext) {
    EXPECT_THROW(parse(R"({"a":[1,2,{"b":[3,4,)"), ParseError);
    EXPECT_EQ(parse(R"({"c":[5]})"), Value(Object{{"c", Array{5}}}));
}

TEST(Reader, IgnoresAByteOrderMark) {
    EXPECT_EQ(parse("\xEF\xBB\xBF{\"a\":1}"), Value(Object{{"a", 1}}));
    EXPECT_THROW(parse("{\"a\":1}\xEF\xBB\xBF"), ParseError);
}

TEST(Reader, TextNeedNotBeTerminatedOrPadded) {
    const std::string buffer = R"([1,2]garbage)";
    EXPECT_EQ(parse(std::string_view(buffer).substr(0, 5)), Value(Array{1, 2}));
}

}  // namespace
}  // namespace platform::json
