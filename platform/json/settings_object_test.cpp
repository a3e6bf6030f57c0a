/*
 * Pins how SettingsObject lays overrides over a JSON asset, falls back for absent keys and reports
 * bad input. A helper fixes the list of known keys, so a test supplies just the asset text and the
 * overrides. The refusals form a table that one parameterized test runs, whether the exception
 * comes from the constructor or from a getter.
 */
#include "platform/json/settings_object.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

SettingsObject make(std::string_view text, std::vector<std::string> overrides = {}) {
    return SettingsObject("Test settings", text, overrides, {"Fails", "Delay", "Count", "Clip"});
}

TEST(SettingsObjectTest, OverridesLieOverTheAssetAndKeepTheirJsonKind) {
    const auto s = make(R"({"Fails": false, "Delay": 2, "Clip": "a.mp4"})",
                        {"Fails=true", "Delay=0.25", "Clip=b.mp4", "Count=3"});
    EXPECT_TRUE(s.boolean("Fails", false));
    // The fallback 9 differs from both the asset's 2 and the override's 0.25, so the result shows
    // which source was read.
    EXPECT_DOUBLE_EQ(s.number("Delay", 9), 0.25);
    EXPECT_EQ(s.text("Clip", ""), "b.mp4");  // not JSON: read as plain text
    EXPECT_EQ(s.integer("Count", 0), 3);
}

TEST(SettingsObjectTest, MissingKeysTakeTheFallback) {
    const auto s = make("{}");
    EXPECT_TRUE(s.boolean("Fails", true));
    EXPECT_DOUBLE_EQ(s.number("Delay", 1.5), 1.5);
}

struct BadCase {
    const char* name;
    const char* text;
    std::vector<std::string> overrides;
    const char* mentions;
};

class SettingsObjectBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SettingsObjectBadTest, IsRefusedNamingTheSetting) {
    const BadCase& c = GetParam();
    try {
        // The constructor is told key names but no kinds or minimums, so a case such as Delay=-1
        // can fail only in a getter. The three reads therefore belong inside the try too.
        const auto s = make(c.text, c.overrides);
        (void)s.boolean("Fails", false);
        (void)s.number("Delay", 0);
        (void)s.integer("Count", 0);
        // Records the failure and returns; it throws no std::invalid_argument that the handler
        // below could take for the expected refusal.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
}

// GoogleTest builds test names from the case names, so these must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsObjectBadTest,
    ::testing::Values(BadCase{"NotJson", "{", {}, "not JSON"},
                      BadCase{"NotAnObject", "[1]", {}, "not a JSON object"},
                      BadCase{"UnknownKey", R"({"Fail": true})", {}, "Fail is no setting"},
                      BadCase{"UnknownOverride", "{}", {"Colour=red"}, "Colour is no setting"},
                      BadCase{"NoEquals", "{}", {"Fails"}, "not Key=Value"},
                      BadCase{"WrongKind", R"({"Fails": 1})", {}, "Fails must be true or false"},
                      BadCase{"Negative", "{}", {"Delay=-1"}, "Delay must be at least"},
                      BadCase{"Fraction", "{}", {"Count=1.5"}, "Count must be a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::json
