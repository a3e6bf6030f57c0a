/*
 * Runs real tweens on an engine with a manual clock and follows the callback and the handler
 * object through each way a tween can finish: normal end, stop, cleanup, destroyed target, refused
 * request and throwing callback. Time moves only through frame(), so the frame in which a callback
 * must fire is known. The count of handler objects shows whether anything was left behind.
 */
#include "toolkit/utils/tween_utils.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"

namespace Corvane::Runtime::Utils {
namespace {

using platform::GameObject;
using platform::Vector3;

class TweenUtilsTest : public ::testing::Test {
  protected:
    // With the default step of 0.1 s, a tween of 0.3 s ends in the third frame.
    void frame(double seconds = 0.1) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    // Looking at root objects is enough because handler objects are cloned without a parent.
    int handlerObjects() const {
        int n = 0;
        for (GameObject* root : engine.rootObjects())
            if (root->compareTag("TweenHandler") && root->getComponent<TweenUtils>()) ++n;
        return n;
    }

    platform::ManualClock clock;
    // Members are built in the order declared: the engine needs the clock, and the target needs
    // the engine.
    platform::Engine engine{clock};
    GameObject& target = engine.createObject("target");
};

TEST_F(TweenUtilsTest, HandlerTemplateIsTaggedAndCarriesTheComponent) {
    TweenUtils::registerTemplate();
    const platform::Template* tmpl =
        platform::Resources::loadTemplate("Templates/Utils/TweenHandler");
    ASSERT_NE(tmpl, nullptr);
    GameObject& made = engine.instantiate(*tmpl);
    EXPECT_EQ(made.name(), "TweenHandler");
    EXPECT_EQ(made.tag(), "TweenHandler");
    EXPECT_NE(made.getComponent<TweenUtils>(), nullptr);
}

TEST_F(TweenUtilsTest, ScaleToCallsBackOnceAtItsEndAndTheHandlerObjectGoes) {
    int called = 0;
    platform::LogCapture log;
    TweenUtils::ScaleTo(
        target, 2, 0, 0.3f, [&] { ++called; }, false);
    EXPECT_TRUE(log.contains(
        "[TemplateFactory::clone] Template: TweenHandler, Name: , Active: True, World Position "
        "Stays: True"));
    EXPECT_EQ(handlerObjects(), 1);
    // Two frames make 0.2 s of the 0.3 s, so the callback must not have run yet.
    frame();
    frame();
    EXPECT_EQ(called, 0);
    frame();
    EXPECT_EQ(called, 1);
    // The request named x and y only, so z keeps its starting scale of 1.
    EXPECT_EQ(target.transform().localScale(), (Vector3{2, 0, 1}));
    EXPECT_TRUE(log.contains("[SceneObjectExtensions::Suicide] name: TweenHandler"));
    EXPECT_EQ(handlerObjects(), 0);
    // A full second more shows that the callback does not fire again.
    frame(1);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenUtilsTest, EmptyHandlerStillGetsAHandlerObjectThatRemovesItself) {
    // A null handler takes the same route as a real one; only the call inside onComplete() is
    // skipped.
    TweenUtils::ScaleTo(target, 1, 1, 0.1f, nullptr, false);
    EXPECT_EQ(handlerObjects(), 1);
    frame();
    EXPECT_EQ(handlerObjects(), 0);
}

TEST_F(TweenUtilsTest, TwoTweensOnOneTargetCallTheirOwnHandlers) {
    std::string calls;
    TweenUtils::ScaleTo(
        target, 2, 2, 0.1f, [&] { calls += "a"; }, false);
    // Twice as long as the first tween: after one frame only "a" has been added, after two frames
    // "b" follows. Each tween has its own handler object, so the callbacks do not mix.
    TweenUtils::ScaleHeight(target, 3, 0.2f, [&] { calls += "b"; });
    EXPECT_EQ(handlerObjects(), 2);
    frame();
    EXPECT_EQ(calls, "a");
    frame();
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(handlerObjects(), 0);
}

TEST_F(TweenUtilsTest, CleanupStopsRunningTweensAndRemovesTheirHandlers) {
    int called = 0;
    TweenUtils::ScaleTo(
        target, 2, 2, 0.3f, [&] { ++called; }, false);
    TweenUtils::Shake(target, 5, 0.3f, [&] { ++called; });
    // Brings both tweens to 0.1 s of 0.3 s, so cleanup() meets them while they run.
    frame();
    TweenUtils::cleanup();
    EXPECT_EQ(platform::tween::count(), 0u);
    // Goes well past the planned end, so a tween that had survived would have called back, and
    // gives the destroyed handler objects a tick to disappear.
    frame(1);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(handlerObjects(), 0);
}

TEST_F(TweenUtilsTest, StoppedTweenLeavesItsHandlerObjectUntilCleanup) {
    int called = 0;
    TweenUtils::ScaleTo(
        target, 2, 2, 0.3f, [&] { ++called; }, false);
    // Stopping sends no completion message, so the handler object is never told to remove itself.
    platform::tween::stop(target);
    frame(1);
    EXPECT_EQ(handlerObjects(), 1);
    TweenUtils::cleanup();
    frame();
    EXPECT_EQ(handlerObjects(), 0);
    EXPECT_EQ(called, 0);
}

TEST_F(TweenUtilsTest, DestroyedTargetNeverCallsBack) {
    int called = 0;
    GameObject& view = engine.createObject("view");
    TweenUtils::ScaleTo(
        view, 2, 0, 0.3f, [&] { ++called; }, false);
    frame();
    // The target goes at 0.1 s of 0.3 s. Its tween ends with it, without completing, so the
    // handler object remains.
    engine.destroy(view);
    frame(1);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(platform::tween::count(), 0u);
    EXPECT_EQ(handlerObjects(), 1);  // a tween that did not end leaves its handler to cleanup
}

TEST_F(TweenUtilsTest, ShakesMoveOnlyTheirAxesAndEndAtTheStart) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, std::function<void()>)> start;
        bool movesX, movesY, turns;
    };
    // The three flags say whether x moves, whether y moves and whether the object turns.
    const Case cases[] = {
        {"Shake", [](GameObject& g, auto h) { TweenUtils::Shake(g, 5, 0.5f, h); }, true, true,
         false},
        {"ShakeVertical", [](GameObject& g, auto h) { TweenUtils::ShakeVertical(g, 5, 0.5f, h); },
         false, true, false},
        {"ShakeRotationVertical",
         [](GameObject& g, auto h) { TweenUtils::ShakeRotationVertical(g, 10, 0.5f, h); }, false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& shaken = engine.createObject(c.name);
        shaken.transform().setLocalPosition({1, 2, 3});
        int called = 0;
        c.start(shaken, [&] { ++called; });
        // At 0.1 s of 0.5 s the shake is under way, so the affected axes must be away from their
        // start.
        frame();
        const Vector3 p = shaken.transform().localPosition();
        EXPECT_EQ(p.x != 1, c.movesX);
        EXPECT_EQ(p.y != 2, c.movesY);
        EXPECT_EQ(p.z, 3);
        const Vector3 e = shaken.transform().localEulerAngles();
        EXPECT_EQ(e.x != 0, c.turns);
        EXPECT_NEAR(e.y, 0, 1e-3);
        // Completes the 0.5 s; the shake must then have put position and rotation back exactly.
        frame(0.4);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(shaken.transform().localPosition(), (Vector3{1, 2, 3}));
        // A w of 1 is the unrotated state, so no tilt is left over.
        EXPECT_EQ(shaken.transform().localRotation().w, 1.0f);
    }
}

TEST_F(TweenUtilsTest, IgnoringTheTimescaleCompletesWhileTheGameIsPaused) {
    // Game time now stands still while the clock goes on. Two frames give the unscaled tween its
    // 0.2 s, and the scaled one makes no progress.
    engine.setTimeScale(0);
    int scaled = 0, unscaled = 0;
    TweenUtils::ScaleTo(
        target, 2, 2, 0.2f, [&] { ++scaled; }, false);
    TweenUtils::ScaleTo(
        target, 2, 2, 0.2f, [&] { ++unscaled; }, true);
    frame();
    frame();
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
}

TEST_F(TweenUtilsTest, RefusedRequestLeavesNoHandlerObject) {
    // The negative time is refused while the arguments are checked, which happens before the
    // handler object is cloned.
    EXPECT_THROW(TweenUtils::ScaleTo(target, 1, 1, -1, nullptr, false), std::invalid_argument);
    EXPECT_EQ(handlerObjects(), 0);
}

TEST_F(TweenUtilsTest, ForeignTemplateWithoutTheComponentIsRefused) {
    // A template with the right name and path but no setup, so its clones lack the component.
    platform::Resources::registerTemplate("Templates/Utils/TweenHandler",
                                          platform::Template("TweenHandler", nullptr));
    EXPECT_THROW(TweenUtils::ScaleTo(target, 1, 1, 0.1f, nullptr, false), std::logic_error);
    // Puts the toolkit's template back over the foreign one. The tween operations would not do so
    // themselves, since they register only when the path has no template.
    TweenUtils::registerTemplate();
    EXPECT_EQ(engine.objectCount(), 1u);  // only the target
    EXPECT_EQ(platform::tween::count(), 0u);
}

TEST_F(TweenUtilsTest, FailingHandlerIsLoggedAndItsObjectStillGoes) {
    TweenUtils::ScaleTo(
        target, 1, 1, 0.1f, [] { throw std::runtime_error("broken"); }, false);
    platform::LogCapture log;
    // onComplete() passes the exception on, and the tween side logs it, so frame() itself does not
    // throw.
    frame();
    EXPECT_TRUE(log.contains("[Tween] exception in message onComplete: broken"));
    EXPECT_EQ(handlerObjects(), 0);
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
