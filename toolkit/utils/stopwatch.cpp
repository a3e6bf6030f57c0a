/*
 * Runs a callback between two clock readings, logs the difference as text and returns it. The
 * overload without a clock picks one and forwards to the other, which does the measuring.
 */
#include "toolkit/utils/stopwatch.h"

#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {

std::string ElapsedSpan::toString() const {
    // The lowest int64 has no positive counterpart, so the sum is negated one short and the 1 is
    // added back unsigned: -5 becomes 4 + 1 = 5.
    std::uint64_t t = ticks < 0 ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : ticks;
    constexpr std::uint64_t perSecond = 10'000'000;
    std::uint64_t fraction = t % perSecond;
    std::uint64_t seconds = t / perSecond;
    std::uint64_t days = seconds / 86400;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s", ticks < 0 ? "-" : "");
    if (days > 0)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", (unsigned long long)days);
    n += std::snprintf(buffer + n, sizeof buffer - n, "%02llu:%02llu:%02llu",
                       (unsigned long long)(seconds / 3600 % 24),
                       (unsigned long long)(seconds / 60 % 60), (unsigned long long)(seconds % 60));
    // Padded to seven digits because a tick is 1e-7 s: 5 ticks print as .0000005, and whole
    // seconds print no fraction.
    if (fraction)
        std::snprintf(buffer + n, sizeof buffer - n, ".%07llu", (unsigned long long)fraction);
    return buffer;
}

ElapsedSpan Stopwatch::Start(const Callback& callback) {
    if (platform::Engine* engine = platform::Engine::currentOrNull())
        return Start(callback, engine->clock());
    static const platform::RealClock realClock;
    return Start(callback, realClock);
}

ElapsedSpan Stopwatch::Start(const Callback& callback, const platform::Clock& clock) {
    auto begin = clock.monotonic();
    callback();
    // Integer division drops what is left below one tick: a count of 250 gives 2 ticks.
    ElapsedSpan elapsed{(clock.monotonic() - begin).count() / 100};
    platform::Log::info(elapsed.toString());
    return elapsed;
}

}  // namespace Corvane::Runtime::Utils
