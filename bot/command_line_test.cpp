/*
 * Tests ParseCommandLine with argument lists alone, without starting a bot. One test compares the
 * parsed options and commands with expected values, including the defaults of what was left out;
 * the other runs through command lines that must end in a UsageError.
 */
#include "bot/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Pallix::Bot {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, ReadsOptionsAndEachCommand) {
    const BotOptions options = ParseCommandLine(
        {"--server", "https://h/api", "--assets", "https://h/assets/", "--ca-file", "ca.pem",
         "--resources", "res", "--state", "st", "--platform-id", "g-7", "login"});
    EXPECT_EQ(options.serverUrl, "https://h/api");
    EXPECT_EQ(options.assetsUrl, "https://h/assets/");
    EXPECT_EQ(options.caFile, "ca.pem");
    EXPECT_EQ(options.resourcesDir, "res");
    EXPECT_EQ(options.stateDir, "st");
    EXPECT_EQ(options.platformId, "g-7");
    EXPECT_EQ(options.command.kind, CommandKind::Login);

    // A row gives the arguments and then the expected command. Values the command does not set
    // keep their defaults: "play 7" expects count 7 but theme 1.
    struct Case {
        Args args;
        CommandKind kind;
        int thame, count;
        bool free;
    };
    const Case cases[] = {
        {{"launch"}, CommandKind::Launch, 1, 1, false},
        {{"draw", "3"}, CommandKind::Draw, 3, 1, false},
        {{"draw", "2", "5", "--free"}, CommandKind::Draw, 2, 5, true},
        {{"draw", "--free", "4"}, CommandKind::Draw, 4, 1, true},
        {{"play", "7"}, CommandKind::Play, 1, 7, false},
        {{"bundles"}, CommandKind::Bundles, 1, 1, false},
        {{"floor", "9"}, CommandKind::Floor, 1, 9, false},
    };
    for (const Case& c : cases) {
        const Command command = ParseCommandLine(c.args).command;
        // The rows share the same expectations, so the command word tells which row failed.
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.thame, c.thame);
        EXPECT_EQ(command.count, c.count);
        EXPECT_EQ(command.free, c.free);
    }
    // An option left out must stay unset, not become an empty string.
    EXPECT_FALSE(ParseCommandLine({"launch"}).serverUrl);
    EXPECT_EQ(ParseCommandLine({"launch"}).players, 1);
    EXPECT_EQ(ParseCommandLine({"--state", "st", "--players", "4", "play", "2"}).players, 4);
}

TEST(CommandLineTest, RejectsWhatItCannotRun) {
    // Some rows fail for less obvious reasons: the twenty-digit theme overflows int, "play 2
    // --free" has two operands because the flag belongs to draw, and "--players 3 launch" lacks
    // --state.
    const Args bad[] = {
        {},
        {"--server"},
        {"--server", "", "launch"},
        {"--verbose", "launch"},
        {"jump"},
        {"launch", "extra"},
        {"draw"},
        {"draw", "0"},
        {"draw", "1x"},
        {"draw", "1", "2", "3"},
        {"draw", "99999999999999999999"},
        {"play"},
        {"play", "-1"},
        {"play", "2", "--free"},
        {"bundles", "1"},
        {"--players", "3", "launch"},
        {"--players", "0", "--state", "st", "launch"},
        {"--state", "st", "--players"},
    };
    // Prints the arguments because every row fails at this same line.
    for (const Args& args : bad)
        EXPECT_THROW(ParseCommandLine(args), UsageError) << ::testing::PrintToString(args);
}

}  // namespace
}  // namespace Pallix::Bot
