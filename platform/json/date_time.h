#pragma once
// A calendar date and clock time counted in 100-nanosecond ticks from 0001-01-01T00:00:00,
// years 1 to 9999, with a kind: a plain clock reading (no zone attached) or the device's local
// time. Arithmetic and comparison look at the ticks alone, never at the kind.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace platform {
class Clock;
}

namespace platform::json {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
  public:
    enum class Kind : std::uint8_t { Plain, Local };

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kMaxTicks =
        3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

    DateTime() = default;  // zero ticks: 0001-01-01T00:00:00, plain
    // std::out_of_range outside 0 ... kMaxTicks.
    explicit DateTime(std::int64_t ticks, Kind kind = Kind::Plain);
    // std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             Kind kind = Kind::Plain);

    // ISO 8601 text: a date YYYY-MM-DD ("/" also separates), optionally followed by "T" or a
    // blank and a time hh:mm[:ss[.fraction]] (digits past the seventh are dropped), optionally
    // followed by a zone designator "Z", ±hh, ±hh:mm or ±hhmm. Surrounding blanks are ignored.
    // Without a designator the text is a plain clock reading; with one, the instant it names
    // is converted to the device's local time. Nothing when the text is no such date-time.
    static std::optional<DateTime> parse(std::string_view text);

    // The device's local reading of an instant (its zone comes from TZ or /etc/localtime).
    // Nothing when the local reading falls outside years 1 to 9999.
    static std::optional<DateTime> localFromInstant(std::chrono::system_clock::time_point instant);
    // The device's local time now, by `clock` (the engine's clock, never the system's).
    static DateTime now(const Clock& clock);

    std::int64_t ticks() const { return ticks_; }
    Kind kind() const { return kind_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    std::int64_t subsecondTicks() const { return ticks_ % kTicksPerSecond; }

    // "2018-04-01T09:30:00", with ".fffffff" (trailing zeros cut) when there is a fraction.
    std::string toString() const;

    // std::out_of_range when the result leaves the representable range; the kind is kept.
    DateTime operator+(Ticks delta) const;
    DateTime operator-(Ticks delta) const { return *this + (-delta); }
    friend Ticks operator-(const DateTime& a, const DateTime& b) {
        return Ticks{a.ticks_ - b.ticks_};
    }

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }

  private:
    std::int64_t ticks_ = 0;
    Kind kind_ = Kind::Plain;
};

}  // namespace platform::json
