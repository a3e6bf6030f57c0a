/*
 * Checks what the three kinds of subject deliver to subscribers that join early, late or in the
 * middle of a notification, and what remains after a terminal event. Values are pushed by hand and
 * the recorded lists compared whole; Recorder::end() sums up the terminal events and reports
 * "fault" if more than one arrived. Many subscribers here push, join or dispose from inside their
 * own call, which works on the same stack because delivery is synchronous.
 */
#include "platform/rx/subject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/debug.h"
#include "platform/rx/test_support.h"

namespace platform::rx {
namespace {

using testing::Recorder;
using testing::TestError;

TEST(RxSubject, PassesValuesToCurrentSubscribersOnly) {
    Subject<int> s;
    Recorder<int> early, late;
    early.subscribeTo(s);
    s.onNext(1);
    late.subscribeTo(s);
    s.onNext(2);
    EXPECT_EQ(early.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(late.values, (std::vector<int>{2}));
}

TEST(RxSubject, ASubscriberJoiningDuringANotificationGetsTheNextValue) {
    Subject<int> s;
    Recorder<int> joined;
    bool once = true;
    s.subscribe([&](int) {
        // The flag limits this to one subscription; without it every further value would subscribe
        // the recorder again.
        if (std::exchange(once, false)) joined.subscribeTo(s);
    });
    s.onNext(1);
    s.onNext(2);
    // The 1 is missing because a plain subject hands nothing over on joining, and a round under
    // way does not take in newcomers.
    EXPECT_EQ(joined.values, (std::vector<int>{2}));
}

TEST(RxSubject, ASubscriberDisposedDuringANotificationIsNotCalledAgain) {
    Subject<int> s;
    Disposable second;
    std::vector<std::string> calls;
    s.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Runs again for the second value, so disposing an already disposed handle has to be
        // harmless.
        second.dispose();
    });
    second = s.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    s.subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    s.onNext(1);
    s.onNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2"}));
    EXPECT_EQ(s.observerCount(), 2u);
}

// Dropping an observer runs its captures' destructors, which may subscribe to the same subject.
TEST(RxSubject, KeepsASubscriptionMadeWhileAnotherIsBeingDropped) {
    struct OnDrop {
        std::function<void()> action;
        ~OnDrop() { action(); }
    };
    Subject<int> s;
    Recorder<int> replacement;
    // Shared, because std::function copies its target while the action must run once, when the
    // last copy goes.
    auto onDrop = std::make_shared<OnDrop>();
    onDrop->action = [&] { replacement.subscribeTo(s); };
    s.take(1).subscribe([onDrop](int) {});  // held by the subject alone
    // Leaves the subscriber's capture as the last owner, so the action runs exactly when the
    // subject drops that subscriber.
    onDrop.reset();
    s.onNext(0);  // ends it: it is dropped after the notification
    // The one left is `replacement`: tidying up the ended subscriber must not lose an entry added
    // during that very step.
    EXPECT_EQ(s.observerCount(), 1u);
    s.onNext(1);
    EXPECT_EQ(replacement.values, (std::vector<int>{1}));
}

TEST(RxSubject, CompletingDuringANotificationStopsTheValueThere) {
    Subject<int> s;
    Recorder<int> a, b;
    // Subscribed ahead of `a`, so the stream ends before the 1 gets to `a`, which sees only the
    // completion.
    s.subscribe([&](int) { s.onCompleted(); });
    a.subscribeTo(s);
    s.onNext(1);
    EXPECT_EQ(a.values, std::vector<int>{});
    EXPECT_EQ(a.end(), "completed");
    b.subscribeTo(s);  // ended: the terminal event at once
    EXPECT_EQ(b.end(), "completed");
    EXPECT_FALSE(s.hasObservers());
}

TEST(RxSubject, ALateSubscriberGetsTheErrorAndNothingIsPushedAfterIt) {
    Subject<int> s;
    Recorder<int> a, b;
    a.subscribeTo(s);
    s.onError(TestError("broken"));
    s.onNext(1);
    // If this got through after the error, end() would return "fault" for `a`.
    s.onCompleted();
    b.subscribeTo(s);
    EXPECT_EQ(a.end(), "error: broken");
    EXPECT_EQ(b.end(), "error: broken");
    EXPECT_TRUE(a.values.empty());
}

TEST(RxSubject, FeedsFromAnotherStreamThroughItsObserver) {
    Subject<int> source, relay;
    Recorder<int> r;
    r.subscribeTo(relay);
    // The relay takes the observer's role, so the source's completion is passed on along with its
    // values.
    Disposable d = source.subscribe(relay.asObserver());
    source.onNext(4);
    source.onCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{4}));
    EXPECT_EQ(r.end(), "completed");
}

TEST(RxBehaviorSubject, HandsItsLatestValueToEachNewSubscriber) {
    BehaviorSubject<int> s(1);
    Recorder<int> a, b;
    a.subscribeTo(s);
    s.onNext(2);
    b.subscribeTo(s);
    s.onNext(3);
    EXPECT_EQ(a.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(s.value(), 3);
}

TEST(RxBehaviorSubject, AValuePushedFromTheFirstCallReachesTheNewSubscriber) {
    BehaviorSubject<int> s(1);
    std::vector<int> seen;
    s.subscribe([&](int v) {
        seen.push_back(v);
        // Pushed while the 1 is still being handed over; the 2 must be neither lost nor delivered
        // twice.
        if (v == 1) s.onNext(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(RxReplaySubject, ReplaysTheKeptValuesThenGoesLive) {
    ReplaySubject<int> all;
    ReplaySubject<int> lastTwo(2);
    for (int v : {1, 2, 3}) {
        all.onNext(v);
        lastTwo.onNext(v);
    }
    Recorder<int> a, b;
    a.subscribeTo(all);
    b.subscribeTo(lastTwo);
    all.onNext(4);
    // Completion keeps the buffer: of 1, 2, 3 the last two remain for `late`.
    lastTwo.onCompleted();
    EXPECT_EQ(a.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(b.values, (std::vector<int>{2, 3}));
    Recorder<int> late;
    late.subscribeTo(lastTwo);  // values, then the end
    EXPECT_EQ(late.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(late.end(), "completed");
}

TEST(RxReplaySubject, ValuesPushedWhileReplayingArriveInOrderOnce) {
    ReplaySubject<int> s;
    s.onNext(1);
    s.onNext(2);
    std::vector<int> seen;
    s.subscribe([&](int v) {
        seen.push_back(v);
        // The 3 is pushed while 2 is still waiting to be replayed. It has to queue behind it, as
        // delivering at once would give {1, 3, 2}.
        if (v == 1) s.onNext(3);
    });
    s.onNext(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace platform::rx
