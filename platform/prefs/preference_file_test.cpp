/*
 * Exercises the encoder and decoder through their public functions, entirely in memory. Round
 * trips cover values that are easily damaged on the way, and the other tests expect
 * PreferenceFormatError for text that cannot be encoded, for truncated output and for handwritten
 * documents that break the decoder's rules.
 */
#include "platform/prefs/preference_file.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace platform::prefs {
namespace {

using namespace std::string_literals;

TEST(PreferenceFile, EveryValueComesBackExactly) {
    // The `s` suffix makes each text a std::string and keeps all three characters of "a\0b", which
    // would end at the zero byte as a plain literal.
    const PreferenceEntries entries{
        {"", "empty key"s},
        {"line\nfeed \"quoted\" back\\slash\ttab", "value with\r\n \"quotes\" and \\"s},
        {"日本語のキー", "テスト 🎴 beyond the basic plane"s},
        {"nul", "a\0b"s},
        {"empty string", ""s},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"tenth", 0.1f},
        {"one", 1.0f},
        {"large", 1e30f},
        {"negative zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
    };
    const PreferenceEntries back = decodePreferences(encodePreferences(entries));
    ASSERT_EQ(back, entries);
    // -0.0f compares equal to 0.0f, so the comparison above would pass even if the sign were lost.
    EXPECT_TRUE(std::signbit(std::get<float>(back.at("negative zero"))));
}

TEST(PreferenceFile, NanStaysAFloat) {
    const auto back =
        decodePreferences(encodePreferences({{"nan", std::numeric_limits<float>::quiet_NaN()}}));
    // NaN is not equal to itself, so it cannot join the map comparison of the previous test.
    // std::get also throws if the value came back as another kind.
    EXPECT_TRUE(std::isnan(std::get<float>(back.at("nan"))));
}

TEST(PreferenceFile, RefusesTextItCouldNotWriteFaithfully) {
    // The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that is cut short
    // here; one case tests a key, the other a value.
    EXPECT_THROW(encodePreferences({{"bad\xff", 1}}), PreferenceFormatError);
    EXPECT_THROW(encodePreferences({{"key", "bad\xc3"s}}), PreferenceFormatError);
}

TEST(PreferenceFile, EveryTornPrefixIsRejected) {
    const std::string text =
        encodePreferences({{"SessionId", "abc"s}, {"Volume", 0.5f}, {"Runs", 3}});
    // Covers every cut from the empty text to one byte short of the whole. This needs the output
    // to end with the closing brace, since after a trailing line feed the longest prefix would be
    // a complete document.
    for (std::size_t size = 0; size < text.size(); ++size)
        EXPECT_THROW(decodePreferences(text.substr(0, size)), PreferenceFormatError) << size;
}

TEST(PreferenceFile, RejectsDocumentsThatAreNoPreferenceFile) {
    // Ordered like the decoder's checks: root, version, list, entry, key, kind, value, and last a
    // repeated key. 2147483648 is one more than the largest 32-bit integer.
    const char* const documents[] = {
        R"([])",
        R"({"entries":[]})",
        R"({"version":2,"entries":[]})",
        R"({"version":1})",
        R"({"version":1,"entries":{}})",
        R"({"version":1,"entries":[1]})",
        R"({"version":1,"entries":[{"kind":"int","value":1}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"bool","value":true}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"int","value":2147483648}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"int","value":1.0}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"float","value":0.5}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"float","value":"0.5x"}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"string","value":null}]})",
        R"({"version":1,"entries":[{"key":"a","kind":"int","value":1},{"key":"a","kind":"string","value":"b"}]})",
    };
    for (const char* document : documents)
        EXPECT_THROW(decodePreferences(document), PreferenceFormatError) << document;
}

TEST(PreferenceFile, AnEmptyStoreIsAValidFile) {
    // An empty list has to be accepted, unlike the missing list refused above.
    EXPECT_TRUE(decodePreferences(encodePreferences({})).empty());
}

}  // namespace
}  // namespace platform::prefs
