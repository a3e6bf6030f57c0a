// The soak: one player plays for days of virtual time (10,000 minutes unless
// $PALLIX_SOAK_MINUTES says otherwise) against the real server, run in this process on a manual
// clock that moves with the app's (so that coins come back), offscreen.
// Every theme is opened in turn; the player draws until the coins run out, watches a video for
// a free draw (and closes every other video early), waits for the coins to come back; the
// operator switches maintenance on and off, and restarts the server twice. At every return to
// the main menu the live subscriptions, timers, frame hooks, routines and tweens must be back at
// the first menu's count; resident memory must stay flat; and at the end the server's store
// must hold exactly the draws the app was answered. scripts/soak runs it on the release build.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "app/protocol/error_handler.h"
#include "platform/ads/rewarded_video_sdk.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/rx/debug.h"
#include "platform/tween/tween.h"
#include "server/admin_client.h"
#include "server/game_server.h"
#include "server/server_clock.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

constexpr int kThemes = 8;
constexpr double kCoinSeconds = 300;  // the rules' default CoinTime
constexpr double kIdleFrame = 1;      // a resting player: one frame a second

double minutesWanted() {
    const char* text = std::getenv("PALLIX_SOAK_MINUTES");
    return text && *text ? std::atof(text) : 10'000;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

struct Live {
    std::int64_t subscriptions, timers, frameHooks;
    std::size_t routines, tweens;
    bool operator==(const Live&) const = default;
};

std::string describe(const Live& l) {
    return "subscriptions " + std::to_string(l.subscriptions) + ", timers " +
           std::to_string(l.timers) + ", frame hooks " + std::to_string(l.frameHooks) +
           ", routines " + std::to_string(l.routines) + ", tweens " + std::to_string(l.tweens);
}

// The game server in this process, on the end-to-end content, with a clock the soak moves.
// Sessions last longer than the soak, so that no sign-in runs out on the way.
class SoakServer {
  public:
    SoakServer() {
        namespace fs = std::filesystem;
        const fs::path content = PALLIX_E2E_CONTENT;
        fs::create_directory_symlink(content / "assets", dir_.path() / "assets");
        fs::copy_file(content / "catalogue.json", dir_.path() / "catalogue.json");
        std::ofstream(dir_.path() / "rules.json")
            << R"({"SecretChance": 0, "BonusChance": 0, "SessionLifetime": 31536000})";
        start();
    }
    ~SoakServer() { stop(); }

    void start() {
        pallix::server::ServerOptions options;
        options.dataDir = dir_.path();
        options.resourcesDir = PALLIX_E2E_RESOURCES;
        options.port = 0;
        options.threads = 4;
        options.clock = &clock_;
        options.logSink = [](const std::string&) {};
        server_ = std::make_unique<pallix::server::GameServer>(std::move(options));
        server_->start();
    }
    void stop() {
        if (server_) server_->stop();
        server_.reset();
    }
    void advance(double seconds) { clock_.advanceSeconds(static_cast<std::int64_t>(seconds)); }
    int admin(const std::vector<std::string>& command) const {
        std::ostringstream out, err;
        return pallix::server::runAdminCommand(dir_.path(), command, out, err);
    }
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    operator ServerEndpoints() const {
        const std::string base = "https://127.0.0.1:" + std::to_string(server_->port());
        return {base + "/api", base + "/assets/", server_->certificatePath()};
    }

  private:
    platform::testing::TempDir dir_{"pallix-soak-server"};
    pallix::server::ManualServerClock clock_;
    std::unique_ptr<pallix::server::GameServer> server_;
};

// (draws, cards) the store holds.
std::pair<long, long> storedDraws(const SoakServer& server) {
    sqlite3* db = nullptr;
    const std::string file = (server.dataDir() / "pallix.db").string();
    std::pair<long, long> out{-1, -1};
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*), COALESCE(SUM(card_count), 0) FROM draws", -1,
                               &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = {sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)};
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class Soak {
  public:
    Soak() : player_(server_, device_, "Soak") {}

    void run(double minutes) {
        auto& d = player_.driver();
        player_.passStartup();
        toMenu();
        const double end = minutes * 60;
        bool restartedOnce = false, restartedTwice = false;
        while (d.elapsedSeconds() < end) {
            for (int theme = 1; theme <= kThemes && d.elapsedSeconds() < end; ++theme) {
                playTheme(theme);
                rest(30 * kCoinSeconds);  // every coin back
                checkAtMenu();
            }
            maintenanceOnAndOff();
            if (!restartedOnce && d.elapsedSeconds() > end / 3) restartServer(restartedOnce);
            if (!restartedTwice && d.elapsedSeconds() > 2 * end / 3) restartServer(restartedTwice);
        }
        const auto [draws, cards] = storedDraws(server_);
        EXPECT_EQ(draws, answeredDraws_) << "the store and the app disagree on the draws";
        EXPECT_EQ(cards, 10 * answeredDraws_);
        EXPECT_TRUE(restartedOnce && restartedTwice) << "the soak was too short to restart";
        EXPECT_GT(videosWatched_, 0) << "no video was watched to its end";
        report(minutes);
    }

  private:
    Live live() {
        auto& engine = player_.app().engine();
        return {platform::rx::debug::liveSubscriptions(), platform::rx::debug::liveTimers(),
                platform::rx::debug::liveFrameHooks(), engine.runningRoutineCount(),
                platform::tween::count()};
    }

    platform::ads::AdSettings& ads() {
        return player_.app().engine().service<platform::ads::RewardedVideoSdk>().settings();
    }

    // Frames at one a second: the menu's countdown and the coin clock run on.
    // The server's clock moves with it.
    void rest(double seconds) {
        auto& engine = player_.app().engine();
        const int fps = engine.targetFrameRate();
        engine.setTargetFrameRate(static_cast<int>(1 / kIdleFrame));
        server_.advance(seconds);
        player_.driver().advance(seconds);
        engine.setTargetFrameRate(fps);
    }

    void playTheme(int theme) {
        auto& d = player_.driver();
        toMenu();
        player_.toThame(theme);
        // Three paid draws empty the thirty coins.
        for (int i = 0; i < 3; ++i)
            drawAndClose([&] { player_.drawTen(); });
        // In two themes of each round (a round takes most of a day) a video is watched to its
        // end for a free draw, within the rules' three a day; otherwise it is closed early and
        // the draw fails with its notice.
        const bool watch = theme % 4 == 1;
        if (waitForVideo()) {
            ads().playerClosesAtEnd = watch;
            ads().playerClosesEarly = !watch;
            ads().closeEarlyAfterSeconds = 1;
            d.tap(Paths::DrawFreeTen);
            player_.answer("", Paths::DialogYes, 30);
            if (watch) {
                d.waitFor(Paths::DrawAnimation, 60);
                finishDraw();
                ++videosWatched_;
            } else {
                player_.answer("エラー", Paths::DialogOk, 60);
                ++videosClosedEarly_;
            }
        } else {
            ++videosNotReady_;
        }
        d.tap(Paths::Back);
        toMenu();
        ++themesOpened_;
    }

    template <class Start>
    void drawAndClose(Start start) {
        start();
        finishDraw();
    }

    void finishDraw() {
        player_.waitForResults(120);
        ++answeredDraws_;
        player_.closeResults();
        // The completion movie of a theme completed by this draw: let it play out.
        if (player_.active(Paths::Movie)) player_.driver().advance(30);
    }

    // Frames until the free-draw button follows a ready video; false when none came (the ad
    // SDK asks again after a failed request with a growing delay).
    bool waitForVideo() {
        auto& d = player_.driver();
        for (double t = 0; t < 180 && !player_.draw().drawFreeTen->interactable; t += 0.5)
            d.advance(0.5);
        return player_.draw().drawFreeTen->interactable;
    }

    // Frames until the main menu stands with its banners and no dialog, declining the linking
    // question wherever the menu asks it again.
    void toMenu() {
        auto& d = player_.driver();
        for (double t = 0; t < 120; t += 0.25) {
            if (player_.active(Paths::Dialog)) {
                if (player_.text(Paths::DialogCaption) == "データ連携") {
                    d.advance(0.4);
                    player_.declineLinking();
                    ++linkingQuestions_;
                    continue;
                }
            } else if (player_.active(Paths::Banner1)) {
                d.advance(0.5);
                return;
            }
            d.advance(0.25);
        }
        throw platform::drive::DriveFailure("no main menu within 120 s", player_.app().tree());
    }

    // The first check sets the baseline: every later return to the menu must match it.
    void checkAtMenu() {
        const Live now = live();
        if (memory_.empty()) baseline_ = now;
        EXPECT_EQ(now, baseline_) << "at the main menu after " << themesOpened_
                                  << " themes: " << describe(now) << " (first menu "
                                  << describe(baseline_) << ")";
        memory_.push_back({player_.driver().elapsedSeconds() / 60, residentMegabytes()});
    }

    void maintenanceOnAndOff() {
        auto& d = player_.driver();
        toMenu();
        ASSERT_EQ(server_.admin({"maintenance", "on"}), 0);
        player_.toThame(1);  // the theme's bundles come from the cache; the draw meets the switch
        d.tap(Paths::DrawTen);
        player_.answer(PipelineNotices::MaintenanceCaption, Paths::DialogOk, 60);
        ASSERT_EQ(server_.admin({"maintenance", "off"}), 0);
        toMenu();
        ++maintenances_;
    }

    void restartServer(bool& done) {
        server_.stop();
        server_.start();
        useServerAndDevice(server_, device_);
        done = true;
        ++restarts_;
    }

    // The slope of resident memory over the last 90% of the run, MB per 1,000 minutes.
    double slope() const {
        std::vector<std::pair<double, double>> tail;
        const double from = memory_.empty() ? 0 : memory_.back().first * 0.1;
        for (const auto& m : memory_)
            if (m.first >= from) tail.push_back(m);
        if (tail.size() < 2) return 0;
        double mx = 0, my = 0;
        for (const auto& [x, y] : tail)
            mx += x, my += y;
        mx /= static_cast<double>(tail.size());
        my /= static_cast<double>(tail.size());
        double num = 0, den = 0;
        for (const auto& [x, y] : tail)
            num += (x - mx) * (y - my), den += (x - mx) * (x - mx);
        return den > 0 ? num / den * 1000 : 0;
    }

    void report(double minutes) {
        const double s = slope();
        EXPECT_LT(s, 1.0) << "resident memory grows by " << s << " MB per 1,000 minutes";
        std::printf(
            "soak: %.0f virtual minutes, %d themes opened, %ld draws answered and stored, %d "
            "maintenance switches, %d server restarts, %d linking questions declined; videos: %d "
            "watched, %d closed early, %d not ready; resident memory %.1f MB at the first check, "
            "%.1f MB at the last, slope %.3f MB per 1,000 minutes; %s\n",
            minutes, themesOpened_, answeredDraws_, maintenances_, restarts_, linkingQuestions_,
            videosWatched_, videosClosedEarly_, videosNotReady_,
            memory_.empty() ? 0 : memory_.front().second,
            memory_.empty() ? 0 : memory_.back().second, s, describe(baseline_).c_str());
    }

    SoakServer server_;
    Device device_;
    Player player_;
    Live baseline_{};
    long answeredDraws_ = 0;
    int themesOpened_ = 0, maintenances_ = 0, restarts_ = 0, linkingQuestions_ = 0;
    int videosWatched_ = 0, videosClosedEarly_ = 0, videosNotReady_ = 0;
    std::vector<std::pair<double, double>> memory_;  // (virtual minutes, resident MB)
};

TEST(Soak, DaysOfPlayLeaveNothingBehindAndLoseNoDraw) {
    Soak soak;
    soak.run(minutesWanted());
}

}  // namespace
}  // namespace Pallix::E2e
