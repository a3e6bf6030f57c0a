/*
 * Pins down the JSON object and value types by building small trees and comparing them whole or
 * looking them up by key. The object tests cover what happens to places and values when keys are
 * set, erased, repeated or renamed into one another. The value tests cover which values count as
 * equal, what copying, moving and assigning from inside leave behind, and how a request for the
 * wrong kind fails. Each test builds its own data, so none depends on another having run.
 */
#include "platform/json/value.h"

#include <cctype>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

TEST(Object, SetReplacesInPlaceOrAppends) {
    Object o{{"a", 1}, {"b", 2}};
    o.set("a", 3);
    o.set("c", 4);
    EXPECT_EQ(o, (Object{{"a", 3}, {"b", 2}, {"c", 4}}));
    EXPECT_TRUE(o.erase("b"));
    EXPECT_FALSE(o.erase("b"));
    EXPECT_EQ(o, (Object{{"a", 3}, {"c", 4}}));
    EXPECT_EQ(o.find("b"), nullptr);
}

TEST(Object, RepeatedKeysKeepFirstPositionAndLastValue) {
    // Small objects compare pairs, large ones use an index: both must agree.
    for (int size : {3, 40}) {
        SCOPED_TRACE(size);
        std::vector<Member> members;
        for (int i = 0; i < size; ++i)
            members.push_back({std::string("k").append(std::to_string(i)), i});
        // With size 3 the list now gets k0 and k1 a second time: five pairs that must collapse to
        // three members.
        members.push_back({"k0", 100});
        members.push_back({"k1", 101});
        const Object o(std::move(members));
        ASSERT_EQ(o.size(), static_cast<std::size_t>(size));
        EXPECT_EQ(o.begin()->key, "k0");
        EXPECT_EQ(*o.find("k0"), Value(100));
        EXPECT_EQ(*o.find("k1"), Value(101));
        EXPECT_EQ(*o.find("k2"), Value(2));
    }
}

// "ab" becomes "AB" and meets the third member, so the merged member takes the first one's place
// and the last one's value, 3.
TEST(Object, RenamedKeysThatMeetCollapse) {
    Object o{{"ab", 1}, {"x", 2}, {"AB", 3}};
    o.renameKeys([](std::string& key) {
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (auto& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    EXPECT_EQ(o, (Object{{"AB", 3}, {"X", 2}}));
}

TEST(Value, KindsAreDistinct) {
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1.0), Value(1.0f));
    EXPECT_NE(Value(), Value(false));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(std::uint32_t{7}).kind(), Kind::Integer);
    EXPECT_EQ(Value("text").kind(), Kind::String);
}

TEST(Value, NumbersCompareAsNumbers) {
    // The two zeros differ in their sign bit, so a comparison of raw bytes would fail here, and
    // would wrongly match two identical NaNs below.
    EXPECT_EQ(Value(0.0), Value(-0.0));
    EXPECT_EQ(Value(0.0f), Value(-0.0f));
    EXPECT_NE(Value(std::nan("")), Value(std::nan("")));
    EXPECT_EQ(Value(-1).asInteger(), -1);
    EXPECT_EQ(Value(1.5f).asFloat(), 1.5f);
    EXPECT_EQ(Value(false), Value(false));
    EXPECT_NE(Value(false), Value(0));
}

// A value assigned a part of itself must take the part out before letting go of the rest.
TEST(Value, AssigningAPartOfItselfKeepsThePart) {
    // Stays const and is copied back into `v` before each case, because each assignment may
    // replace the whole tree.
    const Object tree{{"s", "a text too long for the string's own buffer"},
                      {"a", Array{1, "two", Object{{"k", 3}}}}};
    Value v = tree;
    // The source is the object with k = 3, which lives inside the very tree being replaced.
    v = std::move(v.asObject().find("a")->asArray()[2]);
    EXPECT_EQ(v, Value(Object{{"k", 3}}));
    v = tree;
    v = v.asObject().find("s")->asString();
    EXPECT_EQ(v, Value("a text too long for the string's own buffer"));
    v = tree;
    v = std::move(v.asObject().find("a")->asArray()[0]);
    EXPECT_EQ(v, Value(1));
    v = tree;
    const Value& self = v;
    v = self;
    EXPECT_EQ(v, Value(tree));
    // Through a reference, as real code meets it (a plain self-move is a compiler warning).
    Value& same = v;
    v = std::move(same);
    EXPECT_EQ(v, Value(tree));
}

TEST(Value, CopiesAreDeepAndMovesLeaveAnEmptyValueOfTheSameKind) {
    Value original = Array{"a text too long for the string's own buffer", Object{{"k", 1}}};
    Value copy = original;
    // Changes an object nested inside the array, so a copy sharing its inner containers would show
    // 2 in the original.
    copy.asArray()[1].asObject().set("k", 2);
    EXPECT_EQ(original.asArray()[1], Value(Object{{"k", 1}}));
    Value moved = std::move(original);
    EXPECT_EQ(moved.asArray().size(), 2u);
    EXPECT_TRUE(original.isArray());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(original.asArray().empty());
}

TEST(Value, AskingForAnotherKindIsATypeError) {
    const Value number(42);
    EXPECT_EQ(number.asInteger(), 42);
    EXPECT_THROW(number.asDouble(), TypeError);
    EXPECT_THROW(number.asString(), TypeError);
    EXPECT_THROW(Value().asObject(), TypeError);
    EXPECT_EQ(number.ifObject(), nullptr);
    try {
        Value(1.5).asInteger();
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        FAIL();
    } catch (const TypeError& e) {
        // The message names the kind held first, then the kind asked for.
        EXPECT_STREQ(e.what(), "JSON value is double, not integer");
    }
}

}  // namespace
}  // namespace platform::json
