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
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include "app/protocol/error_handler.h"
#include "app/state/gv.h"
#include "platform/ads/rewarded_video_sdk.h"
#include "platform/engine/allocator_arenas.h"
#include "platform/rx/debug.h"
#include "platform/tween/tween.h"
#include "tests/e2e/player.h"
#include "tests/soak/log_watch.h"
#include "tests/soak/soak_server.h"

namespace Pallix::E2e {
namespace {

constexpr int kThemes = 8;
constexpr double kCoinSeconds = 300;  // the rules' default CoinTime
constexpr double kIdleFrame = 1;      // a resting player: one frame a second

double minutesWanted() {
    const char* text = std::getenv("PALLIX_SOAK_MINUTES");
    return text && *text ? std::atof(text) : 10'000;
}

// Resident memory once the allocator has handed back what it holds free: what is left is what
// the app and the server keep, not how the allocator's arenas happen to lie.
double residentMegabytes() {
    malloc_trim(0);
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

class Soak {
  public:
    Soak() : server_(log_.serverSink()), player_(server_, device_, "Soak") {}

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
        const auto [draws, cards] = server_.storedDraws();
        EXPECT_EQ(draws, answeredDraws_) << "the store and the app disagree on the draws";
        EXPECT_EQ(cards, 10 * answeredDraws_);
        EXPECT_TRUE(restartedOnce && restartedTwice) << "the soak was too short to restart";
        EXPECT_GT(videosWatched_, 0) << "no video was watched to its end";
        EXPECT_EQ(videosNotReady_, 0) << "the free draw's video did not come back";
        EXPECT_EQ(log_.unexpectedCount(), 0u) << "log lines nothing provoked:\n"
                                              << unexpectedLines();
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
                auto provoked = log_.provoking("a video closed early");
                player_.answer("エラー", Paths::DialogOk, 60);
                ++videosClosedEarly_;
            }
        } else {
            ++videosNotReady_;
        }
        expectCardsAsStored(theme);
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
        std::printf("soak: minute %.0f, %d themes opened, resident %.1f MB\n", memory_.back().first,
                    themesOpened_, memory_.back().second);
        std::fflush(stdout);
    }

    void maintenanceOnAndOff() {
        auto& d = player_.driver();
        toMenu();
        auto provoked = log_.provoking("maintenance");
        ASSERT_EQ(server_.admin({"maintenance", "on"}), 0);
        player_.toThame(1);  // the theme's bundles come from the cache; the draw meets the switch
        d.tap(Paths::DrawTen);
        player_.answer(PipelineNotices::MaintenanceCaption, Paths::DialogOk, 60);
        ASSERT_EQ(server_.admin({"maintenance", "off"}), 0);
        toMenu();
        ++maintenances_;
    }

    void restartServer(bool& done) {
        auto provoked = log_.provoking("a server restart");
        server_.stop();
        server_.start();
        useServerAndDevice(server_, device_);
        done = true;
        ++restarts_;
    }

    // The theme on screen shows each card as often as the store holds it.
    void expectCardsAsStored(int theme) {
        const gv& state = *gv::Instance;
        std::vector<int> shown;
        for (int card = 0; card < state.CardCnt(); ++card)
            shown.push_back(state.GetCardCnt(card));
        EXPECT_EQ(shown, server_.storedCards(theme, state.CardCnt()))
            << "theme " << theme << " after " << themesOpened_ << " themes";
    }

    std::string unexpectedLines() const {
        std::string text;
        for (const auto& line : log_.unexpected())
            text += "  " + line + "\n";
        return text;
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
        for (const auto& [what, count] : log_.provoked())
            std::printf("soak: %zu log lines provoked by %s\n", count, what.c_str());
        std::printf("soak: %zu log lines nothing provoked\n", log_.unexpectedCount());
        for (const auto& [tag, count] : log_.warnings())
            std::printf("soak: %zu app warnings %s\n", count, tag.c_str());
    }

    LogWatch log_;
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
    // As the app's main does, before the server's threads start in this process.
    platform::limitAllocatorArenas();
    Soak soak;
    soak.run(minutesWanted());
}

}  // namespace
}  // namespace Pallix::E2e
