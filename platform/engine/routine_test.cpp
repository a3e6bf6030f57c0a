/*
 * Drives routines on an engine whose manual clock moves only when a test moves it, and checks how
 * far each one got after a known number of frames. The small coroutines note their progress in a
 * trace or counter that belongs to the test and is passed by reference, so it has to outlive their
 * last step. The tests cover frame, time and condition waits, nesting, errors, and what stops or
 * refuses a routine.
 */
#include "platform/engine/routine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
  protected:
    // The clock moves before the tick, so the tick already works with the new time.
    void frame(double seconds = 1.0 / 60) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    ManualClock clock;
    Engine engine{clock};
    GameObject& go = engine.createObject("host");
    Host& host = go.addComponent<Host>();
    std::vector<std::string> trace;
};

Routine steps(std::vector<std::string>& trace) {
    trace.push_back("begin");
    co_await wait::nextFrame();
    trace.push_back("frame " + std::to_string(Time::frameCount()));
    co_await wait::frames(2);
    trace.push_back("frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    frame();  // frame 1
    host.startRoutine(steps(trace));
    EXPECT_EQ(trace, std::vector<std::string>{"begin"});
    // Started in frame 1, the one-frame wait ends in frame 2 and the two-frame wait in 2 + 2 = 4;
    // the last tick, frame 5, finds nothing left to run.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "frame 2", "frame 4"}));
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine waitSeconds(std::vector<std::string>& trace, double s) {
    co_await wait::seconds(s);
    trace.push_back("done");
}

TEST_F(RoutineTest, WaitSecondsUsesGameTime) {
    // At half speed for two seconds first, so that game time (1 s) and unscaled time (2 s)
    // differ when the wait begins: measured on unscaled time where it is set or where it is
    // checked, the wait ends at another moment.
    engine.setTimeScale(0.5);
    frame(2);
    host.startRoutine(waitSeconds(trace, 1));
    frame(1.9);  // game time 1.95
    EXPECT_TRUE(trace.empty());
    frame(0.1);  // 2.0: one second of game time since the wait began
    EXPECT_EQ(trace.size(), 1u);
}

Routine waitFlag(const bool& flag, std::vector<std::string>& trace) {
    // The lambda refers to the test's own flag, so a change made after the start is seen at the
    // next check.
    co_await wait::until([&flag] { return flag; });
    trace.push_back("released");
}

Routine nested(std::vector<std::string>& trace, const bool& flag) {
    trace.push_back("outer");
    co_await waitFlag(flag, trace);
    trace.push_back("after");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndResumesTheOuterOneWhenDone) {
    bool flag = false;
    host.startRoutine(nested(trace, flag));
    frame();
    frame();
    EXPECT_EQ(trace, std::vector<std::string>{"outer"});
    flag = true;
    // One frame yields both new entries: the outer routine goes on in the same frame in which the
    // inner one ends.
    frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "released", "after"}));
}

Routine failing() {
    co_await wait::nextFrame();
    throw std::runtime_error("broken");
}

Routine catching(std::vector<std::string>& trace) {
    try {
        co_await failing();
    } catch (const std::exception& e) {
        trace.push_back(e.what());
    }
}

TEST_F(RoutineTest, ErrorsReachTheAwaitingRoutineOrTheLog) {
    // The same throw takes two ways in one frame: through the co_await into the catch here, and
    // into the log for the routine started directly below.
    host.startRoutine(catching(trace));
    LogCapture log;
    host.startRoutine(failing());
    frame();
    EXPECT_EQ(trace, std::vector<std::string>{"broken"});
    EXPECT_TRUE(log.contains("[Routine] host: broken"));
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine forever(int& count) {
    for (;;) {
        ++count;
        co_await wait::nextFrame();
    }
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    int count = 0;
    host.startRoutine(forever(count));
    host.setEnabled(false);
    frame();
    // One from the start and one from the frame: disabling the component does not hold its
    // routines back.
    EXPECT_EQ(count, 2);
    go.setActive(false);
    frame();
    EXPECT_EQ(count, 2);
    go.setActive(true);
    // The new start counts at once, making 3; the frame after the destroy adds nothing.
    host.startRoutine(forever(count));
    engine.destroy(go);
    frame();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndBadStartsAreRefused) {
    int count = 0;
    RoutineId id = host.startRoutine(forever(count));
    host.stopRoutine(id);
    frame();
    EXPECT_EQ(count, 1);
    EXPECT_THROW(host.startRoutine(Routine{}), std::invalid_argument);
    go.setActive(false);
    EXPECT_THROW(host.startRoutine(forever(count)), std::logic_error);
}

}  // namespace
}  // namespace platform
