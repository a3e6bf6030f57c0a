// What the player sees when the server fails them mid-game: maintenance switched on, the
// server gone while the theme's art downloads, the login failing in transport, and a session
// that has run out. Each ends on a dialog and a way back into the game, never behind the
// loading overlay.
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/screens/startup/startup.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

// Ends every session the stopped server gave out, as the end of their lifetime would.
void expireEverySession(const LocalServer& server) {
    sqlite3* db = nullptr;
    const std::string file = (server.dataDir() / "pallix.db").string();
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, "UPDATE sessions SET expires_at = 0", nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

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

TEST(FailureFlow, AnExpiredSessionShowsItsNoticeAndTheMenuSignsInAgain) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "FailureFlow.SessionExpired");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        // Every session the server gave out ends now.
        server.stop();
        expireEverySession(server);
        server.start();
        useServerAndDevice(server, device);
        d.tap(Paths::DrawTen);
        d.waitFor(Paths::Dialog, 60);
        d.advance(0.4);
        player.shot("01_session_expired");
        EXPECT_NE(player.text(Paths::DialogMessage), "エラーが発生しました");
        d.tap(Paths::DialogOk);
        d.advance(0.4);
        // The menu signs in again: the linking question, then a new login.
        player.declineLinking();
        d.waitFor(Paths::Banner1, 60);
    });
    EXPECT_EQ(server.logCount("endpoint=Login"), 2) << server.log();
}

}  // namespace
}  // namespace Pallix::E2e
