// The app started against the real local server and driven by a script, as the run command
// and every end-to-end test do.

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/harness/app_session.h"
#include "tests/e2e/harness/local_server.h"

namespace Pallix::E2e {
namespace {

TEST(Smoke, AStartReachesTheMainMenuWithItsBannersFromTheServer) {
    LocalServer server;
    Device device;
    AppSession app(server, device, {.name = "smoke"});
    ASSERT_EQ(app.run("wait-for Startup/Title 5\n"
                      "advance 0.15\n"
                      "screenshot 01_start.png\n" +
                      pastTheDebugMenu() +
                      // The account-linking question of every start until the player agrees.
                      "wait-for CommonCanvas/MessageBox/No 60\n"
                      "advance 0.4\n"
                      "expect-text CommonCanvas/MessageBox/Caption データ連携\n"
                      "tap CommonCanvas/MessageBox/No\n"
                      "wait-for MainMenu/**/thameNodeRoot/Thame_08 60\n"
                      "advance 1\n"
                      "expect-text StatusBoardCanvas/**/Coin \"30 / 30\"\n"
                      "screenshot 02_main_menu.png\n"),
              0)
        << app.output();
    EXPECT_TRUE(std::filesystem::exists(app.screenshotDir() / "02_main_menu.png"));
    // The banners came from the server: its catalogue through the launch, its bundles.
    EXPECT_EQ(server.logCount("event=call endpoint=Launch code=0"), 1) << server.log();
    EXPECT_GE(server.logCount("event=asset"), 8) << server.log();
}

TEST(Smoke, AFailedStepEndsTheScriptWithTheTree) {
    LocalServer server;
    Device device;
    AppSession app(server, device, {.name = "smoke"});
    EXPECT_EQ(app.run("wait-for Nowhere/Thame_01 0.5\nlog not reached\n"), 1);
    EXPECT_NE(app.output().find("object tree:"), std::string::npos) << app.output();
    EXPECT_EQ(app.output().find("not reached"), std::string::npos) << app.output();
}

}  // namespace
}  // namespace Pallix::E2e
