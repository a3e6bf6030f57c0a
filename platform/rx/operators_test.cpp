/*
 * Checks what the operators deliver, how their streams end, and when sources are subscribed and
 * let go. A table of short chains goes through one parameterised test, which subscribes a Recorder
 * and compares the values and the end with the expected ones. The tests after it mostly push
 * events into Subjects by hand, so that the state can be checked between two events, and use
 * hasObservers to see whether an operator has dropped its source. Everything runs synchronously,
 * so results can be read right after each call.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/exceptions.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/test_support.h"
#include "platform/rx/testing/no_subscription_left.h"

namespace platform::rx {
namespace {

using testing::OtherError;
using testing::Recorder;
using testing::TestError;

// The list is captured by copy and replayed in full to each subscriber, all inside the subscribe
// call. The loop does not ask whether the receiver is finished: with {1, 2, 3} and take(2) the 3
// is still pushed, and the operator has to ignore it.
Observable<int> values(std::vector<int> vs) {
    return create<int>([vs](ObserverPtr<int> o) {
        for (int v : vs)
            o->onNext(v);
        o->onCompleted();
    });
}
// Plays the list and then fails with a TestError carrying the given text. Each new subscription
// fails again in the same way, so retry(3) over {1} gives 1, 1, 1 and then the error: the count
// covers all attempts, the first included.
Observable<int> valuesThenError(std::vector<int> vs, std::string what) {
    return create<int>([vs, what](ObserverPtr<int> o) {
        for (int v : vs)
            o->onNext(v);
        o->onError(std::make_exception_ptr(TestError(what)));
    });
}

class RxOperatorTest : public testing::NoSubscriptionLeftTest {};

// ---- operators over finished sequences ---------------------------------------------------

struct SequenceCase {
    // Also used as the test's name suffix by the generator at the end of the table, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    // A factory, so that the chain is built inside the running test and not while the table is
    // being set up.
    std::function<Observable<int>()> make;
    std::vector<int> values;
    // Compared with Recorder::end(): "completed", or "error: " followed by the message.
    std::string end;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

class RxSequenceOperators : public RxOperatorTest,
                            public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(RxSequenceOperators, DeliverTheExpectedSequence) {
    const SequenceCase& c = GetParam();
    Recorder<int> r;
    r.subscribeTo(c.make());
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.end(), c.end);
}

// Taken from the exception itself, so rewording its message does not break the cases that expect
// it.
const auto kNoElements = "error: " + std::string(EmptySequenceException().what());

INSTANTIATE_TEST_SUITE_P(
    Rx, RxSequenceOperators,
    ::testing::Values(
        SequenceCase{"select",
                     [] {
                         return values({1, 2, 3}).select([](int v) { return v * 10; });
                     },
                     {10, 20, 30},
                     "completed"},
        SequenceCase{"where",
                     [] {
                         return values({1, 2, 3, 4}).where([](int v) { return v % 2 == 0; });
                     },
                     {2, 4},
                     "completed"},
        SequenceCase{"first",
                     [] {
                         return values({7, 8}).first();
                     },
                     {7},
                     "completed"},
        SequenceCase{"firstMatching",
                     [] {
                         // 1 fails the predicate and 4 ends the stream; 6 matches too but comes
                         // after the end, so it must not appear.
                         return values({1, 4, 6}).first([](int v) { return v > 3; });
                     },
                     {4},
                     "completed"},
        SequenceCase{"firstOfNothing", [] { return values({}).first(); }, {}, kNoElements},
        SequenceCase{"firstNoneMatching",
                     [] { return values({1}).first([](int v) { return v > 3; }); },
                     {},
                     kNoElements},
        SequenceCase{"take",
                     [] {
                         return values({1, 2, 3}).take(2);
                     },
                     {1, 2},
                     "completed"},
        SequenceCase{"takeMore", [] { return values({1}).take(5); }, {1}, "completed"},
        SequenceCase{"takeNone", [] { return never<int>().take(0); }, {}, "completed"},
        SequenceCase{"skip",
                     [] {
                         return values({1, 2, 3}).skip(2);
                     },
                     {3},
                     "completed"},
        SequenceCase{"distinctUntilChanged",
                     [] {
                         // Each value is compared with the one before it, not with all earlier
                         // ones, so the last 1 is delivered again after the 2.
                         return values({1, 1, 2, 2, 1}).distinctUntilChanged();
                     },
                     {1, 2, 1},
                     "completed"},
        SequenceCase{"startWith", [] { return values({1}).startWith(0); }, {0, 1}, "completed"},
        SequenceCase{"concat",
                     [] {
                         return values({1, 2}).concat(values({3}));
                     },
                     {1, 2, 3},
                     "completed"},
        SequenceCase{"concatStopsAtError",
                     [] { return valuesThenError({1}, "x").concat(values({3})); },
                     {1},
                     "error: x"},
        SequenceCase{
            "mergeOfNone", [] { return merge(std::vector<Observable<int>>{}); }, {}, "completed"},
        SequenceCase{"selectMany",
                     [] {
                         return values({1, 2}).selectMany([](int v) { return values({v, v}); });
                     },
                     {1, 1, 2, 2},
                     "completed"},
        SequenceCase{
            "zipStopsAtTheShorter",
            [] {
                // The pairs give 1+10=11 and 2+20=22. The 3 finds no partner because the other
                // side has completed, so it is dropped and the result completes.
                return values({1, 2, 3}).zip(values({10, 20}), [](int a, int b) { return a + b; });
            },
            {11, 22},
            "completed"},
        SequenceCase{"catchIgnore",
                     [] { return valuesThenError({1}, "x").catchIgnore(); },
                     {1},
                     "completed"},
        SequenceCase{"catchIgnoreOtherType",
                     [] {
                         // The source fails with a TestError, which this handler's type does not
                         // match, so the error passes through instead of being swallowed.
                         return valuesThenError({1}, "x").catchIgnore<OtherError>(
                             [](const OtherError&) {});
                     },
                     {1},
                     "error: x"},
        SequenceCase{"catchErrorByType",
                     [] {
                         // The 1 delivered before the failure stays; the fallback's 9 is appended
                         // to it rather than replacing it.
                         return valuesThenError({1}, "x").catchError<TestError>(
                             [](const TestError&) { return values({9}); });
                     },
                     {1, 9},
                     "completed"},
        SequenceCase{"catchErrorByBaseType",
                     [] {
                         return valuesThenError({1}, "x").catchError<std::runtime_error>(
                             [](const std::runtime_error& e) {
                                 // Emits the length of the message. "x" has length 1, so the
                                 // second 1 in the expected list comes from the fallback, which
                                 // shows that the handler received the original message through
                                 // the base type.
                                 return values({int(std::string(e.what()).size())});
                             });
                     },
                     {1, 1},
                     "completed"},
        SequenceCase{"catchErrorOtherTypePasses",
                     [] {
                         return valuesThenError({1}, "x").catchError<OtherError>(
                             [](const OtherError&) { return values({9}); });
                     },
                     {1},
                     "error: x"},
        SequenceCase{"catchErrorThrowingHandler",
                     [] {
                         return valuesThenError({}, "x").catchError<TestError>(
                             [](const TestError&) -> Observable<int> {
                                 // The handler's own exception becomes the end of the stream in
                                 // place of "x". The lambda spells out its return type because a
                                 // body that only throws would be deduced as void.
                                 throw OtherError("handler");
                             });
                     },
                     {},
                     "error: handler"},
        SequenceCase{"retryGivesUp",
                     [] { return valuesThenError({1}, "x").retry(3); },
                     {1, 1, 1},
                     "error: x"},
        SequenceCase{
            "retryZero", [] { return valuesThenError({1}, "x").retry(0); }, {}, "completed"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- ordering and subscription over live sources ------------------------------------------

TEST_F(RxOperatorTest, MergeDeliversInArrivalOrderAndCompletesAfterBoth) {
    Subject<int> a, b;
    Recorder<int> r;
    r.subscribeTo(merge(a, b));
    a.onNext(1);
    b.onNext(2);
    a.onNext(3);
    a.onCompleted();
    // Still open: b has not completed, so the end of a alone must not be passed on.
    EXPECT_EQ(r.end(), "");
    b.onNext(4);
    b.onCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, MergeEndsEverythingAtTheFirstError) {
    Subject<int> a, b;
    Recorder<int> r;
    r.subscribeTo(a.merge(b));
    a.onError(TestError("a failed"));
    EXPECT_EQ(r.end(), "error: a failed");
    // b never ended by itself; the merge has to drop it when a fails.
    EXPECT_FALSE(b.hasObservers());
}

TEST_F(RxOperatorTest, CatchErrorOfASourceFailingAtOnceKeepsALaterFallback) {
    Subject<int> later;
    Recorder<int> r;
    // The source fails while it is still being subscribed, so the fallback is subscribed before
    // the outer subscribe call returns. When that call unwinds, the subscription to the failed
    // source must not take the place of the fallback's, or later would lose its observer and the 7
    // would be lost.
    r.subscribeTo(
        throwError<int>(TestError("at once")).catchError<TestError>([&](const TestError&) {
            return later.asObservable();
        }));
    EXPECT_TRUE(later.hasObservers());
    later.onNext(7);
    later.onCompleted();
    EXPECT_EQ(r.values, std::vector<int>{7});
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, ZipPairsByPositionAndQueuesTheFasterSide) {
    Subject<int> a;
    Subject<std::string> b;
    Recorder<std::string> r;
    r.subscribeTo(a.zip(b, [](int n, const std::string& s) { return s + std::to_string(n); }));
    // 1 and 2 queue up on a's side. "x" then takes the 1, the 3 queues behind the 2, and "y" takes
    // the 2, which gives x1 and y2.
    a.onNext(1);
    a.onNext(2);
    b.onNext("x");
    a.onNext(3);
    b.onNext("y");
    EXPECT_EQ(r.values, (std::vector<std::string>{"x1", "y2"}));
    a.onCompleted();  // 3 is still waiting for a partner
    EXPECT_EQ(r.end(), "");
    b.onNext("z");
    EXPECT_EQ(r.values.back(), "z3");
    EXPECT_EQ(r.end(), "completed");  // a is done and has nothing left
    // b is still live, so the zip itself must let go of it when it completes.
    EXPECT_FALSE(b.hasObservers());
}

TEST_F(RxOperatorTest, ConcatSubscribesTheNextOnlyAfterThePreviousCompleted) {
    Subject<int> a, b;
    Recorder<int> r;
    r.subscribeTo(a.concat(b));
    EXPECT_FALSE(b.hasObservers());
    b.onNext(99);  // not subscribed yet: not seen
    a.onNext(1);
    a.onCompleted();
    EXPECT_TRUE(b.hasObservers());
    b.onNext(2);
    b.onCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, ConcatOfManyFinishedSourcesDoesNotNest) {
    // Each source completes inside its own subscribe call. If the next one were subscribed from
    // within that completion, every source would add stack frames, and 20000 of them are meant to
    // make such nesting show up as a stack overflow.
    std::vector<Observable<int>> many(20000, just(1));
    Recorder<int> r;
    r.subscribeTo(concat(many));
    EXPECT_EQ(r.values.size(), 20000u);
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, SelectManyCompletesAfterTheOuterAndEveryInner) {
    Subject<int> outer;
    std::vector<Subject<int>> inners(2);
    Recorder<int> r;
    // The outer value is the index of the inner subject, so only 0 and 1 may be sent.
    r.subscribeTo(outer.selectMany([&](int i) { return inners[i]; }));
    outer.onNext(0);
    outer.onNext(1);
    // The second inner speaks first: values are expected in order of arrival, not in the order in
    // which the inners were opened.
    inners[1].onNext(10);
    inners[0].onNext(20);
    outer.onCompleted();
    inners[0].onCompleted();
    // The outer and one inner are done, but inners[1] is still open and holds back the completion.
    EXPECT_EQ(r.end(), "");
    inners[1].onCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{10, 20}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, DisposingSelectManyLeavesOuterAndInners) {
    Subject<int> outer, inner;
    Recorder<int> r;
    Disposable d = r.subscribeTo(outer.selectMany([&](int) { return inner; }));
    outer.onNext(1);
    EXPECT_TRUE(inner.hasObservers());
    // One dispose has to reach both levels, the outer source and the inner already opened by the
    // value 1.
    d.dispose();
    EXPECT_FALSE(outer.hasObservers());
    EXPECT_FALSE(inner.hasObservers());
}

TEST_F(RxOperatorTest, RetrySubscribesAgainUntilTheSourceSucceeds) {
    // Lives outside the source and is captured by reference, so it counts across attempts.
    // Attempts 1 and 2 fail; attempt 3, the last that retry(3) allows, emits the count 3 and
    // completes.
    int subscriptions = 0;
    auto flaky = create<int>([&](ObserverPtr<int> o) {
        if (++subscriptions < 3) {
            o->onError(std::make_exception_ptr(TestError("flaky")));
            return;
        }
        o->onNext(subscriptions);
        o->onCompleted();
    });
    Recorder<int> r;
    r.subscribeTo(flaky.retry(3));
    EXPECT_EQ(subscriptions, 3);
    EXPECT_EQ(r.values, (std::vector<int>{3}));
    EXPECT_EQ(r.end(), "completed");
}

TEST_F(RxOperatorTest, RetryWithLiveSourceResubscribesAfterEachError) {
    Subject<int> s;
    Recorder<int> r;
    r.subscribeTo(s.retry(2));
    s.onNext(1);
    EXPECT_EQ(s.observerCount(), 1u);
    // A subject stays failed, so the second attempt fails at once.
    s.onError(TestError("down"));
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "error: down");
    // A negative count is refused by the call to retry itself, before anyone subscribes.
    EXPECT_THROW(s.retry(-1), std::invalid_argument);
}

TEST_F(RxOperatorTest, TakeStopsEvenWhenTheValueComesBackInWhileBeingEmitted) {
    Subject<int> s;
    Recorder<int> r;
    // The action sends v + 1 back into the source while take is still emitting v. Take must count
    // the value before it passes it on; otherwise the 2 would get through as well, and would in
    // turn send a 3.
    r.subscribeTo(s.take(1).doOnNext([&](int v) { s.onNext(v + 1); }));
    s.onNext(1);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "completed");
    EXPECT_FALSE(s.hasObservers());
}

TEST_F(RxOperatorTest, SideEffectsRunInOrderAndFinallyRunsOnceAfterTheEnd) {
    std::vector<std::string> log;
    Subject<int> s;
    // doOnNext sits upstream of the subscriber and so logs first. The finally stage waits for its
    // release, which is why its entry comes even after "subscriber end".
    auto chain = s.doOnNext([&](int v) { log.push_back("next " + std::to_string(v)); })
                     .doOnCompleted([&] { log.push_back("completed"); })
                     .finally([&] { log.push_back("finally"); });
    chain.subscribe([&](int) { log.push_back("subscriber"); },
                    [&] { log.push_back("subscriber end"); });
    s.onNext(1);
    s.onCompleted();
    EXPECT_EQ(log, (std::vector<std::string>{"next 1", "subscriber", "completed", "subscriber end",
                                             "finally"}));

    // The second half covers a stream that never ends by itself: disposal triggers the action, and
    // the repeated dispose must not run it again.
    log.clear();
    Subject<int> t;
    Disposable d = t.finally([&] { log.push_back("finally"); }).subscribe([](int) {});
    d.dispose();
    d.dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"finally"}));
}

TEST_F(RxOperatorTest, DoOnErrorSeesTheErrorAndAThrowingActionReplacesIt) {
    std::string seen;
    Recorder<int> r;
    r.subscribeTo(throwError<int>(TestError("first")).doOnError([&](std::exception_ptr e) {
        seen = describeError(e);
        // Thrown after the original has been noted, so the test can tell that the action saw
        // "first" while the subscriber got "second".
        throw OtherError("second");
    }));
    EXPECT_EQ(seen, "first");
    EXPECT_EQ(r.end(), "error: second");
}

TEST_F(RxOperatorTest, ShareSubscribesTheSourceOnceWhileItHasSubscribers) {
    int subscriptions = 0;
    Subject<int> s;
    // defer runs this function for each subscription to the source, which makes the number of
    // subscriptions countable.
    auto shared = defer([&] {
                      ++subscriptions;
                      return s.asObservable();
                  }).share();
    Recorder<int> a, b;
    Disposable da = a.subscribeTo(shared);
    Disposable db = b.subscribeTo(shared);
    s.onNext(1);
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(a.values, (std::vector<int>{1}));
    EXPECT_EQ(b.values, (std::vector<int>{1}));
    da.dispose();
    // b is still subscribed, so losing a must not disconnect the source; only the last one to
    // leave does that.
    EXPECT_TRUE(s.hasObservers());
    db.dispose();
    EXPECT_FALSE(s.hasObservers());

    Recorder<int> c;
    c.subscribeTo(shared);  // starts it anew
    EXPECT_EQ(subscriptions, 2);
    s.onCompleted();
    EXPECT_EQ(c.end(), "completed");
}

TEST_F(RxOperatorTest, ShareOfAFinishedSourceRunsItForEachSubscriber) {
    Recorder<int> a, b;
    // just(5) finishes while a is being subscribed, so nothing is running any more when b arrives.
    // b must then get a run of its own, with the 5, and not merely the end of the finished one.
    auto shared = just(5).share();
    a.subscribeTo(shared);
    b.subscribeTo(shared);
    EXPECT_EQ(a.values, (std::vector<int>{5}));
    EXPECT_EQ(b.values, (std::vector<int>{5}));
    EXPECT_EQ(b.end(), "completed");
}

}  // namespace
}  // namespace platform::rx
