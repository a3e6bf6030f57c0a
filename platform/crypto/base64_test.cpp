/*
 * Checks the Base64 coder in two ways. The first tests call the public functions with fixed texts
 * and compare results and error messages, including the offset of the first bad character. The
 * Base64Paths tests then run each vector path of the machine beside the plain code on the same
 * input and demand the same text, bytes and error. Decoded bytes are compared only after a
 * success, since a refused text leaves nothing useful in the output.
 */
#include "platform/crypto/base64.h"

#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/base64_kernels.h"
#include "platform/crypto/error.h"

namespace platform::crypto {
namespace {

using ::testing::HasSubstr;

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    // The lengths run through all three endings: one byte left over gives two '=', two give one,
    // and a whole triple gives none.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
        EXPECT_EQ(textOf(base64Decode(encoded)), plain) << encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValueWithoutLineBreaks) {
    // 769 bytes. As 256 leaves 1 when divided by 3, the three rounds put each byte value once at
    // every place of a triple. The odd byte at the end adds a padded group.
    Bytes all(256 * 3 + 1);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i);
    const std::string text = base64Encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // For 769 bytes this is 257 groups, or 1028 characters.
    EXPECT_EQ(text.size(), (all.size() + 2) / 3 * 4);
    EXPECT_EQ(base64Decode(text), all);
}

TEST(Base64, KeepsDecodedZeroBytesThatLookLikePadding) {
    // "AA==" is one zero byte: only the '=' characters are dropped, not the zeros.
    EXPECT_EQ(base64Decode("AA=="), (Bytes{0}));
    EXPECT_EQ(base64Decode("AAA="), (Bytes{0, 0}));
    EXPECT_EQ(base64Decode("AAAA"), (Bytes{0, 0, 0}));
}

struct Invalid {
    // A std::string rather than a C string, because one case holds a zero byte in its middle.
    std::string text;
    const char* message;
};

TEST(Base64, RejectsInvalidTextWithAClearError) {
    // The length is checked first, then the count of '=', then the characters, then the leftover
    // bits. So "Zg=" is reported for its length, and the inner '=' of "Zg==Zg==" as a bad
    // character. "Zh==" fails because 'h' is 33, binary 100001, whose low four bits belong to no
    // byte; 'g' is 32 and leaves them zero.
    const Invalid cases[] = {
        {R"({"a":1})", "not a multiple of 4"},
        {"Zg=", "not a multiple of 4"},
        {"Zm9vYg", "not a multiple of 4"},
        {"Zg==Zg==", "invalid Base64 character at offset 2"},
        {"Z===", "more than two '='"},
        {"====", "more than two '='"},
        {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},
        {"Zm9v\nYm=", "invalid Base64 character at offset 4"},
        {"Zm9 ", "invalid Base64 character at offset 3"},
        {"Zm9-", "invalid Base64 character at offset 3"},  // URL-safe alphabet
        {std::string("Zm\0v", 4), "invalid Base64 character at offset 2"},
        {"Zm\xc3\xa9", "invalid Base64 character at offset 2"},
        {std::string(40, 'A') + "A-AA" + std::string(20, 'A'), "at offset 41"},
        {std::string(40, 'A') + "A=AA", "at offset 41"},
    };
    for (const Invalid& c : cases) {
        SCOPED_TRACE(c.text);
        // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
        try {
            base64Decode(c.text);
            ADD_FAILURE() << "decoded";
        } catch (const CryptoError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
        EXPECT_TRUE(base64Problem(c.text).has_value());
    }
}

TEST(Base64, RejectsEveryNeighbourOfTheAlphabetInsideLongText) {
    // Long enough for the sixteen-character path; the neighbours catch range slips.
    for (char bad : std::string_view("@[`{.:,-*0\x7f\x80\xff\0", 14)) {
        if (bad == '0') continue;  // the one alphabet member in the list, as a control
        // Sixteen groups without padding, one whole step of the NEON decoder. Offset 21 is the
        // second character of the sixth group, well inside it.
        std::string text(64, 'A');
        text[21] = bad;
        // Through unsigned char, so that bytes from 0x80 up print as 128 to 255 even where char is
        // signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(bad)));
        EXPECT_EQ(base64Problem(text), "invalid Base64 character at offset 21");
    }
    // The same text with an alphabet character at the same place must pass, so the refusals above
    // come from the byte and not from the text around it.
    std::string control(64, 'A');
    control[21] = '0';
    EXPECT_EQ(base64Problem(control), std::nullopt);
}

TEST(Base64, TryDecodeKeepsNoHalfDecodedBytes) {
    Bytes out{1, 2, 3};
    // The six groups before the last one are valid, so 18 bytes are already written when the '!'
    // is found; they must not stay in the output.
    EXPECT_FALSE(tryBase64Decode("Zm9vYmFyZm9vYmFyZm9vYmFy!A==", out));  // bad at the end
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(tryBase64Decode("Zm8=", out));
    EXPECT_EQ(textOf(out), "fo");
    EXPECT_FALSE(base64Problem("Zm8=").has_value());
}

// Every path of this machine against the plain code. The kernels code whole blocks and leave
// the rest, so every length from 0 to 300 moves the seam between them and the plain code.
class Base64Paths : public ::testing::Test {
  protected:
    static std::vector<base64_detail::Path> vectorPaths() {
        auto paths = base64_detail::availablePaths();
        // Relies on availablePaths() listing the plain path first.
        paths.erase(paths.begin());  // the plain one, which the others are held against
        return paths;
    }
    // A fixed seed, so a failing input comes up again on the next run.
    std::mt19937 random_{20240501};

    Bytes randomBytes(std::size_t size) {
        Bytes bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random_());
        return bytes;
    }
};

TEST_F(Base64Paths, EncodeAndDecodeAsThePlainCodeDoesOnEveryLength) {
    using base64_detail::Path;
    // With no vector path the loop below would compare nothing and still pass.
    ASSERT_FALSE(vectorPaths().empty()) << "no vector path on this machine";
    for (Path path : vectorPaths()) {
        SCOPED_TRACE(base64_detail::pathName(path));
        for (std::size_t size = 0; size <= 300; ++size) {
            SCOPED_TRACE(size);
            const Bytes bytes = randomBytes(size);
            const std::string plain = base64_detail::encodeWith(Path::Plain, bytes);
            ASSERT_EQ(base64_detail::encodeWith(path, bytes), plain);
            // Starts with stray bytes, so that size 0 also shows the old content being replaced.
            Bytes decoded{9, 9};
            ASSERT_EQ(base64_detail::decodeWith(path, plain, decoded), std::nullopt);
            ASSERT_EQ(decoded, bytes);
        }
    }
}

TEST_F(Base64Paths, RefuseEveryByteOutsideTheAlphabetAtEveryPlaceOfABlock) {
    using base64_detail::Path;
    // 96 characters: whole blocks of every kernel, then groups that the plain code codes.
    const std::string good = base64_detail::encodeWith(Path::Plain, randomBytes(72));
    for (Path path : vectorPaths()) {
        SCOPED_TRACE(base64_detail::pathName(path));
        // Each of the places 0 to 70, then 77, 84 and 91. The last four steps, 70 included, fall
        // on all four places within a group, at less cost than trying every one.
        for (std::size_t at = 0; at < good.size(); at += (at < 70 ? 1 : 7)) {
            for (int c = 0; c < 256; ++c) {
                std::string text = good;
                text[at] = static_cast<char>(c);
                Bytes plainOut, pathOut;
                const auto expected = base64_detail::decodeWith(Path::Plain, text, plainOut);
                const auto got = base64_detail::decodeWith(path, text, pathOut);
                // The results hold the error text, so both paths must also name the same offset.
                ASSERT_EQ(got, expected) << "character " << c << " at " << at;
                if (!expected) {
                    ASSERT_EQ(pathOut, plainOut) << "character " << c << " at " << at;
                }
            }
        }
    }
}

TEST_F(Base64Paths, AgreeWithThePlainCodeOnRandomText) {
    using base64_detail::Path;
    // Mostly alphabet with a rare stray byte or '=', so that both valid and invalid texts of
    // every length come up.
    const std::string pool = std::string(base64_detail::kAlphabet) + "=\n\x80 -_";
    for (Path path : vectorPaths()) {
        SCOPED_TRACE(base64_detail::pathName(path));
        for (int round = 0; round < 2000; ++round) {
            // Up to 796 characters in whole groups; the extra character, added about half the
            // time, makes a length that must be refused.
            const std::size_t size = random_() % 200 * 4 + random_() % 2;
            std::string text(size, 'A');
            for (char& c : text) {
                const bool stray = random_() % 400 == 0;
                // Indexes below 64 are the alphabet, those from 64 on the six stray characters. At
                // one in 400, a text of 400 characters holds one stray on average, and a good
                // share hold none.
                c = pool[stray ? 64 + random_() % (pool.size() - 64) : random_() % 64];
            }
            Bytes plainOut, pathOut;
            const auto expected = base64_detail::decodeWith(Path::Plain, text, plainOut);
            ASSERT_EQ(base64_detail::decodeWith(path, text, pathOut), expected) << text;
            if (!expected) {
                ASSERT_EQ(pathOut, plainOut) << text;
            }
        }
    }
}

}  // namespace
}  // namespace platform::crypto
