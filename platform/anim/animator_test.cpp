/*
 * Drives an Animator through a real Engine whose clock is moved by hand, so each expected time can
 * be worked out exactly. The fixture builds an object with a controller, frame() moves the clock
 * and runs one tick, and normalized() reads back the result. The cases cover timing, naming,
 * play(), transitions with sampling, reactivation, refused controllers and the limit on
 * transitions per frame.
 */
#include "platform/anim/animator.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {
namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    // The clock moves first so that the tick sees the new time. A quarter second is exact in
    // binary, so sums of the default step carry no rounding error.
    void frame(double seconds = 0.25) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    Animator& makeAnimator(std::shared_ptr<const AnimatorController> controller) {
        Animator& animator = engine.createObject("Gacha").addComponent<Animator>();
        // Enters the default states at once, so a test can read the state before running a frame.
        animator.controller(std::move(controller));
        return animator;
    }
    double normalized(const Animator& a, int layer = 0) const {
        return a.getCurrentAnimatorStateInfo(layer).normalizedTime;
    }

    // Declared before the engine, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(AnimatorTest, NormalizedTimeReachesOneAtTheStatesLength) {
    Animator& animator = makeAnimator(AnimatorController::make({{.name = "Draw", .length = 1}}));
    // Three quarter-second frames reach 0.75 and the fourth reaches 1. The state was entered
    // before the first tick, so that tick counts in full.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_LT(normalized(animator), 1.0);
    frame();
    EXPECT_GE(normalized(animator), 1.0);
    frame();
    EXPECT_DOUBLE_EQ(normalized(animator), 1.25);  // a finished state keeps counting
}

TEST_F(AnimatorTest, StateInfoCarriesTheFullName) {
    // The second layer names no default state, so it starts in its first one, Glow.
    auto controller = std::make_shared<const AnimatorController>(std::vector<AnimatorLayer>{
        {"Base Layer", {{.name = "Idle", .length = 1}, {.name = "Draw", .length = 2}}, "Idle"},
        {"Effects", {{.name = "Glow", .length = 1}}, ""}});
    Animator& animator = makeAnimator(controller);
    AnimatorStateInfo info = animator.getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullName, "Base Layer.Idle");
    EXPECT_TRUE(info.isName("Idle"));
    EXPECT_TRUE(info.isName("Base Layer.Idle"));
    // Idle exists, but the full name must carry the layer that holds it.
    EXPECT_FALSE(info.isName("Effects.Idle"));
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(1).fullName, "Effects.Glow");
    EXPECT_EQ(animator.getLayerName(1), "Effects");
    // Layers 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_THROW(animator.getCurrentAnimatorStateInfo(2), std::out_of_range);
    EXPECT_THROW(animator.getLayerName(-1), std::out_of_range);
}

TEST_F(AnimatorTest, PlayEntersAStateAtANormalizedTime) {
    Animator& animator = makeAnimator(AnimatorController::make(
        {{.name = "Idle", .length = 1, .loop = true}, {.name = "Draw", .length = 2}}));
    // Half of Draw's 2 seconds puts it at 1 second; the next frame makes that 1.25, and 1.25 / 2
    // is 0.625.
    ASSERT_TRUE(animator.play("Draw", 0, 0.5));
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Draw");
    EXPECT_DOUBLE_EQ(normalized(animator), 0.5);
    frame();
    EXPECT_DOUBLE_EQ(normalized(animator), 0.625);
    ASSERT_TRUE(animator.play("Draw"));  // already current: keeps its time
    EXPECT_DOUBLE_EQ(normalized(animator), 0.625);
    ASSERT_TRUE(animator.play("Idle", -1));  // another state: from its start
    EXPECT_DOUBLE_EQ(normalized(animator), 0);
    // Created before the failing calls so that it catches their warnings.
    LogCapture log;
    EXPECT_FALSE(animator.play("Missing"));
    // Draw exists on layer 0, but an explicit layer is not replaced by a search of the others.
    EXPECT_FALSE(animator.play("Draw", 3));
    EXPECT_TRUE(log.contains("[Animator::play] no state Missing on Gacha"));
    // Neither failed call disturbed the state entered before them.
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimatorTest, ExitTimeMovesOnCarryingTheTimeAndMotionIsSampled) {
    auto rise = std::make_shared<AnimationClip>("Rise", 2.0);
    rise->position("", {{0, {0, 0, 0}}, {2, {0, 10, 0}}});
    // Show gives no length and so takes the 2 seconds of its clip.
    Animator& animator = makeAnimator(AnimatorController::make(
        {{.name = "Intro", .length = 0.5, .next = "Show"}, {.name = "Show", .motion = rise}}));
    EXPECT_DOUBLE_EQ(animator.getCurrentAnimatorStateInfo(0).length, 0.5);
    frame();
    // Intro stands at 0.25 and this frame brings it to 0.75. It exits at 0.5, leaving 0.25 seconds
    // in Show, which is 0.25 / 2 = 0.125 of its length.
    frame(0.5);
    const AnimatorStateInfo info = animator.getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullName, "Base Layer.Show");
    EXPECT_DOUBLE_EQ(info.length, 2);  // the motion's
    EXPECT_DOUBLE_EQ(info.normalizedTime, 0.125);
    // The clip climbs 10 units over its length, so 0.125 of the way gives 1.25.
    EXPECT_FLOAT_EQ(animator.gameObject().transform().localPosition().y, 1.25f);
}

TEST_F(AnimatorTest, ActivationReturnsToTheDefaultState) {
    Animator& animator = makeAnimator(
        AnimatorController::make({{.name = "Idle", .length = 1}, {.name = "Open", .length = 1}}));
    // Moves off the default state and off time 0, so that the reset shows in both checks below.
    animator.play("Open", 0, 0.5);
    animator.gameObject().setActive(false);
    frame();
    animator.gameObject().setActive(true);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_DOUBLE_EQ(normalized(animator), 0);
}

TEST_F(AnimatorTest, ControllerRefusesBrokenMachines) {
    const double inf = std::numeric_limits<double>::infinity();
    using States = std::vector<AnimatorState>;
    // In order: no states, no length and no motion to take one from, an infinite length, a
    // repeated name, a negative speed, an unknown next state, and a zero exit time. The last uses
    // a valid `next`, so only the exit time can be at fault.
    const std::vector<States> broken = {
        {},
        {{.name = "A", .length = 0}},
        {{.name = "A", .length = inf}},
        {{.name = "A", .length = 1}, {.name = "A", .length = 1}},
        {{.name = "A", .length = 1, .speed = -1}},
        {{.name = "A", .length = 1, .next = "B"}},
        {{.name = "A", .length = 1, .next = "A", .exitTime = 0}},
    };
    for (const States& states : broken)
        EXPECT_THROW(AnimatorController::make(states), std::invalid_argument);
    EXPECT_THROW(AnimatorController::make({{.name = "A", .length = 1}}, "B"),
                 std::invalid_argument);
    // make() always supplies one layer, so an empty layer list has to go to the constructor
    // directly.
    EXPECT_THROW(AnimatorController(std::vector<AnimatorLayer>{}), std::invalid_argument);
}

TEST_F(AnimatorTest, ShortStatesLoopingIntoEachOtherCannotHoldUpAFrame) {
    Animator& animator =
        makeAnimator(AnimatorController::make({{.name = "A", .length = 0.001, .next = "B"},
                                               {.name = "B", .length = 0.001, .next = "A"}}));
    // Two states allow two transitions in the frame, A to B and back to A, each using up 0.001
    // seconds. Nearly all of the time is therefore left over in A, far past its length.
    frame(1000);
    EXPECT_GT(normalized(animator), 1.0);  // the rest waits for later frames
}

}  // namespace
}  // namespace platform::anim
