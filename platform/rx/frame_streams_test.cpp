/*
 * Checks when timers, timeouts and frame streams fire, and that they leave nothing behind. The
 * fixture owns an engine on a manual clock; tests subscribe, advance time frame by frame and
 * compare what arrived. Live counts of subscriptions, timers and frame hooks are taken before each
 * fixture test and compared after it. The last tests manage engines themselves, to cover a new
 * engine, no engine and an engine that ends before its subscription.
 */
#include "platform/rx/frame_streams.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/debug.h"
#include "platform/rx/exceptions.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/test_support.h"

namespace platform::rx {
namespace {

using testing::Recorder;
using testing::TestError;

// An engine on a manual clock. Every test must leave no subscription, timer or frame hook.
class RxFrameTest : public ::testing::Test {
  protected:
    // Runs after the fixture's engine is built, so whatever the engine itself registers is part of
    // the baseline.
    void SetUp() override { before_ = counts(); }
    void TearDown() override { EXPECT_EQ(counts(), before_); }

    void frame(double seconds = 1.0 / 60) {
        // The clock must move before the tick, so that the new frame starts at the advanced time.
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    double now() const { return engine.frameTime().unscaledTime; }
    std::int64_t frameCount() const { return engine.frameTime().frameCount; }
    // The order matters: timersBefore() reads index 1 and hooksBefore() index 2.
    static std::vector<std::int64_t> counts() {
        return {debug::liveSubscriptions(), debug::liveTimers(), debug::liveFrameHooks()};
    }
    const std::vector<std::int64_t>& baseline() const { return before_; }
    std::int64_t timersBefore() const { return before_[1]; }
    std::int64_t hooksBefore() const { return before_[2]; }

    // Declared before the engine that uses it, so it is built first and destroyed last.
    ManualClock clock;
    Engine engine{clock};

  private:
    std::vector<std::int64_t> before_;
};

TEST_F(RxFrameTest, TimeoutFiresAtSixtySecondsAndNotBefore) {
    Subject<int> silent;
    Recorder<int> r;
    r.subscribeTo(silent.timeout(60).catchError<TimeoutException>(
        [](const TimeoutException&) { return just(-1); }));
    EXPECT_EQ(debug::liveTimers(), 1);
    frame(59.999);
    EXPECT_EQ(r.end(), "");
    // The two steps add up to 60 s; the scheduler's tolerance of 1e-9 s absorbs any rounding in
    // the sum.
    frame(0.001);
    EXPECT_EQ(r.values, (std::vector<int>{-1}));
    EXPECT_EQ(r.end(), "completed");
    EXPECT_FALSE(silent.hasObservers());  // the source subscription went first
}

TEST_F(RxFrameTest, TimeoutCountsFromThePreviousValue) {
    Subject<int> s;
    Recorder<int> r;
    r.subscribeTo(s.timeout(60));
    frame(30);
    // The value arrives at 30 s and moves the deadline from 60 to 90. The next frame reaches
    // 89.999, past the first deadline, and must not time out.
    s.onNext(1);
    frame(59.999);
    EXPECT_EQ(r.end(), "");
    frame(0.001);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "error: " + std::string(TimeoutException().what()));
}

TEST_F(RxFrameTest, TimeoutEndsQuietlyWithItsSource) {
    Subject<int> s;
    Recorder<int> r;
    r.subscribeTo(s.timeout(1));
    s.onCompleted();
    // The timer has to go with the completion itself, before another frame runs. The 5 s frame
    // then passes the old deadline without adding an error.
    EXPECT_EQ(debug::liveTimers(), 0);
    frame(5);
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxFrameTest, RetryWithinOneTimeoutAbandonsTheOutstandingAttempt) {
    int attempts = 0;
    Subject<int> never;
    auto request = defer([&] {
        ++attempts;
        // The first two attempts fail at once and the third stays open. The timeout sits outside
        // the retry, so a single 60 s limit covers the three attempts, and its error is not
        // retried.
        return attempts < 3 ? throwError<int>(TestError("refused")) : never.asObservable();
    });
    Recorder<int> r;
    r.subscribeTo(request.retry(3).timeout(60));
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(never.hasObservers());
    frame(60);
    EXPECT_EQ(r.end(), "error: " + std::string(TimeoutException().what()));
    EXPECT_FALSE(never.hasObservers());
}

TEST_F(RxFrameTest, PeriodicTimerFiresAtItsDueTimeThenEveryPeriod) {
    std::vector<std::pair<std::int64_t, double>> fired;
    Disposable d = timer(2, 0.5).subscribe([&](std::int64_t v) { fired.push_back({v, now()}); });
    // Steps of 0.25 s are exact in binary, so the times can be compared for equality. The loop
    // stops at 3.25, before the firing due at 3.5.
    while (now() < 3.1)
        frame(0.25);
    EXPECT_EQ(fired, (std::vector<std::pair<std::int64_t, double>>{{0, 2.0}, {1, 2.5}, {2, 3.0}}));
    d.dispose();
}

TEST_F(RxFrameTest, ALongFrameFiresEveryPeriodItCovered) {
    Recorder<std::int64_t> r;
    Disposable d = r.subscribeTo(interval(0.25));
    // Due times 0.25, 0.5, 0.75 and 1.0 are all reached in this frame. It works because a
    // rescheduled timer keeps its order; with a new one, the second firing would wait a frame.
    frame(1.0);
    EXPECT_EQ(r.values, (std::vector<std::int64_t>{0, 1, 2, 3}));
    frame(0.25);
    EXPECT_EQ(r.values.back(), 4);
    d.dispose();
}

TEST_F(RxFrameTest, OneShotTimerEmitsZeroThenCompletes) {
    Recorder<std::int64_t> r;
    r.subscribeTo(timer(1));
    frame(0.5);
    EXPECT_TRUE(r.values.empty());
    // Reaches exactly 1.0 s, showing that a timer fires in the frame that meets its due time, not
    // the one after.
    frame(0.5);
    EXPECT_EQ(r.values, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxFrameTest, TimersDueTogetherFireInDueOrderThenInOrderSet) {
    std::string order;
    CompositeDisposable bag;
    timer(2).subscribe([&](std::int64_t) { order += "b"; }).addTo(bag);
    timer(1).subscribe([&](std::int64_t) { order += "a"; }).addTo(bag);
    timer(2).subscribe([&](std::int64_t) { order += "c"; }).addTo(bag);
    // One frame passes both due times. The timer for 1 s comes first though it was set second; the
    // two for 2 s follow in the order they were set.
    frame(3);
    EXPECT_EQ(order, "abc");
}

TEST_F(RxFrameTest, ATimerSetWhileTimersFireWaitsForTheNextFrame) {
    // A zero-second timer restarted from its own callback must not spin inside one frame.
    int fired = 0;
    // Subscribing makes attempt 1. When its timer fires, selectMany turns the value into an error
    // and retry subscribes again within the same timer pass, so the new zero-second timer is
    // already due but must wait.
    auto again =
        defer([&] {
            ++fired;
            return timer(0);
        }).selectMany([](std::int64_t) {
              return throwError<std::int64_t>(TestError("again"));
          }).retry(1000);
    Disposable d = again.subscribe([](std::int64_t) {}, [](std::exception_ptr) {});
    frame();
    EXPECT_EQ(fired, 2);  // the first attempt fired; the second waits
    frame();
    EXPECT_EQ(fired, 3);
    d.dispose();
}

TEST_F(RxFrameTest, TimerArgumentsAreChecked) {
    // The exception comes from building the stream, with no subscription involved.
    EXPECT_THROW(timer(1, 0), std::invalid_argument);
    EXPECT_THROW(interval(-1), std::invalid_argument);
    EXPECT_THROW(just(1).delayFrame(-1), std::invalid_argument);
}

TEST_F(RxFrameTest, EveryUpdateEmitsTheFrameCountFromTheNextFrameOn) {
    Recorder<std::int64_t> outer, inner;
    Disposable innerSubscription;
    Disposable d = everyUpdate().subscribe([&](std::int64_t f) {
        outer.values.push_back(f);
        // Subscribes once, from inside frame 1's Update pass. The new task's first frame is 2, so
        // the inner stream misses the 1.
        if (!innerSubscription) innerSubscription = inner.subscribeTo(everyUpdate());
    });
    frame();
    frame();
    frame();
    EXPECT_EQ(outer.values, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(inner.values, (std::vector<std::int64_t>{2, 3}));  // added during frame 1
    d.dispose();
    innerSubscription.dispose();
    frame();
    EXPECT_EQ(outer.values.size(), 3u);
}

TEST_F(RxFrameTest, NextFrameEmitsOnceInTheNextFrame) {
    // Moves the engine past its first frame, so the stream is subscribed between two frames of a
    // running engine.
    frame();
    Recorder<Unit> r;
    r.subscribeTo(nextFrame());
    EXPECT_TRUE(r.values.empty());
    frame();
    EXPECT_EQ(r.values.size(), 1u);
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxFrameTest, DelayFrameDeliversValuesAndCompletionFramesLater) {
    Subject<int> s;
    std::vector<std::pair<int, std::int64_t>> seen;  // value, frame
    bool completed = false;
    s.delayFrame(2).subscribe(
        [&](int v) {
            seen.push_back({v, frameCount()});
        },
        [&] { completed = true; });
    frame();  // frame 1
    // Between ticks the frame count is still that of the last frame, here 1, so a delay of two
    // frames delivers in frame 3. The second value and the completion, sent after frame 2, arrive
    // in frame 4.
    s.onNext(1);
    frame();  // 2
    s.onNext(2);
    s.onCompleted();
    frame();  // 3
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{1, 3}}));
    frame();  // 4
    EXPECT_EQ(seen.back(), (std::pair<int, std::int64_t>{2, 4}));
    EXPECT_TRUE(completed);
}

TEST_F(RxFrameTest, DelayFramePassesAnErrorAtOnce) {
    Subject<int> s;
    Recorder<int> r;
    r.subscribeTo(s.delayFrame(3));
    s.onNext(1);
    s.onError(TestError("now"));
    EXPECT_EQ(r.end(), "error: now");
    // Enough frames for the waiting 1 to have come out, had the error not discarded it.
    frame();
    frame();
    frame();
    EXPECT_TRUE(r.values.empty());
}

TEST_F(RxFrameTest, ObserveEveryValueChangedReportsChangesOncePerFrame) {
    int watched = 1;
    Recorder<int> r;
    Disposable d = r.subscribeTo(observeEveryValueChanged([&] { return watched; }));
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    frame();
    watched = 2;
    // The 2 is overwritten before a frame samples it, so it is not reported. The frame after the 3
    // sees no change and emits nothing, and the return to 1 counts as a change, since values are
    // compared with the last one emitted.
    watched = 3;
    frame();
    frame();
    watched = 1;
    frame();
    EXPECT_EQ(r.values, (std::vector<int>{1, 3, 1}));
    d.dispose();
}

TEST_F(RxFrameTest, DisposalStopsEveryTimerAndFrameHook) {
    Subject<int> s;
    int delivered = 0;
    auto count = [&](auto) { ++delivered; };
    CompositeDisposable bag;
    interval(1).subscribe(count).addTo(bag);
    timer(5).subscribe(count).addTo(bag);
    s.timeout(10).subscribe(count).addTo(bag);
    everyUpdate().subscribe(count).addTo(bag);
    s.delayFrame(1).subscribe(count).addTo(bag);
    observeEveryValueChanged([] { return 0; }).subscribe(count).addTo(bag);
    // The three timers are those of interval, timer and timeout. The three frame hooks are those
    // of everyUpdate, delayFrame and observeEveryValueChanged; delayFrame holds its hook even with
    // no value waiting.
    EXPECT_EQ(debug::liveTimers(), timersBefore() + 3);
    EXPECT_EQ(debug::liveFrameHooks(), hooksBefore() + 3);
    // observeEveryValueChanged has already delivered its first value at subscription, so the count
    // starts again here.
    delivered = 0;
    bag.dispose();
    EXPECT_EQ(counts(), baseline());
    // Twenty seconds pass the due times of the interval, the 5 s timer and the 10 s timeout.
    for (int i = 0; i < 20; ++i)
        frame(1);
    s.onNext(1);
    frame();
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(s.hasObservers());
}

TEST_F(RxFrameTest, ASubscriberMayDisposeItsTimerFromInsideIt) {
    Disposable d;
    std::vector<std::int64_t> seen;
    d = interval(0.1).subscribe([&](std::int64_t v) {
        seen.push_back(v);
        // The disposal happens inside onNext(), and the sink checks its stopped flag right after
        // that call, so it does not set the next period.
        if (v == 2) d.dispose();
    });
    frame(1);  // ten periods in one frame, but the third stops it
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(debug::liveTimers(), timersBefore());
}

// The first timer of a new engine, started by a component during a frame, fires in that
// frame's timer phase like every later one.
TEST(RxFrameStreams, AnEnginesFirstTimerStartsInTheFrameThatAsksForIt) {
    struct Starter final : Component {
        Recorder<std::int64_t>* recorder = nullptr;
        Disposable subscription;
        void update() override {
            // Runs in the Update phase with a timer that is due at once, so the timer phase of the
            // same tick has to find it. This needs the frame driver's hooks to exist before the
            // engine's first frame.
            if (!subscription) subscription = recorder->subscribeTo(timer(0));
        }
    };
    ManualClock clock;
    Engine engine{clock};
    Recorder<std::int64_t> r;
    // The recorder must be set before the tick, as update() uses it without a check.
    engine.createObject("starter").addComponent<Starter>().recorder = &r;
    clock.advanceSeconds(1.0 / 60);
    engine.tick();
    EXPECT_EQ(r.values, (std::vector<std::int64_t>{0}));
}

TEST(RxFrameStreams, FailWithoutAnEngine) {
    // A plain TEST, since the fixture would bring an engine of its own. If one were current, the
    // streams would start instead of failing.
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    Recorder<std::int64_t> r;
    // The failure reaches the observer as an error; subscribing itself does not throw.
    r.subscribeTo(timer(1));
    EXPECT_EQ(r.end(), "error: timers and frame streams need a running engine");
    Recorder<std::int64_t> f;
    f.subscribeTo(everyUpdate());
    EXPECT_EQ(f.end(), r.end());
}

TEST(RxFrameStreams, OutliveTheirEngineHarmlessly) {
    const auto timersBefore = debug::liveTimers();
    Disposable d;
    Recorder<std::int64_t> r;
    {
        ManualClock clock;
        Engine engine{clock};
        d = r.subscribeTo(interval(1));
        EXPECT_EQ(debug::liveTimers(), timersBefore + 1);
    }
    // The engine's end has dropped the timer while d still holds the subscription.
    EXPECT_EQ(debug::liveTimers(), timersBefore);
    // The sink's weak pointer to the scheduler no longer locks, so disposing leaves the counts
    // alone.
    d.dispose();
    EXPECT_TRUE(r.values.empty());
}

}  // namespace
}  // namespace platform::rx
