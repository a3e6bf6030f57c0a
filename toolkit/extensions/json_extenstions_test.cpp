/*
 * Tests parsing with key conversion, the strict accessors and the two converting routes against
 * each other. Most inputs are JSON texts passed through Parse, so members are then looked up by
 * their PascalCase names. Objects built directly in code serve where the reader's own conversion
 * or number types would get in the way.
 */
#include "toolkit/extensions/json_extenstions.h"

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions {
namespace {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

// Conversion reaches the top level, a member object and an object inside a member array, so all
// three levels are read by converted names.
TEST(JsonExtenstions, ReadsASnakeCaseAnswerInPascalCase) {
    const auto doc = JsonExtenstions::Parse(
        R"({"result_code":0,"user":{"max_coin":30},"draw_card":[{"order_no":3}]})");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(JsonExtenstions::ToInt(*doc, "ResultCode"), 0);
    const Object* user = JsonExtenstions::ToJson(*doc, "User");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(JsonExtenstions::ToInt(*user, "MaxCoin"), 30);
    const Array* cards = JsonExtenstions::ToList(*doc, "DrawCard");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(JsonExtenstions::ToInt(cards->at(0).asObject(), "OrderNo"), 3);
}

TEST(JsonExtenstions, ConvertsObjectsInArraysButNotArraysInArrays) {
    const auto doc = JsonExtenstions::Parse(
        R"({"a":[[{"b_c":1}],{"d_e":{"f_g":2}},"h_i"],"j_k":{"l_m":[{"n_o":3}]}})");
    // The object in the inner array keeps b_c, while its neighbour directly in the outer array
    // becomes DE and FG. The element "h_i" is a value, not a key, and stays unchanged.
    const Object expected{
        {"A", Array{Array{Object{{"b_c", 1}}}, Object{{"DE", Object{{"FG", 2}}}}, "h_i"}},
        {"JK", Object{{"LM", Array{Object{{"NO", 3}}}}}},
    };
    EXPECT_EQ(doc, expected);
}

TEST(JsonExtenstions, KeysThatMeetAfterConversionKeepTheLaterValue) {
    EXPECT_EQ(JsonExtenstions::Parse(R"({"user_id":1,"x":0,"UserId":2})"),
              (Object{{"UserId", 2}, {"X", 0}}));
    // Position decides, not spelling: user_id comes later and wins, although UserId was already in
    // its final form.
    EXPECT_EQ(JsonExtenstions::Parse(R"({"UserId":2,"user_id":1})"), (Object{{"UserId", 1}}));
}

// Parse converts the keys while reading; the result must be the tree that reading and then
// converting gives, repeated and colliding names included.
TEST(JsonExtenstions, ParseAgreesWithReadingAndThenConverting) {
    // A name repeated exactly keeps its first place but takes its last value, and only then do
    // converted names meet. In the first case reading gives user_id 3 followed by UserId 2, so the
    // result is 2 and not the 3 that stands last in the text.
    const struct {
        const char* text;
        Object expected;
    } cases[] = {
        {R"({"user_id":1,"UserId":2,"user_id":3})", Object{{"UserId", 2}}},
        {R"({"UserId":1,"user_id":2,"UserId":3})", Object{{"UserId", 2}}},
        {R"({"a":{"b_c":1,"bC":2,"b_c":{"d_e":3}},"f":[{"g_h":4,"g_h":5}]})",
         Object{{"A", Object{{"BC", 2}}}, {"F", Array{Object{{"GH", 5}}}}}},
        {R"({"a":[[{"b_c":{"d_e":1}}],[[{"f_g":2}]],{"h_i":[[{"j_k":3}]]}]})",
         Object{{"A",
                 Array{Array{Object{{"b_c", Object{{"d_e", 1}}}}}, Array{Array{Object{{"f_g", 2}}}},
                       Object{{"HI", Array{Array{Object{{"j_k", 3}}}}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonExtenstions::Parse(c.text), c.expected);
        // Without a key rewrite the reader leaves names as written, so this takes the second
        // route: read first, then convert.
        EXPECT_EQ(JsonExtenstions::SnakeToPascal(platform::json::parse(c.text).asObject()),
                  c.expected);
    }
    // Beyond the size where repeated names are found through an index.
    std::string text = "{";
    for (int k = 0; k < 40; ++k)
        text += "\"k" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    // The second k0 updates the first member to 200, while k_0 and k_1 are new names at the end.
    // After conversion k_0 meets k0 and, being later, gives K0 the value 100; the size falls back
    // to 40.
    text += R"("k_0":100,"k0":200,"k_1":101})";
    const auto read = JsonExtenstions::Parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, JsonExtenstions::SnakeToPascal(platform::json::parse(text).asObject()));
    EXPECT_EQ(read->size(), 40u);
    EXPECT_EQ(*read->find("K0"), Value(100));
    EXPECT_EQ(*read->find("K1"), Value(101));
}

TEST(JsonExtenstions, ParseGivesNothingForNoJsonAndATypeErrorForNoObject) {
    // Covers empty, malformed and cut-off text as well as JSON null, with and without surrounding
    // spaces; all give an empty optional.
    for (const char* text : {"", "not json", "{\"a\":", "null", " null "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonExtenstions::Parse(text), std::nullopt);
    }
    // These are valid JSON of another kind, so they must throw and not pass for unreadable text.
    for (const char* text : {"[1]", "42", "\"text\"", "true"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonExtenstions::Parse(text), InvalidCastException);
    }
}

// What a row of the accessor table expects: a returned value, a KeyNotFoundException or an
// InvalidCastException.
enum class Outcome { Value, Lookup, Type };

struct AccessCase {
    const char* name;
    // Wraps the accessor's result in a Value so that accessors with different return types fit one
    // table.
    std::function<Value(const Object&)> read;
    Outcome outcome;
    // Compared only for Outcome::Value; rows that expect an exception leave it out.
    Value expected = {};
};

TEST(JsonExtenstions, AccessorsInsistOnTheReadersTypes) {
    // Parse converts these names, so "int" is stored as "Int"; the snake key row relies on this to
    // fail its lookup.
    const Object self = *JsonExtenstions::Parse(R"({
        "int": 42, "double": 42.0, "big": 4294967297, "negative": -1, "text": "s",
        "nothing": null, "yes": true, "object": {"k": 1}, "list": [1]
    })");
    using J = JsonExtenstions;
    // Reduces a returned container pointer to whether it is null, which is all the ToJson and
    // ToList rows compare.
    const auto present = [](const void* p) { return Value(p != nullptr); };
    // "Big" is 2^32 + 1, so ToInt gives 1 where ToLong gives the full number. "Double" is 42.0,
    // which the reader stores as a double: both ToInt and ToFloat refuse it, as neither converts
    // between number kinds.
    const AccessCase cases[] = {
        {"ToInt integer", [](auto& o) { return Value(J::ToInt(o, "Int")); }, Outcome::Value, 42},
        {"ToInt low 32 bits", [](auto& o) { return Value(J::ToInt(o, "Big")); }, Outcome::Value, 1},
        {"ToInt negative", [](auto& o) { return Value(J::ToInt(o, "Negative")); }, Outcome::Value,
         -1},
        {"ToInt double", [](auto& o) { return Value(J::ToInt(o, "Double")); }, Outcome::Type},
        {"ToInt null", [](auto& o) { return Value(J::ToInt(o, "Nothing")); }, Outcome::Type},
        {"ToInt missing", [](auto& o) { return Value(J::ToInt(o, "Missing")); }, Outcome::Lookup},
        {"ToInt snake key", [](auto& o) { return Value(J::ToInt(o, "int")); }, Outcome::Lookup},
        {"ToLong 64 bits", [](auto& o) { return Value(J::ToLong(o, "Big")); }, Outcome::Value,
         4294967297},
        {"ToLong text", [](auto& o) { return Value(J::ToLong(o, "Text")); }, Outcome::Type},
        {"ToString text", [](auto& o) { return Value(*J::ToString(o, "Text")); }, Outcome::Value,
         "s"},
        {"ToString null", [](auto& o) { return Value(J::ToString(o, "Nothing").has_value()); },
         Outcome::Value, false},
        {"ToString number", [](auto& o) { return Value(*J::ToString(o, "Int")); }, Outcome::Type},
        {"ToBool bool", [](auto& o) { return Value(J::ToBool(o, "Yes")); }, Outcome::Value, true},
        {"ToBool integer", [](auto& o) { return Value(J::ToBool(o, "Int")); }, Outcome::Type},
        {"ToFloat read double", [](auto& o) { return Value(J::ToFloat(o, "Double")); },
         Outcome::Type},
        {"ToJson object", [&](auto& o) { return present(J::ToJson(o, "Object")); }, Outcome::Value,
         true},
        {"ToJson null", [&](auto& o) { return present(J::ToJson(o, "Nothing")); }, Outcome::Value,
         false},
        {"ToJson array", [&](auto& o) { return present(J::ToJson(o, "List")); }, Outcome::Type},
        {"ToJson missing", [&](auto& o) { return present(J::ToJson(o, "Missing")); },
         Outcome::Lookup},
        {"ToList array", [&](auto& o) { return present(J::ToList(o, "List")); }, Outcome::Value,
         true},
        {"ToList null", [&](auto& o) { return present(J::ToList(o, "Nothing")); }, Outcome::Value,
         false},
        {"ToList object", [&](auto& o) { return present(J::ToList(o, "Object")); }, Outcome::Type},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.outcome) {
            case Outcome::Value:
                EXPECT_EQ(c.read(self), c.expected);
                break;
            case Outcome::Lookup:
                EXPECT_THROW(c.read(self), KeyNotFoundException);
                break;
            case Outcome::Type:
                EXPECT_THROW(c.read(self), InvalidCastException);
                break;
        }
    }
}

TEST(JsonExtenstions, ErrorsNameTheMember) {
    // Built in code with 300.0, a double, so that ToInt fails on the type and the message can name
    // both the member and the kind found.
    const Object self{{"CoinTime", 300.0}};
    try {
        JsonExtenstions::ToInt(self, "CoinTime");
        // Reached only if nothing was thrown; without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "\"CoinTime\" is double, not an integer");
    }
    try {
        JsonExtenstions::ToInt(self, "ServerTime");
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "key not found: \"ServerTime\"");
    }
}

TEST(JsonExtenstions, FloatsAreReadOnlyFromFloats) {
    // The 1.5f literal makes a Float value. Parsing "1.5" would not do, since the reader produces
    // doubles.
    const Object self{{"F", 1.5f}};
    EXPECT_EQ(JsonExtenstions::ToFloat(self, "F"), 1.5f);
}

TEST(JsonExtenstions, ToHashtableCopiesEveryMember) {
    const Object self{{"A", 1}, {"B", Object{{"C", "d"}}}};
    const Hashtable table = JsonExtenstions::ToHashtable(self);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(*table.Find("A"), Value(1));
    // The nested object is carried over as one value and is not turned into a table of its own.
    EXPECT_EQ(*table.Find("B"), Value(Object{{"C", "d"}}));
}

TEST(JsonExtenstions, SnakeToPascalOfNullIsNull) {
    // The explicit optional type selects the overload that passes an absent map through.
    EXPECT_EQ(JsonExtenstions::SnakeToPascal(std::optional<Object>{}), std::nullopt);
    EXPECT_EQ(JsonExtenstions::SnakeToPascal(Object{{"a_b", 1}}), (Object{{"AB", 1}}));
}

}  // namespace
}  // namespace Corvane::Extensions
