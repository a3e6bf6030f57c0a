/*
 * Tests the mask on bare ids and on documents with a "SessionId" member.
 */
#include "toolkit/network/session_id_mask.h"

#include <gtest/gtest.h>

namespace Corvane::Runtime::Network {
namespace {

using platform::json::Object;

TEST(MaskSessionId, ShowsAtMostTheFirstFourCharactersOfALongerId) {
    struct Case {
        std::string_view id;
        std::string_view masked;
    };
    // The lengths surround the limit of four: "abcd" gives only the ellipsis, while "abcde" is the
    // shortest kind of id that shows its first four characters. The last id has five characters of
    // three bytes each.
    const Case cases[] = {
        {"", ""},
        {"a", "\u2026"},
        {"abcd", "\u2026"},  // four characters would be all of it
        {"abcde", "abcd\u2026"},
        {"0f3c9a7e-55d1-4b2e", "0f3c\u2026"},
        {"\u30bb\u30c3\u30b7\u30e7\u30f3",
         "\u30bb\u30c3\u30b7\u30e7\u2026"},  // characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskSessionId(c.id), c.masked) << c.id;
}

TEST(WithMaskedSessionId, MasksOnlyAStringSessionIdMember) {
    EXPECT_EQ(WithMaskedSessionId(Object{{"AppVersion", "1.2.4.0"}, {"SessionId", "abcdefgh"}}),
              (Object{{"AppVersion", "1.2.4.0"}, {"SessionId", "abcd\u2026"}}));
    // A null member is no string, so it stays null instead of turning into an empty text.
    EXPECT_EQ(WithMaskedSessionId(Object{{"SessionId", nullptr}}),
              (Object{{"SessionId", nullptr}}));
}

}  // namespace
}  // namespace Corvane::Runtime::Network
