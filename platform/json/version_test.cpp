/*
 * Checks parsing, printing and ordering of versions against small tables and direct comparisons.
 * Accepted text is parsed and printed again, so one row covers both directions.
 */
#include "platform/json/version.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

TEST(Version, ParsesTwoToFourComponents) {
    const struct {
        const char* text;
        const char* canonical;
        int components;
    } cases[] = {
        {"1.2", "1.2", 2},
        {"1.2.4", "1.2.4", 3},
        {"1.2.4.0", "1.2.4.0", 4},
        {"1.2.4.0000", "1.2.4.0", 4},
        {"01.002.0.10", "1.2.0.10", 4},
        {"2147483647.0", "2147483647.0", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Version::parse(c.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->toString(), c.canonical);
        EXPECT_EQ(v->componentCount(), c.components);
    }
}

TEST(Version, RefusesOtherText) {
    // 2147483648 is one more than the largest int, the counterpart of the 2147483647 accepted
    // above.
    for (const char* text : {"", "1", "1.2.3.4.5", "1..2", "1.2.", ".1.2", "1.-2", "+1.2", " 1.2",
                             "1.2 ", "1.a", "1.2147483648", "v1.2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Version::parse(text).has_value());
    }
    EXPECT_THROW(Version(1, -1), std::invalid_argument);
}

TEST(Version, UndefinedComponentsOrderFirst) {
    EXPECT_LT(Version(1, 2), Version(1, 2, 0));
    EXPECT_LT(Version(1, 2, 0), Version(1, 2, 0, 0));
    // The minor version decides before the undefined build of 1.3 is looked at.
    EXPECT_LT(Version(1, 2, 9, 9), Version(1, 3));
    EXPECT_EQ(*Version::parse("1.2.4.0000"), Version(1, 2, 4, 0));
}

}  // namespace
}  // namespace platform::json
