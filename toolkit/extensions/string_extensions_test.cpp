/*
 * Checks the text helpers with tables of inputs and results, including malformed UTF-8, Base64 and
 * numbers. The name table runs through all three conversion forms, which must give the same
 * answer. The date-time test changes the time zone of the process and puts it back at its end.
 */
#include "toolkit/extensions/string_extensions.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions {
namespace {

using S = StringExtensions;

TEST(StringExtensions, SnakeToPascal) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"result_code", "ResultCode"},
        {"ResultCode", "ResultCode"},
        {"resultCode", "ResultCode"},
        {"coin_last_update_date", "CoinLastUpdateDate"},
        {"RESULT_CODE", "RESULTCODE"},
        {"__a__b", "AB"},
        {"___", ""},
        {"", ""},
        {"x", "X"},
        {"a1_2b", "A12b"},
        {"trailing_", "Trailing"},
        // Beyond ASCII, the simple mapping of whatever the piece starts with.
        {"\u00e9a_\u00e9b", "\u00c9a\u00c9b"},
        {"\u00e9t\u00e9_x", "\u00c9t\u00e9X"},
        {"ab_\u03c9_\u00df", "Ab\u03a9\u00df"},
        {"\u0131_\u0131", "II"},                           // shorter in UTF-8
        {"a_\u0250_\u0250\u0250", "A\u2c6f\u2c6f\u0250"},  // longer in UTF-8
        {"\U00010428_x", "\U00010400X"},
        {"\u3042_\u3044", "\u3042\u3044"},
        {"a_\xff_b",
         "A\xff"
         "B"},  // a malformed byte is left alone
    };
    // SnakeToPascal goes through SnakeToPascalInPlace, while SnakeToPascalInto has its own
    // shortcut for the first piece, so both routes need every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::SnakeToPascal(c.in), c.out);
        // The reader's form writes over whatever the name buffer held before.
        std::string into = "a_longer_name_that_is_not_on_the_stack";
        S::SnakeToPascalInto(c.in, into);
        EXPECT_EQ(into, c.out);
        std::string inPlace = c.in;
        S::SnakeToPascalInPlace(inPlace);
        EXPECT_EQ(inPlace, c.out);
    }
}

TEST(StringExtensions, Utf8BytesRoundTripAndBadBytesBecomeReplacements) {
    const std::string text = "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88 ok";
    EXPECT_EQ(S::FromBytes(S::ToBytes(text)), text);
    // 0xFF fits nowhere in UTF-8. 0xE3 opens a three-byte sequence of which only two bytes are
    // there, and each of them gets its own U+FFFD.
    const std::vector<std::uint8_t> bad = {'a', 0xFF, 'b', 0xE3, 0x83};
    EXPECT_EQ(S::FromBytes(bad),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(StringExtensions, Base64) {
    EXPECT_EQ(S::ToBase64("\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"), "44OG44K544OI");
    EXPECT_EQ(S::ToBase64(std::vector<std::uint8_t>{0x00, 0xFF}), "AP8=");
    EXPECT_EQ(S::ToBase64(""), "");
    EXPECT_EQ(S::FromBase64("44OG44K544OI"), "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
    EXPECT_EQ(S::FromBase64("YWI="), "ab");
    // In order: a wrong length, too much padding, characters outside the alphabet, missing
    // padding, a blank inside, padding in the middle.
    for (const char* invalid : {"abc", "a===", "!!!!", "YQ", "YW I=", "YWI=YWI="}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW(S::FromBase64(invalid), FormatException);
    }
}

TEST(StringExtensions, ToVersion) {
    EXPECT_EQ(S::ToVersion("1.2.4.0000").toString(), "1.2.4.0");
    EXPECT_EQ(S::ToVersion("3.1"), platform::json::Version(3, 1));
    // One part is too few and five are too many; letters, an empty text and a negative part fail
    // too.
    for (const char* invalid : {"1", "1.2.3.4.5", "a.b", "", "1.-2"}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW(S::ToVersion(invalid), FormatException);
    }
}

TEST(StringExtensions, ToDateTime) {
    const char* previous = getenv("TZ");
    // Copied to a string because setenv may invalidate the pointer getenv returned.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    // POSIX counts the offset westward, so "JST-9" is nine hours ahead of UTC and 09:30Z reads as
    // 18:30 local time.
    setenv("TZ", "JST-9", 1);
    tzset();
    using platform::json::DateTime;
    const DateTime plain = S::ToDateTime("2018-04-01T09:30:00");
    EXPECT_EQ(plain, DateTime(2018, 4, 1, 9, 30, 0));
    EXPECT_EQ(plain.kind(), DateTime::Kind::Plain);
    const DateTime zoned = S::ToDateTime("2018-04-01T09:30:00Z");
    EXPECT_EQ(zoned, DateTime(2018, 4, 1, 18, 30, 0));
    EXPECT_EQ(zoned.kind(), DateTime::Kind::Local);
    // April has 30 days, so the 31st is refused and not rolled over to May 1.
    EXPECT_THROW(S::ToDateTime("2018-04-31T09:30:00"), FormatException);
    EXPECT_THROW(S::ToDateTime("yesterday"), FormatException);
    // The zone is process-wide and would leak into later tests. EXPECT checks do not return early,
    // so a failed one still reaches this.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(StringExtensions, Numbers) {
    EXPECT_EQ(S::Int(" 42 "), 42);
    EXPECT_EQ(S::Int("+7"), 7);
    EXPECT_EQ(S::Int("-2147483648"), -2147483648);
    EXPECT_EQ(S::Float("1.5"), 1.5f);
    EXPECT_EQ(S::Float("1e3"), 1000.0f);
    EXPECT_EQ(S::Double("-0.25"), -0.25);
    // "4.2" and "0x10" start with a valid integer but leave text unread; 2147483648 is one above
    // the 32-bit maximum.
    for (const char* invalid :
         {"", " ", "4.2", "0x10", "1,000", "abc", "+-1", "12a", "2147483648"}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW(S::Int(invalid), FormatException);
    }
    // 1e999 is beyond the range of double as well as float.
    for (const char* invalid : {"", "1.5f", "1..5", "e3", "1e999"}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW(S::Float(invalid), FormatException);
        EXPECT_THROW(S::Double(std::string(invalid) + "x"), FormatException);
    }
}

TEST(StringExtensions, LeftAndRightCountCharacters) {
    const struct {
        const char* text;
        int length;
        const char* left;
        const char* right;
    } cases[] = {
        {"abc", 5, "abc", "abc"},
        {"abcdef", 2, "ab", "ef"},
        {"abc", 0, "", ""},
        {"", 3, "", ""},
        {"\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", 2, "\xe3\x83\x86\xe3\x82\xb9",
         "\xe3\x82\xb9\xe3\x83\x88"},
    };
    // The three-character text has 9 bytes; a length of 2 must give 6 of them, where a cut by
    // bytes would split the first character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(S::Left(c.text, c.length), c.left);
        EXPECT_EQ(S::Right(c.text, c.length), c.right);
    }
}

TEST(StringExtensions, ANegativeLengthIsAnArgumentError) {
    for (auto cut : {&S::Left, &S::Right}) {
        try {
            // The text is empty, so a cut that ignored the length would return "" instead of
            // throwing.
            cut("", -1);
            FAIL();
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), "引数'length'は0以上でなければなりません。");
        }
    }
}

}  // namespace
}  // namespace Corvane::Extensions
