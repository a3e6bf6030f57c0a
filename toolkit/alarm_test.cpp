/*
 * Checks when the Alarm streams fire, by stepping a manual clock and an engine by hand.
 * Subscribers record each value with the engine time or frame count at which it came, and the
 * tests compare the whole record, order included.
 */
#include "toolkit/alarm.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Corvane::Runtime {
namespace {

class AlarmTest : public ::testing::Test {
  protected:
    // Advances in steps of 0.25 s until `seconds` have passed.
    void runFor(double seconds) {
        // The small tolerance keeps rounding from adding a step. A span between steps rounds up:
        // runFor(3.1) makes 13 steps and ends at 3.25 s.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            clock.advanceSeconds(0.25);
            engine.tick();
        }
    }
    double now() const { return engine.frameTime().unscaledTime; }

    platform::ManualClock clock;
    platform::Engine engine{clock};
    std::vector<std::pair<std::int64_t, double>> seen;
};

TEST_F(AlarmTest, PeriodicTimerStartsAfterItsDelay) {
    auto d = Alarm::timer(2, 0.5).subscribe([&](std::int64_t v) { seen.push_back({v, now()}); });
    runFor(3.1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, double>>{{0, 2.0}, {1, 2.5}, {2, 3.0}}));
    d.dispose();
    // Left running, the timer would fire again at 3.5 s within this second.
    runFor(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AlarmTest, OneShotTimerAndIntervalCountFromSubscription) {
    bool done = false;
    Alarm::timer(1).subscribe(
        [&](std::int64_t v) {
            seen.push_back({v, now()});
        },
        [&] { done = true; });
    auto d = Alarm::interval(0.75f).subscribe([&](std::int64_t v) {
        // The offset of 10 tells interval values from those of the one-shot timer in the shared
        // record.
        seen.push_back({v + 10, now()});
    });
    runFor(1.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::int64_t, double>>{{10, 0.75}, {0, 1.0}, {11, 1.5}}));
}

TEST_F(AlarmTest, FrameDelaysCountUpdateTicks) {
    std::vector<std::int64_t> frames;
    Alarm::delay(3).subscribe(
        [&](const platform::rx::Unit&) { frames.push_back(engine.frameTime().frameCount); });
    // Negated to mark this stream: -1 is nextFrame on frame 1, 3 is the delay on frame 3.
    Alarm::nextFrame().subscribe(
        [&](const platform::rx::Unit&) { frames.push_back(-engine.frameTime().frameCount); });
    for (int i = 0; i < 5; ++i)
        engine.tick();
    EXPECT_EQ(frames, (std::vector<std::int64_t>{-1, 3}));
}

}  // namespace
}  // namespace Corvane::Runtime
