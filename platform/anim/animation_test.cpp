/*
 * Tests how an animation plays its clips on a real engine whose time moves only by hand. The
 * fixture builds an inactive object with two clips along x; a test activates it, steps whole
 * frames and reads the pose back from the transform. Most steps are 0.25 s, which a double holds
 * exactly, so four of them reach a one-second clip's end without rounding. The last test swaps the
 * pose for a listener that records events in order.
 */
#include "platform/anim/animation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {
namespace {

class AnimationTest : public ::testing::Test {
  protected:
    // The clock moves before the tick, so the tick sees the new time as its delta.
    void frame(double seconds = 0.25) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    // An inactive object with a one-second clip moving x from 0 to 4, and a looping one.
    Animation& makeAnimated() {
        GameObject& object = engine.createObject("Draw");
        // Inactive before the component is added, so that activation, and with it the default
        // clip, waits until both clips are there.
        object.setActive(false);
        Animation& animation = object.addComponent<Animation>();
        AnimationClip move("Move", 1.0);
        move.position("", {{0, {0, 0, 0}}, {1, {4, 0, 0}}});
        animation.addClip(std::move(move));
        AnimationClip spin("Spin", 1.0, WrapMode::Loop);
        // Twice as fast as Move, so the two can be told apart: after 0.25 s Spin is at 2 and Move
        // at 1.
        spin.position("", {{0, {0, 0, 0}}, {1, {8, 0, 0}}});
        animation.addClip(std::move(spin));
        return animation;
    }
    float x(const Animation& a) const { return a.gameObject().transform().localPosition().x; }

    // Declared before the engine, which is constructed from it.
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(AnimationTest, DefaultClipPlaysWhenTheObjectBecomesActive) {
    Animation& animation = makeAnimated();
    frame();
    EXPECT_FALSE(animation.isPlaying());
    // A position neither clip reaches, so the 0 read below can only come from the clip's first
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
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(x(animation), 3);
    // The fourth frame brings the time to exactly 1.0, and the flag must fall in that same frame,
    // not one later.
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
            // Cleared so that only the first update activates the object.
            target = nullptr;
        }
    };
    engine.createObject("starter").addComponent<Starter>().target = &animation;
    frame();  // the starter's first update activates the clip
    EXPECT_TRUE(animation.isPlaying());
    // Not 1: the running frame's 0.25 s passed before the clip started and must not count.
    EXPECT_EQ(x(animation), 0);
    frame();
    EXPECT_FLOAT_EQ(x(animation), 1);
}

TEST_F(AnimationTest, NamedClipLoopsAndDeactivationStopsIt) {
    Animation& animation = makeAnimated();
    animation.gameObject().setActive(true);
    // Activation has already started Move, so this also checks that one clip replaces the other.
    ASSERT_TRUE(animation.play("Spin"));
    EXPECT_FALSE(animation.isPlaying("Move"));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(animation.isPlaying("Spin"));
    EXPECT_FLOAT_EQ(x(animation), 2);  // 1.25 s into a one-second loop
    animation.gameObject().setActive(false);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, RefusesUnknownClipsAndInactiveObjects) {
    Animation& animation = makeAnimated();
    EXPECT_FALSE(animation.play("Move"));  // inactive
    animation.gameObject().setActive(true);
    // Activation started Move; without this stop the isPlaying check after the refused clip would
    // fail.
    animation.stop();
    LogCapture log;
    EXPECT_FALSE(animation.play("Missing"));
    EXPECT_TRUE(log.contains("[Animation::play] no clip Missing on Draw"));
    EXPECT_FALSE(animation.isPlaying());
    // Active but without clips, so there is no default for play() to start.
    Animation& empty = engine.createObject("empty").addComponent<Animation>();
    EXPECT_FALSE(empty.play());
}

TEST_F(AnimationTest, DestroyedWhilePlayingLeavesNothingBehind) {
    Animation& animation = makeAnimated();
    animation.gameObject().setActive(true);
    frame();
    engine.destroy(animation.gameObject());
    frame();
    frame();
    // The animation is gone by now, so the test asks the driver's entry count instead of the
    // component.
    EXPECT_EQ(engine.service<AnimationDriver>().size(), 0u);
}

TEST_F(AnimationTest, EventsReachTheListenerInTheFrameThatReachesThem) {
    GameObject& object = engine.createObject("Draw");
    object.setActive(false);
    Animation& animation = object.addComponent<Animation>();
    AnimationClip cards("Cards", 1.0);
    // Added out of time order on purpose; the listener must still hear them by time. An event
    // given no value is heard with 0.
    cards.event(0.6, "Turn", 2).event(0.0, "Fly").event(0.3, "Turn", 1).event(1.0, "End");
    animation.addClip(std::move(cards));
    AnimationClip pulse("Pulse", 0.5, WrapMode::Loop);
    pulse.event(0.2, "Beat");
    animation.addClip(std::move(pulse));
    std::vector<std::string> heard;
    animation.onEvent = [&](const AnimationEvent& e) {
        heard.push_back(e.name + std::to_string(e.value));
    };

    // The listener is already set, because the event at 0.0 is heard during activation itself.
    object.setActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"Fly0"}));  // at its start
    frame(0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"Fly0"}));
    frame(0.25);  // 0.5: past the first turn
    frame(0.25);  // 0.75: past the second
    EXPECT_EQ(heard, (std::vector<std::string>{"Fly0", "Turn1", "Turn2"}));
    // From 0.75 to 1.25, past the end at 1.0; the next frame shows that End is not repeated.
    frame(0.5);  // the end, once
    frame(0.5);
    EXPECT_EQ(heard.back(), "End0");
    EXPECT_EQ(heard.size(), 4u);

    // A loop passes its events on every round, even rounds within one long frame.
    heard.clear();
    animation.play("Pulse");
    frame(0.25);  // the beat at 0.2
    // From 0.25 to 0.5 no beat is due, so the count stays at one.
    frame(0.25);
    frame(0.75);  // on to 1.25: the beats at 0.7 and 1.2
    EXPECT_EQ(heard, (std::vector<std::string>{"Beat0", "Beat0", "Beat0"}));

    // A listener that stops the clip hears nothing more of it.
    heard.clear();
    animation.onEvent = [&](const AnimationEvent& e) {
        heard.push_back(e.name + std::to_string(e.value));
        animation.stop();
    };
    animation.play("Cards");
    frame(0.25);
    // Together 1.25 s, enough to pass the other three events if the clip were still playing.
    frame(1.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"Fly0"}));
}

}  // namespace
}  // namespace platform::anim
