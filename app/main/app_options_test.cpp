/*
 * Checks the command-line parser without starting the app: argument lists go into parseArguments,
 * and the resulting options or the exact error text are compared. The first test gives a full
 * command line, and the other two walk tables of cases, one for the frame limit and clock, one for
 * refusals. To cover a new rule, add a row to the fitting table.
 */
#include "app/main/app_options.h"

#include <gtest/gtest.h>

namespace Pallix::App {
namespace {

TEST(AppOptions, ReadsEveryOption) {
    // The two --ads stand apart with --sign-in between them, to show that repeated settings are
    // collected in order and the two lists stay separate.
    const AppOptions o = parseArguments({"--offscreen",
                                         "--drive",
                                         "demo.txt",
                                         "--screenshot-dir",
                                         "shots",
                                         "--server",
                                         "https://127.0.0.1:9/api",
                                         "--assets",
                                         "https://127.0.0.1:9/assets/",
                                         "--ca-file",
                                         "server.crt",
                                         "--data-dir",
                                         "data",
                                         "--cache-dir",
                                         "cache",
                                         "--pictures-dir",
                                         "shots/kept",
                                         "--ads",
                                         "FailNextRequests=3",
                                         "--sign-in",
                                         "Unattended=true",
                                         "--ads",
                                         "VideoFails=true"});
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.driveScript, "demo.txt");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.serverUrl, "https://127.0.0.1:9/api");
    EXPECT_EQ(o.assetsUrl, "https://127.0.0.1:9/assets/");
    EXPECT_EQ(o.caFile, "server.crt");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.cacheDir, "cache");
    EXPECT_EQ(o.picturesDir, "shots/kept");
    EXPECT_EQ(o.adSettings, (std::vector<std::string>{"FailNextRequests=3", "VideoFails=true"}));
    EXPECT_EQ(o.signInSettings, std::vector<std::string>{"Unattended=true"});
    EXPECT_TRUE(o.onManualClock());  // a script runs on virtual time
    // A script lifts the offscreen default of 180 frames, since the script decides when the run
    // ends.
    EXPECT_EQ(o.frameLimit(), std::nullopt);
}

TEST(AppOptions, FrameLimitOfEachKindOfRun) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<std::int64_t> limit;
        bool manualClock;
    };
    // The rows cover the three outcomes of frameLimit: a count given, the offscreen default and no
    // limit. The last row has no --manual-clock, yet expects virtual time because of its script.
    const Case cases[] = {
        {{}, std::nullopt, false},  // a window runs until it is closed
        {{"--frames", "1"}, 1, false},
        {{"--frames", "2", "--manual-clock"}, 2, true},
        {{"--offscreen"}, AppOptions::kOffscreenFrames, false},
        {{"--offscreen", "--frames", "7"}, 7, false},
        {{"--offscreen", "--drive", "s.txt"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const AppOptions o = parseArguments(c.args);
        // The loop goes on after a failed row, so the arguments are printed to tell which row it
        // was.
        EXPECT_EQ(o.frameLimit(), c.limit) << ::testing::PrintToString(c.args);
        EXPECT_EQ(o.onManualClock(), c.manualClock) << ::testing::PrintToString(c.args);
    }
}

TEST(AppOptions, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // The first four rows fail inside positiveCount: not above zero, trailing text, overflow. The
    // next four lack a value or have an empty one, and --fullscreen matches no option. The last
    // two parse cleanly and fail only in the checks on combinations after the loop.
    const Case cases[] = {
        {{"--frames", "0"}, "--frames takes a positive number, not \"0\""},
        {{"--frames", "-3"}, "--frames takes a positive number, not \"-3\""},
        {{"--frames", "12x"}, "--frames takes a positive number, not \"12x\""},
        {{"--frames", "99999999999999999999"},
         "--frames takes a positive number, not \"99999999999999999999\""},
        {{"--frames"}, "--frames takes a number of frames"},
        {{"--drive", ""}, "--drive takes a script file"},
        {{"--server"}, "--server takes an address"},
        {{"--ads"}, "--ads takes a setting KEY=VALUE"},
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--drive", "s.txt", "--frames", "5"},
         "--frames and --drive do not go together: a script ends the run itself"},
        {{"--screenshot-dir", "shots"},
         "--screenshot-dir is for the screenshots of a --drive script"},
    };
    for (const auto& c : cases) {
        try {
            parseArguments(c.args);
            // Without this line a row that is wrongly accepted would pass unnoticed, as the
            // comparison sits in the catch block.
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            // The whole message is compared, so rewording an error in the parser means changing
            // its row here. An exception of another type is not caught and fails the test.
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace Pallix::App
