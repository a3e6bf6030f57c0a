/*
 * Checks parseCommandLine from both sides: accepted arguments must land in their own fields, and
 * unusable ones must give the message alternative. The wording of the messages is not compared, so
 * it can change without breaking these tests.
 */
#include "tools/content/command_line.h"

#include <vector>

#include <gtest/gtest.h>

namespace Pallix::Content {
namespace {

std::variant<CommandLine, std::string> parse(std::vector<std::string_view> args) {
    return parseCommandLine(args);
}

TEST(ContentCommandLine, ReadsEachOptionIntoItsOwnField) {
    const auto only = parse({"--out", "dir", "--only", "3"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(only));
    EXPECT_EQ(std::get<CommandLine>(only).out, "dir");
    EXPECT_EQ(std::get<CommandLine>(only).options.onlyThame, 3);
    // No --cards was given, so this pins the default card count.
    EXPECT_EQ(std::get<CommandLine>(only).options.cardCount, 30);

    const auto cards = parse({"--cards", "4", "--out", "dir"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(cards));
    EXPECT_EQ(std::get<CommandLine>(cards).options.cardCount, 4);
    EXPECT_FALSE(std::get<CommandLine>(cards).options.onlyThame);

    const auto stills = parse({"--stills", "pictures"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(stills));
    EXPECT_EQ(std::get<CommandLine>(stills).stills, "pictures");
    EXPECT_TRUE(std::get<CommandLine>(stills).out.empty());

    const auto sounds = parse({"--sounds", "sound"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(sounds));
    EXPECT_EQ(std::get<CommandLine>(sounds).sounds, "sound");
    EXPECT_TRUE(std::get<CommandLine>(sounds).stills.empty());
}

TEST(ContentCommandLine, RefusesWhatItCannotUse) {
    // The cases reach different checks: {} and a lone --only parse but name no directory, an empty
    // directory counts as none, "4x" leaves a character over, and 99999999999 does not fit a
    // 32-bit int.
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"--only", "3"},
        {"--out"},
        {"--out", ""},
        {"--stills"},
        {"--stills", "", "--cards", "2"},
        {"--sounds"},
        {"--out", "dir", "--only", "x"},
        {"--out", "dir", "--cards", "4x"},
        {"--out", "dir", "--cards", "99999999999"},
        {"--out", "dir", "--colour", "red"},
    };
    for (const auto& args : cases) {
        const auto parsed = parse(args);
        // Prints the arguments, as the loop would otherwise not show which case failed.
        EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace Pallix::Content
