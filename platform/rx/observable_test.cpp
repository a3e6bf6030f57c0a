/*
 * Checks the basic contract of a stream: values until one terminal event, clean-up on disposal or
 * at the end, and exceptions turned into stream errors. Most tests attach a Recorder to a source
 * and compare the values and the ending it noted. Subjects serve where the test must decide when a
 * value comes, and hasObservers() then shows whether the chain has let go of its source.
 */
#include "platform/rx/observable.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/rx/debug.h"
#include "platform/rx/subject.h"
#include "platform/rx/test_support.h"
#include "platform/rx/testing/no_subscription_left.h"

namespace platform::rx {
namespace {

using testing::Recorder;
using testing::TestError;

// Every test here must leave no subscription behind.
class RxObservableTest : public testing::NoSubscriptionLeftTest {};

TEST_F(RxObservableTest, CreateDeliversUntilTheFirstTerminalEventOnly) {
    Recorder<int> r;
    auto source = create<int>([](ObserverPtr<int> o) {
        o->onNext(1);
        o->onCompleted();
        o->onNext(2);
        o->onError(std::make_exception_ptr(TestError("late")));
    });
    r.subscribeTo(source);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxObservableTest, CreateStopsItsWorkOnDisposeAndAfterTheEnd) {
    int stopped = 0;
    // Keeps the observer beyond the subscribe function, so that the test can emit by hand, also
    // after the disposal.
    ObserverPtr<int> held;
    auto source = create<int>([&](ObserverPtr<int> o) {
        held = o;
        return Disposable::create([&] { ++stopped; });
    });
    Recorder<int> r;
    Disposable d = r.subscribeTo(source);
    held->onNext(1);
    EXPECT_EQ(debug::liveSubscriptions(), 1);
    d.dispose();
    held->onNext(2);  // after disposal: dropped
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(r.values, (std::vector<int>{1}));

    r.subscribeTo(source);
    held->onCompleted();
    // The second subscription has its own clean-up action, run this time by completion: one from
    // the disposal above plus one makes 2.
    EXPECT_EQ(stopped, 2);
    held.reset();
}

TEST_F(RxObservableTest, AThrowingSubscribeFunctionBecomesTheError) {
    Recorder<int> r;
    // The return type has to be written out: a lambda that only throws would otherwise be deduced
    // to return void.
    r.subscribeTo(create<int>([](ObserverPtr<int>) -> Disposable { throw TestError("no"); }));
    EXPECT_EQ(r.end(), "error: no");
}

TEST_F(RxObservableTest, AnErrorWithoutHandlerGoesToTheUnhandledErrorHandler) {
    std::string reported;
    setUnhandledErrorHandler([&](std::exception_ptr e) { reported = describeError(e); });
    throwError<int>(TestError("lost")).subscribe([](int) {});
    // The handler is global and refers to the local `reported`, so it must be removed before this
    // test returns.
    setUnhandledErrorHandler(nullptr);
    EXPECT_EQ(reported, "lost");
}

TEST_F(RxObservableTest, AThrowingSelectorFailsTheStreamAndLeavesTheSource) {
    Subject<int> s;
    Recorder<int> r;
    r.subscribeTo(s.select([](int v) {
        if (v == 2) throw TestError("bad value");
        return v;
    }));
    s.onNext(1);
    s.onNext(2);
    s.onNext(3);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "error: bad value");
    // The throw on 2 ended the chain and detached it from the subject, which is why 3 has nobody
    // to reach.
    EXPECT_FALSE(s.hasObservers());
}

TEST_F(RxObservableTest, DeferMakesTheStreamAtEachSubscription) {
    int made = 0;
    auto source = defer([&] { return just(++made); });
    Recorder<int> a, b;
    a.subscribeTo(source);
    b.subscribeTo(source);
    EXPECT_EQ(a.values, (std::vector<int>{1}));
    EXPECT_EQ(b.values, (std::vector<int>{2}));
}

TEST_F(RxObservableTest, SubscribingToAnEmptyHandleIsAClearError) {
    Observable<int> none;
    // The exception reaches the caller of subscribe() directly; it is not delivered as a stream
    // error.
    EXPECT_THROW(none.subscribe([](int) {}), std::logic_error);
}

TEST_F(RxObservableTest, ASubscriptionGoesWithItsSourceAndCountsUntilThen) {
    Recorder<int> r;
    {
        Subject<int> s;
        r.subscribeTo(s.select([](int v) { return v + 1; }).where([](int) { return true; }));
        s.onNext(1);
        EXPECT_EQ(debug::liveSubscriptions(), 1);
    }
    // The subject is gone and took the chain with it: nothing left, nothing leaked.
    EXPECT_EQ(r.values, (std::vector<int>{2}));
}

TEST_F(RxObservableTest, ASubscriberMayDisposeItselfWhileBeingCalled) {
    Subject<int> s;
    std::vector<int> seen;
    // Declared ahead of the subscription so that the handler can refer to it. It is assigned by
    // the time the first value comes, because the subject emits only at onNext below.
    Disposable d;
    d = s.subscribe([&](int v) {
        seen.push_back(v);
        d.dispose();
    });
    s.onNext(1);
    s.onNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(s.hasObservers());
}

}  // namespace
}  // namespace platform::rx
