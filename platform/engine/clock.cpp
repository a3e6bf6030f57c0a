/*
 * Implements the real clock on the system's steady and wall clocks, and the manual one on a
 * counter that moves only when told to.
 */
#include "platform/engine/clock.h"

#include <cmath>
#include <thread>

namespace platform {

Clock::Duration RealClock::monotonic() const {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::chrono::system_clock::time_point RealClock::wallNow() const {
    return std::chrono::system_clock::now();
}

void RealClock::sleepFor(Duration d) {
    if (d.count() > 0) std::this_thread::sleep_for(d);
}

ManualClock::ManualClock(std::chrono::system_clock::time_point wallStart) : wallStart_(wallStart) {}

std::chrono::system_clock::time_point ManualClock::wallNow() const {
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(now_);
}

void ManualClock::advanceSeconds(double seconds) {
    // Rounds to the nearest nanosecond: a sixtieth of a second becomes 16,666,667 ns, where
    // truncation would give 16,666,666.
    advance(Duration{std::llround(seconds * 1e9)});
}

}  // namespace platform
