/*
 * Steps an engine frame by frame on a hand-driven clock and checks what its components, hooks,
 * scenes and transforms do. Recorder components append "tag.callback" strings to one shared log,
 * and a test drains that log and compares it with an ordered list, so an extra or misplaced call
 * fails just as a lost one does. Test lambdas run inside callbacks to add, destroy or throw in the
 * middle of a frame. Work done between frames shows what the engine does at once and what it
 * leaves to the next tick.
 */
#include "platform/engine/engine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace platform {
namespace {

// Outlives the fixture: the engine's shutdown still logs disable and destroy events after a test
// body ends, and SetUp drops them before the next test.
std::vector<std::string> g_events;

// Records every lifecycle call as "name.callback".
class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    // Runs after the event is logged, so whatever it triggers appears later in the list. Empty
    // means no extra action.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;

  protected:
    void awake() override { g_events.push_back(tag_ + ".awake"); }
    void onEnable() override { g_events.push_back(tag_ + ".enable"); }
    void start() override {
        g_events.push_back(tag_ + ".start");
        if (onStart) onStart(*this);
    }
    void update() override {
        g_events.push_back(tag_ + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { g_events.push_back(tag_ + ".disable"); }
    void onDestroy() override { g_events.push_back(tag_ + ".destroy"); }

  private:
    std::string tag_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    // The clock moves before the tick because the tick reads it; `seconds` thus becomes that
    // frame's unscaled delta.
    void frame(double seconds = 1.0 / 60) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    // Empties the log as it returns it, so the next check sees just the events since this call.
    std::vector<std::string> take() { return std::exchange(g_events, {}); }

    // Declared before the engine, which keeps a reference to it: members are destroyed in reverse
    // order, so the clock outlives the engine.
    ManualClock clock;
    Engine engine{clock};
};

using Events = std::vector<std::string>;

TEST_F(EngineTest, CallsAwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    auto& go = engine.createObject("a");
    go.addComponent<Recorder>("a");
    EXPECT_EQ(take(), (Events{"a.awake", "a.enable"}));
    frame();
    EXPECT_EQ(take(), (Events{"a.start", "a.update"}));
    frame();
    EXPECT_EQ(take(), (Events{"a.update"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    auto& go = engine.createObject("a");
    auto& a = go.addComponent<Recorder>("a");
    frame();
    take();
    a.onUpdate = [](Recorder& self) {
        self.onUpdate = nullptr;
        self.gameObject().addComponent<Recorder>("b");
    };
    frame();
    // No b.start yet: this frame's start step had already run when a's update added b.
    EXPECT_EQ(take(), (Events{"a.update", "b.awake", "b.enable"}));
    frame();
    // The start queue runs before the updates, so b.start precedes a.update; updates then follow
    // start order, a before b.
    EXPECT_EQ(take(), (Events{"b.start", "a.update", "b.update"}));
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameAndNullsHandles) {
    auto& go = engine.createObject("a");
    go.addComponent<Recorder>("a");
    Handle<GameObject> handle(go);
    frame();
    take();
    engine.destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    frame();
    EXPECT_EQ(take(), (Events{"a.disable", "a.destroy"}));  // no update once marked
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(EngineTest, ComponentDestroyedDuringIterationIsNotCalledAgain) {
    auto& go = engine.createObject("a");
    auto& a = go.addComponent<Recorder>("a");
    auto& b = go.addComponent<Recorder>("b");
    Handle<Component> hb(b);
    frame();
    take();
    a.onUpdate = [hb](Recorder&) {
        // The handle is tested because this lambda runs again on the following frame, when b is
        // gone and the handle reads as null.
        if (hb) destroy(*hb);
    };
    frame();
    // b was due right after a in the same update pass; marking it is enough to skip its update,
    // though its callbacks wait for the end of the frame.
    EXPECT_EQ(take(), (Events{"a.update", "b.disable", "b.destroy"}));
    EXPECT_FALSE(hb);
    frame();
    EXPECT_EQ(take(), (Events{"a.update"}));
}

TEST_F(EngineTest, DestroyingAParentDestroysChildrenParentFirst) {
    auto& parent = engine.createObject("p");
    parent.addComponent<Recorder>("p");
    auto& child = engine.createObject("c", &parent);
    child.addComponent<Recorder>("c");
    Handle<GameObject> hc(child);
    frame();
    take();
    engine.destroy(parent);
    frame();
    // The whole subtree is disabled before the first onDestroy runs, so no object sees a relative
    // destroyed while it is itself still enabled.
    EXPECT_EQ(take(), (Events{"p.disable", "c.disable", "p.destroy", "c.destroy"}));
    EXPECT_FALSE(hc);
}

TEST_F(EngineTest, DelayedDestructionCountsGameSeconds) {
    auto& go = engine.createObject("a");
    Handle<GameObject> h(go);
    frame();
    // Due 2.0 game seconds from now: 1.0 + 0.999 = 1.999 is too early, and the last 0.001 reaches
    // it. Timers run before the end-of-frame sweep, so the object goes in that same frame.
    engine.destroy(go, 2.0);
    frame(1.0);
    EXPECT_TRUE(h);
    frame(0.999);
    EXPECT_TRUE(h);
    frame(0.001);
    EXPECT_FALSE(h);
}

TEST_F(EngineTest, DestroyListenersRunAfterOnDestroyAndCanBeRemoved) {
    auto& go = engine.createObject("a");
    go.addComponent<Recorder>("a");
    auto kept = go.addDestroyListener([] { g_events.push_back("listener"); });
    auto removed = go.addDestroyListener([] { g_events.push_back("removed"); });
    go.removeDestroyListener(removed);
    (void)kept;
    engine.destroy(go);
    frame();
    // Neither start nor update appears, since the object was marked before its first frame.
    EXPECT_EQ(take(), (Events{"a.awake", "a.enable", "a.disable", "a.destroy", "listener"}));
}

TEST_F(EngineTest, ActivationCascadesAndDefersAwakeOfInactiveObjects) {
    auto& parent = engine.createObject("p");
    parent.setActive(false);
    auto& child = engine.createObject("c", &parent);
    child.addComponent<Recorder>("c");
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    frame();
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    // Waking happens inside setActive(true), before any tick; only start waits for the next frame.
    EXPECT_EQ(take(), (Events{"c.awake", "c.enable"}));
    frame();
    EXPECT_EQ(take(), (Events{"c.start", "c.update"}));
    parent.setActive(false);
    EXPECT_EQ(take(), (Events{"c.disable"}));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, DisabledComponentIsNotUpdatedAndStartsOnlyWhenEnabled) {
    auto& go = engine.createObject("a");
    auto& a = go.addComponent<Recorder>("a");
    a.setEnabled(false);
    frame();
    // Disabling before the first frame holds back start, not awake and enable, which ran when the
    // component was added.
    EXPECT_EQ(take(), (Events{"a.awake", "a.enable", "a.disable"}));
    a.setEnabled(true);
    frame();
    // Awake is not repeated on enabling again, while the start still owed runs in this frame,
    // ahead of the update.
    EXPECT_EQ(take(), (Events{"a.enable", "a.start", "a.update"}));
}

TEST_F(EngineTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& go = engine.createObject("a");
    auto& a = go.addComponent<Recorder>("a");
    go.addComponent<Recorder>("b");
    a.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    LogCapture log;
    frame();
    EXPECT_TRUE(log.contains("[a] exception in update: boom"));
    // b comes after a in the update order, so its event proves that the exception ended a's call
    // alone.
    EXPECT_EQ(take().back(), "b.update");
}

TEST_F(EngineTest, FindSeesOnlyActiveObjects) {
    auto& a = engine.createObject("x");
    auto& child = engine.createObject("y", &a);
    EXPECT_EQ(engine.find("y"), &child);
    a.setActive(false);
    // y's own active flag is untouched; it is hidden because its parent is inactive.
    EXPECT_EQ(engine.find("y"), nullptr);
    EXPECT_EQ(engine.find("x"), nullptr);
}

TEST_F(EngineTest, TimeAdvancesWithTheClockAndTheTimeScale) {
    frame(0.5);
    EXPECT_DOUBLE_EQ(engine.frameTime().unscaledTime, 0.5);
    EXPECT_EQ(Time::frameCount(), 1);
    Time::setTimeScale(0.5f);
    frame(1.0);
    // Scaled delta is 1.0 * 0.5 = 0.5, so game time is 0.5 + 0.5 = 1.0, while unscaled time is 0.5
    // + 1.0 = 1.5.
    EXPECT_DOUBLE_EQ(engine.frameTime().deltaTime, 0.5);
    EXPECT_DOUBLE_EQ(engine.frameTime().time, 1.0);
    EXPECT_DOUBLE_EQ(engine.frameTime().unscaledTime, 1.5);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(EngineTest, HooksRunInPhaseOrderAndJoinOnTheNextFrame) {
    std::vector<std::string> seen;
    auto& go = engine.createObject("a");
    auto& a = go.addComponent<Recorder>("a");
    // Added in the reverse of phase order, so the expected sequence can't come from the order of
    // registration.
    engine.addHook(Phase::Render, [&] { seen.push_back("render"); });
    engine.addHook(Phase::Timers, [&] { seen.push_back("timers"); });
    HookId update = engine.addHook(Phase::Update, [&] { seen.push_back("hook"); });
    a.onUpdate = [&](Recorder&) {
        seen.push_back("component");
        engine.addHook(Phase::Update, [&] { seen.push_back("late"); });
        a.onUpdate = [&](Recorder&) { seen.push_back("component"); };
    };
    frame();
    EXPECT_EQ(seen, (Events{"component", "hook", "timers", "render"}));
    seen.clear();
    engine.removeHook(update);
    frame();
    EXPECT_EQ(seen, (Events{"component", "late", "timers", "render"}));
}

TEST_F(EngineTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    engine.scenes().registerScene("One", [](Engine& e) {
        e.createObject("stays").markDontDestroyOnLoad();
        e.createObject("goes").addComponent<Recorder>("goes");
    });
    engine.scenes().registerScene("Two", [](Engine& e) { e.createObject("two"); });
    engine.scenes().loadScene("One");
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "One");
    Handle<GameObject> stays(engine.find("stays"));
    // Drops goes.awake and goes.enable, logged when the scene was built at the end of the last
    // frame.
    take();
    engine.scenes().loadScene("Two");
    frame();
    // The load runs at the end of the frame, so the old scene still gets a full frame, its first,
    // before it is torn down.
    EXPECT_EQ(take(), (Events{"goes.start", "goes.update", "goes.disable", "goes.destroy"}));
    EXPECT_TRUE(stays);
    EXPECT_EQ(engine.find("goes"), nullptr);
    ASSERT_NE(engine.find("two"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    // An unknown name fails at the call itself, not later when the load would run.
    EXPECT_THROW(engine.scenes().loadScene("Nowhere"), std::invalid_argument);
}

TEST_F(EngineTest, SceneBuilderObjectsAwakeOnlyOnceTheWholeSceneExists) {
    engine.scenes().registerScene("S", [](Engine& e) {
        e.createObject("first").addComponent<Recorder>("first");
        g_events.push_back("built first");
        e.createObject("second").addComponent<Recorder>("second");
    });
    engine.scenes().loadScene("S");
    frame();
    // The builder runs inside a batch, which is why "built first" precedes first.awake; outside
    // one, addComponent would wake the component at once.
    EXPECT_EQ(take(), (Events{"built first", "first.awake", "first.enable", "second.awake",
                              "second.enable"}));
}

TEST_F(EngineTest, InstantiateBuildsFromATemplate) {
    Template tmpl("Panel", [](GameObject& go) {
        go.addComponent<Recorder>("panel");
        go.engine().createObject("Label", &go);
    });
    auto& made = engine.instantiate(tmpl);
    EXPECT_EQ(made.name(), "Panel");
    ASSERT_EQ(made.children().size(), 1u);
    EXPECT_EQ(made.children()[0]->name(), "Label");
    EXPECT_TRUE(made.children()[0]->activeInHierarchy());
    // The batch closes before instantiate returns, so the panel is already awake without a tick.
    EXPECT_EQ(take(), (Events{"panel.awake", "panel.enable"}));
}

TEST_F(EngineTest, ShutdownDestroysEverythingWithCallbacks) {
    {
        ManualClock c;
        Engine e{c};
        e.createObject("x").addComponent<Recorder>("x");
        EXPECT_EQ(&Engine::current(), &e);
    }
    // The inner engine's destruction makes the fixture's engine current again.
    EXPECT_EQ(&Engine::current(), &engine);
    EXPECT_EQ(take(), (Events{"x.awake", "x.enable", "x.disable", "x.destroy"}));
}

TEST_F(EngineTest, ReparentingKeepsWorldPositionWhenAsked) {
    auto& a = engine.createObject("a");
    a.transform().setLocalPosition({10, 0, 0});
    auto& b = engine.createObject("b");
    b.transform().setLocalPosition({1, 2, 3});
    b.setParent(&a, true);
    EXPECT_EQ(b.transform().position(), (Vector3{1, 2, 3}));
    // Keeping the world position rewrites the local one: 1 - 10 = -9 under a parent at x = 10.
    EXPECT_EQ(b.transform().localPosition(), (Vector3{-9, 2, 3}));
    auto& c = engine.createObject("c");
    c.transform().setLocalPosition({1, 2, 3});
    c.setParent(&a, false);
    // Here the local position is kept, so the world position shifts: 10 + 1 = 11.
    EXPECT_EQ(c.transform().position(), (Vector3{11, 2, 3}));
    // c is already a child of a, so this would form a cycle. The refused call leaves a as the
    // single root.
    EXPECT_THROW(a.setParent(&c), std::invalid_argument);
    EXPECT_EQ(engine.rootObjects().size(), 1u);
}

}  // namespace
}  // namespace platform
