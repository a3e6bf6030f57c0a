/*
 * Checks which values and end events a subscriber of a ReactiveProperty or
 * ReadOnlyReactiveProperty receives, and in what order. The tests drive a property through
 * assignments or a source Subject, from outside or from within a subscriber's own call, and
 * compare the whole recorded list, so a surplus call fails as much as a missing one. Delivery is
 * synchronous, which lets each expectation directly follow the push. The fixture adds a condition
 * to every test: the number of live subscriptions must be back where it started.
 */
#include "platform/rx/reactive_property.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/subject.h"
#include "platform/rx/test_support.h"
#include "platform/rx/testing/no_subscription_left.h"

namespace platform::rx {
namespace {

using testing::Recorder;
using testing::TestError;

// A test body's locals are destroyed before TearDown counts, so a subscription that outlives its
// property fails the test even when the body's own expectations hold.
class RxPropertyTest : public testing::NoSubscriptionLeftTest {};

struct AssignmentCase {
    const char* name;
    int initial;
    std::vector<int> assigned;
    std::vector<int> published;  // including the value handed over at subscription
    friend void PrintTo(const AssignmentCase& c, std::ostream* os) { *os << c.name; }
};

class RxPropertyAssignments : public RxPropertyTest,
                              public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(RxPropertyAssignments, PublishTheCurrentValueAndThenEachChange) {
    const auto& c = GetParam();
    ReactiveProperty<int> p(c.initial);
    Recorder<int> r;
    r.subscribeTo(p);
    for (int v : c.assigned)
        p.setValue(v);
    EXPECT_EQ(r.values, c.published);
    // The empty case needs its own branch, since back() on an empty vector is undefined.
    EXPECT_EQ(p.value(), c.assigned.empty() ? c.initial : c.assigned.back());
}

// An assignment is compared with the current value only, not with earlier ones. In "repeats" the
// second 1 and the second 2 are dropped, but the last 1 follows a 2 and is published again.
INSTANTIATE_TEST_SUITE_P(Rx, RxPropertyAssignments,
                         ::testing::Values(AssignmentCase{"nothingAssigned", 5, {}, {5}},
                                           AssignmentCase{"equalToInitial", 0, {0}, {0}},
                                           AssignmentCase{"changes", 0, {1, 2}, {0, 1, 2}},
                                           AssignmentCase{
                                               "repeats", 0, {1, 1, 2, 2, 1}, {0, 1, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RxPropertyTest, ForcedAssignmentPublishesAnEqualValue) {
    ReactiveProperty<std::string> p("a");
    Recorder<std::string> r;
    r.subscribeTo(p);
    // setValue would drop this equal value; the forced form skips that comparison.
    p.setValueAndForceNotify("a");
    EXPECT_EQ(r.values, (std::vector<std::string>{"a", "a"}));
}

TEST_F(RxPropertyTest, CopiesShareOneProperty) {
    ReactiveProperty<int> p;
    ReactiveProperty<int> alias = p;
    Recorder<int> r;
    r.subscribeTo(alias);
    p.setValue(3);
    EXPECT_EQ(alias.value(), 3);
    EXPECT_EQ(r.values, (std::vector<int>{0, 3}));
}

// A subscriber that corrects the value inside the assignment: everyone ends with the corrected
// value, and nobody sees the superseded one after it.
TEST_F(RxPropertyTest, AssignmentInsideASubscriberSupersedesTheOuterOne) {
    ReactiveProperty<int> p(0);
    Recorder<int> before, after;
    before.subscribeTo(p);
    // The returned handle is ignored and the subscription still stays, as a handle going out of
    // scope does not dispose it.
    p.subscribe([&](int v) {
        if (v > 10) p.setValue(10);
    });
    after.subscribeTo(p);
    // 50 reaches `before`, then the correcting subscriber, whose nested assignment delivers 10 to
    // everyone. The outer round must then stop, or `after`, last in line, would get the stale 50
    // behind the 10.
    p.setValue(50);
    EXPECT_EQ(p.value(), 10);
    EXPECT_EQ(before.values, (std::vector<int>{0, 50, 10}));
    EXPECT_EQ(after.values, (std::vector<int>{0, 10}));
}

TEST_F(RxPropertyTest, AssignmentInsideTheFirstCallReachesTheNewSubscriber) {
    ReactiveProperty<int> p(1);
    std::vector<int> seen;
    p.subscribe([&](int v) {
        seen.push_back(v);
        // This runs while subscribe() is still handing over the initial 1, so the new subscriber
        // must already be able to receive the 2.
        if (v == 1) p.setValue(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(RxPropertyTest, DisposalDuringANotificationTakesEffectAtOnce) {
    ReactiveProperty<int> p(0);
    Disposable self, other;
    std::vector<std::string> calls;
    self = p.subscribe([&](int v) {
        calls.push_back("self " + std::to_string(v));
        // The 0 arrives inside subscribe(), before `self` has been assigned; by the time 1 comes
        // both handles are filled.
        if (v == 1) {
            self.dispose();
            other.dispose();
        }
    });
    other = p.subscribe([&](int v) { calls.push_back("other " + std::to_string(v)); });
    p.setValue(1);
    p.setValue(2);
    // "other 1" is absent because `other` was disposed before its turn in the same round, and the
    // 2 finds no subscriber.
    EXPECT_EQ(calls, (std::vector<std::string>{"self 0", "other 0", "self 1"}));
}

TEST_F(RxPropertyTest, SubscribingDuringANotificationHandsTheValueOnce) {
    ReactiveProperty<int> p(0);
    Recorder<int> joined;
    p.subscribe([&](int v) {
        // The property already holds 1 here, so joining hands it over. The round under way must
        // not deliver it again, which would give {1, 1, 2}.
        if (v == 1) joined.subscribeTo(p);
    });
    p.setValue(1);
    p.setValue(2);
    EXPECT_EQ(joined.values, (std::vector<int>{1, 2}));
}

TEST_F(RxPropertyTest, DisposingEndsThePropertyAndLaterAssignmentsStayQuiet) {
    ReactiveProperty<int> p(1);
    Recorder<int> r;
    r.subscribeTo(p);
    p.dispose();
    // The end silences the property but does not freeze it: the 2 is stored without being
    // published.
    p.setValue(2);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "completed");
    EXPECT_EQ(p.value(), 2);
}

TEST_F(RxPropertyTest, ReadOnlyHasNoValueUntilItsSourceSendsOne) {
    Subject<int> source;
    ReadOnlyReactiveProperty<int> p(source);
    Recorder<int> r;
    r.subscribeTo(p);
    EXPECT_FALSE(p.hasValue());
    // Without a value, value() returns a default-constructed one, so only hasValue() tells this 0
    // from a real 0.
    EXPECT_EQ(p.value(), 0);
    EXPECT_TRUE(r.values.empty());
    source.onNext(0);  // the first value counts even if it equals the default
    source.onNext(0);
    source.onNext(4);
    EXPECT_TRUE(p.hasValue());
    EXPECT_EQ(r.values, (std::vector<int>{0, 4}));

    Recorder<int> late;
    late.subscribeTo(p);
    EXPECT_EQ(late.values, (std::vector<int>{4}));
    p.dispose();
}

TEST_F(RxPropertyTest, ReadOnlyPassesItsSourcesEndOn) {
    Subject<int> completing, failing;
    auto a = completing.toReadOnlyReactiveProperty();
    // The 7 counts as a value at once, so `rb` receives it although its source only ever fails.
    auto b = failing.toReadOnlyReactiveProperty(7);
    Recorder<int> ra, rb;
    ra.subscribeTo(a);
    rb.subscribeTo(b);
    completing.onNext(1);
    completing.onCompleted();
    failing.onError(TestError("feed failed"));
    EXPECT_EQ(ra.end(), "completed");
    EXPECT_EQ(rb.values, (std::vector<int>{7}));
    EXPECT_EQ(rb.end(), "error: feed failed");

    // A property that has ended still hands its last value to a newcomer, ahead of the end.
    Recorder<int> late;
    late.subscribeTo(a);
    EXPECT_EQ(late.values, (std::vector<int>{1}));
    EXPECT_EQ(late.end(), "completed");
}

TEST_F(RxPropertyTest, AReadOnlyPropertyNobodyHoldsStopsItsFeed) {
    Subject<int> source;
    {
        auto p = source.select([](int v) { return v * 2; }).toReadOnlyReactiveProperty();
        source.onNext(1);
        EXPECT_EQ(p.value(), 2);
        // Shows that the feed was attached, without which the check after the block would prove
        // nothing.
        EXPECT_TRUE(source.hasObservers());
    }
    EXPECT_FALSE(source.hasObservers());
}

TEST_F(RxPropertyTest, ReadOnlyOverAPropertyFollowsIt) {
    ReactiveProperty<int> coins(5);
    auto doubled = coins.select([](int c) { return c * 2; }).toReadOnlyReactiveProperty();
    // Subscribing to `coins` hands over the 5 during construction, so the doubled value is there
    // with no assignment.
    EXPECT_EQ(doubled.value(), 10);
    coins.setValue(6);
    EXPECT_EQ(doubled.value(), 12);
    doubled.dispose();
    coins.setValue(7);
    // Disposal cuts the feed but keeps the last value: 12 stays, where following the 7 would give
    // 14. The source itself is not disposed.
    EXPECT_EQ(doubled.value(), 12);
    EXPECT_EQ(coins.asDisposable().isDisposed(), false);
}

}  // namespace
}  // namespace platform::rx
