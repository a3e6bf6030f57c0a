// The pallix executable with the log switched off, as a release build runs: not one line
// reaches stderr, not even from what starts before the first scene (the settings, the
// services, the persistent objects).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/temp_dir.h"

namespace Pallix::App {
namespace {

struct PallixRun {
    int status = -1;
    std::string errors;
};

// A few frames offscreen against a server that is not there, with $PALLIX_LOG as given.
PallixRun runPallix(const std::string& logSetting) {
    platform::testing::TempDir dir{"pallix-log-setting"};
    const std::string errors = (dir.path() / "stderr.txt").string();
    const std::string command =
        "PALLIX_LOG=" + logSetting + " SDL_VIDEODRIVER=offscreen '" + PALLIX_EXECUTABLE +
        "' --offscreen --frames 30" + " --server https://127.0.0.1:9/api" +
        " --assets https://127.0.0.1:9/assets/ --data-dir '" + (dir.path() / "data").string() +
        "' --cache-dir '" + (dir.path() / "cache").string() + "' >/dev/null 2>'" + errors + "'";
    PallixRun run;
    run.status = std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    run.errors = text.str();
    return run;
}

TEST(LogSetting, ARunWithTheLogOffPrintsNothingFromItsFirstLineOn) {
    const PallixRun quiet = runPallix("0");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.errors, "");

    // The same run with the log on does print: the services and the objects made before the
    // first scene are among the lines, so the quiet run above had them to keep back.
    const PallixRun loud = runPallix("1");
    EXPECT_EQ(loud.status, 0);
    for (const char* early : {"[GameServices] initialized", "[RewardedVideo] started"})
        EXPECT_NE(loud.errors.find(early), std::string::npos) << early << " in:\n" << loud.errors;
}

}  // namespace
}  // namespace Pallix::App
