/*
 * Checks the encoder on single texts, then a whole form with its separators and its unencoded
 * fields.
 */
#include "toolkit/network/web_form.h"

#include <gtest/gtest.h>

namespace Corvane::Runtime::Network {
namespace {

TEST(WebFormEncode, KeepsOnlyTheSafeCharactersAsTheyAre) {
    struct Case {
        std::string_view text;
        std::string_view encoded;
    };
    // The first row covers both ends of each kept range, A-Z, a-z and 0-9, and the four kept
    // signs.
    const Case cases[] = {
        {"AZaz09*-._", "AZaz09*-._"},
        {"a+b/c==", "a%2Bb%2Fc%3D%3D"},  // Base64's own characters
        {"a b", "a+b"},
        {"k=v&x", "k%3Dv%26x"},
        {"%~!", "%25%7E%21"},
        {"{\"\n\t}", "%7B%22%0A%09%7D"},
        {"\xE7\x8C\xAB", "%E7%8C%AB"},  // UTF-8 bytes, one by one
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebForm::Encode(c.text), c.encoded) << c.text;
}

TEST(WebForm, WritesItsFieldsInOrderJoinedByAmpersands) {
    WebForm form;
    EXPECT_EQ(form.Data(), "");
    form.AddField("param", "4Bu2yOik+MUYf/Fkh==");
    form.AddField("a b", "");
    // The blank in "a b" becomes "+" while the "+" in the first value becomes "%2B", and an empty
    // value still keeps its "=".
    EXPECT_EQ(form.Data(), "param=4Bu2yOik%2BMUYf%2FFkh%3D%3D&a+b=");
    ASSERT_EQ(form.Fields().size(), 2u);
    EXPECT_EQ(form.Fields()[0].second, "4Bu2yOik+MUYf/Fkh==");  // fields keep the plain text
}

}  // namespace
}  // namespace Corvane::Runtime::Network
