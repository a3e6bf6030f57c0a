/*
 * Converts the server's clock readings into the two forms the rest of the server uses: the text
 * sent on the wire and a UTC day number.
 */
#include "server/server_clock.h"

#include <chrono>

#include "platform/json/date_time.h"

namespace pallix::server {

namespace {
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in DateTime ticks
}

std::int64_t SystemServerClock::nowUnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string wireTime(std::int64_t unixSeconds) {
    const platform::json::DateTime time{kUnixEpochTicks +
                                        unixSeconds * platform::json::DateTime::kTicksPerSecond};
    return time.toString();
}

// Second -1 gives -((1 + 86399) / 86400) = -1, and so does -86400; -86401 gives -2.
std::int64_t utcDay(std::int64_t unixSeconds) {
    // Floor division, so that a reading before 1970 never shares day 0.
    return unixSeconds >= 0 ? unixSeconds / 86'400 : -((-unixSeconds + 86'399) / 86'400);
}

}  // namespace pallix::server
