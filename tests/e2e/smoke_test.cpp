// The app started against the real local server and driven by a script, as the run command
// and every end-to-end test do.

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/harness/app_session.h"
#include "tests/e2e/harness/local_server.h"

namespace Pallix::E2e {
namespace {

TEST(Smoke, TheAppComesUpAgainstTheLocalServerAndAScriptDrivesIt) {
    LocalServer server;
    Device device;
    AppSession app(server, device, {.name = "smoke"});
    ASSERT_EQ(app.run("wait-for ApplicationInitializer 5\n"
                      "advance 0.5\n"
                      "screenshot 01_start.png\n"),
              0)
        << app.output();
    EXPECT_TRUE(std::filesystem::exists(app.screenshotDir() / "01_start.png"));
}

TEST(Smoke, AFailedStepEndsTheScriptWithTheTree) {
    LocalServer server;
    Device device;
    AppSession app(server, device, {.name = "smoke"});
    EXPECT_EQ(app.run("wait-for Nowhere/Thame_01 0.5\nlog not reached\n"), 1);
    EXPECT_NE(app.output().find("ApplicationInitializer"), std::string::npos) << app.output();
    EXPECT_EQ(app.output().find("not reached"), std::string::npos) << app.output();
}

}  // namespace
}  // namespace Pallix::E2e
