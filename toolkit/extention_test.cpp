/*
 * Checks the three outcomes of ToJson: an object, nothing, or an exception.
 */
#include "toolkit/extention.h"

#include <gtest/gtest.h>

#include "toolkit/extensions/errors.h"

namespace Corvane::Runtime {
namespace {

using platform::json::Object;

TEST(Extention, ToJsonReadsAnObjectWithPascalCaseKeys) {
    EXPECT_EQ(Extention::ToJson(R"({"session_id":"s","is_on":true})"),
              (Object{{"SessionId", "s"}, {"IsOn", true}}));
    // Text that is no JSON gives nullopt, while valid JSON that is no object throws.
    EXPECT_EQ(Extention::ToJson("no json"), std::nullopt);
    EXPECT_THROW(Extention::ToJson("[]"), Corvane::Extensions::InvalidCastException);
}

}  // namespace
}  // namespace Corvane::Runtime
