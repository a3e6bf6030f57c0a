/*
 * Drives input the way a backend would: raw state is fed to the engine's InputState, a tick
 * latches it, and the static Input calls read the result. The tests follow buttons and the pointer
 * over successive frames, so every expectation depends on the ticks before it.
 */
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Declared before the engine, which is built from it and is destroyed first.
    ManualClock clock;
    Engine engine{clock};
    InputState& input = engine.input();
};

TEST_F(InputTest, ButtonEdgesLastOneFrame) {
    struct Step {
        const char* what;
        int feed;  // -1 none, 0 release, 1 press, 2 press and release before the frame
        bool held, down, up;
    };
    const Step steps[] = {
        {"idle", -1, false, false, false},       {"press", 1, true, true, false},
        {"hold", -1, true, false, false},        {"release", 0, false, false, true},
        {"idle again", -1, false, false, false}, {"tap inside a frame", 2, false, true, true},
    };
    // The steps share one button and run in order: the release step, for example, sees an up edge
    // only because the button was held until then.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.feed == 1 || s.feed == 2) input.setButton("Fire1", true);
        if (s.feed == 0 || s.feed == 2) input.setButton("Fire1", false);
        engine.tick();
        EXPECT_EQ(Input::getButton("Fire1"), s.held);
        EXPECT_EQ(Input::getButtonDown("Fire1"), s.down);
        EXPECT_EQ(Input::getButtonUp("Fire1"), s.up);
    }
    // This name was never fed, so it has no slot and reads as not held.
    EXPECT_FALSE(Input::getButton("Jump"));
}

TEST_F(InputTest, PointerCountsAsOneTouchWithPhases) {
    EXPECT_EQ(Input::touchCount(), 0);
    input.setPointer(true, {5, 5});
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    input.setPointer(true, {6, 5});
    engine.tick();
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    input.setPointer(false, {6, 5});
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    engine.tick();
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap shorter than a frame still begins and ends.
    input.setPointer(true, {7, 7});
    // Both calls come before the tick, so the raw state is already up when latched and only the
    // remembered edges show the tap.
    input.setPointer(false, {7, 7});
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    engine.tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace platform
