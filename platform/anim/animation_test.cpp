/*
 * Drives the Animation component through whole engine frames on a manual clock, covering automatic
 * play, the end of a clip, looping, starts within a frame, refusals and destruction. Each test
 * takes its component from makeAnimated(), switches the object on when it is ready, and reads the
 * x position to see how far the clip has come. With quarter-second frames, Move adds 1 to x per
 * frame and Spin adds 2.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {
namespace {

class AnimationTest : public ::testing::Test {
  protected:
    // The clock has to move before the tick for the frame to see the new delta.
    void frame(double seconds = 0.25) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    // An inactive object with a one-second clip moving x from 0 to 4, and a looping one.
    Animation& makeAnimated() {
        GameObject& object = engine.createObject("Draw");
        // Switched off before the component is added, so nothing plays until a test activates the
        // object.
        object.setActive(false);
        Animation& animation = object.addComponent<Animation>();
        AnimationClip move("Move", 1.0);
        move.position("", {{0, {0, 0, 0}}, {1, {4, 0, 0}}});
        // Added first, so Move becomes the default clip.
        animation.addClip(std::move(move));
        AnimationClip spin("Spin", 1.0, WrapMode::Loop);
        spin.position("", {{0, {0, 0, 0}}, {1, {8, 0, 0}}});
        animation.addClip(std::move(spin));
        return animation;
    }
    float x(const Animation& a) const { return a.gameObject().transform().localPosition().x; }

    ManualClock clock;
    Engine engine{clock};
};

TEST_F(AnimationTest, DefaultClipPlaysWhenTheObjectBecomesActive) {
    Animation& animation = makeAnimated();
    frame();
    EXPECT_FALSE(animation.isPlaying());
    // A position that Move never produces, so the 0 read after activation must come from its first
    // pose.
    animation.gameObject().transform().setLocalPosition({9, 0, 0});
    animation.gameObject().setActive(true);
    EXPECT_TRUE(animation.isPlaying("Move"));
    EXPECT_EQ(x(animation), 0);  // its first pose at once
    frame();
    EXPECT_FLOAT_EQ(x(animation), 1);
}

TEST_F(AnimationTest, PlayingFlagFallsAtTheClipsLengthWithTheLastPose) {
    Animation& animation = makeAnimated();
    animation.gameObject().setActive(true);
    // Three frames reach 0.75 s and x = 3; the fourth reaches the length of 1 s, where the clip
    // ends at x = 4.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(x(animation), 3);
    frame();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(x(animation), 4);
    frame();
    EXPECT_FLOAT_EQ(x(animation), 4);
}

TEST_F(AnimationTest, StartedDuringAFrameItCountsFromTheNextOne) {
    Animation& animation = makeAnimated();
    struct Starter : Component {
        Animation* target = nullptr;
        void update() override {
            if (target) target->gameObject().setActive(true);
            // Cleared so that the activation happens in one update only.
            target = nullptr;
        }
    };
    engine.createObject("starter").addComponent<Starter>().target = &animation;
    frame();  // the starter's first update activates the clip
    EXPECT_TRUE(animation.isPlaying());
    // The clip began inside this frame, so its 0.25 s is not counted; otherwise x would be 1
    // already.
    EXPECT_EQ(x(animation), 0);
    frame();
    EXPECT_FLOAT_EQ(x(animation), 1);
}

TEST_F(AnimationTest, NamedClipLoopsAndDeactivationStopsIt) {
    Animation& animation = makeAnimated();
    animation.gameObject().setActive(true);
    ASSERT_TRUE(animation.play("Spin"));
    EXPECT_FALSE(animation.isPlaying("Move"));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(animation.isPlaying("Spin"));
    // 1.25 wraps to 0.25, and a quarter of the way to 8 is 2.
    EXPECT_FLOAT_EQ(x(animation), 2);  // 1.25 s into a one-second loop
    animation.gameObject().setActive(false);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, RefusesUnknownClipsAndInactiveObjects) {
    Animation& animation = makeAnimated();
    EXPECT_FALSE(animation.play("Move"));  // inactive
    animation.gameObject().setActive(true);
    // Activation has started Move by itself; stopping it lets the later isPlaying() check show
    // that the refused call started nothing.
    animation.stop();
    LogCapture log;
    EXPECT_FALSE(animation.play("Missing"));
    EXPECT_TRUE(log.contains("[Animation::play] no clip Missing on Draw"));
    EXPECT_FALSE(animation.isPlaying());
    Animation& empty = engine.createObject("empty").addComponent<Animation>();
    // This object is active, so the refusal comes from having no default clip.
    EXPECT_FALSE(empty.play());
}

TEST_F(AnimationTest, DestroyedWhilePlayingLeavesNothingBehind) {
    Animation& animation = makeAnimated();
    animation.gameObject().setActive(true);
    frame();
    engine.destroy(animation.gameObject());
    frame();
    frame();
    EXPECT_EQ(engine.service<AnimationDriver>().size(), 0u);
}

}  // namespace
}  // namespace platform::anim
