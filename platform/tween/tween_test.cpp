/*
 * Runs tweens through the public functions on a real engine whose clock the tests advance by hand,
 * so each frame has a known length. Recorder components stand at the receiving end and note every
 * message with its frame number. The tests then compare transforms, messages and tween counts
 * after each tick. Tweens are mostly started between frames, so the first tick's whole delta
 * counts for them.
 */
#include "platform/tween/tween.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/message.h"

namespace platform::tween {
namespace {

// Writes down every message it hears, with the frame it heard it in.
class Recorder : public Component, public MessageReceiver {
  public:
    struct Heard {
        std::string name;
        std::int64_t frame;
    };
    std::vector<Heard> heard;
    // Runs after the message is recorded, so a callback can decide by heard.size(); it may also
    // throw or start tweens.
    std::function<void()> onHeard;

    void onMessage(std::string_view name) override {
        heard.push_back({std::string(name), engine().frameTime().frameCount});
        if (onHeard) onHeard();
    }
};

class TweenTest : public ::testing::Test {
  protected:
    // The clock moves first, so the tick that follows sees the given seconds as its delta.
    void frame(double seconds = 0.1) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    Recorder& receiver(const std::string& name) {
        return engine.createObject(name).addComponent<Recorder>();
    }
    // `target` here is the receiver of the completion message; the object to be scaled is passed
    // to scaleTo() separately.
    Args scaleArgs(float x, float y, float time, GameObject& target) {
        return Args{{"x", x},
                    {"y", y},
                    {"time", time},
                    {"oncomplete", "onComplete"},
                    {"oncompletetarget", &target}};
    }

    ManualClock clock;
    // Declared after the clock, so it is built after it and destroyed before it.
    Engine engine{clock};
};

TEST_F(TweenTest, CompletionMessageArrivesInTheFrameItsTimeIsReached) {
    struct Case {
        float time;
        std::int64_t expectedFrame;
    };
    // With ticks of 0.1, a time of 0.25 is passed only in frame 3, and a time of 0 still needs one
    // frame to be noticed.
    for (const Case c : {Case{0.3f, 3}, Case{0.25f, 3}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.time);
        // Each case has its own engine, so frame numbers start over.
        ManualClock caseClock;
        Engine caseEngine{caseClock};
        auto& target = caseEngine.createObject("target");
        auto& handler = caseEngine.createObject("handler").addComponent<Recorder>();
        scaleTo(target, scaleArgs(1, 1, c.time, handler.gameObject()));
        // One tick more than the slowest case needs, so a message sent twice would show up in the
        // size check.
        for (int i = 0; i < 4; ++i) {
            caseClock.advanceSeconds(0.1);
            caseEngine.tick();
        }
        ASSERT_EQ(handler.heard.size(), 1u);
        EXPECT_EQ(handler.heard[0].name, "onComplete");
        EXPECT_EQ(handler.heard[0].frame, c.expectedFrame);
    }
}

TEST_F(TweenTest, ScaleEasesOutByDefaultAndEndsExactlyOnTarget) {
    auto& target = engine.createObject("target");
    target.transform().setLocalScale({2, 0, 1});
    scaleTo(target, Args{{"x", 1.0f}, {"y", 1.0f}, {"time", 0.4f}});
    frame();
    // A quarter of the time is 1 - 0.75^3 of the way.
    EXPECT_NEAR(target.transform().localScale().x, 2 - 0.578125f, 1e-5);
    // y grows from 0 to 1, so its value is the eased fraction itself.
    EXPECT_NEAR(target.transform().localScale().y, 0.578125f, 1e-5);
    EXPECT_EQ(target.transform().localScale().z, 1.0f);  // not given: kept
    // Together with the first frame this makes 0.4, the full time, so the result is compared
    // exactly.
    frame(0.3);
    EXPECT_EQ(target.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(count(target), 0u);
}

TEST_F(TweenTest, WithoutATargetTheMessageGoesToTheTweenedObject) {
    auto& self = receiver("self");
    scaleTo(self.gameObject(), Args{{"x", 0.0f}, {"time", 0.1f}, {"oncomplete", "done"}});
    frame();
    ASSERT_EQ(self.heard.size(), 1u);
    EXPECT_EQ(self.heard[0].name, "done");
}

TEST_F(TweenTest, TwoTweensOnOneTargetEachTellTheirOwnReceiver) {
    auto& target = engine.createObject("target");
    auto& first = receiver("first");
    auto& second = receiver("second");
    scaleTo(target, scaleArgs(2, 2, 0.2f, first.gameObject()));
    scaleTo(target, scaleArgs(3, 3, 0.4f, second.gameObject()));
    EXPECT_EQ(count(target), 2u);
    // The first tween ends here while the second is at half its time.
    frame(0.2);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
    frame(0.2);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u);
    // Both tweens write the same scale; the second was started later, is applied later in each
    // pass, and is the only one left at the end.
    EXPECT_EQ(target.transform().localScale().x, 3.0f);
}

TEST_F(TweenTest, StopEndsOnlyThatTargetsTweensWithoutAMessage) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    auto& handler = receiver("handler");
    const TweenId onA = scaleTo(a, scaleArgs(2, 2, 0.2f, handler.gameObject()));
    const TweenId onB = scaleTo(b, scaleArgs(2, 2, 0.2f, handler.gameObject()));
    frame();
    // Both tweens are half way at this point, so each has changed its object's scale.
    stop(a);
    EXPECT_FALSE(isRunning(onA));
    EXPECT_TRUE(isRunning(onB));
    const float stoppedAt = a.transform().localScale().x;
    frame();
    // b's tween ended one frame earlier; this extra frame shows that nothing is sent again.
    frame();
    EXPECT_EQ(a.transform().localScale().x, stoppedAt);  // a stopped scale stays put
    ASSERT_EQ(handler.heard.size(), 1u);                 // b's only
    scaleTo(a, scaleArgs(0, 0, 1, handler.gameObject()));
    scaleTo(b, scaleArgs(0, 0, 1, handler.gameObject()));
    stopAll();
    EXPECT_EQ(count(), 0u);
    // Longer than the second that both stopped tweens had left, so either would have reported by
    // now.
    frame(2);
    EXPECT_EQ(handler.heard.size(), 1u);
}

TEST_F(TweenTest, IgnoringTheTimeScaleRunsWhileGameTimeStands) {
    auto& scaled = engine.createObject("scaled");
    auto& unscaled = engine.createObject("unscaled");
    auto& handler = receiver("handler");
    // Game time adds nothing from here on, while the unscaled delta keeps its 0.1 per frame.
    engine.setTimeScale(0);
    scaleTo(scaled, scaleArgs(2, 2, 0.3f, handler.gameObject()));
    Args ignoring = scaleArgs(2, 2, 0.3f, handler.gameObject());
    ignoring.set("ignoretimescale", true);
    scaleTo(unscaled, ignoring);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(handler.heard.size(), 1u);
    EXPECT_EQ(unscaled.transform().localScale().x, 2.0f);
    // This tween has begun but stays at progress 0, which writes the start scale back each frame.
    EXPECT_EQ(scaled.transform().localScale().x, 1.0f);
    EXPECT_EQ(count(scaled), 1u);
    engine.setTimeScale(1);
    // A single frame is enough: none of the stopped game time was counted, and this delta covers
    // the full 0.3.
    frame(0.3);
    EXPECT_EQ(handler.heard.size(), 2u);
}

TEST_F(TweenTest, DestroyedTargetOrReceiverEndsQuietly) {
    auto& target = engine.createObject("target");
    auto& handler = receiver("handler");
    scaleTo(target, scaleArgs(2, 2, 0.3f, handler.gameObject()));
    frame();
    // Destroyed a third of the way in, so the completion is still outstanding.
    engine.destroy(target);
    frame();
    EXPECT_EQ(count(), 0u);
    // Goes well past the original end, where a surviving entry would have sent its message.
    frame(1);
    EXPECT_TRUE(handler.heard.empty());

    auto& other = engine.createObject("other");
    auto& doomed = receiver("doomed");
    scaleTo(other, scaleArgs(2, 2, 0.3f, doomed.gameObject()));
    engine.destroy(doomed.gameObject());
    frame(1);  // the receiver is gone by now: no call into it
    // The scale itself runs to its end; losing the receiver costs only the message.
    EXPECT_EQ(other.transform().localScale().x, 2.0f);
    EXPECT_EQ(count(), 0u);
}

TEST_F(TweenTest, InactiveTargetPausesItsTween) {
    auto& target = engine.createObject("target");
    scaleTo(target, Args{{"x", 2.0f}, {"time", 0.2f}});
    frame();
    target.setActive(false);
    // Five times the tween's whole length passes while the object is inactive, and none of it is
    // counted.
    frame(1);
    EXPECT_EQ(count(target), 1u);
    EXPECT_NEAR(target.transform().localScale().x, 1.875f, 1e-5);  // half the time, eased
    target.setActive(true);
    // The remaining 0.1 finishes the tween, which shows it went on from half time and did not
    // start over.
    frame();
    EXPECT_EQ(target.transform().localScale().x, 2.0f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndItsStartValues) {
    auto& target = engine.createObject("target");
    scaleTo(target, Args{{"x", 3.0f}, {"time", 0.2f}, {"delay", 0.2f}, {"easetype", "linear"}});
    frame();
    target.transform().setLocalScale({2, 1, 1});  // set during the delay: it starts from here
    frame();
    // The delay is only just used up, so the tween is still at its start value.
    EXPECT_EQ(target.transform().localScale().x, 2.0f);
    frame();
    // Half way from 2 to 3. Had the start been captured when the tween was requested, with a scale
    // of 1, this would be 2.
    EXPECT_NEAR(target.transform().localScale().x, 2.5f, 1e-5);
    frame();
    EXPECT_EQ(target.transform().localScale().x, 3.0f);
}

// Each completion starts a new tween from inside the runner's pass, so the list can grow while it
// is being walked. The chain ends at three messages, and the five frames leave room for a fourth
// to show.
TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameTarget) {
    auto& target = engine.createObject("target");
    auto& handler = receiver("handler");
    handler.onHeard = [&] {
        if (handler.heard.size() < 3) scaleTo(target, scaleArgs(1, 1, 0.1f, handler.gameObject()));
    };
    scaleTo(target, scaleArgs(1, 1, 0.1f, handler.gameObject()));
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_EQ(handler.heard.size(), 3u);
    EXPECT_EQ(handler.heard[0].frame, 1);
    EXPECT_EQ(handler.heard[1].frame, 2);  // started during frame 1: its delta counts from 2
    EXPECT_EQ(handler.heard[2].frame, 3);
}

TEST_F(TweenTest, ShakesMoveTheObjectAndEndWhereTheyBegan) {
    auto& positioned = engine.createObject("positioned");
    auto& rotated = engine.createObject("rotated");
    positioned.transform().setLocalPosition({10, 20, 30});
    rotated.transform().setLocalEulerAngles({0, 45, 0});
    const Quaternion startRotation = rotated.transform().localRotation();
    shakePosition(positioned, Args{{"x", 5.0f}, {"y", 5.0f}, {"time", 0.5f}});
    shakeRotation(rotated, Args{{"x", 10.0f}, {"time", 0.5f}});
    frame();
    const Vector3 moved = positioned.transform().localPosition();
    // At a fifth of the time the fade is 0.64, so each offset is at most 3.2, within the bounds
    // checked below.
    EXPECT_NE(moved, (Vector3{10, 20, 30}));
    EXPECT_LE(std::abs(moved.x - 10), 5.0f);
    EXPECT_LE(std::abs(moved.y - 20), 5.0f);
    EXPECT_EQ(moved.z, 30.0f);  // no amplitude on z
    EXPECT_GT(Quaternion::angle(rotated.transform().localRotation(), startRotation), 0.0f);
    // Reaches the full 0.5 seconds. The comparisons are exact because the captured start is
    // written back, not approached by ever smaller offsets.
    frame(0.4);
    EXPECT_EQ(positioned.transform().localPosition(), (Vector3{10, 20, 30}));
    EXPECT_EQ(rotated.transform().localRotation().w, startRotation.w);
    EXPECT_EQ(rotated.transform().localRotation().y, startRotation.y);
}

TEST_F(TweenTest, StoppedShakePutsItsObjectBack) {
    auto& target = engine.createObject("target");
    target.transform().setLocalPosition({1, 2, 3});
    shakePosition(target, Args{{"x", 5.0f}, {"y", 5.0f}, {"time", 3.0f}});
    frame();
    // Stopped long before its end, and the position is checked without another tick: stop() itself
    // puts the object back.
    stop(target);
    EXPECT_EQ(target.transform().localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, BadParametersAreRefusedAndStartNothing) {
    auto& target = engine.createObject("target");
    // A typed null pointer, so that the entry is an object value that names no object, not one of
    // another kind.
    GameObject* nothing = nullptr;
    // Each table holds a single entry, so every refusal has exactly one cause.
    const std::vector<Args> bad = {
        Args{{"speed", 2.0f}},
        Args{{"x", "wide"}},
        Args{{"time", -1.0f}},
        Args{{"time", std::numeric_limits<double>::infinity()}},
        Args{{"delay", true}},
        Args{{"ignoretimescale", 1.0f}},
        Args{{"oncomplete", 3}},
        Args{{"oncompletetarget", "handler"}},
        Args{{"oncompletetarget", nothing}},
        Args{{"easetype", "bouncy"}},
        Args{{"easetype", 1.0f}},
    };
    for (const Args& args : bad) {
        EXPECT_THROW(scaleTo(target, args), std::invalid_argument);
        // The same tables must fail for a shake, including the curve names, although a shake does
        // not use a curve.
        EXPECT_THROW(shakePosition(target, args), std::invalid_argument);
    }
    EXPECT_EQ(count(), 0u);
}

TEST_F(TweenTest, AFailingReceiverIsLoggedAndOthersStillHear) {
    auto& target = engine.createObject("target");
    auto& failing = receiver("failing");
    auto& fine = receiver("fine");
    failing.onHeard = [] { throw std::runtime_error("boom"); };
    // Started first, so its receiver throws before the other one's message is sent in the same
    // pass.
    scaleTo(target, scaleArgs(2, 2, 0.1f, failing.gameObject()));
    scaleTo(target, scaleArgs(2, 2, 0.1f, fine.gameObject()));
    // Must exist before the frame in which the error is logged.
    LogCapture log;
    frame();
    EXPECT_TRUE(log.contains("[Tween] exception in message onComplete: boom"));
    EXPECT_EQ(fine.heard.size(), 1u);
}

}  // namespace
}  // namespace platform::tween
