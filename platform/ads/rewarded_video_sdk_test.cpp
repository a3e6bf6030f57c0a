/*
 * Drives the SDK through a real engine on a manual clock and compares the events it raises, as
 * texts in order, with the expected list. The fixture subscribes before the first frame, so
 * nothing is missed, and each list begins with the outcome of the first connection. Delays pass by
 * stepping frames, but the clip check runs on a real thread, so loading also pumps the engine
 * until an outcome shows. Settings are changed between steps, which works because the SDK reads
 * them at the moment it needs them.
 */
#include "platform/ads/rewarded_video_sdk.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/video_sheet.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/engine/testing/pump.h"
#include "platform/render/render_service.h"
#include "platform/rx/composite_disposable.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/widget_centre.h"

namespace platform::ads {
namespace {

using platform::testing::pumpUntil;

// What the SDK raised, in order, and whether each arrived on the test's (main) thread.
struct Events {
    // Holds one text per event, such as "connected" or "dismissed Draw".
    std::vector<std::string> seen;
    bool allOnMainThread = true;
    // Taken when the fixture is built, which is on the thread that later steps the frames.
    std::thread::id main = std::this_thread::get_id();
    void add(std::string what) {
        seen.push_back(std::move(what));
        // Once false it stays false, so one check at the end of a test covers every event.
        allOnMainThread = allOnMainThread && std::this_thread::get_id() == main;
    }
};

// The members are built in the order they are declared: the clock, the engine on it, then the
// services. The SDK member starts the SDK, so its connection delay runs from the first frame a
// test steps.
class RewardedVideoSdkTest : public ::testing::Test {
  protected:
    RewardedVideoSdkTest() {
        render.openOffscreen();
        // Makes a subscriber that writes the label, the placement's name and, if there is one, the
        // error: "completed Draw" or "video error Draw: no content loaded".
        auto add = [this](const char* what) {
            return [this, what](const PlacementEvent& e) {
                events.add(std::string(what) + " " + e.placement->name() +
                           (e.error.empty() ? "" : ": " + e.error));
            };
        };
        keep.add(
            sdk.connectSucceeded().subscribe([this](const rx::Unit&) { events.add("connected"); }));
        keep.add(sdk.connectFailed().subscribe(
            [this](const std::string&) { events.add("connect failed"); }));
        keep.add(sdk.requestFailed().subscribe(add("request failed")));
        keep.add(sdk.videoCompleted().subscribe(add("completed")));
        keep.add(sdk.contentDismissed().subscribe(add("dismissed")));
        keep.add(sdk.videoFailed().subscribe(add("video error")));
    }
    // The callbacks capture this, and events is destroyed before the engine, so the subscriptions
    // must end first.
    ~RewardedVideoSdkTest() override { keep.dispose(); }

    void frame(double seconds = 1.0 / 60) { platform::testing::stepFrame(clock, engine, seconds); }
    // Coarser than a display's frames: what is timed here is seconds, and each frame draws
    // the whole canvas.
    void run(double seconds) { platform::testing::runFrames(clock, engine, seconds, 1.0 / 20); }
    // Leaves "connected" as the first recorded event; the extra 0.1 seconds is two frames, enough
    // for the timer and for the event posted after it.
    std::shared_ptr<Placement> connectedPlacement(const char* name = "Draw") {
        run(sdk.settings().connectDelaySeconds + 0.1);
        return sdk.createPlacement(name);
    }
    // Requests and waits for the outcome: the delay on the manual clock, then the worker.
    bool load(Placement& p) {
        // Any event after this count ends the wait, so a failed request returns false at once
        // instead of using up the pump's limit. The last test of isContentReady() tells success
        // from failure.
        const std::size_t before = events.seen.size();
        p.requestContent();
        run(sdk.settings().requestDelaySeconds + 0.05);
        return pumpUntil(engine,
                         [&] { return p.isContentReady() || events.seen.size() > before; }) &&
               p.isContentReady();
    }
    GameObject* sheet() { return engine.find("RewardedVideoSheet"); }
    // A press and a release, each given a frame of its own so that the input sees both. The
    // pointer's y runs opposite to the canvas's, hence the subtraction.
    void tapOn(GameObject& widget) {
        const auto at = ui::testing::widgetCentre(engine, widget);
        ASSERT_TRUE(at) << widget.name() << " is not on screen";
        for (bool down : {true, false}) {
            engine.input().setPointer(down, {at->x, ui::kCanvasHeight - at->y});
            frame();
        }
    }
    void tapClose() {
        ASSERT_TRUE(sheet());
        tapOn(sheet()->getComponent<VideoSheet>()->Close->gameObject());
        frame();  // the event reaches the app in the next frame
    }
    std::string countdown() { return sheet()->getComponent<VideoSheet>()->Countdown->text; }

    ManualClock clock;
    Engine engine{clock};
    render::RenderService& render = engine.service<render::RenderService>();
    RewardedVideoSdk& sdk = RewardedVideoSdk::current();
    Events events;
    rx::CompositeDisposable keep;
};

// With the default delay of 1 second, this looks at 0.9 and then at 1.1 seconds, either side of
// the connection.
TEST_F(RewardedVideoSdkTest, ConnectsByItselfAMomentAfterItStarts) {
    run(sdk.settings().connectDelaySeconds - 0.1);
    EXPECT_FALSE(sdk.isConnected());
    EXPECT_EQ(sdk.createPlacement("Draw"), nullptr);  // nothing before the connection
    run(0.2);
    EXPECT_TRUE(sdk.isConnected());
    EXPECT_EQ(events.seen, std::vector<std::string>{"connected"});
    const auto draw = sdk.createPlacement("Draw");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(sdk.createPlacement("Draw"), draw);
    EXPECT_EQ(sdk.createPlacement("Shop"), nullptr);  // not among the settings' placements
}

// The first try fails at about 1 second and sets the next for about 6. The run to 6.1 seconds just
// covers it, and connectFails is cleared before then because each try reads it afresh.
TEST_F(RewardedVideoSdkTest, AFailedConnectionIsReportedAndTriedAgain) {
    sdk.settings().connectFails = true;
    sdk.settings().connectRetrySeconds = 5;
    run(sdk.settings().connectDelaySeconds + 0.1);
    EXPECT_FALSE(sdk.isConnected());
    EXPECT_EQ(events.seen, std::vector<std::string>{"connect failed"});
    sdk.settings().connectFails = false;
    run(5);
    EXPECT_TRUE(sdk.isConnected());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"connect failed", "connected"}));
}

TEST_F(RewardedVideoSdkTest, ContentComesAfterTheDelayAndIsUsedUpByShowingIt) {
    const auto draw = connectedPlacement();
    draw->requestContent();
    run(sdk.settings().requestDelaySeconds - 0.1);
    EXPECT_FALSE(draw->isContentAvailable());
    // The request inside load() is ignored because the first is still loading; its run merely
    // carries the clock past the rest of the delay.
    ASSERT_TRUE(load(*draw));
    EXPECT_TRUE(draw->isContentAvailable());
    draw->showContent();
    EXPECT_FALSE(draw->isContentAvailable());
    EXPECT_NE(sheet(), nullptr);
}

TEST_F(RewardedVideoSdkTest, FailedRequestsReachTheMainThreadWithTheReason) {
    sdk.settings().failNextRequests = 1;
    const auto draw = connectedPlacement();
    EXPECT_FALSE(load(*draw));
    // One "connected" and one failure: the failed request is reported once only.
    ASSERT_EQ(events.seen.size(), 2u);
    EXPECT_EQ(events.seen[1], "request failed Draw: no fill: the network had no video to offer");
    EXPECT_TRUE(events.allOnMainThread);
    EXPECT_TRUE(load(*draw));  // only the next K fail

    // Changed while content is loaded. Showing uses that content up, so the next load is a real
    // request and meets the missing clip in its check.
    sdk.settings().clip = "Ads/none.mp4";
    draw->showContent();
    tapClose();
    EXPECT_FALSE(load(*draw));
    // The reason comes from the exception raised for the clip, so only the prefix and the file
    // name are tested, not the full wording.
    EXPECT_NE(events.seen.back().find("request failed Draw: "), std::string::npos);
    EXPECT_NE(events.seen.back().find("none.mp4"), std::string::npos) << events.seen.back();
}

TEST_F(RewardedVideoSdkTest, AReconnectionRaisesConnectSuccessAgain) {
    sdk.settings().reconnectEverySeconds = 10;
    // With a delay of 1 second the connections fall at about 1 and 11 seconds, and the run ends at
    // 11.1, before a third.
    run(sdk.settings().connectDelaySeconds + 10.1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"connected", "connected"}));
}

TEST_F(RewardedVideoSdkTest, TheCountdownRunsDownWhileTheVideoPlays) {
    const auto draw = connectedPlacement();
    ASSERT_TRUE(load(*draw));
    draw->showContent();
    frame();
    EXPECT_EQ(countdown(), VideoSheet::countdownText(5));
    // About 2.1 of the five seconds have played, so some 2.9 remain and the text still says 3.
    // Three more seconds pass the end.
    run(2.1);
    EXPECT_EQ(countdown(), VideoSheet::countdownText(3));
    run(3);
    EXPECT_EQ(countdown(), VideoSheet::EarnedText);
}

struct ShowingCase {
    const char* name;
    double watchSeconds;  // before the close button is tapped
    bool videoFails;
    std::vector<std::string> events;  // after "connected"
};

// Adds the parameter to the shared fixture, so each case gets a fresh engine and SDK.
class RewardedVideoShowingTest : public RewardedVideoSdkTest,
                                 public ::testing::WithParamInterface<ShowingCase> {};

TEST_P(RewardedVideoShowingTest, RaisesTheEventsOfHowTheShowingEnded) {
    const ShowingCase& c = GetParam();
    const auto draw = connectedPlacement();
    ASSERT_TRUE(load(*draw));
    // Set after loading because showContent() is what reads it; the load itself is not affected.
    sdk.settings().videoFails = c.videoFails;
    draw->showContent();
    run(c.watchSeconds);
    // A simulated video error opens no sheet, so there is nothing to close in that case. After a
    // full watch the sheet is still up and needs the tap.
    if (sheet()) tapClose();
    run(0.1);
    EXPECT_EQ(sheet(), nullptr);
    std::vector<std::string> expected{"connected"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(events.seen, expected);
    EXPECT_TRUE(events.allOnMainThread);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedVideoShowingTest,
    ::testing::Values(
        ShowingCase{"WatchedToTheEnd", 5.2, false, {"completed Draw", "dismissed Draw"}},
        ShowingCase{"ClosedEarly", 2, false, {"dismissed Draw"}},
        ShowingCase{"VideoError", 1, true, {"video error Draw: the video could not be played"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoSdkTest, AClipThatCannotPlayEndsInAVideoError) {
    const auto draw = connectedPlacement();
    ASSERT_TRUE(load(*draw));
    // The clip passed its check at loading, so the error can come only from the sheet's own
    // attempt to play it.
    sdk.settings().clip = "Ads/none.mp4";  // gone after it was loaded
    draw->showContent();
    run(0.2);
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(events.seen.size(), 2u);
    // rfind with position 0 matches at the start only, which makes this a prefix test.
    EXPECT_EQ(events.seen[1].rfind("video error Draw: ", 0), 0u) << events.seen[1];
}

TEST_F(RewardedVideoSdkTest, ShowingWithoutContentIsAVideoError) {
    const auto draw = connectedPlacement();
    draw->showContent();
    // The error is posted, not raised inside showContent(), so it takes a frame to arrive.
    frame();
    EXPECT_EQ(events.seen.back(), "video error Draw: no content loaded");
}

TEST_F(RewardedVideoSdkTest, UnattendedPlayersCloseByThemselves) {
    const auto draw = connectedPlacement();
    sdk.settings().playerClosesEarly = true;
    ASSERT_TRUE(load(*draw));
    draw->showContent();
    // The sheet closes itself after 1 second and the check is at 1.2, long before the clip's end,
    // so no completion is raised.
    run(sdk.settings().closeEarlyAfterSeconds + 0.2);
    EXPECT_EQ(events.seen.back(), "dismissed Draw");

    sdk.settings().playerClosesEarly = false;
    sdk.settings().playerClosesAtEnd = true;
    ASSERT_TRUE(load(*draw));
    draw->showContent();
    run(5.3);
    // The list covers both showings: the first gives only a dismissal, the second a completion and
    // then a dismissal.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"connected", "dismissed Draw",
                                                     "completed Draw", "dismissed Draw"}));
}

TEST_F(RewardedVideoSdkTest, TheUserIdentifierIsKeptAndLogged) {
    LogCapture log;
    sdk.setUserIdentifier("1234567");
    EXPECT_EQ(sdk.userIdentifier(), "1234567");
    EXPECT_TRUE(log.contains("[RewardedVideo] user identifier 1234567"));
}

TEST(AdSettingsTest, TheAssetAndOverridesAreRead) {
    // The explicit empty list picks the overload that ignores the command line's overrides, so the
    // result does not depend on how the tests were started.
    const AdSettings fromAsset = AdSettings::load({});
    EXPECT_EQ(fromAsset.placements, std::vector<std::string>{"Draw"});
    EXPECT_EQ(fromAsset.clip, "Ads/reward.mp4");
    const AdSettings changed = AdSettings::load({"FailNextRequests=3", "ConnectFails=true"});
    EXPECT_EQ(changed.failNextRequests, 3);
    EXPECT_TRUE(changed.connectFails);
    // The key lacks its final s: a misspelt override must throw instead of being passed over
    // silently.
    EXPECT_THROW(AdSettings::load({"FailNextRequest=3"}), std::invalid_argument);
}

}  // namespace
}  // namespace platform::ads
