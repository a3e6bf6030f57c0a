/*
 * Checks DateTime's construction, parsing, text form, arithmetic and reading of a clock. Tests
 * whose result depends on the device's zone first create an InZone, which swaps the process-wide
 * TZ variable for the length of a scope, so the expected local times hold on any machine.
 * FixedClock supplies a known instant in place of the running time. The parsing tests walk tables
 * of texts, and SCOPED_TRACE names the one that failed.
 */
#include "platform/json/date_time.h"

#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/engine/clock.h"

namespace platform::json {
namespace {

// Fixes the device's zone for one test and restores it afterwards. POSIX zone texts need no
// zone database: "JST-9" is nine hours east of UTC all year.
class InZone {
  public:
    explicit InZone(const char* zone) {
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // empty optional means TZ was unset, which the C library treats differently from an empty
        // value.
        if (const char* old = getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it worked out earlier; tzset makes it read TZ again.
        tzset();
    }
    ~InZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

using Kind = DateTime::Kind;

TEST(DateTime, CountsTicksFromYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
    // 1970 begins 719'162 days after year one, at 864'000'000'000 ticks a day.
    EXPECT_EQ(DateTime(1970, 1, 1).ticks(), 621'355'968'000'000'000);
    // The constructor takes whole seconds, so the last 9'999'999 ticks are added to reach the
    // maximum: one more would complete the second and enter year 10000.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ticks() + 9'999'999, DateTime::kMaxTicks);
    const DateTime t(2018, 4, 1, 9, 30, 5);
    EXPECT_EQ(t.year(), 2018);
    EXPECT_EQ(t.month(), 4);
    EXPECT_EQ(t.day(), 1);
    EXPECT_EQ(t.hour(), 9);
    EXPECT_EQ(t.minute(), 30);
    EXPECT_EQ(t.second(), 5);
    EXPECT_THROW(DateTime(2018, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTime, ParsesPlainReadingsAsTheyStand) {
    InZone zone("JST-9");
    // Seven fraction digits are kept and the rest cut off, not rounded: .123456789 is 1'234'567
    // ticks, although the next digit is an 8.
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2018-04-01T09:30:00", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01 09:30:00", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018/04/01 9:30:00", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01T09:30", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01", DateTime(2018, 4, 1)},
        {"  2018-04-01T09:30:00\n", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01T09:30:00.5", DateTime(2018, 4, 1, 9, 30, 0) + Ticks{5'000'000}},
        {"2018-04-01T09:30:00.123456789", DateTime(2018, 4, 1, 9, 30, 0) + Ticks{1'234'567}},
        {"2016-02-29T23:59:59", DateTime(2016, 2, 29, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = DateTime::parse(c.text);
        // Stops the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->ticks(), c.expected.ticks());
        EXPECT_EQ(t->kind(), Kind::Plain);
    }
}

TEST(DateTime, ConvertsAZoneDesignatorToLocalTime) {
    InZone zone("JST-9");
    // The offset is subtracted to reach UTC, then nine hours are added: 09:30 at -0100 is 10:30
    // UTC and 19:30 local. The last case crosses into the next year.
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2018-04-01T00:30:00Z", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01T09:30:00+09:00", DateTime(2018, 4, 1, 9, 30, 0)},
        {"2018-04-01T09:30:00-0100", DateTime(2018, 4, 1, 19, 30, 0)},
        {"2018-04-01T09:30:00+05", DateTime(2018, 4, 1, 13, 30, 0)},
        {"2018-12-31T20:00:00.25Z", DateTime(2019, 1, 1, 5, 0, 0) + Ticks{2'500'000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = DateTime::parse(c.text);
        ASSERT_TRUE(t.has_value());
        // The text form carries no zone, so a Local time can be compared with one built from plain
        // fields; the kind is checked separately.
        EXPECT_EQ(t->toString(), c.expected.toString());
        EXPECT_EQ(t->kind(), Kind::Local);
    }
}

TEST(DateTime, FollowsAChangeOfZone) {
    {
        InZone zone("UTC0");
        EXPECT_EQ(DateTime::parse("2018-04-01T00:30:00Z")->hour(), 0);
    }
    {
        InZone zone("EST5EDT,M3.2.0,M11.1.0");  // summer time from March to November
        // The offset must be looked up for the date being parsed: noon UTC is 7 in January (five
        // hours behind) but 8 in July (four behind).
        EXPECT_EQ(DateTime::parse("2018-01-15T12:00:00Z")->hour(), 7);
        EXPECT_EQ(DateTime::parse("2018-07-15T12:00:00Z")->hour(), 8);
    }
}

// Refusal is an empty result, not an exception. The last text has a well-formed offset, but its
// instant lies 14 hours before year one, and adding the nine hours of local time still leaves it
// out of range.
TEST(DateTime, RefusesTextThatIsNoDateTime) {
    InZone zone("JST-9");
    for (const char* text :
         {"", "abc", "2018", "18-04-01", "2018-02-30", "2018-13-01", "2018-04-01T24:00:00",
          "2018-04-01T09:60", "2018-04-01T09:30:61", "2018-04-01T9", "2018-04-01T09:30:00.",
          "2018-04-01T09:30:00+15:00", "2018-04-01T09:30:00+09:60", "2018-04-01T09:30:00Zjunk",
          "2018-04/01", "0000-01-01", "2018-04-01T", "0001-01-01T00:00:00+14:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::parse(text).has_value());
    }
}

TEST(DateTime, WritesItsTextForm) {
    EXPECT_EQ(DateTime(2018, 4, 1, 9, 5, 0).toString(), "2018-04-01T09:05:00");
    // Trailing zeros of the fraction are dropped: 1'200'000 ticks are .1200000 and are written as
    // .12. A zero fraction leaves out the dot as well.
    EXPECT_EQ((DateTime(2018, 4, 1) + Ticks{1'200'000}).toString(), "2018-04-01T00:00:00.12");
    EXPECT_EQ(DateTime().toString(), "0001-01-01T00:00:00");
}

TEST(DateTime, ArithmeticStaysInRange) {
    const DateTime a(2018, 4, 1, 9, 30, 0);
    const DateTime b = a + std::chrono::seconds{90};
    EXPECT_EQ(b - a, std::chrono::seconds{90});
    EXPECT_EQ((b - std::chrono::seconds{90}), a);
    EXPECT_LT(a, b);
    EXPECT_THROW(DateTime() - Ticks{1}, std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::kMaxTicks) + Ticks{1}, std::out_of_range);
}

// Reports the wall time it was built with on each call; its monotonic time stays at zero and
// sleeping returns at once.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::chrono::system_clock::time_point wall) : wall_(wall) {}
    Duration monotonic() const override { return {}; }
    std::chrono::system_clock::time_point wallNow() const override { return wall_; }
    void sleepFor(Duration) override {}

  private:
    std::chrono::system_clock::time_point wall_;
};

TEST(DateTime, NowIsTheClocksInstantInLocalTime) {
    InZone zone("JST-9");
    // 2018-04-01T00:30:00Z and a quarter second.
    const FixedClock clock(std::chrono::system_clock::time_point{} +
                           std::chrono::seconds{1'522'542'600} + std::chrono::milliseconds{250});
    const DateTime now = DateTime::now(clock);
    EXPECT_EQ(now.kind(), Kind::Local);
    EXPECT_EQ(now.toString(), "2018-04-01T09:30:00.25");
}

}  // namespace
}  // namespace platform::json
