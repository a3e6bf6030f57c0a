#include "toolkit/network/json_extention.h"

#include <string>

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

TEST(JsonExtention, ToJsonIntoADocumentReadsTheSameAndFailsTheSame) {
    platform::json::Document document;
    const std::string answers[] = {R"({"param":{"result_code":10,"user_id":"u"}})",
                                   R"({"param":{"result_code":0},"extra":[{"a_b":1}]})",
                                   R"({"param":{"result_code":10,"user_id":"u"}})"};
    for (const std::string& text : answers) {
        const Object* read = JsonExtention::ToJson(text, document);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, *JsonExtention::ToJson(text));
    }
    EXPECT_EQ(JsonExtention::ToJson("<html>", document), nullptr);
    EXPECT_EQ(JsonExtention::ToJson("null", document), nullptr);
    EXPECT_THROW(JsonExtention::ToJson("[1]", document), Corvane::Extensions::InvalidCastException);
}

}  // namespace
}  // namespace Corvane::Runtime::Network
