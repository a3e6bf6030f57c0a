/*
 * Covers the hash table itself, then the typed reads and the conversion to a map. Plain literals
 * serve as keys and values, so the C++ type of a literal decides which kind of key it becomes.
 */
#include "toolkit/extensions/hashtable_extensions.h"

#include <gtest/gtest.h>

#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions {
namespace {

using platform::json::Object;
using platform::json::Value;

TEST(Hashtable, KeysAreComparedByKindAndContent) {
    Hashtable table;
    table.Set(1, "integer");
    table.Set(1.0, "double");
    table.Set("1", "string");
    // Replaces the value of the first entry; 1.0 and "1" are separate keys, so the count stays at
    // three.
    table.Set(1, "integer again");
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(*table.Find(1), Value("integer again"));
    EXPECT_THROW(table.Add(1.0, "twice"), ArgumentException);
    EXPECT_THROW(table.Set(nullptr, 1), ArgumentException);
    EXPECT_THROW(table.Set(Object{}, 1), ArgumentException);
    EXPECT_TRUE(table.Remove("1"));
    EXPECT_FALSE(table.ContainsKey("1"));
}

TEST(HashtableExtensions, AMissingKeyReadsAsNull) {
    const Hashtable table{{"Name", "x"}, {"Count", 4294967298}, {"On", true}, {"Rate", 0.5f}};
    EXPECT_EQ(HashtableExtensions::ToString(table, "Name"), "x");
    EXPECT_EQ(HashtableExtensions::ToString(table, "Missing"), std::nullopt);
    EXPECT_EQ(HashtableExtensions::ToLong(table, "Count"), 4294967298);
    // 4294967298 is 2^32 + 2, whose low 32 bits are 2.
    EXPECT_EQ(HashtableExtensions::ToInt(table, "Count"), 2);
    EXPECT_TRUE(HashtableExtensions::ToBool(table, "On"));
    EXPECT_EQ(HashtableExtensions::ToFloat(table, "Rate"), 0.5f);
    EXPECT_THROW(HashtableExtensions::ToLong(table, "Missing"), InvalidCastException);
    EXPECT_THROW(HashtableExtensions::ToBool(table, "Missing"), InvalidCastException);
    EXPECT_THROW(HashtableExtensions::ToInt(table, "Name"), InvalidCastException);
}

TEST(HashtableExtensions, ToJsonKeysByTextForm) {
    // Five entries become four members: the integer 1 and the string "1" both have the text "1",
    // and the later entry's value stays.
    const Hashtable table{{1, "a"}, {"x", 2}, {true, 3}, {2.5, 4}, {"1", "later"}};
    EXPECT_EQ(HashtableExtensions::ToJson(table),
              (Object{{"1", "later"}, {"x", 2}, {"True", 3}, {"2.5", 4}}));
}

}  // namespace
}  // namespace Corvane::Extensions
