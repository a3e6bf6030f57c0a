/*
 * Runs gv on an engine whose clock moves only when a test advances it, so both the coin arithmetic
 * and the moment of publishing can be checked exactly. answer() plays the server's part, and
 * frame() advances the clock and ticks. The elapsed seconds follow an answer only at the next
 * frame, which is why tests call frame(0) after one. The lifetime test builds its own engine to
 * count subscriptions and frame hooks.
 */
#include "app/state/gv.h"

#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/rx/debug.h"
#include "platform/rx/test_support.h"
#include "toolkit/preferences.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Pallix {
namespace {

using platform::json::DateTime;
using platform::json::Ticks;

// Ticks are 100 ns, so 2.5 becomes 25,000,000. Passing a negative value to answer() puts the
// update date after the server clock.
Ticks seconds(double s) {
    return Ticks{static_cast<std::int64_t>(s * DateTime::kTicksPerSecond)};
}

class GvTest : public ::testing::Test {
  protected:
    // Instance is static and outlives the fixture, so it is cleared for the next test.
    void TearDown() override { gv::Instance = nullptr; }
    // Records what `source` delivers, to the end of the test (also the end that gv's
    // destruction brings).
    platform::rx::testing::Recorder<int>& record(const platform::rx::Observable<int>& source) {
        // A deque leaves its elements in place when it grows at the end, so references returned by
        // earlier calls stay valid; a vector could move them.
        auto& recorder = recorders.emplace_back();
        recorder.subscribeTo(source);
        return recorder;
    }
    // The clock moves before the tick, so the frame sees the new time. frame(0) publishes what an
    // answer changed without letting time pass.
    void frame(double secondsPassed = 1.0 / 60) {
        clock.advanceSeconds(secondsPassed);
        engine.tick();
    }
    // An answer whose server clock stands `sinceUpdate` after the last coin update.
    void answer(int coin, int maxCoin, Ticks sinceUpdate) {
        state.ServerTime(serverNow);
        state.SetCoinInfoFromServer(serverNow - sinceUpdate, coin, maxCoin);
    }

    Corvane::Runtime::testing::FreshPreferences preferences;  // a fresh install
    // Declared before the engine and so destroyed after it: the completion sent when gv goes still
    // finds its recorder alive.
    std::deque<platform::rx::testing::Recorder<int>> recorders;
    platform::ManualClock clock;
    platform::Engine engine{clock};
    gv& state = engine.createObject("gv").addComponent<gv>();
    DateTime serverNow{2030, 4, 1, 9, 30, 0};
};

// ---- coins --------------------------------------------------------------------------------

struct CoinCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int coin, maxCoin, interval;
    double sinceUpdate;  // seconds from the last coin update to the server-corrected clock
    int elapsed, expected;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinModelTest : public GvTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinModelTest, CountsRegainedCoinsOnTheCorrectedClock) {
    const CoinCase& c = GetParam();
    // Set before the answer, because a changed count recomputes Coin at once with the interval
    // then in force.
    state.CoinRecoveryInterval(c.interval);
    answer(c.coin, c.maxCoin, seconds(c.sinceUpdate));
    frame(0);
    EXPECT_EQ(state.ElapsedSecondsFromCoinLastUpdate().value(), c.elapsed);
    EXPECT_EQ(state.Coin().value(), c.expected);
}

// BelowTheCap: 1000 / 300 = 3, so 5 + 3 = 8. StopsAtTheCap: 28 + 3 is cut to 30.
// GrantAboveTheCapLater: 86400 / 300 = 288, yet the result is the surplus 5 plus the cap 30.
// UpdateAfterTheClock: -600 / 300 = -2, so 10 - 2 = 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinModelTest,
    ::testing::Values(CoinCase{"BelowTheCap", 5, 30, 300, 1000, 1000, 8},
                      CoinCase{"OneSecondShortOfACoin", 5, 30, 300, 299.9, 299, 5},
                      CoinCase{"StopsAtTheCap", 28, 30, 300, 900, 900, 30},
                      CoinCase{"GrantAboveTheCapRightAway", 35, 30, 300, 0, 0, 35},
                      CoinCase{"GrantAboveTheCapLater", 35, 30, 300, 86400, 86400, 35},
                      CoinCase{"IntervalZeroRegainsNothing", 5, 30, 0, 5000, 5000, 5},
                      CoinCase{"IntervalZeroAboveTheCap", 35, 30, 0, 5000, 5000, 35},
                      CoinCase{"UpdateAfterTheClock", 10, 30, 300, -600, -600, 8},
                      CoinCase{"UpdateAfterTheClockAtTheCap", 30, 30, 300, -600, -600, 28},
                      CoinCase{"FractionTruncatesTowardZero", 5, 30, 300, -0.9, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GvTest, ElapsedSecondsBeyondTheIntRangeClamp) {
    state.CoinRecoveryInterval(1);
    state.ServerTime(serverNow);
    state.SetCoinInfoFromServer(DateTime{}, 5, 30);  // year 1: some 6e10 seconds ago
    frame(0);
    EXPECT_EQ(state.ElapsedSecondsFromCoinLastUpdate().value(), 2147483647);
    // One coin per second regains 2147483647; adding 5 would overflow int, but the sum is made in
    // 64 bits and cut to the cap.
    EXPECT_EQ(state.Coin().value(), 30);
}

TEST_F(GvTest, ElapsedSecondsWaitForTheFirstServerTimeAndPublishOncePerSecond) {
    const auto& elapsed = record(state.ElapsedSecondsFromCoinLastUpdate());
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(elapsed.values.empty());
    // value() reads 0 even without a value, so only hasValue() tells an empty Coin from a count of
    // zero.
    EXPECT_FALSE(state.Coin().hasValue());
    EXPECT_EQ(state.Coin().value(), 0);

    state.CoinRecoveryInterval(300);
    answer(5, 30, seconds(0));
    for (int i = 0; i < 150; ++i)
        frame();  // 2.5 seconds
    EXPECT_EQ(elapsed.values, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(state.Coin().value(), 5);
}

TEST_F(GvTest, ANewAnswerAppliesAtOnceWithTheLastFramesElapsedThenWithTheNewDate) {
    state.CoinRecoveryInterval(300);
    answer(5, 30, seconds(1000));
    frame(0);
    // Recording begins with the current value: 5 + 1000 / 300 = 8.
    const auto& coins = record(state.Coin());

    // A draw spent 5 coins; the server updated its coin date 10 seconds ago.
    serverNow = serverNow + seconds(60);
    answer(0, 30, seconds(10));
    EXPECT_EQ(state.Coin().value(), 3);  // 0 + 1000 s / 300 s, from the last frame
    // Now the new date counts: 10 s regain nothing, so the 3 lasts only until this frame.
    frame(0);
    EXPECT_EQ(state.ElapsedSecondsFromCoinLastUpdate().value(), 10);
    EXPECT_EQ(coins.values, (std::vector<int>{8, 3, 0}));
}

TEST_F(GvTest, SameServerCountPublishesNothingButCoinFollowsTheNewDate) {
    state.CoinRecoveryInterval(300);
    answer(5, 30, seconds(1000));
    frame(0);
    const auto& server = record(state.CurrentCoinFromServer());
    answer(5, 30, seconds(10));
    EXPECT_EQ(server.values, std::vector<int>{5});  // only the value handed at subscription
    // The count did not change, so nothing recomputed Coin, and the 8 based on the old date stands
    // until the next frame.
    EXPECT_EQ(state.Coin().value(), 8);
    frame(0);
    EXPECT_EQ(state.Coin().value(), 5);
}

TEST_F(GvTest, ClockCarriesTheServerTimeForwardAndRestartsWithEachAnswer) {
    EXPECT_FALSE(state.DifferenceTime().has_value());
    EXPECT_EQ(state.DateTimeNow(), DateTime::now(clock));  // no server time: the device's

    state.ServerTime(serverNow);
    frame(2.5);
    EXPECT_EQ(state.DateTimeNow(), serverNow + seconds(2.5));
    EXPECT_EQ(state.DateTimeNow().kind(), DateTime::Kind::Plain);

    const DateTime later = serverNow + seconds(100);
    // The stopwatch stands at 2.5 s here; without a restart the last check would find 3.5 s
    // instead of 1 s.
    state.ServerTime(later);
    EXPECT_EQ(state.ServerTime(), later);
    frame(1);
    EXPECT_EQ(state.DateTimeNow(), later + seconds(1));
}

// What pauses is the publishing. The stopwatch keeps running, so after 1 s active and 5 s inactive
// the first active frame shows 6.
TEST_F(GvTest, ClockPausesWhileGvIsInactive) {
    state.CoinRecoveryInterval(300);
    answer(5, 30, seconds(0));
    frame(1);
    state.gameObject().setActive(false);
    frame(5);
    EXPECT_EQ(state.ElapsedSecondsFromCoinLastUpdate().value(), 1);
    state.gameObject().setActive(true);
    frame(0);
    EXPECT_EQ(state.ElapsedSecondsFromCoinLastUpdate().value(), 6);
}

TEST(GvLifetimeTest, StreamsEndWhenGvIsDestroyed) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    const auto subscriptions = platform::rx::debug::liveSubscriptions();
    const auto frameHooks = platform::rx::debug::liveFrameHooks();

    int servicesMade = 0;
    // The hook is static and captures locals of this test, so it is emptied again right after gv
    // is made. Instance must already be set when it runs.
    gv::CreateServices = [&](gv& g) {
        ++servicesMade;
        EXPECT_EQ(gv::Instance.get(), &g);
    };
    auto& object = engine.createObject("gv");
    auto& state = object.addComponent<gv>();
    gv::CreateServices = nullptr;
    EXPECT_EQ(servicesMade, 1);
    // Shows that gv did hook into the frame loop; otherwise the final comparison would pass with
    // nothing to release.
    EXPECT_GT(platform::rx::debug::liveFrameHooks(), frameHooks);

    platform::rx::testing::Recorder<int> coins;
    coins.subscribeTo(state.Coin());
    engine.destroy(object);
    clock.advanceSeconds(1.0 / 60);
    engine.tick();
    EXPECT_EQ(gv::Instance, nullptr);
    // A subscriber that outlives gv gets a completion, not an error.
    EXPECT_EQ(coins.end(), "completed");
    EXPECT_EQ(platform::rx::debug::liveSubscriptions(), subscriptions);
    EXPECT_EQ(platform::rx::debug::liveFrameHooks(), frameHooks);
}

// ---- session ------------------------------------------------------------------------------

TEST_F(GvTest, SessionAndConsentLiveInThePreferenceStore) {
    EXPECT_EQ(state.SessionId(), "");
    EXPECT_FALSE(state.IsApplovedLingToSocialPlatform());

    state.SessionId("c0ffee");
    state.IsApplovedLingToSocialPlatform(true);
    Corvane::Runtime::Preferences::Clear();  // read back from the store, not the cache
    EXPECT_EQ(state.SessionId(), "c0ffee");
    // Reads the literal keys, so renaming one in gv.cpp fails here instead of losing stored
    // values.
    EXPECT_TRUE(Corvane::Runtime::Preferences::GetBool("IsApplovedLoginToSocialPlatform", false));
    EXPECT_EQ(Corvane::Runtime::Preferences::GetString("SessionId", std::nullopt), "c0ffee");
}

// ---- collection ---------------------------------------------------------------------------

class CollectionTest : public GvTest {
  protected:
    // Three themes of 30 cards; theme 2 owns all but cards 4 and 17.
    void SetUp() override {
        std::vector<std::vector<int>> cards(3, std::vector<int>(30, 0));
        // Owned cards hold 1, 2 or 3 copies in turn, so extra copies are shown not to affect the
        // number still missing.
        for (int c = 0; c < 30; ++c)
            cards[1][c] = (c == 4 || c == 17) ? 0 : 1 + c % 3;
        state.InitCardsCnt(cards, {10, 40, 0});
        // The theme number starts at 0, which is outside the collection, so one must be chosen.
        state.CurrentThameNum(2);
    }
};

TEST_F(CollectionTest, ReadsAndCountsTheCurrentTheme) {
    EXPECT_EQ(state.ThameCnt(), 3);
    EXPECT_EQ(state.CardCnt(), 30);
    EXPECT_EQ(state.GetRestCardCountToComplete(), 2);
    EXPECT_EQ(state.GetCardCnt(0), 1);
    EXPECT_EQ(state.GetCurrentThameDrawCount(), 40);
    EXPECT_EQ(state.GetAllThameDrawCount(), 50);
    state.CurrentThameNum(1);
    EXPECT_EQ(state.GetRestCardCountToComplete(), 30);
}

TEST_F(CollectionTest, AddsPublishThroughTheProperties) {
    const auto& card = record(state.GetCardCntReactiveProperty(4));
    const auto& draws = record(state.GetCurrentThameDrawCountReactiveProperty());
    state.AddCardCnt(4, 1);
    state.AddCardCnt(4, 1);
    state.AddCurrentThameDrawCount(10);
    EXPECT_EQ(card.values, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(draws.values, (std::vector<int>{40, 50}));
    // The first copy fills the gap and the second changes nothing: of cards 4 and 17, only 17 is
    // still missing.
    EXPECT_EQ(state.GetRestCardCountToComplete(), 1);
    EXPECT_EQ(state.GetAllThameDrawCount(), 60);
    state.UnlockCard();
    EXPECT_EQ(state.UnlockCnt().value(), 1);
}

TEST_F(CollectionTest, ANewCollectionLeavesOldPropertiesBehind) {
    gv::IntProperty old = state.GetCardCntReactiveProperty(0);
    // CurrentThameNum stays 2 through the rebuild, so the reads below see 5, 6, 7, 8.
    state.InitCardsCnt({{0, 0, 0, 0}, {5, 6, 7, 8, 9}}, {1, 2});
    EXPECT_EQ(state.CardCnt(), 4);  // the second theme is cut to the first one's length
    EXPECT_EQ(state.GetCardCnt(3), 8);
    EXPECT_THROW(state.GetCardCnt(4), std::out_of_range);
    state.AddCardCnt(0, 1);
    EXPECT_EQ(old.value(), 1);
    EXPECT_EQ(state.GetCardCnt(0), 6);
}

TEST_F(CollectionTest, BadListsAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> cards;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {"no themes", {}, {}},
        {"a theme shorter than the first", {{1, 2, 3}, {1, 2}}, {0, 0}},
        {"too few draw counts", {{1, 2}, {3, 4}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(state.InitCardsCnt(c.cards, c.draws), std::out_of_range);
        EXPECT_EQ(state.ThameCnt(), 3);
        EXPECT_EQ(state.CardCnt(), 30);
        EXPECT_EQ(state.GetRestCardCountToComplete(), 2);
    }
}

TEST_F(CollectionTest, IndexesOutsideTheCollectionAreErrors) {
    EXPECT_THROW(state.GetCardCnt(-1), std::out_of_range);
    EXPECT_THROW(state.GetCardCnt(30), std::out_of_range);
    EXPECT_THROW(state.AddCardCnt(30, 1), std::out_of_range);
    // The nearest numbers outside the valid 1 to 3.
    for (int num : {0, 4}) {
        state.CurrentThameNum(num);
        EXPECT_THROW(state.GetCardCnt(0), std::out_of_range);
        EXPECT_THROW(state.GetCurrentThameDrawCount(), std::out_of_range);
        EXPECT_THROW(state.GetRestCardCountToComplete(), std::out_of_range);
    }
}

TEST_F(GvTest, CollectionBeforeTheLoginAnswerIsAnError) {
    // A number other than the starting 0, so that the missing collection is what the calls run
    // into.
    state.CurrentThameNum(1);
    EXPECT_THROW(state.GetCardCnt(0), std::logic_error);
    EXPECT_THROW(state.AddCurrentThameDrawCount(1), std::logic_error);
    EXPECT_THROW(state.GetAllThameDrawCount(), std::logic_error);
}

}  // namespace
}  // namespace Pallix
