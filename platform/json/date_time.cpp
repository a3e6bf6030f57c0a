/*
 * Converts between text, instants, civil fields and a tick count. Civil is the form in between:
 * parseIso and localFromUnix fill one, secondsOf folds it into seconds, and civilOf unfolds ticks
 * for the getters and toString. Text with a zone takes a longer way, through Unix seconds and the
 * device's zone in localFromUnix, which localFromInstant and now also use. The constructors keep
 * the ticks within 0 to kMaxTicks, and civilOf and operator+ count on that. Malformed text gives
 * nullopt, while bad constructor arguments throw.
 */
#include "platform/json/date_time.h"

#include <cstdio>
#include <stdexcept>

#include <time.h>

#include "platform/engine/clock.h"

namespace platform::json {

namespace {

using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

// The defaults matter: text that holds a date alone keeps the zero time fields and so reads as
// midnight.
struct Civil {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;  // ticks
};

bool validDate(int y, int m, int d) {
    // The calendar type accepts year 0 and negative years, so the range is checked here; ok() then
    // checks the day against the month, refusing 2018-02-29 but passing 2020-02-29.
    if (y < 1 || y > 9999) return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}
        .ok();
}

bool validTime(int h, int mi, int s) {
    return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

// Seconds from 0001-01-01T00:00:00 of a valid civil reading.
std::int64_t secondsOf(const Civil& c) {
    const sys_days date = year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)},
                                         day{static_cast<unsigned>(c.day)}};
    // sys_days counts from 1970, so the epoch offset moves the zero to year 1: 1970-01-02 is day 1
    // there and day 719,163 here.
    const std::int64_t days = date.time_since_epoch().count() + kUnixEpochDays;
    return days * kSecondsPerDay + c.hour * 3600 + c.minute * 60 + c.second;
}

Civil civilOf(std::int64_t ticks) {
    Civil c;
    // Ticks are not negative, so division and remainder split them without rounding towards zero
    // from below. For example, 36,610,000,005 ticks give 3,661 seconds and a fraction of 5, and
    // the seconds unfold to 01:01:01 on the first day.
    const std::int64_t seconds = ticks / DateTime::kTicksPerSecond;
    c.fraction = ticks % DateTime::kTicksPerSecond;
    const std::int64_t dayCount = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    const year_month_day date{sys_days{days{dayCount - kUnixEpochDays}}};
    c.year = static_cast<int>(date.year());
    c.month = static_cast<int>(static_cast<unsigned>(date.month()));
    c.day = static_cast<int>(static_cast<unsigned>(date.day()));
    c.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    c.minute = static_cast<int>(rest / 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

// A cursor over the text with the few readers ISO 8601 needs.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    // The NUL returned at the end matches no digit and no character that parseIso takes, so the
    // other readers need no end check of their own.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Between min and max decimal digits.
    std::optional<int> digits(std::size_t min, std::size_t max) {
        std::size_t n = 0;
        int value = 0;
        // Stops at max and leaves further digits unread, which lets parseIso split an offset such
        // as 0530 into 05 and 30. After a failure the cursor is not moved back; the caller gives
        // up on the text.
        while (n < max && isDigit(peek())) {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        if (n < min) return std::nullopt;
        return value;
    }
    // One or more digits read as a fraction of a second, in ticks; past the seventh digit the
    // digits are dropped.
    std::optional<std::int64_t> fraction() {
        std::int64_t ticks = 0;
        // The first digit is worth a tenth of a second, 1,000,000 ticks, so .25 gives 2,000,000 +
        // 500,000. After seven digits the scale divides down to 0, so later digits are consumed
        // but add nothing and cannot overflow.
        std::int64_t scale = DateTime::kTicksPerSecond / 10;
        std::size_t n = 0;
        while (isDigit(peek())) {
            ticks += (text_[pos_++] - '0') * scale;
            scale /= 10;
            ++n;
        }
        if (n == 0) return std::nullopt;
        return ticks;
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Parsed {
    Civil civil;
    std::optional<int> offsetSeconds;  // east of UTC, when the text names a zone
};

// Reads from left to right without backtracking, and returns nothing at the first part that does
// not fit. The fields are as written; applying the offset is left to parse().
std::optional<Parsed> parseIso(std::string_view text) {
    Cursor in(trimmed(text));
    Parsed p;
    Civil& c = p.civil;

    const auto y = in.digits(4, 4);
    if (!y) return std::nullopt;
    const char separator = in.peek();
    if (separator != '-' && separator != '/') return std::nullopt;
    // The separator found first must also stand before the day, so 2018-04/01 is refused.
    in.take(separator);
    const auto mo = in.digits(1, 2);
    if (!mo || !in.take(separator)) return std::nullopt;
    const auto d = in.digits(1, 2);
    if (!d) return std::nullopt;
    c.year = *y;
    c.month = *mo;
    c.day = *d;
    if (!validDate(c.year, c.month, c.day)) return std::nullopt;

    // A zone is looked for only after a time; a date directly followed by Z fails at the end
    // check.
    if (in.take('T') || in.take(' ')) {
        const auto h = in.digits(1, 2);
        if (!h || !in.take(':')) return std::nullopt;
        const auto mi = in.digits(2, 2);
        if (!mi) return std::nullopt;
        c.hour = *h;
        c.minute = *mi;
        if (in.take(':')) {
            const auto s = in.digits(2, 2);
            if (!s) return std::nullopt;
            c.second = *s;
            if (in.take('.') || in.take(',')) {
                const auto f = in.fraction();
                if (!f) return std::nullopt;
                c.fraction = *f;
            }
        }
        if (!validTime(c.hour, c.minute, c.second)) return std::nullopt;

        if (in.take('Z') || in.take('z')) {
            p.offsetSeconds = 0;
        } else if (in.peek() == '+' || in.peek() == '-') {
            // peek() has already seen a sign, so one of the two takes consumes it; the comma
            // expression then yields 1 for a plus.
            const int sign = in.take('-') ? -1 : (in.take('+'), 1);
            const auto oh = in.digits(2, 2);
            if (!oh) return std::nullopt;
            int om = 0;
            // Minutes may follow with a colon, without one, or not at all: +05:30 and +0530 both
            // give 19,800 seconds, and +05 at the end of the text gives 18,000.
            if (in.take(':')) {
                const auto m = in.digits(2, 2);
                if (!m) return std::nullopt;
                om = *m;
            } else if (!in.atEnd()) {
                const auto m = in.digits(2, 2);
                if (!m) return std::nullopt;
                om = *m;
            }
            if (*oh > 14 || om > 59) return std::nullopt;
            p.offsetSeconds = sign * (*oh * 3600 + om * 60);
        }
    }
    // Leftover characters refuse the whole text, even when a valid date-time stands before them.
    if (!in.atEnd()) return std::nullopt;
    return p;
}

// The device's local reading of a Unix time. Goes through time_t rather than system_clock,
// whose nanoseconds cannot reach year 1.
std::optional<DateTime> localFromUnix(std::int64_t unixSeconds, std::int64_t fractionTicks) {
    const time_t t = static_cast<time_t>(unixSeconds);
    // localtime_r reads TZ only once per process; tzset picks up a changed TZ.
    tzset();
    tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::nullopt;
    Civil c;
    // The C library counts years from 1900 and months from 0.
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    // The zone shift can carry a reading from the edge of the range into year 0 or 10000. Checking
    // here returns nothing, where the constructor below would throw.
    if (!validDate(c.year, c.month, c.day)) return std::nullopt;
    return DateTime(secondsOf(c) * DateTime::kTicksPerSecond + fractionTicks,
                    DateTime::Kind::Local);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("date-time ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind)
    : kind_(kind) {
    if (!validDate(year, month, day) || !validTime(hour, minute, second))
        throw std::out_of_range("no such date-time");
    // The fields are checked before this point, because secondsOf expects a date that exists.
    ticks_ = secondsOf(Civil{year, month, day, hour, minute, second, 0}) * kTicksPerSecond;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    const auto parsed = parseIso(text);
    if (!parsed) return std::nullopt;
    const std::int64_t seconds = secondsOf(parsed->civil);
    // No zone conversion happens here, so the result does not depend on the device's zone.
    if (!parsed->offsetSeconds) return DateTime(seconds * kTicksPerSecond + parsed->civil.fraction);

    // The reading minus its offset is the instant, in seconds since the Unix epoch.
    const std::int64_t unixSeconds =
        seconds - kUnixEpochDays * kSecondsPerDay - *parsed->offsetSeconds;
    // For 1970-01-01T02:00:00+02:00 the reading lies 7,200 seconds after the epoch and the offset
    // is 7,200, so the instant is Unix time 0.
    return localFromUnix(unixSeconds, parsed->civil.fraction);
}

std::optional<DateTime> DateTime::localFromInstant(system_clock::time_point instant) {
    const auto sinceEpoch = duration_cast<Ticks>(instant.time_since_epoch());
    // Rounds down, not towards zero, so that the fraction stays non-negative before 1970: half a
    // second before the epoch becomes -1 second plus 5,000,000 ticks.
    const auto whole = floor<seconds>(sinceEpoch);
    return localFromUnix(whole.count(), (sinceEpoch - whole).count());
}

DateTime DateTime::now(const Clock& clock) {
    if (auto local = localFromInstant(clock.wallNow())) return *local;
    throw std::out_of_range("the clock's time is outside years 1 to 9999");
}

int DateTime::year() const {
    return civilOf(ticks_).year;
}
int DateTime::month() const {
    return civilOf(ticks_).month;
}
int DateTime::day() const {
    return civilOf(ticks_).day;
}
int DateTime::hour() const {
    return civilOf(ticks_).hour;
}
int DateTime::minute() const {
    return civilOf(ticks_).minute;
}
int DateTime::second() const {
    return civilOf(ticks_).second;
}

// The kind is not written, so parsing the text of a local value gives a plain one with the same
// ticks.
std::string DateTime::toString() const {
    const Civil c = civilOf(ticks_);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month,
                          c.day, c.hour, c.minute, c.second);
    if (c.fraction != 0) {
        char fraction[16];
        // Padding to seven digits keeps the place value: 5 ticks print as .0000005, while
        // 5,000,000 print as .5000000 and are cut to .5. The cutting loop ends because the
        // fraction is not 0.
        std::snprintf(fraction, sizeof fraction, ".%07lld", static_cast<long long>(c.fraction));
        std::string_view digits(fraction);
        while (digits.back() == '0')
            digits.remove_suffix(1);
        return std::string(text, static_cast<std::size_t>(n)) + std::string(digits);
    }
    return std::string(text, static_cast<std::size_t>(n));
}

DateTime DateTime::operator+(Ticks delta) const {
    const std::int64_t d = delta.count();
    // The upper bound is tested by subtraction, since ticks_ + d could overflow; with a negative d
    // the sum cannot, as ticks_ is at least 0.
    if ((d > 0 && ticks_ > kMaxTicks - d) || (d < 0 && ticks_ + d < 0))
        throw std::out_of_range("date-time arithmetic leaves years 1 to 9999");
    return DateTime(ticks_ + d, kind_);
}

}  // namespace platform::json
