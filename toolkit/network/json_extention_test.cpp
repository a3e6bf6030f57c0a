/*
 * Pins the three outcomes of ToJson: converted keys at both levels of a nested object, nothing for
 * text that is not JSON, and an exception for JSON that is not an object.
 */
#include "toolkit/network/json_extention.h"

#include <gtest/gtest.h>

#include "toolkit/extensions/errors.h"

namespace Corvane::Runtime::Network {
namespace {

using platform::json::Object;

TEST(JsonExtention, ToJsonReadsAnAnswerWithPascalCaseKeys) {
    EXPECT_EQ(JsonExtention::ToJson(R"({"param":{"result_code":10}})"),
              (Object{{"Param", Object{{"ResultCode", 10}}}}));
    EXPECT_EQ(JsonExtention::ToJson("<html>"), std::nullopt);
    EXPECT_THROW(JsonExtention::ToJson("\"text\""), Corvane::Extensions::InvalidCastException);
}

}  // namespace
}  // namespace Corvane::Runtime::Network
