// What the player sees when the server fails them mid-game: maintenance switched on, the
// server gone while the theme's art downloads, and the login failing in transport. Each ends
// on a dialog and a way back into the game, never behind the loading overlay.
#include <string>

#include <gtest/gtest.h>

#include "app/core/startup.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

TEST(FailureFlow, MaintenanceSwitchedOnMidGameShowsTheNoticeThenTheMainMenu) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "FailureFlow.Maintenance");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        ASSERT_EQ(server.admin("maintenance on"), 0);
        d.tap(Paths::DrawTen);
        d.waitFor(Paths::Dialog, 60);
        d.advance(0.4);
        player.shot("01_maintenance");
        EXPECT_FALSE(player.active(Paths::Loading));
        d.tap(Paths::DialogOk);
        d.waitFor("MainMenu", 60);
        EXPECT_FALSE(player.active("ThameMenu"));
    });
    EXPECT_EQ(server.logCount("endpoint=Draw"), 1) << server.log();
}

TEST(FailureFlow, TheThemeArtFailingToDownloadShowsTheErrorAndReturnsToTheMenu) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "FailureFlow.ThemeDownload");
    player.play([&] {
        auto& d = player.driver();
        player.toMainMenu();
        server.stop();
        d.tap(Paths::Banner1);
        d.waitFor(Paths::Dialog, 120);
        d.advance(0.4);
        player.shot("01_theme_download_failed");
        EXPECT_FALSE(player.active(Paths::Loading));
        EXPECT_FALSE(player.active(Paths::Icons));
        d.tap(Paths::DialogOk);
        // The banners come from the cache: the menu is whole again without the server.
        d.waitFor(Paths::Banner1, 60);
    });
}

TEST(FailureFlow, ALoginThatFailsInTransportShowsTheErrorAndSignsInAgain) {
    if (!Startup::DebugMenuEnabled())
        GTEST_SKIP() << "needs the startup screen's test menu to stop between launch and login";
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "FailureFlow.Login");
    player.play([&] {
        auto& d = player.driver();
        d.waitFor("gui:起動", 60);
        server.stop();
        player.passStartup();
        player.declineLinking();
        d.waitFor(Paths::Dialog, 120);
        d.advance(0.4);
        EXPECT_FALSE(player.active(Paths::Loading));
        player.shot("01_login_failed");
        server.start();
        useServerAndDevice(server, device);
        EXPECT_EQ(player.answer("ERROR", Paths::DialogOk), "エラーが発生しました");
        // The menu is loaded again and signs in from the start.
        player.declineLinking();
        d.waitFor(Paths::Banner1, 60);
    });
    EXPECT_EQ(server.logCount("endpoint=Login"), 1) << server.log();
}

}  // namespace
}  // namespace Pallix::E2e
