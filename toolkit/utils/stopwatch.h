#pragma once
// Times a piece of code on the engine's clock and logs how long it took.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/clock.h"

namespace Corvane::Runtime::Utils {

// A span of time in 100-nanosecond ticks.
struct ElapsedSpan {
    std::int64_t ticks = 0;
    double totalSeconds() const { return static_cast<double>(ticks) / 1e7; }
    // [-][d.]hh:mm:ss[.fffffff]
    std::string toString() const;
};

struct Stopwatch {
    using Callback = std::function<void()>;
    // Runs callback, logs the elapsed time and returns it; an exception from callback passes
    // through, with nothing logged. Measured on the running engine's clock, or on the real
    // clock when no engine runs (a tool, a test without one).
    static ElapsedSpan Start(const Callback& callback);
    // The same, measured on `clock`.
    static ElapsedSpan Start(const Callback& callback, const platform::Clock& clock);
};

}  // namespace Corvane::Runtime::Utils
