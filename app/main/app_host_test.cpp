/*
 * Runs the app host inside the test process, offscreen or on SDL's offscreen driver, and checks
 * how a run is counted, ended and refused. A host is built on virtual time, started, then run with
 * a frame limit or until it quits, and the engine's frame count is compared with what run
 * returned. The fixture gives a test its own data and cache directories. One test builds no host
 * and checks the process-wide settings instead.
 */
#include "app/main/app_host.h"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/state/gv.h"
#include "platform/ads/ad_settings.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/render/render_service.h"
#include "platform/render/window_backend.h"

namespace Pallix::App {
namespace {

using platform::testing::ScopedUserDir;
using platform::testing::UserDir;

class AppHostTest : public ::testing::Test {
  protected:
    // The last argument 0 keeps a driver that the environment already names. It must be set before
    // the first host opens a window.
    static void SetUpTestSuite() {
        // A real window without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    // Stops a run that would go on for ever, so that a lost limit fails the test instead of
    // hanging it.
    static void quitAfter(AppHost& host, std::int64_t frames) {
        // The hook compares the engine's total frame count, not the frames of one run, so a test
        // that runs twice must allow for both.
        auto& engine = host.engine();
        engine.addHook(platform::Phase::EndOfFrame, [&engine, frames] {
            if (engine.frameTime().frameCount >= frames) engine.requestQuit();
        });
    }
    ScopedUserDir data{UserDir::Data};
    ScopedUserDir cache{UserDir::Cache};
};

TEST_F(AppHostTest, RunsExactlyTheFramesAskedFor) {
    // A count split over the scenes once made one and two frames run for ever.
    for (const std::int64_t frames : {1, 2, 3, 4, 180}) {
        SCOPED_TRACE(frames);
        AppHost host({.offscreen = true, .manualClock = true});
        // The guard sits 50 frames past the limit, for example at 230 for a limit of 180. Had it
        // ended the run, the count would be wrong and quitRequested true.
        quitAfter(host, frames + 50);
        host.start();
        EXPECT_EQ(host.run(frames), frames);
        EXPECT_EQ(host.engine().frameTime().frameCount, frames);
        EXPECT_FALSE(host.engine().quitRequested());
    }
}

TEST_F(AppHostTest, TheGameStateOfTheAppHasItsTwoServices) {
    AppHost host({.offscreen = true, .manualClock = true});
    auto& state = host.engine().createObject("gv").addComponent<gv>();
    EXPECT_NE(state.VideoAdManager(), nullptr);
    EXPECT_NE(state.SocialPlatform(), nullptr);
}

TEST_F(AppHostTest, StandInSettingsReachTheSdksAndBadOnesAreRefused) {
    AppOptions options;
    options.adSettings = {"FailNextRequests=2"};
    applySettings(options);
    EXPECT_EQ(platform::ads::AdSettings::load().failNextRequests, 2);
    options.adSettings = {"FailNextRequest=2"};
    try {
        applySettings(options);
        ADD_FAILURE() << "a misspelt setting was taken";
    } catch (const UsageError& e) {
        EXPECT_STREQ(e.what(), "Rewarded video settings: FailNextRequest is no setting");
    }
    // Settings are process-wide, so default options put the count back to 0 for whatever runs
    // next.
    applySettings(AppOptions{});
    EXPECT_EQ(platform::ads::AdSettings::load().failNextRequests, 0);
}

TEST_F(AppHostTest, RefusesAFrameLimitBelowOne) {
    AppHost host({.offscreen = true, .manualClock = true});
    EXPECT_THROW(host.run(0), std::invalid_argument);
    EXPECT_EQ(host.engine().frameTime().frameCount, 0);
}

TEST_F(AppHostTest, ClosingTheWindowEndsTheRun) {
    AppHost host({.offscreen = false, .manualClock = true});
    auto* window = host.engine().service<platform::render::RenderService>().window();
    ASSERT_NE(window, nullptr);
    quitAfter(host, 600);
    host.start();
    EXPECT_EQ(host.run(10), 10);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window->window());
    SDL_PushEvent(&close);
    // Without a limit only the close event or the guard at 600 can end this run, and the guard
    // would give far more than 1.
    EXPECT_EQ(host.run(std::nullopt), 1);  // the frame that saw the close was the last
}

}  // namespace
}  // namespace Pallix::App
