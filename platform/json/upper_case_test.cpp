#include "platform/json/upper_case.h"

#include <gtest/gtest.h>

namespace platform::json {
namespace {

TEST(SimpleUpperCase, MapsOneCharacterToOneWhateverTheLocale) {
    const struct {
        char32_t in;
        char32_t out;
    } cases[] = {
        {U'a', U'A'},
        {U'i', U'I'},                    // not the dotted capital of a Turkish locale
        {U'\u00E9', U'\u00C9'},          // é
        {U'\u00DF', U'\u00DF'},          // ß has no one-character upper case
        {U'\u01C6', U'\u01C4'},          // ǆ: the capital, not the title-case ǅ
        {U'\u0131', U'I'},               // dotless ı
        {U'\u0250', U'\u2C6F'},          // ɐ: two bytes of UTF-8 become three
        {U'\u03C9', U'\u03A9'},          // ω
        {U'\U00010428', U'\U00010400'},  // Deseret, beyond the BMP
        {U'\u3042', U'\u3042'},          // あ has no case
        {U'A', U'A'},
        {U'_', U'_'},
        {0x110000, 0x110000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.in));
        EXPECT_EQ(simpleUpperCase(c.in), c.out);
    }
}

}  // namespace
}  // namespace platform::json
