/*
 * Checks excerpt with a table of short texts, several of them right at the byte limit, and with
 * one body of more than 50 MiB.
 */
#include "platform/json/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

TEST(Excerpt, QuotesABoundedPrefixOfWholeCharactersAndSaysHowLongTheWholeWas) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string a = "\xe3\x81\x82";  // あ, three bytes
    // The literals with \xff and \xbd are split before the b because a hex escape would swallow it
    // as another digit. The cut sequence E3 81 yields two replacement characters, since each
    // malformed byte is consumed on its own.
    const Case cases[] = {
        {"short text as it is", "{\"Param\": 1}", 300, "{\"Param\": 1}"},
        {"exactly the limit", "abcd", 4, "abcd"},
        {"one byte over", "abcde", 4, "abcd... (5 bytes in all)"},
        {"a character across the limit is left out whole", "ab" + a + "c", 4,
         "ab... (6 bytes in all)"},
        {"a character that ends at the limit stays", "a" + a + "bc", 4,
         "a" + a + "... (6 bytes in all)"},
        {"malformed bytes read as U+FFFD",
         "a\xff"
         "b",
         300,
         "a\xef\xbf\xbd"
         "b"},
        {"a sequence cut by the sender", "ab\xe3\x81", 300, "ab\xef\xbf\xbd\xef\xbf\xbd"},
        {"empty", "", 300, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(excerpt(c.text, c.limit), c.expected) << c.name;
}

TEST(Excerpt, AHugeBodyCostsAShortLine) {
    // The opening part is 10 bytes and 50 << 20 is 52428800, which together make the 52428810
    // expected below.
    const std::string body = "{\"Param\":\"" + std::string(50u << 20, 'x');
    const std::string line = excerpt(body);
    EXPECT_EQ(line, body.substr(0, kExcerptBytes) + "... (52428810 bytes in all)");
}

}  // namespace
}  // namespace platform::json
