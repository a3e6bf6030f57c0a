/*
 * Checks the text form of a span and the choice of clock. Manual clocks move only when a callback
 * advances them, which makes the expected ticks exact. The last test runs without an engine to
 * reach the real clock.
 */
#include "toolkit/utils/stopwatch.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {
namespace {

TEST(ElapsedSpanTest, PrintsTheStandardTimeSpanForm) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    // The rows cover zero, a fraction alone, a carry into hours (3661 s is 1 h 1 min 1 s), days
    // with a padded fraction, and a negative span.
    const Case cases[] = {
        {0, "00:00:00"},
        {123456, "00:00:00.0123456"},
        {10'000'000LL * 3661, "01:01:01"},
        {10'000'000LL * 86400 * 2 + 5, "2.00:00:00.0000005"},
        {-10'000'000LL * 90, "-00:01:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedSpan{c.ticks}.toString(), c.text) << c.ticks;
}

TEST(StopwatchTest, MeasuresOnTheEngineClockAndLogs) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    platform::LogCapture log;
    EXPECT_EQ(Stopwatch::Start([] {}).ticks, 0);
    EXPECT_TRUE(log.contains("00:00:00"));
    ElapsedSpan span = Stopwatch::Start([&] { clock.advanceSeconds(1.5); });
    EXPECT_EQ(span.ticks, 15'000'000);
    EXPECT_TRUE(log.contains("00:00:01.5000000"));
    log.clear();
    // The exception leaves Start before the line that logs, so the capture stays empty.
    EXPECT_THROW(Stopwatch::Start([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_TRUE(log.lines().empty());
}

TEST(StopwatchTest, MeasuresOnTheClockItIsGivenWithoutAnyEngine) {
    ASSERT_EQ(platform::Engine::currentOrNull(), nullptr);
    platform::ManualClock clock;
    platform::LogCapture log;
    ElapsedSpan span = Stopwatch::Start([&] { clock.advanceSeconds(0.25); }, clock);
    EXPECT_EQ(span.ticks, 2'500'000);
    EXPECT_TRUE(log.contains("00:00:00.2500000"));

    // Without a clock and without an engine it times on the real clock.
    span = Stopwatch::Start([] {});
    // Real time cannot be predicted, so the test asks only that it does not run backwards.
    EXPECT_GE(span.ticks, 0);
    // One line from each of the two Start calls.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
