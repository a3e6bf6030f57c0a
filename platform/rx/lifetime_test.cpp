/*
 * Checks that work bound to a game object or component ends with it, whether the scene is
 * unloaded, the object is destroyed or the component alone is. The fixture notes the live
 * subscriptions, timers and frame hooks before each test and expects the same numbers afterwards,
 * so a leak fails a test even when its own checks pass. Time moves only through frame(), which
 * advances a manual clock and ticks the engine once.
 */
#include "platform/rx/lifetime.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/rx/debug.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/test_support.h"

namespace platform::rx {
namespace {

using testing::Recorder;

class RxLifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override { before_ = counts(); }
    // Runs after the locals of the test body are gone but while the engine still lives, so
    // whatever the engine keeps alive by itself is still counted here.
    void TearDown() override { EXPECT_EQ(counts(), before_); }

    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    static std::vector<std::int64_t> counts() {
        return {debug::liveSubscriptions(), debug::liveTimers(), debug::liveFrameHooks()};
    }
    const std::vector<std::int64_t>& baseline() const { return before_; }

    // The clock must be declared before the engine, which is constructed from it: members are
    // built in this order and destroyed in reverse.
    ManualClock clock;
    Engine engine{clock};

  private:
    std::vector<std::int64_t> before_;
};

// A screen that wires itself to a long-lived value, to frames and to a timer when it starts.
class Screen : public Component {
  public:
    explicit Screen(ReactiveProperty<int> coins) : coins_(std::move(coins)) {}
    int shown = -1;
    int frames = 0;

  protected:
    void start() override {
        // The handlers capture `this`, while the property's state is shared with the test and
        // outlives the screen. Without the binding, a later setValue would write into a destroyed
        // component.
        coins_.subscribe([this](int c) { shown = c; }).addTo(*this);
        everyUpdate().subscribe([this](std::int64_t) { ++frames; }).addTo(gameObject());
        // Still pending when the scene is unloaded, so the timer count shows whether unloading
        // removes it.
        timer(100).subscribe([this](std::int64_t) { shown = -2; }).addTo(*this);
    }

  private:
    ReactiveProperty<int> coins_;
};

TEST_F(RxLifetimeTest, UnloadingASceneLeavesNoSubscriptionTimerOrHookBehind) {
    ReactiveProperty<int> coins(3);  // outlives the scenes, like the game state
    engine.scenes().registerScene(
        "Menu", [&](Engine& e) { e.createObject("Board").addComponent<Screen>(coins); });
    engine.scenes().registerScene("Other", [](Engine&) {});
    engine.scenes().loadScene("Menu");
    frame();  // loads the scene
    frame();  // starts the screen
    Screen* screen = engine.findObjectOfType<Screen>();
    ASSERT_NE(screen, nullptr);
    coins.setValue(4);
    EXPECT_EQ(screen->shown, 4);
    // The indexes follow the order in counts(): 1 is the timers, raised by timer(100), and 2 the
    // frame hooks, raised by everyUpdate().
    EXPECT_EQ(counts()[1], baseline()[1] + 1);
    EXPECT_EQ(counts()[2], baseline()[2] + 1);

    engine.scenes().loadScene("Other");
    frame();
    EXPECT_EQ(counts(), baseline());
    EXPECT_FALSE(coins.hasObservers());
    coins.setValue(5);  // would have written into the destroyed screen
}

TEST_F(RxLifetimeTest, ASubscriptionBoundToAnObjectEndsWithIt) {
    Subject<int> s;
    GameObject& object = engine.createObject("Owner");
    Recorder<int> r;
    r.subscribeTo(s).addTo(object);
    s.onNext(1);
    engine.destroy(object);
    s.onNext(2);  // marked, not yet destroyed: still delivered
    frame();
    s.onNext(3);
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_FALSE(s.hasObservers());
}

TEST_F(RxLifetimeTest, DisposingEarlyUnbindsFromTheObject) {
    Subject<int> s;
    GameObject& object = engine.createObject("Owner");
    int disposals = 0;
    Disposable d = Disposable::create([&] { ++disposals; }).addTo(object);
    Disposable sub = s.subscribe([](int) {}).addTo(object);
    d.dispose();
    sub.dispose();
    engine.destroy(object);
    frame();
    // Still 1 after the object is destroyed: the early dispose ran the action, and the object's
    // end must not run it again.
    EXPECT_EQ(disposals, 1);
    EXPECT_FALSE(s.hasObservers());
}

TEST_F(RxLifetimeTest, ASubscriptionBoundToAComponentEndsWhenTheComponentAloneIsDestroyed) {
    Subject<int> s;
    GameObject& object = engine.createObject("Owner");
    Component& part = object.addComponent<Component>();
    Recorder<int> r;
    r.subscribeTo(s).addTo(part);
    frame();
    // The object itself stays, so its destroy listener is not called; the end has to come from the
    // scheduler's check of the component.
    engine.destroy(part);
    frame();
    s.onNext(1);
    EXPECT_TRUE(r.values.empty());
    EXPECT_FALSE(s.hasObservers());
    EXPECT_NE(engine.find("Owner"), nullptr);
}

TEST_F(RxLifetimeTest, TakeUntilDestroyCompletesWhenTheObjectGoes) {
    Subject<int> s;
    GameObject& object = engine.createObject("Owner");
    Handle<GameObject> handle(object);
    // Built while the object lives and subscribed twice, once before its destruction and once
    // after, to cover both cases with the same stream.
    auto bound = s.takeUntilDestroy(object);
    Recorder<int> r;
    r.subscribeTo(bound);
    s.onNext(1);
    engine.destroy(object);
    frame();
    s.onNext(2);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.end(), "completed");
    EXPECT_FALSE(s.hasObservers());

    ASSERT_EQ(handle.get(), nullptr);
    Recorder<int> late;  // subscribed after the object is gone: ends at once
    late.subscribeTo(bound);
    EXPECT_EQ(late.end(), "completed");
}

TEST_F(RxLifetimeTest, AReadOnlyPropertyBoundToAnObjectStopsItsFeed) {
    GameObject& object = engine.createObject("State");
    auto frames = everyUpdate().toReadOnlyReactiveProperty().addTo(object);
    frame();
    EXPECT_EQ(frames.value(), 1);
    engine.destroy(object);
    frame();
    frame();
    // The frame after destroy() still feeds the property before the object goes, so 1 becomes 2. A
    // feed that went on running would make it 3 in the last frame.
    EXPECT_EQ(frames.value(), 2);
    EXPECT_TRUE(frames.isDisposed());
}

}  // namespace
}  // namespace platform::rx
