#include "app/services/video_ad_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/services/testing/app_run.h"
#include "platform/ads/video_sheet.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/pump.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Pallix {
namespace {

using platform::rx::Unit;
using platform::rx::testing::receive;
using platform::testing::pumpUntil;

// Rethrowing is how the type behind an exception_ptr can be tested; another type yields a marker
// text, so the comparison in the test fails readably instead of the exception escaping.
std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const VideoAdException& e) {
        return e.what();
    } catch (...) {
        return "(not a VideoAdException)";
    }
}

class VideoAdManagerTest : public ::testing::Test {
  protected:
    // A tenth of a second past the connection delay, so the success event has been delivered.
    void connect() { app.run(app.adSdk().settings().connectDelaySeconds + 0.1); }
    // The request delay on the manual clock, then the SDK's check of the clip on its worker.
    bool waitForVideo() {
        app.run(app.adSdk().settings().requestDelaySeconds + 0.05);
        return pumpUntil(app.engine, [&] { return app.videoAds().IsAvailableDrawPlacement(); });
    }
    // Sheets are counted in root-object order, and one already marked for destruction is skipped,
    // so a sheet just closed does not shift the index. Null when fewer are open.
    platform::ads::VideoSheet* sheet(std::size_t index = 0) {
        std::vector<platform::ads::VideoSheet*> open;
        for (platform::GameObject* root : app.engine.rootObjects())
            if (root->name() == "RewardedVideoSheet" && !root->destroyPending())
                open.push_back(root->getComponent<platform::ads::VideoSheet>());
        return index < open.size() ? open[index] : nullptr;
    }
    void close(platform::ads::VideoSheet* s) {
        ASSERT_NE(s, nullptr);
        app.tapOn(s->Close->gameObject());
        app.frame();
    }

    Corvane::Runtime::testing::FreshPreferences data;
    testing::AppRun app;
};

TEST_F(VideoAdManagerTest, NothingIsAvailableBeforeTheSdkConnects) {
    EXPECT_FALSE(app.videoAds().IsAvailableDrawPlacement());
    auto got = receive(app.videoAds().ShowDrawPlacement());
    EXPECT_NE(messageOf(got->error).find("no placement Draw"), std::string::npos);
    connect();
    EXPECT_FALSE(app.videoAds().IsAvailableDrawPlacement());  // requested, still loading
    EXPECT_TRUE(waitForVideo());
}

TEST_F(VideoAdManagerTest, AVideoWatchedToTheEndAndClosedYieldsOneSignal) {
    connect();
    ASSERT_TRUE(waitForVideo());
    auto got = receive(app.videoAds().ShowDrawPlacement());
    EXPECT_FALSE(app.videoAds().IsAvailableDrawPlacement());
    // Runs past the video's end: completion alone must not signal, which the empty values below
    // check before the sheet is closed.
    app.run(5.2);
    // The next video was asked for at the end, while this one is still on screen.
    app.run(app.adSdk().settings().requestDelaySeconds + 0.05);
    const auto draw = app.adSdk().createPlacement("Draw");  // the manager's placement
    ASSERT_TRUE(pumpUntil(app.engine, [&] { return draw->isContentAvailable(); }));
    EXPECT_FALSE(app.videoAds().IsAvailableDrawPlacement());  // not ready while on screen
    EXPECT_TRUE(got->values.empty());
    close(sheet());
    EXPECT_EQ(got->values.size(), 1u);
    EXPECT_TRUE(got->completed);
    EXPECT_FALSE(got->error);
    EXPECT_TRUE(app.videoAds().IsAvailableDrawPlacement());
}

TEST_F(VideoAdManagerTest, AVideoClosedEarlyFailsAndTheNextOneIsAskedForAtTheDismissal) {
    connect();
    ASSERT_TRUE(waitForVideo());
    auto got = receive(app.videoAds().ShowDrawPlacement());
    app.run(2);
    close(sheet());
    EXPECT_TRUE(got->values.empty());
    EXPECT_EQ(messageOf(got->error), "動画視聴が完了していない");
    // Nothing asked for the next video at the end or at an error: the dismissal does, or the
    // free draw never comes back.
    EXPECT_TRUE(waitForVideo());
    auto again = receive(app.videoAds().ShowDrawPlacement());
    app.run(2);
    close(sheet());
    EXPECT_EQ(messageOf(again->error), "動画視聴が完了していない");
}

TEST_F(VideoAdManagerTest, AVideoErrorFailsWithTheSdksTextAndAsksAgainAtOnce) {
    connect();
    ASSERT_TRUE(waitForVideo());
    app.adSdk().settings().videoFails = true;
    auto got = receive(app.videoAds().ShowDrawPlacement());
    app.frame();
    EXPECT_EQ(messageOf(got->error), "the video could not be played");
    EXPECT_TRUE(waitForVideo());
}

TEST_F(VideoAdManagerTest, ASecondConnectionMakesNoSecondPlacement) {
    platform::LogCapture log;
    app.adSdk().settings().reconnectEverySeconds = 3;
    connect();
    // With reconnections 3 s apart, 7 s after the first connection takes in those at 3 and 6 s but
    // not the one at 9 s: three in all.
    app.run(7);
    const auto lines = log.lines();
    const auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const auto& l) { return l.text == text; });
    };
    EXPECT_EQ(count("[RewardedVideo] connected"), 3);
    EXPECT_EQ(count("[RewardedVideo] placement Draw created"), 1);
    EXPECT_TRUE(waitForVideo());
}

// Request failures arrive at these times when the delay grows as it should.
TEST_F(VideoAdManagerTest, FailedRequestsAreAskedAgainAfterADelayThatDoublesUpToAMinute) {
    auto& sdk = app.adSdk();
    sdk.settings().requestDelaySeconds = 0;
    // Nine failures have eight waits between them: 1 + 2 + 4 + 8 + 16 + 32 + 60 + 60 = 183 s. The
    // extra second in the run below is slack, too short for the tenth request.
    sdk.settings().failNextRequests = 9;
    std::vector<double> failedAt;
    auto keep = sdk.requestFailed().subscribe([&](const platform::ads::PlacementEvent&) {
        failedAt.push_back(app.engine.frameTime().unscaledTime);
    });
    connect();
    app.run(1 + 2 + 4 + 8 + 16 + 32 + 60 + 60 + 1);
    ASSERT_EQ(failedAt.size(), 9u);
    const double expected[] = {1, 2, 4, 8, 16, 32, 60, 60};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.1) << "wait " << i;
    EXPECT_DOUBLE_EQ(app.videoAds().NextRetryDelaySeconds(), 60);

    // The tenth request succeeds; after a watched video the delay starts over.
    app.run(60);
    ASSERT_TRUE(pumpUntil(app.engine, [&] { return app.videoAds().IsAvailableDrawPlacement(); }));
    auto got = receive(app.videoAds().ShowDrawPlacement());
    // The request made at the video's end and its first retry both fail, giving failures ten and
    // eleven. Without the reset they would be 60 s apart and the second would not come within the
    // 4 s run.
    sdk.settings().failNextRequests = 2;
    app.run(5.2);
    close(sheet());
    app.run(4);
    ASSERT_EQ(failedAt.size(), 11u);
    EXPECT_NEAR(failedAt[10] - failedAt[9], 1, 0.1);
    // The handler writes to the local vector by reference, so it is ended before the vector goes
    // out of scope.
    keep.dispose();
}

TEST_F(VideoAdManagerTest, EventsOfAnotherPlacementChangeNothing) {
    auto& sdk = app.adSdk();
    sdk.settings().placements = {"Draw", "Shop"};
    connect();
    ASSERT_TRUE(waitForVideo());
    const auto shop = sdk.createPlacement("Shop");
    ASSERT_NE(shop, nullptr);

    // A failing request of the other placement does not ask for another Draw video.
    platform::LogCapture log;
    sdk.settings().failNextRequests = 1;
    shop->requestContent();
    // The extra 1.5 s exceeds the first retry wait of 1 s, so a wrongly armed timer would also
    // have fired.
    app.run(sdk.settings().requestDelaySeconds + 1.5);
    EXPECT_FALSE(log.containsPrefix("[VideoAdManager::OnRequestFailure]"));
    shop->requestContent();
    app.run(sdk.settings().requestDelaySeconds + 0.05);
    ASSERT_TRUE(pumpUntil(app.engine, [&] { return shop->isContentReady(); }));

    // The other video ends and closes while Draw's showing is still under way.
    shop->showContent();
    app.run(3);
    auto got = receive(app.videoAds().ShowDrawPlacement());
    // 3 + 2.5 = 5.5 s for Shop. Were its completion taken for Draw's, isCompleted would be true
    // and the early close below would count as watched.
    app.run(2.5);     // the Shop video has ended beneath; Draw's is at 2.5 s
    close(sheet(1));  // Draw's sheet is on top
    EXPECT_EQ(messageOf(got->error), "動画視聴が完了していない");
    close(sheet(0));
    EXPECT_FALSE(log.containsPrefix("[VideoAdManager::OnVideoComplete]"));
    EXPECT_EQ(got->values.size(), 0u);
}

TEST_F(VideoAdManagerTest, DisposeEndsTheEventHandling) {
    // Disposed before the connection, the manager never hears of it and so creates no placement.
    app.videoAds().Dispose();
    connect();
    app.run(3);
    EXPECT_FALSE(app.videoAds().IsAvailableDrawPlacement());
}

}  // namespace
}  // namespace Pallix
