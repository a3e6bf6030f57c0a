#include "server/form_body.h"

#include <gtest/gtest.h>

namespace pallix::server {
namespace {

// The server reads its forms itself now; they decode as the HTTP library decoded them.
TEST(FormBody, FieldsDecodeAsFormsDo) {
    struct Case {
        const char* body;
        std::optional<std::string> param;
    };
    const Case cases[] = {
        {"param=abc", "abc"},
        {"a=1&param=x%2By%2F%3D&b=2", "x+y/="},  // Base64 as a browser escapes it
        {"param=a+b", "a b"},
        {"param=%4a%4A", "JJ"},
        {"param=100%&x", "100%"},  // a lone "%" stays
        {"param=%zz%4", "%zz%4"},
        {"param=", ""},
        {"param", ""},
        {"param=first&param=second", "first"},
        {"pa%72am=named", "named"},
        {"parameter=x&xparam=y", std::nullopt},
        {"", std::nullopt},
        {"&&=&", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(formField(test.body, "param"), test.param) << test.body;
}

}  // namespace
}  // namespace pallix::server
